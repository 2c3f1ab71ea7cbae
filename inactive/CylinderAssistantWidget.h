#pragma once
// A drilled hole of circular section in three dimensions: one ring per analysis record, joined
// by coloured Bezier patches, inside a wire-frame box with a depth scale, four offset scales and
// the direction labels. Built on libQGLViewer.
//
// The model (control points, gray levels, bounds) is rebuilt by setWaveList, setWaveRange and
// refreshModel from the records and header last handed in; drawing reads only that model, so
// the model can be built and checked without a GL context. The view writes nothing back.
//
// Model units: x and y are metres divided by the normaliser N (the largest diameter, at least
// the mouth diameter); z runs from +1 (top of the box, the shallowest record) to -1 (bottom).
// The bounds grow over every build and shrink only through clearData or resetParameters.
// GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QGLViewer/qglviewer.h>

#include <QVector>

#include <array>

class QFont;

struct CylinderPoint {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
};

class CylinderAssistantWidget : public QGLViewer
{
    Q_OBJECT
public:
    explicit CylinderAssistantWidget(QWidget *parent = nullptr);
    ~CylinderAssistantWidget() override;

    void setFileHeader(FileHeaderPtr header);
    // Takes the list, sets the range to all of it and rebuilds. A list holding a null record is
    // refused with a log line.
    void setWaveList(const AnaDataConstList &list);
    // Appends one record and widens the range end by one; no rebuild (refreshModel does that).
    // A null record is refused with a log line.
    void appendWave(AnaDataConstPtr record);
    // Range [start, end) of the list; rebuilds. Ends outside the list model only the records inside.
    void setWaveRange(int start, int end);
    void refreshModel();
    // Empties the list, then resetParameters().
    void clearData();
    // Range 0/0, axis shown, bounds back to +1/-1, depth range 0/0; list, header and model kept.
    void resetParameters();

    bool isEmpty() const { return m_listWaveData.isEmpty(); }
    int waveCount() const { return m_listWaveData.size(); }
    // Null outside 0 <= i < waveCount().
    AnaDataConstPtr waveAt(int i) const;
    const AnaDataConstList &waveList() const { return m_listWaveData; }
    // Null on an empty list.
    AnaDataConstPtr firstWave();
    AnaDataConstPtr lastWave();

    void setAxisVisible(bool visible) { m_bShowAxis = visible; }
    bool isAxisVisible() const { return m_bShowAxis; }
    // Makes +z the camera's up direction and repaints; the flag is not used.
    void resetUpVector(bool flag = true);

    // ---- the model as built (read by tests)
    int startIndex() const { return m_nStartIndex; }
    int endIndex() const { return m_nEndIndex; }
    // Control points of quadrant 0..3 (the first to the fourth), three per section; section 0
    // is the hole mouth, section 1 + j the j-th record of the range.
    const QVector<CylinderPoint> &controlPoints(int quadrant) const;
    // Normalised gray levels (0..255) per direction slot of each record of the range.
    const QVector<std::array<int, 4>> &sectionGray() const { return m_vecSectionGray; }
    float diameterMin(int axis) const { return m_fDiameterMin[axis & 1]; }
    float diameterMax(int axis) const { return m_fDiameterMax[axis & 1]; }
    float depthMin() const { return m_fDepthMin; }
    float depthMax() const { return m_fDepthMax; }
    double minX() const { return m_dMinX; }
    double maxX() const { return m_dMaxX; }
    double minY() const { return m_dMinY; }
    double maxY() const { return m_dMaxY; }
    double minZ() const { return m_dMinZ; }
    double maxZ() const { return m_dMaxZ; }
    // The normaliser the model was built with: the largest first section size raised to the
    // mouth diameter, 1 where that is 0 or not a number.
    float normaliser() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeGL(int width, int height) override;
    void init() override;
    void draw() override;

private:
    void buildModel();
    void addSection(float cx, float cy, float cz, float radius);
    void updateBounds();
    void drawModel();
    void drawPatch(int section);
    void drawBoxAndScales(double halfHeight);
    // Text at the window position of a 3D point, in the current OpenGL colour.
    void drawLabel(double x, double y, double z, const QString &text, const QFont &font);
    void drawDirectionLabel(double x, double y, double z, const QString &text, const QFont &font);

    // Immediate-mode shapes kept beside the view; nothing draws them.
    void drawCircle(float x, float y, float z, float density);
    void drawDisk(float x, float y, float z, float radius);
    void drawCylinder(float radius, float height);
    void drawCone();
    void drawPyramid();
    void drawSphere(float x, float y, float z, float radius, int stacks, int slices);
    void drawTorus(float majorRadius, float minorRadius, int sides, int rings);

    FileHeaderPtr m_pFileHeader;
    AnaDataConstList m_listWaveData;
    int m_nStartIndex = 0;
    int m_nEndIndex = 0;
    double m_dMinX = 1.0;
    double m_dMaxX = -1.0;
    double m_dMinY = 1.0;
    double m_dMaxY = -1.0;
    double m_dMinZ = 1.0;
    double m_dMaxZ = -1.0;
    float m_fDiameterMin[2] = {0.f, 0.f};
    float m_fDiameterMax[2] = {0.f, 0.f};
    float m_fDepthMin = 0.f;
    float m_fDepthMax = 0.f;
    QVector<CylinderPoint> m_vecCtrlPoints[4];
    bool m_bShowAxis = true;
    QVector<std::array<int, 4>> m_vecSectionGray;
};
