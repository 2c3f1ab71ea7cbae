/*
 * Turns a list of depth records into a tube of stacked rings and draws it with fixed-function
 * OpenGL inside a box with depth and offset scales. Setting the list or the range runs buildModel,
 * which fills four arrays of arc control points and one set of gray levels per record; draw() then
 * only reads them. The header must be set before a build, since without it no rings are made.
 * Section 0 is the mouth, so the record at position i of the range owns section i + 1, and this
 * shift by one runs through the drawing code.
 */
#include "inactive/CylinderAssistantWidget.h"

#include "core/FykCompute.h"
#include "inactive/CylinderScales.h"
#include "platform/ui/FontSetup.h"

#include <QColor>
#include <QDebug>
#include <QFont>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gray level of one direction slot: the peak at the end of the non-decreasing run that starts
// at the slot's first wave, through the header's gray threshold. A slot without a first wave
// (-100) or with one outside the channel reads no sample and gets level 0.
int slotLevel(const _ana_data_info &record, int slot, int sampleLen, int threshold)
{
    // Samples 3, 5, 5, 4 read from the first 3 stop at the second 5: equal neighbours continue the
    // run and the first fall ends it.
    int j = record.nFirstWavePos[slot];
    if (sampleLen <= 0 || j < 0 || j >= sampleLen)
        return 0;
    const int16_t *samples = record.nData[slot];
    while (j + 1 < sampleLen && samples[j + 1] >= samples[j])
        ++j;
    return amplitudeToGray(samples[j], threshold);
}

// A damaged header's spacing reads as 0, as the core's depth range reads it.
double spacingOf(const _fyk_file_header &header)
{
    return std::isfinite(header.fEncoderSpacing) ? double(header.fEncoderSpacing) : 0.0;
}

// The result is used as a divisor for ring centres and radii, so zero, negative, infinite and NaN
// values become 1.
float usableNormaliser(float n)
{
    return (std::isfinite(n) && n > 0.f) ? n : 1.f;
}

// QPainter text in the middle of fixed-function drawing: the paint engine changes enables,
// blending, the bound program and generic attributes, so everything is saved before and
// given back after, and the fixed-function pipeline is current again.
class PainterTextScope
{
public:
    // Create this before the QPainter and let the painter end before it goes out of scope, or the
    // painter's own clean-up would run after the state was restored.
    PainterTextScope()
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    }
    ~PainterTextScope()
    {
        // The attribute stacks do not hold the bound program, so it is unbound by hand. Without a
        // current context there are no functions to call it through.
        if (QOpenGLContext *context = QOpenGLContext::currentContext())
            context->functions()->glUseProgram(0);
        glPopClientAttrib();
        glPopAttrib();
    }
    // A copy would pop the attribute stacks a second time.
    PainterTextScope(const PainterTextScope &) = delete;
    PainterTextScope &operator=(const PainterTextScope &) = delete;
};

QFont scaleFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(8);
    return font;
}

QFont directionFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(18);
    return font;
}

} // namespace

CylinderAssistantWidget::CylinderAssistantWidget(QWidget *parent)
    : QGLViewer(parent)
{
    // Nothing at start-up shows this view, so it makes sure its two font families resolve.
    installFontSubstitutions();
}

CylinderAssistantWidget::~CylinderAssistantWidget() = default;

void CylinderAssistantWidget::setFileHeader(FileHeaderPtr header)
{
    // Only stores the header. Rings already built keep the old values until the next build, for
    // instance through refreshModel.
    m_pFileHeader = std::move(header);
}

void CylinderAssistantWidget::setWaveList(const AnaDataConstList &list)
{
    // The whole list is refused and the former one stays, because buildModel dereferences each
    // record without a test.
    if (list.contains(AnaDataConstPtr())) {
        qWarning() << "CylinderAssistantWidget: record list with an empty record refused";
        return;
    }
    if (&list != &m_listWaveData)
        m_listWaveData = list;
    m_nStartIndex = 0;
    // The range is half-open: the end index is one past the last record.
    m_nEndIndex = m_listWaveData.size();
    buildModel();
}

