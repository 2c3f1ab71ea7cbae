#pragma once
// Texts of a rendered picture that the one who places the picture draws itself, at its own text
// size: the report page stretches the 3D snapshot into a narrow column, so glyphs rendered into
// the picture would be stretched with it. Each label is a text and its anchor, the left end of
// its baseline, in the picture's pixels; they travel in the picture file's text.

#include <QPointF>
#include <QString>
#include <QVector>

class QImage;

class SnapshotLabels
{
public:
    struct Label {
        QString text;
        QPointF anchor;
    };
    // Stores labels in image's text (written with it to a JPEG or PNG file).
    static void attach(QImage &image, const QVector<Label> &labels);
    // The labels an image carries; none when it carries none or they do not read.
    static QVector<Label> read(const QImage &image);
};
