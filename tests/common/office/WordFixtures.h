#pragma once
// Hand-written Word templates and pictures for the Word server's tests.

#include <QByteArray>
#include <QString>

namespace WordFixtures {

struct TemplateOptions {
    bool macroEnabled = true;        // macro-enabled template with a (fake) VBA project
    bool rootDeclaresDrawing = false;  // the main part's root binds wp, a and pic as Word's do
};

// A template package whose main part's body is `body` followed by A4 section properties
// (text width 8606 twips).
QByteArray templatePackage(const QByteArray &body, const TemplateOptions &options = TemplateOptions());
bool writeTemplate(const QString &path, const QByteArray &body, const TemplateOptions &options = TemplateOptions());

// Body of a report-like template: a 9-row table on a grid of 10 columns of 860 twips, every
// cell's width in twips, bookmarks in the value cells (see the .cpp for the layout), an
// "Image" bookmark alone in the last row's full-width cell, and a paragraph after the table
// with two collapsed bookmarks and a run holding a single space.
QByteArray reportBody();

// Writes a picture of that size, resolution (dots per inch) and format.
bool writePicture(const QString &path, int width, int height, const char *format, int dpi);

// A part of a saved package; empty when missing.
QByteArray partOf(const QString &packagePath, const QString &partName);

}