void CylinderAssistantWidget::appendWave(AnaDataConstPtr record)
{
    if (!record) {
        qWarning() << "CylinderAssistantWidget: empty record not appended";
        return;
    }
    // No rebuild happens here; call refreshModel after the last append. Until then drawModel stops
    // at the sections that exist.
    m_listWaveData.append(std::move(record));
    ++m_nEndIndex;
}

void CylinderAssistantWidget::setWaveRange(int start, int end)
{
    // Stored as given, even when outside the list; buildModel limits its own loop and logs a
    // warning.
    m_nStartIndex = start;
    m_nEndIndex = end;
    buildModel();
}

void CylinderAssistantWidget::refreshModel()
{
    buildModel();
}

void CylinderAssistantWidget::clearData()
{
    // The built arcs are left alone. Nothing is drawn all the same, since draw() returns on an
    // empty list.
    m_listWaveData.clear();
    resetParameters();
}

void CylinderAssistantWidget::resetParameters()
{
    m_nStartIndex = 0;
    m_nEndIndex = 0;
    m_bShowAxis = true;
    // Minimum above maximum marks empty bounds: a first ring from -0.4 to 0.4 replaces both the 1
    // and the -1.
    m_dMinX = m_dMinY = m_dMinZ = 1.0;
    m_dMaxX = m_dMaxY = m_dMaxZ = -1.0;
    m_fDepthMin = 0.f;
    m_fDepthMax = 0.f;
}

AnaDataConstPtr CylinderAssistantWidget::waveAt(int i) const
{
    // A position outside the list gives an empty pointer, which callers must test for.
    if (i < 0 || i >= m_listWaveData.size())
        return AnaDataConstPtr();
    return m_listWaveData.at(i);
}

AnaDataConstPtr CylinderAssistantWidget::firstWave()
{
    return m_listWaveData.isEmpty() ? AnaDataConstPtr() : m_listWaveData.first();
}

AnaDataConstPtr CylinderAssistantWidget::lastWave()
{
    return m_listWaveData.isEmpty() ? AnaDataConstPtr() : m_listWaveData.last();
}

void CylinderAssistantWidget::resetUpVector(bool flag)
{
    // The argument has no effect: z becomes the up direction either way. Passing false for noMove
    // lets the camera shift so that its pivot point keeps its place on screen.
    Q_UNUSED(flag)
    camera()->setUpVector(qglviewer::Vec(0.0, 0.0, 1.0), false);
    update();
}

const QVector<CylinderPoint> &CylinderAssistantWidget::controlPoints(int quadrant) const
{
    // Out-of-range numbers go to the nearest quadrant: -1 reads 0 and 7 reads 3.
    return m_vecCtrlPoints[std::clamp(quadrant, 0, 3)];
}

float CylinderAssistantWidget::normaliser() const
{
    return usableNormaliser(m_fDiameterMax[0]);
}

// ---------------------------------------------------------------- model

