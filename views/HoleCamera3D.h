#pragma once
// How the 3D model is looked at: the orthographic view volume, zoom, turn and scroll, the
// section under the mouse, and the fixed scales of the report picture. No GL here; the view
// asks it for numbers and draws with them.
//
// View units: the volume is viewWidth() x viewHeight() (4 high) around the origin; the model's
// z runs down the screen, tilted by 60 degrees (80 from zoom 2 on), so a section at depth z
// appears cosTilt() * |z| below the top of the model.

#include <QPoint>

class HoleModel3D;
struct _fyk_file_header;

class HoleCamera3D
{
public:
    HoleCamera3D();

    // Zoom 1, top of the model in view, turned by the header's X-direction code (a wall model
    // always by 180 degrees; header null when none is installed).
    void resetView(const HoleModel3D &model, const _fyk_file_header *header);
    static float rotationForDirection(int xDirectionCode);
    void clampZoom();
    void clampScrollPosition(const HoleModel3D &model);
    // Widget size in pixels: the viewport is the size rounded down to multiples of 8 (at least 8).
    void resize(int width, int height, const HoleModel3D &model);
    // The viewport and view volume of a size, without the limits (a paint may come without a
    // resize first: a widget that was never shown).
    void setViewport(int width, int height);

    // Scales of a screen paint from the user zoom: horizontal at most 2; from zoom 2 on the tilt
    // is 80 degrees.
    void applyScreenZoom();
    float tiltDegrees() const { return m_fZoomH >= 2.0f ? 80.0f : 60.0f; }
    // The first section below the top edge of the view (0 when none is).
    int updateFirstVisible(const HoleModel3D &model);
    // True when all of the piece from section s to the next, turned any way, lies below the
    // bottom edge of the screen picture: it need not be drawn.
    bool sectionBelowView(const HoleModel3D &model, int s) const;

    // Depth on the ruler (model z times cosTilt) under the mouse's y.
    float hoverDepth() const;
    // The section whose piece holds the mouse's depth: the last one at or above it, within
    // 0.02 below; -1 when the mouse is outside the view or the model.
    int updateHover(const HoleModel3D &model);
    int hoverSection() const { return m_nHoverSection; }
    bool hasHover(const HoleModel3D &model) const;

    // Input. Move: no button hovers, left turns (0.5 degree per pixel), right zooms (0.05 per
    // pixel up). Wheel: one step up or down by 0.4.
    void mouseMove(int x, int y, bool leftButton, bool rightButton, const HoleModel3D &model);
    void mousePress(int x, int y);
    void wheel(QPoint pixelDelta, QPoint angleDelta, const HoleModel3D &model);
    void leave();

    // The report picture's scales replace the screen's until endPrint.
    void beginPrint(const HoleModel3D &model);
    void endPrint();

    float scrollY() const { return m_fScrollY; }
    void setScrollY(float y) { m_fScrollY = y; }
    float zoom() const { return m_fZoom; }
    void setZoom(float zoom) { m_fZoom = zoom; }
    float rotation() const { return m_fRotation; }
    float zoomH() const { return m_fZoomH; }
    float zoomV() const { return m_fZoomV; }
    float printScaleX() const { return m_fPrintScaleX; }
    float printScaleZ() const { return m_fPrintScaleZ; }
    float cosTilt() const { return m_fCosTilt; }
    float scrollMargin() const { return m_fScrollMargin; }
    float viewWidth() const { return m_fViewWidth; }
    float viewHeight() const { return m_fViewHeight; }
    int viewportWidth() const { return m_nViewportWidth; }
    int viewportHeight() const { return m_nViewportHeight; }
    int firstVisible() const { return m_nFirstVisible; }
    int mouseX() const { return m_nMouseX; }
    int mouseY() const { return m_nMouseY; }

private:
    float m_fScrollY = 0;
    float m_fZoomH = 1;
    float m_fRotation = 0;
    float m_fZoomV = 1;
    float m_fPrintScaleX = 1, m_fPrintScaleZ = 1;
    float m_fZoom = 1;
    float m_fViewWidth = 4;
    float m_fViewHeight = 4;
    int m_nViewportWidth = 640;
    int m_nViewportHeight = 480;
    float m_fCosTilt = 0.866f;
    float m_fScrollMargin = 0.18f;
    int m_nHoverSection = -1;
    int m_nFirstVisible = 0;
    int m_nMouseX = -1, m_nMouseY = -1;
    float m_fLastX = 0, m_fLastY = 0;
    float m_fSavedScrollY = 0;
};
