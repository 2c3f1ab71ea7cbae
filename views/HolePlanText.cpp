/*
 * Gathers the figures of one section in metres and per cent, formats them as label and value
 * pairs, and works out where labels start so that they clear what is beside them. figuresOf feeds
 * lines; the position helpers are plain arithmetic on pixel widths measured by the caller.
 */
#include "HolePlanText.h"

#include "HoleModel3D.h"

#include "core/FykCompute.h"

#include <algorithm>
#include <cmath>

QString HolePlanText::depthLabel(double z, bool threeDecimals)
{
    const double metres = std::abs(z) * 10.0;
    // A z of -0.5 gives "5.000" or " 5.00"; the width of 2 adds no padding, since the decimals
    // already exceed it.
    return threeDecimals ? QString::asprintf("%02.03f", metres) : QString::asprintf(" %02.02f", metres);
}

HolePlanText::Figures HolePlanText::figuresOf(const FileHeaderPtr &header, const AnaDataConstList *list,
                                              const HoleModel3D &model, int section)
{
    Figures f;
    // Section -1, the camera's value for no hover, yields all zeroes.
    if (section < 0 || section >= model.sectionCount())
        return f;
    f.depth = std::abs(model.z(section)) * 10.0;
    f.diameter = getSectionDiameter(header, list, section).first;
    f.verticality = getVerticality(header, list, 0, section);
    for (int d = 0; d < 4; ++d)
        f.wall[d] = getWallDistance(header, list, d, section);
    // The references come from the model, so it must have been built from this same list. Walls
    // 1.1 and 0.9 with reference 0.1 give 0.05 m. The sign is opposite to the model's centreX.
    f.offsetX = ((f.wall[1] - f.wall[3]) - model.refX()) * 0.5;
    f.offsetY = ((f.wall[2] - f.wall[0]) - model.refY()) * 0.5;
    return f;
}

QVector<QPair<QString, QString>> HolePlanText::lines(const Figures &f, bool depthThreeDecimals,
                                                     bool verticalityThreeDecimals)
{
    const QString colon = QStringLiteral("\uFF1A");
    // Rounded to whole millimetres: 0.0126 m reads 13 mm.
    auto mm = [&](double metres) { return colon + QString::asprintf("%.0f mm", metres * 1000.0); };
    QVector<QPair<QString, QString>> out;
    out.append({QStringLiteral("[Depth]"),
                colon + QString::asprintf(depthThreeDecimals ? "%02.03f m" : "%02.02f m", f.depth)});
    out.append({QStringLiteral("[Diameter]"), mm(f.diameter)});
    out.append({QStringLiteral("[Verticality]"),
                colon + QString::asprintf(verticalityThreeDecimals ? "%.3f%%" : "%.2f%%", f.verticality)});
    out.append({QStringLiteral("[LX]"), mm(f.wall[1])});
    out.append({QStringLiteral("[LX']"), mm(f.wall[3])});
    out.append({QStringLiteral("[LY]"), mm(f.wall[2])});
    out.append({QStringLiteral("[LY']"), mm(f.wall[0])});
    out.append({QStringLiteral("[OXX']"), mm(f.offsetX)});
    out.append({QStringLiteral("[OYY']"), mm(f.offsetY)});
    return out;
}

double HolePlanText::labelColumnX(double extent, double widestPixels, double gapPixels, double unitsPerPixel)
{
    // Extent 0.25 with 100 + 10 pixels at 0.004 units each gives -0.44.
    return -std::max({extent, 0.3, (widestPixels + gapPixels) * unitsPerPixel});
}

double HolePlanText::rulerLabelX(double lineX, double labelPixels, double gapPixels, double unitsPerPixel,
                                 double leftEdge)
{
    // When the left edge wins, the label moves right and the gap to the line shrinks.
    return std::max(leftEdge, lineX - (labelPixels + gapPixels) * unitsPerPixel);
}
