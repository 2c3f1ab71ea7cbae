#pragma once
// Where things are in one section of the section view: the two image columns, the ruler strip
// and the rows of the wave groups. The painter, the overlay lines, the hit test and the draw pen
// all ask this one mapping, so that a click or a pen stroke lands on the row and the sample that
// are drawn under the cursor.
//
// Rows: the images are stretched over y1..y2; group g starts at rowTop(g) = int(y1 + g x rowH)
// with rowH = (y2 - y1 + 1) / N. Several groups can start on one pixel row when rowH < 1 (the
// manual-adjust margins at zoom 1); rowsAt gives all of them.
//
// Samples: a first-wave position pos of group g lies at x = int(xR -+ (pos + off) x w / wImg)
// in the left / right column (w the column width, off the group's white margin, wImg the image
// width, read through the dry part's ratio on the dry rows of a mixed hole). sampleAt is the exact
// inverse: it gives a sample that is drawn at x whenever one is.
//
// Reads the model (image widths, margins, group ranges) when asked; keeps nothing of it.

#include <QRect>

class SectionLayout
{
public:
    enum Column { NoColumn = -1, LeftColumn = 0, RightColumn = 1 };

    // section 0 (X-X', ruler strip on the left) or 1 (Y-Y', strip on the right); any other value
    // gives an invalid layout. The screen layout keeps a ruler strip and, in manual-adjust mode,
    // the margins above and below the images; the printed one has neither.
    SectionLayout(const QRect &rect, int section, bool print, bool manualAdjust, int groupCount);

    // The narrowest image column a section is read at on the screen (its axis labels apart), and
    // the width of a screen section whose two columns are that wide beside its ruler strip.
    static int readableColumnWidth();
    static int readableWidth();

    bool isValid() const { return m_section == 0 || m_section == 1; }
    int section() const { return m_section; }
    int direction(Column column) const;
    int leftDirection() const { return direction(LeftColumn); }
    int rightDirection() const { return direction(RightColumn); }

    // ---- columns (inclusive pixel ranges)
    int xL() const { return m_xL; }
    int xR() const { return m_xR; }
    int imageEnd() const { return m_imageEnd; }
    int wL() const { return m_xR - m_xL + 1; }
    int wR() const { return m_imageEnd - m_xR + 1; }
    int columnWidth(Column column) const { return column == LeftColumn ? wL() : wR(); }
    // The ruler strip (x range) and its edge line towards the images.
    int stripLeft() const { return m_stripLeft; }
    int stripRight() const { return m_stripRight; }
    int edgeX() const { return m_section == 0 ? m_xL : m_imageEnd; }
    // Width of both images and one pixel, and the centre line between them.
    int span() const { return m_imageEnd - m_xL + 2; }
    double centre() const;
    // Left column xL..xR, right column xR+1..imageEnd.
    Column columnAt(int x) const;

    // ---- rows
    int y1() const { return m_y1; }
    int y2() const { return m_y2; }
    double rowHeight() const { return m_rowH; }
    int groupCount() const { return m_nGroups; }
    int rowTop(int group) const;
    // The pixel row below the last group: int(y1 + N x rowH).
    int rowsEnd() const;
    // The group drawn at pixel row y: the last one starting at or above y; -1 outside the rows.
    int rowAt(int y) const;
    // Every group drawn on pixel row y: those starting on it, or the one whose row covers it.
    bool rowsAt(int y, int *first, int *last) const;

    // ---- samples
    // The first-wave x of position pos of group in a column; false when that direction has no
    // image yet.
    bool sampleX(Column column, int group, int pos, int *x) const;
    // A sample of group drawn at x in the column (the middle one when several share the pixel,
    // the nearest when none does; sample 0 inside the white margin). False outside the column,
    // beyond the last sample or without an image.
    bool sampleAt(Column column, int group, int x, int *sample) const;

private:
    bool scaleOf(Column column, int group, double *pixelsPerSample, int *offset) const;

    int m_section = -1;
    int m_xL = 0, m_xR = 0, m_imageEnd = 0;
    int m_stripLeft = 0, m_stripRight = 0;
    int m_y1 = 0, m_y2 = 0;
    int m_nGroups = 0;
    double m_rowH = 0.0;
};
