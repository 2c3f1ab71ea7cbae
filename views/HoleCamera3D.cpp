/*
 * Holds the zoom, scroll, rotation and tilt of a hole drawing, and turns mouse, wheel and resize
 * input into changes of them within limits. The limits on scroll depend on the margin that
 * clampZoom derives from the zoom, so the zoom is clamped first. applyScreenZoom then turns the
 * zoom into the drawing scales and the tilt that the visibility and hover tests read, so it has to
 * run before them. Printing replaces those scales and the scroll for a while.
 */
#include "HoleCamera3D.h"

#include "HoleModel3D.h"

#include "core/FykRecords.h"

#include <algorithm>
#include <cmath>

HoleCamera3D::HoleCamera3D()
{
    m_fViewWidth = 4.0f * float(m_nViewportWidth) / float(m_nViewportHeight);
    // With a view height of 4 this is 1.64, the lowest scroll clampScrollPosition allows at zoom
    // 1.
    m_fScrollY = m_fViewHeight * 0.5f - 0.36f;
}

float HoleCamera3D::rotationForDirection(int code)
{
    switch (code) {
    case 1: case 7: return 90.0f;
    case 2: case 6: return 180.0f;
    case 3: case 4: return 0.0f;
    case 0: case 5: return 270.0f;
    default: return 180.0f;
    }
}

void HoleCamera3D::resetView(const HoleModel3D &model, const _fyk_file_header *header)
{
    m_fZoom = 1.0f;
    m_nFirstVisible = 0;
    m_fScrollMargin = 0.18f;
    m_fScrollY = m_fViewHeight * 0.5f - 0.36f;
    m_fRotation = header ? rotationForDirection(header->nXDirection) : 180.0f;
    // Only a round model is turned by its direction code; others keep 180 even with a header.
    if (!model.isRound())
        m_fRotation = 180.0f;
    m_fCosTilt = 0.866f;
    clampScrollPosition(model);
}

// Keeps the zoom within 0.3 to 6. The margin is 0.18 of the zoom, capped at 0.3, which is reached
// at a zoom of about 1.67.
void HoleCamera3D::clampZoom()
{
    if (m_fZoom > 6.0f) {
        m_fZoom = 6.0f;
        m_fScrollMargin = 0.3f;
    } else if (m_fZoom < 0.3f) {
        m_fZoom = 0.3f;
        m_fScrollMargin = 0.054f;
    } else {
        m_fScrollMargin = std::min(m_fZoom * 0.18f, 0.3f);
    }
}

void HoleCamera3D::clampScrollPosition(const HoleModel3D &model)
{
    const float length = float(model.modelLength());
    const float upper = length > m_fViewHeight / 2.0f ? length * m_fZoom : m_fViewHeight / 2.0f;
    if (m_fScrollY > upper)
        m_fScrollY = upper;
    // Checked last, so it wins when a short or shrunken model puts the upper limit below it:
    // length 3 at zoom 0.3 gives 0.9 above and 1.892 here.
    const float lower = m_fViewHeight / 2.0f - 2.0f * m_fScrollMargin;
    if (m_fScrollY < lower)
        m_fScrollY = lower;
}

// Sizes are rounded down to multiples of 8, so 805 by 603 becomes 800 by 600 and the view about
// 5.33 by 4.
void HoleCamera3D::setViewport(int width, int height)
{
    // A widget may be laid out at zero size; the view volume must still be finite.
    m_nViewportWidth = std::max(8, width / 8 * 8);
    m_nViewportHeight = std::max(8, height / 8 * 8);
    m_fViewWidth = 4.0f * float(m_nViewportWidth) / float(m_nViewportHeight);
    m_fViewHeight = 4.0f;
}

void HoleCamera3D::resize(int width, int height, const HoleModel3D &model)
{
    setViewport(width, height);
    clampZoom();
    clampScrollPosition(model);
}

void HoleCamera3D::applyScreenZoom()
{
    m_fCosTilt = 0.866f;
    m_fZoomH = m_fZoom;
    // From zoom 2 on, only the vertical scale keeps growing, and the tilt changes with it: zoom 5
    // gives 2 across and 5 down.
    if (m_fZoom >= 2.0f) {
        m_fZoomH = 2.0f;
        m_fCosTilt = 0.9848f;
    }
    m_fZoomV = m_fZoom;
}

int HoleCamera3D::updateFirstVisible(const HoleModel3D &model)
{
    // The view's top edge as a model depth, with scroll, tilt and zoom undone: scroll 10 at zoom 1
    // gives about 9.45. If no section lies beyond it, the result stays 0.
    const float t = (m_fScrollY - m_fViewHeight * 0.5f + m_fScrollMargin) / m_fCosTilt / m_fZoomV;
    m_nFirstVisible = 0;
    for (int s = 0; s < model.sectionCount(); ++s) {
        if (t < std::abs(model.z(s)) - model.radius(s) / 10.0) {
            m_nFirstVisible = s;
            break;
        }
    }
    return m_nFirstVisible;
}

