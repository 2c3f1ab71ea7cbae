#pragma once
// Reading a widget's pixels back: grab it (offscreen, no display needed) and probe colours in
// rectangles and rows at coordinates the test computes. Never a comparison with a stored image.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdlib>

namespace grabprobe {

// The widget as it paints itself now, in 32-bit RGB.
inline QImage grab(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Colours within tolerance per channel (anti-aliasing and colour depth make exact matches brittle).
inline bool near(QRgb a, const QColor &b, int tolerance = 0)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Pixels of colour c inside rect (clipped to the image).
inline int countColour(const QImage &image, const QRect &rect, const QColor &c, int tolerance = 0)
{
    const QRect r = rect.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(image.pixel(x, y), c, tolerance) ? 1 : 0;
    return n;
}

inline int countColour(const QImage &image, const QColor &c, int tolerance = 0)
{
    return countColour(image, image.rect(), c, tolerance);
}

// Every pixel of row y from x0 to x1 (inclusive) has colour c. False when the row leaves the image.
inline bool rowIs(const QImage &image, int y, int x0, int x1, const QColor &c, int tolerance = 0)
{
    if (y < 0 || y >= image.height() || x0 < 0 || x1 >= image.width() || x0 > x1)
        return false;
    for (int x = x0; x <= x1; ++x)
        if (!near(image.pixel(x, y), c, tolerance))
            return false;
    return true;
}

// Some pixel of row y between x0 and x1 (inclusive) has colour c.
inline bool rowHas(const QImage &image, int y, int x0, int x1, const QColor &c, int tolerance = 0)
{
    return countColour(image, QRect(QPoint(x0, y), QPoint(x1, y)), c, tolerance) > 0;
}

// Smallest rectangle holding every pixel of colour c; null when there is none.
inline QRect boundsOf(const QImage &image, const QColor &c, int tolerance = 0)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), c, tolerance))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace grabprobe
