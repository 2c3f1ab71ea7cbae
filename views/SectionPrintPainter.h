#pragma once
// The printed layout of one section for the report page: a header band with the column titles and
// the distance axis above the two images, the images laid out band by band down the report's depth
// scale (ReportDepthScale), the grids and the first-wave lines as the report options ask. Depth
// d lies at the height the report's depth ruler and the offset curves give it, also for a
// recording that starts below 0 m. The caller saves and restores the painter and sets its font.
//
// Reads the model's images, records and group ranges at paint time; keeps nothing.

#include "core/FykRecords.h"

#include <QPen>
#include <QRect>

class QPainter;

class SectionPrintPainter
{
public:
    // section 0 (X-X') or 1 (Y-Y'); callerPen draws the frame lines.
    static void draw(QPainter &painter, const QRect &rect, int section, bool gray, const FileHeaderPtr &header,
                     const QPen &callerPen);
};
