#pragma once
// The texts of the 3D view: the depth labels of its ruler and the figures of the plan view of
// the section under the mouse.

#include "core/CurrentFileInfo.h"

#include <QPair>
#include <QString>
#include <QVector>

class HoleModel3D;

class HolePlanText
{
public:
    // A ruler label from model z (depth / 10): " 12.35", or "12.345" with three decimals.
    static QString depthLabel(double z, bool threeDecimals);

    // What the plan view shows of section s (metres, per cent).
    struct Figures {
        double depth = 0;        // |z| * 10
        double diameter = 0;
        double verticality = 0;
        double wall[4] = {0, 0, 0, 0};   // directions 0 Y', 1 X, 2 Y, 3 X'
        double offsetX = 0;      // ((X - X') - that of record 0) / 2
        double offsetY = 0;      // ((Y - Y') - that of record 0) / 2
    };
    static Figures figuresOf(const FileHeaderPtr &header, const AnaDataConstList *list, const HoleModel3D &model,
                             int section);

    // The text block: label and value per line, in order.
    static QVector<QPair<QString, QString>> lines(const Figures &figures, bool depthThreeDecimals,
                                                  bool verticalityThreeDecimals);

    // Where the text block's labels start, in plan units left of the values (which start at 0):
    // at least the plan's extent (or 0.3), and far enough that the widest label, widestPixels
    // wide, ends gapPixels before its value; unitsPerPixel converts.
    static double labelColumnX(double extent, double widestPixels, double gapPixels, double unitsPerPixel);
    // Where a ruler label labelPixels wide starts so that it ends gapPixels left of the ruler's
    // line at lineX (view units), clear of the model right of the line; never left of leftEdge.
    static double rulerLabelX(double lineX, double labelPixels, double gapPixels, double unitsPerPixel,
                              double leftEdge);
};