void CylinderAssistantWidget::buildModel()
{
    // Cleared before the early returns, so a build without records or header leaves an empty model
    // instead of the former one.
    for (QVector<CylinderPoint> &quadrant : m_vecCtrlPoints)
        quadrant.clear();
    m_vecSectionGray.clear();
    if (m_listWaveData.isEmpty() || m_nEndIndex <= 0)
        return;
    if (!m_pFileHeader) {
        qWarning() << "CylinderAssistantWidget: no header, no model";
        return;
    }
    const _fyk_file_header &header = m_pFileHeader->fyk;
    const AnaDataConstList *list = &m_listWaveData;

    // Mouth diameter from the wall distances X, X', Y, Y' at the mouth, in single precision.
    const float x0 = header.fWallDistance[0];
    const float xp0 = header.fWallDistance[1];
    const float y0 = header.fWallDistance[2];
    const float yp0 = header.fWallDistance[3];
    // Mean of two lengths across the mouth. With all four distances 0.5, each root is 1 and the
    // diameter is 1; with 0.6, 0.4, 0.5, 0.5 the roots are 1 and about 1.02, which gives about
    // 1.01.
    const float mouth = (std::sqrt((x0 + xp0) * (x0 + xp0) + (y0 - yp0) * (y0 - yp0))
                         + std::sqrt((x0 - xp0) * (x0 - xp0) + (y0 + yp0) * (y0 + yp0)))
                        / 2.f;

    // The compute functions take an inclusive last index, hence the - 1 on the half-open end.
    getDiameterMinMax(m_pFileHeader, list, m_nStartIndex, m_nEndIndex - 1, m_fDiameterMin, m_fDiameterMax);
    // The mouth may be wider than every record. Raising the maximum keeps its ring within the
    // common scale.
    if (m_fDiameterMax[0] < mouth)
        m_fDiameterMax[0] = mouth;
    const float n = usableNormaliser(m_fDiameterMax[0]);

    // Added before any record so that the mouth is section 0. A mouth as wide as the normaliser
    // gets radius 0.4.
    addSection(0.f, 0.f, 0.f, mouth / n * 0.8f * 0.5f);

    const FloatPair depths = getDepthRange(m_pFileHeader, list, m_nStartIndex, m_nEndIndex - 1);
    m_fDepthMin = depths.first;
    m_fDepthMax = depths.second;
    const float span = m_fDepthMax - m_fDepthMin;
    // All records at one depth: every ring at the top instead of a division by zero.
    const bool flat = !(std::isfinite(span) && span > 0.f);

    // Only the loop is limited to existing records; the two range computations above received the
    // indices as they were set.
    const int first = std::max(0, m_nStartIndex);
    const int end = std::min(m_nEndIndex, int(m_listWaveData.size()));
    if (first != m_nStartIndex || end != m_nEndIndex)
        qWarning() << "CylinderAssistantWidget: range" << m_nStartIndex << m_nEndIndex << "outside the"
                   << m_listWaveData.size() << "records; modelled" << first << end;

    const double spacing = spacingOf(header);
    const int sampleLen = std::min<int>(header.nSampleLen, MAX_SAMPLE_LEN);
    // Start values beyond any level, so the first slot read sets both.
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int k = first; k < end; ++k) {
        const _ana_data_info &record = *m_listWaveData.at(k);
        const float diameter = getHoleDiameter(m_pFileHeader, list, k);
        // Direction numbers here are 1, 3, 2, 0 for X, X', Y, Y', unlike the header's wall
        // distances, which are stored in the order 0 to 3.
        const double x = getWallDistance(m_pFileHeader, list, 1, k);
        const double xp = getWallDistance(m_pFileHeader, list, 3, k);
        const double y = getWallDistance(m_pFileHeader, list, 2, k);
        const double yp = getWallDistance(m_pFileHeader, list, 0, k);
        // Half the difference of opposite walls, relative to the mouth. With a centred mouth, N =
        // 1, x = 0.6 and x' = 0.4, cx is -0.1. The y term is subtracted the other way round, so
        // the same distances in y give +0.1.
        const float cx = float(((x0 - xp0) * 0.5 - (x - xp) * 0.5) / n);
        const float cy = float(((y - yp) * 0.5 - (y0 - yp0) * 0.5) / n);
        // Depth measured as the depth range measures it, so the shallowest record of the range
        // is at the top of the box and the deepest at the bottom.
        const float depth = float(record.nDepthIndex * spacing / 1000.0);
        // Runs from 0 at the shallowest to -2 at the deepest record: for depths 10 to 30, a record
        // at 20 gets -1, which addSection lifts to 0, the middle of the box.
        const float cz = flat ? 0.f : (depth - m_fDepthMin) * -2.f / span;
        // Same scale as the mouth: a diameter equal to N gives radius 0.4.
        addSection(cx, cy, cz, 0.8f * diameter / (n + n));

        std::array<int, 4> levels{};
        for (int slot = 0; slot < 4; ++slot) {
            levels[slot] = slotLevel(record, slot, sampleLen, header.nGrayThreshold);
            lowest = std::min(lowest, levels[slot]);
            highest = std::max(highest, levels[slot]);
        }
        // Appended once per record and not for the mouth, so this list is one shorter than the
        // list of sections.
        m_vecSectionGray.append(levels);
    }

    if (!m_vecSectionGray.isEmpty()) {
        // Equal levels would make the divisor below 0. With 0 and 255 the stretch leaves each
        // level as it is.
        if (lowest == highest) {
            lowest = 0;
            highest = 255;
        }
        // Stretches the levels found to the full 0 to 255. With extremes 50 and 150, level 100
        // becomes 50 * 255 / 100 = 127 in integer arithmetic.
        for (std::array<int, 4> &levels : m_vecSectionGray)
            for (int &g : levels)
                g = (g - lowest) * 255 / (highest - lowest);
    }
    updateBounds();
}