bool HoleCamera3D::sectionBelowView(const HoleModel3D &model, int s) const
{
    // Turned about its axis a section reaches sqrt(2) times its largest coordinate; tilted, that
    // reach rises by the cosine of the tilt, its depth sinks by cosTilt (the tilt's sine).
    const double reach = std::sqrt(2.0) * std::max(model.modelExtent(), model.maxWallHeight());
    // These cosines pair with the tilt sines 0.9848 and 0.866, chosen by the same threshold as in
    // applyScreenZoom.
    const double tiltCos = m_fZoomH >= 2.0f ? 0.1737 : 0.5;
    double depth = std::abs(model.z(s));
    if (s + 1 < model.sectionCount())
        depth = std::min(depth, std::abs(model.z(s + 1))); // the piece down to the next section
    // At zoom 1, scroll 1.64, reach 1 and depth 5 this is about -2.19, under the limit of -2.05,
    // so the section is out of view.
    const double top = m_fScrollY + m_fZoomV * (reach * tiltCos - depth * m_fCosTilt);
    return top < -m_fViewHeight * 0.5 - 0.05;
}

// The tilt is not divided out here; updateHover applies it to the section depths instead.
float HoleCamera3D::hoverDepth() const
{
    return m_fViewHeight * float(m_nMouseY) / m_fZoomV / float(m_nViewportHeight)
           + (m_fScrollY - m_fViewHeight * 0.5f) / m_fZoomV;
}

int HoleCamera3D::updateHover(const HoleModel3D &model)
{
    m_nHoverSection = -1;
    if (m_nMouseX < 0 || m_nMouseY < 0 || model.isEmpty())
        return m_nHoverSection;
    const float depth = hoverDepth();
    if (depth < 0.0f || depth > float(model.modelLength()))
        return m_nHoverSection;
    // Picks the last section at or above the pointer; stopping at the first deeper one relies on
    // depths growing with the index.
    for (int s = 0; s < model.sectionCount(); ++s) {
        if (float(std::abs(model.z(s))) * m_fCosTilt <= depth + 0.02f)
            m_nHoverSection = s;
        else
            break;
    }
    return m_nHoverSection;
}

bool HoleCamera3D::hasHover(const HoleModel3D &model) const
{
    // The index may come from an earlier, longer model, so it is checked against this one.
    return m_nHoverSection >= 0 && m_nHoverSection < model.sectionCount();
}

void HoleCamera3D::mouseMove(int x, int y, bool leftButton, bool rightButton, const HoleModel3D &model)
{
    if (!leftButton && !rightButton) {
        m_nMouseX = x;
        m_nMouseY = y;
    } else if (leftButton) {
        m_fRotation += float(int(float(x) - m_fLastX)) * 0.5f;
        if (m_fRotation < -360.0f || m_fRotation > 360.0f)
            m_fRotation = 0.0f;
    } else {
        m_fZoom -= float(int(float(y) - m_fLastY)) * 0.05f;
        clampZoom();
        clampScrollPosition(model);
    }
    // Stored on moves without a button too, so a drag's first step counts from the last move
    // before it.
    m_fLastX = float(x);
    m_fLastY = float(y);
}

void HoleCamera3D::mousePress(int x, int y)
{
    m_nMouseX = x;
    m_nMouseY = y;
}

void HoleCamera3D::wheel(QPoint pixelDelta, QPoint angleDelta, const HoleModel3D &model)
{
    int value;
    // Without a pixel delta, 120 angle units make 15 degrees, hence one step; only the sign
    // matters below.
    if (!pixelDelta.isNull())
        value = pixelDelta.y();
    else
        value = int(std::lround(double(std::lround(angleDelta.y() * 0.125)) / 15.0));
    m_fScrollY += value > 0 ? -0.4f : 0.4f;
    clampScrollPosition(model);
}

void HoleCamera3D::leave()
{
    m_nMouseX = -1;
    // Negative coordinates make updateHover report no section.
    m_nMouseY = -1;
}

void HoleCamera3D::beginPrint(const HoleModel3D &model)
{
    m_fSavedScrollY = m_fScrollY;
    const int count = model.sectionCount();
    const double length = model.modelLength();
    if (model.isRound()) {
        // A file of one record has no second section to size the picture by.
        const double r1 = count > 1 ? model.radius(1) : count == 1 ? model.radius(0) : 0.0;
        // Fits radius plus length into the view height: a span of 8 gives a scale of about 0.57.
        // An empty span falls back to 1.
        const double span = r1 + length;
        const float s = span > 0 ? float(double(m_fViewHeight) / span / 0.87) : 1.0f;
        m_fZoomH = m_fZoomV = s;
        const float b = float(r1) + m_fViewHeight * 0.5f;
        m_fScrollY = s >= 2.0f ? b * 0.827f : b * 0.866f;
        m_fPrintScaleX = m_fPrintScaleZ = std::min(m_fZoomV, 0.75f);
    } else {
        const float s = length > 0 ? float(double(m_fViewHeight) / length) : 1.0f;
        m_fZoomH = m_fZoomV = s;
        m_fScrollY = m_fViewHeight * 0.5f;
        m_fPrintScaleX = m_fPrintScaleZ = m_fZoomV > 1.0f ? 1.95f - m_fZoomH : m_fZoomV;
    }
    m_nFirstVisible = 0;
}

void HoleCamera3D::endPrint()
{
    // Only the scroll comes back here; applyScreenZoom rebuilds the scales from m_fZoom, which
    // printing leaves alone.
    m_fScrollY = m_fSavedScrollY;
}
