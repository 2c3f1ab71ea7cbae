#pragma once
// Inline pictures: a picture file becomes a media part, an image relationship and a run with
// a DrawingML inline shape in the form Word writes. A picture is inserted at its natural size
// (pixels at the file's resolution, 96 dpi when it has none) and made smaller, keeping its
// proportions, when that is wider than the space available where it is placed.

#include "platform/office/WordXml.h"

#include <QString>

class WordPackage;

namespace WordPictures {

// A picture file read and checked before anything in the document changes.
struct PictureFile {
    QByteArray bytes;
    QString fileName;
    const char *extension = nullptr;
    const char *contentType = nullptr;
    double widthPoints = 0;  // natural size
    double heightPoints = 0;
};

// False (and a reason) when the file cannot be read as a JPEG, PNG, GIF or BMP picture.
bool read(const QString &path, PictureFile *picture, QString *error = nullptr);
// False (and a reason) when the document binds a drawing prefix to another namespace.
bool canPlaceIn(WordPackage &document, QString *error = nullptr);
// Inserts the picture at the slot; the wp:inline element, null when the package refused the
// media part. availableWidth in twips (0: any).
pugi::xml_node insert(WordPackage &document, const WordSlot &slot, const PictureFile &picture, int availableWidth);

// Width of the text area of the section holding a paragraph, in twips.
int sectionTextWidth(WordPackage &document, pugi::xml_node paragraph);

// Size of an inline shape in points.
double width(pugi::xml_node shape);
double height(pugi::xml_node shape);
bool setWidth(WordPackage &document, pugi::xml_node shape, double points);
bool setHeight(WordPackage &document, pugi::xml_node shape, double points);

}