// Each quadrant gets a quadratic Bezier arc: its two ends on the ring and, between them, the
// corner of the square around the ring. Sections hang from the model origin (0, 0, 1).
void CylinderAssistantWidget::addSection(float cx, float cy, float cz, float r)
{
    // Each call adds three points to each quadrant, so section s starts at index 3 * s, which
    // drawPatch relies on. One quadrant ends where the next begins, which closes the ring. The arc
    // is only close to a circle: at its middle it lies about 1.06 r from the centre.
    const float x = cx;
    const float y = cy;
    const float z = cz + 1.f;
    m_vecCtrlPoints[0] << CylinderPoint{x, y - r, z} << CylinderPoint{x + r, y - r, z} << CylinderPoint{x + r, y, z};
    m_vecCtrlPoints[1] << CylinderPoint{x + r, y, z} << CylinderPoint{x + r, y + r, z} << CylinderPoint{x, y + r, z};
    m_vecCtrlPoints[2] << CylinderPoint{x, y + r, z} << CylinderPoint{x - r, y + r, z} << CylinderPoint{x - r, y, z};
    m_vecCtrlPoints[3] << CylinderPoint{x - r, y, z} << CylinderPoint{x - r, y - r, z} << CylinderPoint{x, y - r, z};
}

void CylinderAssistantWidget::updateBounds()
{
    // The four quadrants grow together in addSection, so the count of the first holds for all. The
    // corner points do not widen the bounds, as the ring's ends already reach x ± r and y ± r.
    const int count = m_vecCtrlPoints[0].size();
    for (int p = 0; p < count; ++p) {
        for (const QVector<CylinderPoint> &quadrant : m_vecCtrlPoints) {
            const CylinderPoint &point = quadrant.at(p);
            // Bounds only widen here; a rebuild keeps the former extent, and resetParameters is
            // what empties them.
            m_dMinX = std::min(m_dMinX, double(point.x));
            m_dMinY = std::min(m_dMinY, double(point.y));
            m_dMinZ = std::min(m_dMinZ, double(point.z));
            m_dMaxX = std::max(m_dMaxX, double(point.x));
            m_dMaxY = std::max(m_dMaxY, double(point.y));
            m_dMaxZ = std::max(m_dMaxZ, double(point.z));
        }
    }
}

// ---------------------------------------------------------------- viewer

