#pragma once
// A paint device that records what a painter draws instead of rasterising it, so painters are
// tested by coordinates, colours and texts (never against golden images).
//
// Every primitive is kept in device coordinates (mapped through the painter's full transform)
// with the pen and brush in force. The runs one drawText call is split into (Qt makes one text
// item per font engine, e.g. a CJK run and a Latin run) are joined back into one text.
//
// Record a widget with record(widget) (its paint event runs against the device), or open a
// QPainter on a RecordingPaintDevice directly for a static painter.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QWidget;

namespace paintrec {

enum class Kind { Line, Polyline, Polygon, Rect, Ellipse, Path, Points, Image, Pixmap, Text };

struct Item {
    Kind kind = Kind::Line;
    QVector<QPointF> points;   // Line: its two ends; Polyline/Polygon/Points: the vertices
    QRectF rect;               // Rect/Ellipse: the rectangle; Path: bounds; Image/Pixmap: target;
                               // Text: bounding box (baseline - ascent .. baseline + descent)
    QRectF source;             // Image/Pixmap: source rectangle in image pixels
    QSize imageSize;           // Image/Pixmap
    QColor penColor;
    qreal penWidth = 0.0;      // in device pixels (the pen's width; 0 cosmetic)
    Qt::PenStyle penStyle = Qt::NoPen;
    QColor brushColor;
    Qt::BrushStyle brushStyle = Qt::NoBrush;
    QString text;              // Text: the whole text of one drawText line
    QPointF baseline;          // Text: start of the baseline
    int fontPixelSize = -1;    // Text: the font's size in pixels of this device
    QFont font;                // Text
    bool clipped = false;      // a clip was in force
    QRectF clip;               // its bounding rectangle in device coordinates
    QRegion clipRegion;        // the clip itself in device coordinates (a group box's frame
                               // is clipped around its title, a hole its bounds do not show)
    int serial = -1;           // its place in the drawing order
    QRectF area;               // the bounds of the widget being painted (the system clip) when
                               // recording a widget tree; null for a static painter

    // Line helpers: true for a line parallel to an axis.
    bool isVertical() const;
    bool isHorizontal() const;
};

class Recording
{
public:
    const QVector<Item> &items() const { return m_items; }
    int size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void clear() { m_items.clear(); }
    void append(const Item &item) { m_items.append(item); }
    Item &last() { return m_items.last(); }

    QVector<Item> ofKind(Kind kind) const;
    // Lines (and, with anyColour, of every colour); a colour matches by its RGB value and alpha.
    QVector<Item> lines() const { return ofKind(Kind::Line); }
    QVector<Item> lines(const QColor &colour) const;
    QVector<Item> polylines(const QColor &colour) const;
    QVector<Item> rects() const { return ofKind(Kind::Rect); }
    QVector<Item> rects(const QColor &brushColour) const;
    QVector<Item> texts() const { return ofKind(Kind::Text); }
    QStringList textStrings() const;
    // The first text equal to text; a null item pointer when there is none.
    const Item *textAt(const QString &text) const;
    QVector<Item> textsEqual(const QString &text) const;
    QVector<Item> images() const;
    // A line from a to b (either direction) of the colour, each end within tolerance pixels.
    bool hasLine(const QPointF &a, const QPointF &b, const QColor &colour, double tolerance = 0.01) const;
    // A text equal to text whose box is centred within tolerance pixels of centre.
    bool hasTextAt(const QString &text, const QPointF &centre, double tolerance = 1.5) const;

private:
    QVector<Item> m_items;
};

class RecordingEngine;

class RecordingPaintDevice : public QPaintDevice
{
public:
    explicit RecordingPaintDevice(const QSize &size = QSize(800, 600), int dpi = 96);
    ~RecordingPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    const Recording &recording() const;
    Recording &recording();
    QSize size() const { return m_size; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    int m_dpi;
    std::unique_ptr<RecordingEngine> m_engine;
};

// Renders widget (at its current size, or resized to size when given) onto a recording device,
// children included, without the window background; the widget need not be shown.
Recording record(QWidget &widget, const QSize &size = QSize());

// True when text holds a CJK character (ideographs, CJK punctuation, full-width forms).
bool containsCjk(const QString &text);

} // namespace paintrec