void CylinderAssistantWidget::keyPressEvent(QKeyEvent *event)
{
    // H is QGLViewer's default help key. The plain key is swallowed here, while H with a modifier
    // still goes to the base class.
    if (event->key() == Qt::Key_H && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QGLViewer::keyPressEvent(event);
}

void CylinderAssistantWidget::resizeGL(int width, int height)
{
    QGLViewer::resizeGL(width, height);
}

void CylinderAssistantWidget::init()
{
    setSceneRadius(1.0);
    // A little more than the box's half height of 1, which leaves room for labels around it.
    camera()->fitSphere(qglviewer::Vec(0.0, 0.0, 0.0), 1.2);
    glDisable(GL_LIGHTING);
    setBackgroundColor(Qt::white);
    glClearColor(1.f, 1.f, 1.f, 1.f);

    // The library's defaults go first; clearing after the calls below would remove the bindings
    // made here.
    clearMouseBindings();
    clearShortcuts();
    // The final true differs by overload: with CAMERA it keeps the camera's constraint in force,
    // with CENTER_SCENE and ALIGN_CAMERA it asks for a double click.
    setMouseBinding(Qt::NoModifier, Qt::LeftButton, CAMERA, ROTATE, true);
    setMouseBinding(Qt::NoModifier, Qt::RightButton, CENTER_SCENE, true);
    setMouseBinding(Qt::NoModifier, Qt::LeftButton, ALIGN_CAMERA, true);
    setWheelBinding(Qt::NoModifier, CAMERA, ZOOM, true);
    setShortcut(MOVE_CAMERA_LEFT, Qt::Key_Left);
    setShortcut(MOVE_CAMERA_RIGHT, Qt::Key_Right);
    setShortcut(MOVE_CAMERA_UP, Qt::Key_Up);
    setShortcut(MOVE_CAMERA_DOWN, Qt::Key_Down);
    setShortcut(DISPLAY_FPS, Qt::Key_F);
}

void CylinderAssistantWidget::draw()
{
    if (m_listWaveData.isEmpty())
        return;
    glPushMatrix();
    // Colours, line widths and enables set while drawing end with this pair, so they do not reach
    // what the viewer draws next.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    drawModel();
    glPopAttrib();
    glPopMatrix();
}

void CylinderAssistantWidget::drawModel()
{
    // Empty arcs mean the last build stopped early; without them the bounds have no model to
    // frame.
    for (const QVector<CylinderPoint> &quadrant : m_vecCtrlPoints)
        if (quadrant.isEmpty())
            return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_MAP2_VERTEX_3);
    // The mouth (section 0) joins nothing: the first patch joins the first two records.
    const int records = m_listWaveData.size();
    // Three records make sections 0 to 3 and so two patches, 1 and 2.
    for (int i = 1; i < records; ++i) {
        // Patch i reads sections i and i + 1, so i + 2 sections must exist: patch 1 needs 9 points
        // per quadrant. A narrowed range has fewer sections than the list has records, and the
        // loop ends here.
        if (m_vecCtrlPoints[0].size() < 3 * (i + 2))
            break;
        drawPatch(i);
    }
    if (m_bShowAxis)
        drawBoxAndScales(1.0);
    glDisable(GL_MAP2_VERTEX_3);
    glDisable(GL_DEPTH_TEST);
}

// The surface between sections i and i + 1, coloured by the deeper record's mean gray level.
void CylinderAssistantWidget::drawPatch(int section)
{
    // Levels start at the first record while sections start at the mouth, so the entry with this
    // index belongs to section + 1, the lower edge of the patch.
    if (section >= m_vecSectionGray.size())
        return;
    const std::array<int, 4> &levels = m_vecSectionGray.at(section);
    const int m = int((levels[0] + levels[1] + levels[2] + levels[3]) * 0.25);
    // Level 0 gives orange (1, 0.5, 0), 128 a purple without green, and 255 blue with half green
    // (0, 0.5, 1).
    glColor3f(std::abs(255 - m) / 255.f, std::abs(m - 128) / 255.f, std::abs(m) / 255.f);
    for (const QVector<CylinderPoint> &quadrant : m_vecCtrlPoints) {
        // Row 0 is the upper section and row 1 the lower, each with the three arc points of this
        // quadrant.
        GLfloat net[2][3][3];
        for (int row = 0; row < 2; ++row) {
            for (int p = 0; p < 3; ++p) {
                const CylinderPoint &point = quadrant.at(3 * (section + row) + p);
                net[row][p][0] = point.x;
                net[row][p][1] = point.y;
                net[row][p][2] = point.z;
            }
        }
        // Order 3 along the arc makes it quadratic, order 2 between the sections makes it
        // straight. The strides count floats: 3 to the next point, 9 to the next row. OpenGL
        // copies the points, so the local array may go out of scope.
        glMap2f(GL_MAP2_VERTEX_3, 0.f, 1.f, 3, 3, 0.f, 1.f, 9, 2, &net[0][0][0]);
        // Ten steps along the curve, and one between the sections, where the surface is straight.
        glMapGrid2f(10, 0.f, 1.f, 1, 0.f, 1.f);
        glEvalMesh2(GL_FILL, 0, 10, 0, 1);
    }
}

void CylinderAssistantWidget::drawBoxAndScales(double a)
{
    // One half width for both axes keeps the base square and centred on the origin, even when the
    // tube leans to one side.
    const double m = std::max(m_dMaxX, m_dMaxY);
    glDisable(GL_LIGHTING);
    glLineWidth(1.f);

    glColor3f(0.f, 0.f, 0.f);
    // Four loops, for top, bottom and the sides at x = -m and x = m, cover all twelve edges of the
    // box.
    glBegin(GL_LINE_LOOP);
    glVertex3d(-m, m, a);
    glVertex3d(m, m, a);
    glVertex3d(m, -m, a);
    glVertex3d(-m, -m, a);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex3d(-m, m, -a);
    glVertex3d(m, m, -a);
    glVertex3d(m, -m, -a);
    glVertex3d(-m, -m, -a);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex3d(-m, m, a);
    glVertex3d(-m, -m, a);
    glVertex3d(-m, -m, -a);
    glVertex3d(-m, m, -a);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex3d(m, m, -a);
    glVertex3d(m, m, a);
    glVertex3d(m, -m, a);
    glVertex3d(m, -m, -a);
    glEnd();

    const QFont labelFont = scaleFont();

    // Depth scale on the edge x = M, y = -M: 0 at the top, the deepest depth at the bottom.
    const double length = double(m_fDepthMax) * 1000.0;
    const QVector<CylinderTick> depthTicks = cylinderDepthTicks(m_fDepthMax);
    glColor3f(0.f, 0.f, 1.f);
    glBegin(GL_LINES);
    for (const CylinderTick &tick : depthTicks) {
        // Tick values are millimetres, like length. At a deepest depth of 20 m, the tick 5000 lies
        // at 1 - 2 * 5000 / 20000 = 0.5.
        const double z = 1.0 - 2.0 * double(tick.value) / length;
        glVertex3d(m, -m, z);
        glVertex3d(m + (tick.major ? 0.05 : 0.03), -m, z);
    }
    glEnd();
    // A second pass over the ticks, because text cannot be drawn between glBegin and glEnd.
    for (const CylinderTick &tick : depthTicks) {
        if (tick.major)
            drawLabel(m + 0.05 + 0.01, -m, 1.0 - 2.0 * double(tick.value) / length - 0.02, tick.label, labelFont);
    }

    // Offset scales along the four bottom edges: -1000 N .. 1000 N mm across the box.
    const double hi = 1000.0 * double(normaliser());
    const double lo = -hi;
    const double span = hi - lo;
    // Uses the same normaliser as the rings.
    const QVector<CylinderTick> offsetTicks = cylinderOffsetTicks(normaliser());
    for (int scale = 0; scale < 4; ++scale) {
        glColor3f(0.f, 0.f, 0.f);
        glBegin(GL_LINES);
        for (const CylinderTick &tick : offsetTicks) {
            // Maps lo..hi to -m..m. For N = 1 and m = 0.4, the tick 500 lands at 1500 * 0.8 / 2000
            // - 0.4 = 0.2.
            const double p = (double(tick.value) - lo) * 2.0 * m / span - m;
            const double len = tick.major ? 0.05 : 0.03;
            switch (scale) {
            case 0:
                glVertex3d(p, -m, -1.0);
                glVertex3d(p, -m - len, -1.0);
                break;
            case 1:
                glVertex3d(p, m, -1.0);
                glVertex3d(p, m + len, -1.0);
                break;
            case 2:
                glVertex3d(-m, p, -1.0);
                glVertex3d(-m - len, p, -1.0);
                break;
            default:
                glVertex3d(m, p, -1.0);
                glVertex3d(m + len, p, -1.0);
                break;
            }
        }
        glEnd();
        for (const CylinderTick &tick : offsetTicks) {
            if (!tick.major)
                continue;
            const double p = (double(tick.value) - lo) * 2.0 * m / span - m;
            switch (scale) {
            case 0:
                drawLabel(p - 0.01, -m - 0.05 - 0.06, -1.03, tick.label, labelFont);
                break;
            case 1:
                drawLabel(p - 0.01, m + 0.05 + 0.02, -1.03, tick.label, labelFont);
                break;
            case 2:
                drawLabel(-m - 0.12, p - 0.012, -1.03, tick.label, labelFont);
                break;
            default:
                drawLabel(m + 0.12, p - 0.012, -1.03, tick.label, labelFont);
                break;
            }
        }
    }

    const QFont font = directionFont();
    glColor3f(0.f, 0.f, 0.f);
    // Placed 0.2 outside the box, beyond the scale numbers, which start 0.07 to 0.12 from its
    // edges.
    drawDirectionLabel(-0.05, -m - 0.2, -a, tr("X"), font);
    drawDirectionLabel(-0.05, m + 0.2, -a, tr("X'"), font);
    drawDirectionLabel(-m - 0.2, -0.03, -a, tr("Y"), font);
    drawDirectionLabel(m + 0.2, -0.03, -a, tr("Y'"), font);
}

void CylinderAssistantWidget::drawLabel(double x, double y, double z, const QString &text, const QFont &font)
{
    // QPainter works in widget pixels, so the model point is projected first, while the camera's
    // state is untouched by the painter.
    const qglviewer::Vec at = camera()->projectedCoordinatesOf(qglviewer::Vec(x, y, z));
    GLfloat colour[4] = {0.f, 0.f, 0.f, 1.f};
    // Read before the painter starts, since it changes the current colour. This is how depth
    // numbers come out blue and offset numbers black.
    glGetFloatv(GL_CURRENT_COLOR, colour);
    const QColor pen(int(colour[0] * 255), int(colour[1] * 255), int(colour[2] * 255));
    PainterTextScope scope;
    QPainter painter(this);
    painter.setPen(pen);
    painter.setFont(font);
    painter.drawText(int(at.x), int(at.y), text);
    // Ended by hand so that the painter is finished before scope restores the OpenGL state.
    painter.end();
}

void CylinderAssistantWidget::drawDirectionLabel(double x, double y, double z, const QString &text,
                                                 const QFont &font)
{
    PainterTextScope scope;
    // Takes model coordinates directly, so no projection is needed as in drawLabel.
    renderText(x, y, z, text, font);
}

// ---------------------------------------------------------------- shapes nothing draws

void CylinderAssistantWidget::drawCircle(float x, float y, float z, float density)
{
    // About density points per unit of length on a circle of radius 1, rounded: density 10 gives
    // 63. Zero, negative or non-finite densities give no points.
    const int count = std::isfinite(density) && density > 0.f ? int(density * 2.0 * kPi + 0.5) : 0;
    glColor3f(0.f, 0.f, 0.f);
    glLineWidth(1.f);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < count; ++i) {
        const double theta = 2.0 * kPi * i / count;
        glVertex3d(x + std::cos(theta), y, z + std::sin(theta));
    }
    glEnd();
    glFlush();
}

void CylinderAssistantWidget::drawDisk(float x, float y, float z, float radius)
{
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.f, 0.f, 0.f);
    // Runs to 360 inclusive, so the last rim point meets the first and closes the fan.
    for (int degree = 0; degree <= 360; ++degree) {
        const double theta = degree * kPi / 180.0;
        glColor3d(std::sin(theta), std::cos(theta), std::tan(theta));
        glVertex3d(x + radius * std::sin(theta), y + radius * std::cos(theta), z);
    }
    glEnd();
}

void CylinderAssistantWidget::drawCylinder(float radius, float height)
{
    glBegin(GL_QUAD_STRIP);
    for (int degree = 0; degree <= 360; degree += 2) {
        const double theta = degree * 3.14 / 180.0;
        glVertex3d(radius * std::sin(theta), radius * std::cos(theta), height);
        glVertex3d(radius * std::sin(theta), radius * std::cos(theta), 0.0);
    }
    glEnd();
    glColor3f(1.f, 0.f, 0.f);
    drawDisk(0.f, 0.f, 0.f, radius);
    // The shift stays on the current matrix after the return, so a caller needs its own
    // glPushMatrix and glPopMatrix.
    glTranslatef(0.f, 0.f, 1.f);
    glColor3f(0.f, 0.f, 1.f);
    drawDisk(0.f, 0.f, 0.f, radius);
    glColor3f(0.f, 1.f, 0.f);
}

void CylinderAssistantWidget::drawCone()
{
    glBegin(GL_QUAD_STRIP);
    for (int degree = 0; degree <= 360; degree += 2) {
        const double theta = degree * kPi / 180.0;
        glColor3d(std::sin(theta), std::cos(theta), 1.0);
        // The tip is repeated for each rim point, so each quad of the strip collapses into a
        // triangle.
        glVertex3d(0.0, 0.0, 1.0);
        glVertex3d(std::sin(theta), std::cos(theta), 0.0);
    }
    glEnd();
    glColor3f(0.f, 1.f, 1.f);
    drawDisk(0.f, 0.f, 0.f, 1.f);
}

void CylinderAssistantWidget::drawPyramid()
{
    glBegin(GL_QUADS);
    glNormal3f(0.f, 0.f, -1.f);
    glColor3f(1.f, 0.f, 0.f);
    glVertex3f(-1.f, -1.f, 0.f);
    glColor3f(0.f, 1.f, 0.f);
    glVertex3f(1.f, -1.f, 0.f);
    glColor3f(0.f, 0.f, 1.f);
    glVertex3f(1.f, 1.f, 0.f);
    glColor3f(1.f, 1.f, 0.f);
    glVertex3f(-1.f, 1.f, 0.f);
    glEnd();
    // The first corner is listed again at the end, so side + 1 needs no wrap-around.
    const float base[5][2] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}, {-1.f, -1.f}};
    const float normals[4][3] = {{0.f, -1.f, 0.707f}, {1.f, 0.f, 0.707f}, {0.f, 1.f, 0.707f}, {-1.f, 0.f, 0.707f}};
    glBegin(GL_TRIANGLES);
    for (int side = 0; side < 4; ++side) {
        glNormal3fv(normals[side]);
        glVertex3f(base[side][0], base[side][1], 0.f);
        glVertex3f(base[side + 1][0], base[side + 1][1], 0.f);
        glVertex3f(0.f, 0.f, 1.2f);
    }
    glEnd();
}

void CylinderAssistantWidget::drawSphere(float x, float y, float z, float radius, int stacks, int slices)
{
    // Both counts are divisors below.
    if (stacks <= 0 || slices <= 0)
        return;
    const double latStep = kPi / stacks;
    const double lonStep = 2.0 * kPi / slices;
    // lat runs from 0 at the +z pole to pi at the other, where the quads shrink to triangles. The
    // colour is the absolute value of the outward direction.
    auto vertex = [&](double lat, double lon) {
        const double nx = std::sin(lat) * std::cos(lon);
        const double ny = std::sin(lat) * std::sin(lon);
        const double nz = std::cos(lat);
        glColor3d(std::abs(nx), std::abs(ny), std::abs(nz));
        glVertex3d(x + radius * nx, y + radius * ny, z + radius * nz);
    };
    glBegin(GL_QUADS);
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            vertex(i * latStep, j * lonStep);
            vertex((i + 1) * latStep, j * lonStep);
            vertex((i + 1) * latStep, (j + 1) * lonStep);
            vertex(i * latStep, (j + 1) * lonStep);
        }
    }
    glEnd();
}

void CylinderAssistantWidget::drawTorus(float majorRadius, float minorRadius, int sides, int rings)
{
    if (sides <= 0 || rings <= 0)
        return;
    const double ringStep = 2.0 * kPi / rings;
    const double sideStep = 2.0 * kPi / sides;
    for (int i = 0; i < rings; ++i) {
        glBegin(GL_QUAD_STRIP);
        // Inclusive, so the last pair repeats the first and closes the tube.
        for (int j = 0; j <= sides; ++j) {
            // Each pair takes the point on the next ring first, then the one on this ring;
            // swapping them would turn the faces' winding round.
            for (int k = 1; k >= 0; --k) {
                const double u = (i + k) * ringStep;
                const double v = j * sideStep;
                const double nx = std::cos(v) * std::cos(u);
                const double ny = std::cos(v) * std::sin(u);
                const double nz = std::sin(v);
                glNormal3d(nx, ny, nz);
                // Moves normal components from -1..1 into the colour range 0..1.
                glColor3d(0.5 + 0.5 * nx, 0.5 + 0.5 * ny, 0.5 + 0.5 * nz);
                glVertex3d((majorRadius + minorRadius * std::cos(v)) * std::cos(u),
                           (majorRadius + minorRadius * std::cos(v)) * std::sin(u), minorRadius * std::sin(v));
            }
        }
        glEnd();
    }
}
