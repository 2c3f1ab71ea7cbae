#include "COpenGLControl.h"

#include "HolePlanText.h"

#include "core/DocumentNotifier.h"
#include "core/SysConfig.h"
#include "platform/GlBitmapFont.h"
#include "platform/PictureFile.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_0>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kScreenTextHeight = 18;
constexpr int kPrintTextHeight = 28;
// How long after the window showed, or a file was opened, the view gets ready unseen.
constexpr int kPrepareDelayMs = 50;
// How often the window looks whether the model built aside is ready.
constexpr int kAsidePollMs = 10;
// Between two steps of the view's preparation: the window's own events in between.
constexpr int kStepGapMs = 10;

QPoint roundedPos(const QMouseEvent *event)
{
    return QPoint(int(std::lround(event->localPos().x())), int(std::lround(event->localPos().y())));
}

} // namespace

// A model and its faces built on a thread of its own from a copy of the file's header and its
// shared record list (none of those records is written in place any more: an edit copies the
// record it changes).
struct COpenGLControl::AsideBuild {
    quint64 state = 0;
    FileHeaderPtr header;
    AnaDataConstList records;
    std::shared_ptr<const void> recordsLease;
    HoleModel3D model;
    std::vector<float> vertices;
    std::vector<float> colours;
    bool built = false;
    std::atomic<bool> done{false};
    std::thread thread;
    ~AsideBuild()
    {
        if (thread.joinable())
            thread.join();
    }
};

COpenGLControl::COpenGLControl()
{
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    DocumentNotifier *notifier = CurrentFileInfo::notifier();
    connect(notifier, &DocumentNotifier::documentReplaced, this, &COpenGLControl::refreshFromCurrentFile);
    connect(notifier, &DocumentNotifier::recordsChanged, this, &COpenGLControl::refreshFromCurrentFile);
    // The shape, the trench type and the speeds the walls are measured with live in the header.
    connect(notifier, &DocumentNotifier::headerChanged, this, &COpenGLControl::refreshFromCurrentFile);
}

COpenGLControl::~COpenGLControl() = default;

void COpenGLControl::refreshFromCurrentFile()
{
    m_bModelStale = true;
    ++m_nFileState;
    if (isVisible()) {
        ensureModel();
        update();
    } else if (m_bPrepareAsked && !m_bPreparedAhead) {
        // The first hole after the window showed: its model is built ahead.
        prepareAhead();
    }
}

void COpenGLControl::prepareAhead()
{
    m_bPrepareAsked = true;
    // A moment later: after the window's own paints (they are posted at low priority, before
    // any timer fires), so that neither its first frame nor a loaded file's waits for this.
    prepareIn(kPrepareDelayMs);
}

void COpenGLControl::prepareIn(int ms)
{
    if (m_bPreparePending || isVisible())
        return;
    m_bPreparePending = true;
    QTimer::singleShot(ms, this, &COpenGLControl::prepareNow);
}

void COpenGLControl::prepareNow()
{
    m_bPreparePending = false;
    if (isVisible() || m_bPreparedAhead)
        return;
    const QWindow *shown = window()->windowHandle();
    if (!shown || !shown->isExposed()) {
        prepareIn(kPrepareDelayMs);
        return;
    }
    // Where there is no GL the widget would complain at every try: ask once, quietly, in a step
    // of its own (a context made and thrown away).
    static int haveGl = -1;
    if (haveGl < 0) {
        QOpenGLContext probe;
        haveGl = probe.create() ? 1 : 0;
        if (haveGl)
            prepareIn(kStepGapMs);
        return;
    }
    if (!haveGl)
        return;
    // Each step below is a short pause of the shown window rather than one long one: the
    // context (sharing with the shown window's, as a first showing makes it); the renderer's
    // programs for each kind of drawing the view does; once a hole is open, its model and faces,
    // built on a thread of their own.
    if (!isValid()) {
        grabFramebuffer();
        if (isValid())
            prepareIn(kStepGapMs);
        return;
    }
    if (m_nWarmSteps < kWarmStepCount) {
        warmStep(m_nWarmSteps++);
        prepareIn(kStepGapMs);
        return;
    }
    // The model and its faces are built aside (a long hole takes a fifth of a second); the window
    // looks now and then whether they are ready.
    if (!buildModelAside()) {
        prepareIn(kAsidePollMs);
        return;
    }
    ensureModel();
    // Without a hole yet, the next one opened asks again.
    if (m_model.isEmpty())
        return;
    // Then a frame of it, unseen, the programs being made by now: a software renderer's first
    // frame at the view's size still costs several later ones (the working memory its faces and
    // labels take over the whole frame). Half the faces, all of them, then the whole frame:
    // shorter pauses, each taking a part of that memory.
    drawUnseen(m_unseenDrawn);
    if (m_unseenDrawn != UnseenPart::Whole) {
        m_unseenDrawn = m_unseenDrawn == UnseenPart::HalfFaces ? UnseenPart::Faces : UnseenPart::Whole;
        prepareIn(kStepGapMs);
        return;
    }
    m_bPreparedAhead = true;
}

void COpenGLControl::drawUnseen(UnseenPart part)
{
    makeCurrent();
    m_unseenPart = part;
    paintGL();
    m_unseenPart = UnseenPart::Whole;
    if (m_gl)
        m_gl->glFinish();
    doneCurrent();
}

void COpenGLControl::warmStep(int step)
{
    makeCurrent();
    if (m_gl) {
        QOpenGLFunctions_2_0 *f = m_gl;
        // A few pixels in a corner of the view's own framebuffer, with the state of a frame: a
        // software renderer compiles its programs for each kind of drawing at its first draw
        // (tens of milliseconds each), whatever the draw's size, and a first full frame would
        // compile them all at once. The next paint clears these pixels.
        f->glViewport(0, 0, 4, 4);
        f->glMatrixMode(GL_PROJECTION);
        f->glLoadIdentity();
        f->glOrtho(-1.0, 1.0, -1.0, 1.0, -10.0, 10.0);
        f->glMatrixMode(GL_MODELVIEW);
        f->glLoadIdentity();
        f->glDisable(GL_BLEND);
        f->glEnable(GL_DEPTH_TEST);
        f->glDepthFunc(GL_LEQUAL);
        switch (step) {
        case 0: {
            // The round model's faces: coloured triangle strips from arrays.
            static const float vertices[] = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f};
            static const float colours[] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f};
            const GLint first = 0;
            const GLsizei count = 4;
            f->glEnableClientState(GL_VERTEX_ARRAY);
            f->glEnableClientState(GL_COLOR_ARRAY);
            f->glVertexPointer(3, GL_FLOAT, 0, vertices);
            f->glColorPointer(3, GL_FLOAT, 0, colours);
            f->glMultiDrawArrays(GL_TRIANGLE_STRIP, &first, &count, 1);
            f->glDisableClientState(GL_COLOR_ARRAY);
            f->glDisableClientState(GL_VERTEX_ARRAY);
            break;
        }
        case 1:
            // Lines of a colour (axis, ruler, cross, rings; thin and wide), a wall model's strips
            // and the plan's point.
            f->glColor3f(0.0f, 0.0f, 0.0f);
            for (float width : {1.0f, 2.0f}) {
                f->glLineWidth(width);
                f->glBegin(GL_LINES);
                f->glVertex3d(-0.5, 0.0, 0.0);
                f->glVertex3d(0.5, 0.0, 0.0);
                f->glEnd();
            }
            f->glBegin(GL_LINE_STRIP);
            f->glVertex3d(-0.5, -0.5, 0.0);
            f->glVertex3d(0.5, 0.5, 0.0);
            f->glVertex3d(0.5, -0.5, 0.0);
            f->glEnd();
            f->glBegin(GL_QUAD_STRIP);
            f->glVertex3d(-0.5, -0.5, 0.0);
            f->glVertex3d(-0.5, 0.5, 0.0);
            f->glVertex3d(0.5, -0.5, 0.0);
            f->glVertex3d(0.5, 0.5, 0.0);
            f->glEnd();
            f->glPointSize(10.0f);
            f->glBegin(GL_POINTS);
            f->glVertex3d(0.0, 0.0, 0.0);
            f->glEnd();
            f->glPointSize(1.0f);
            f->glLineWidth(1.0f);
            break;
        default:
            // The labels: their glyphs and the program that draws them.
            m_nTextHeight = kScreenTextHeight;
            f->glColor3f(0.0f, 0.0f, 0.0f);
            drawText(-0.9, -0.9, 0.0, QStringLiteral(" 0123456789.XY'"));
            break;
        }
        // The work is done now, in this step, not in a later one's.
        f->glFinish();
    }
    doneCurrent();
}

bool COpenGLControl::buildModelAside()
{
    if (m_pAside) {
        if (!m_pAside->done.load())
            return false;
        m_pAside->thread.join();
        std::unique_ptr<AsideBuild> aside = std::move(m_pAside);
        if (aside->state == m_nFileState && m_bModelStale) {
            if (aside->built) {
                m_model = std::move(aside->model);
                m_tubeVertices = std::move(aside->vertices);
                m_tubeColours = std::move(aside->colours);
                m_bTubeMeshStale = false;
                m_camera.resetView(m_model, &aside->header->fyk);
            }
            m_bModelStale = false;
        }
    }
    if (!m_bModelStale)
        return true;
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    const AnaDataConstList *list = CurrentFileInfo::instance()->anaDataList();
    if (!header || header->nFileKind != 0 || !list) {
        ensureModel();
        return true;
    }
    m_pAside = std::make_unique<AsideBuild>();
    AsideBuild *aside = m_pAside.get();
    aside->state = m_nFileState;
    aside->header = FileHeaderPtr::create(*header);
    CurrentFileInfo::SharedRecords shared = CurrentFileInfo::instance()->shareRecords();
    aside->records = std::move(shared.records);
    aside->recordsLease = std::move(shared.lease);
    aside->thread = std::thread([aside] {
        aside->built = buildModel(aside->header, &aside->records, aside->model);
        // Let go of the records at once: while they are held, every first-wave edit copies
        // the records it writes.
        aside->records.clear();
        aside->recordsLease.reset();
        if (aside->built)
            makeTubeMesh(aside->model, aside->vertices, aside->colours);
        aside->done = true;
    });
    return false;
}

bool COpenGLControl::buildModel(const FileHeaderPtr &header, const AnaDataConstList *list, HoleModel3D &model)
{
    if (!header || header->nFileKind != 0)
        return false;
    if (header->fyk.nHoleShape == 0)
        model.buildRound(header, list);
    else
        model.buildWall(header, list, int(header->fyk.nTrenchType) + 1);
    return true;
}

void COpenGLControl::ensureModel() const
{
    if (!m_bModelStale)
        return;
    m_bModelStale = false;
    CurrentFileInfo *file = CurrentFileInfo::instance();
    const FileHeaderPtr header = file->fileHeader();
    if (!buildModel(header, file->anaDataList(), m_model))
        return;
    m_bTubeMeshStale = true;
    m_camera.resetView(m_model, &header->fyk);
}

const HoleModel3D &COpenGLControl::model() const
{
    ensureModel();
    return m_model;
}

const HoleCamera3D &COpenGLControl::camera() const
{
    ensureModel();
    return m_camera;
}

void COpenGLControl::showEvent(QShowEvent *event)
{
    ensureModel();
    QOpenGLWidget::showEvent(event);
}

void COpenGLControl::resetViewFromHeader()
{
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    m_camera.resetView(m_model, header ? &header->fyk : nullptr);
}

void COpenGLControl::refresh(bool)
{
    update();
}

void COpenGLControl::clearData()
{
    // A document announced before the clear is still built when the view is shown.
    m_model.clear();
    m_bTubeMeshStale = true;
    update();
}

bool COpenGLControl::saveImage(const QString &path)
{
    ensureModel();
    QVector<SnapshotLabels::Label> labels;
    QImage image = renderPrintPicture(&labels);
    if (image.isNull())
        return false;
    SnapshotLabels::attach(image, labels);
    return platform::writePicture(image, path);
}

QImage COpenGLControl::renderPrintPicture(QVector<SnapshotLabels::Label> *labels)
{
    // A widget that was never shown has no context yet; grabbing its frame makes one.
    if (!isValid())
        grabFramebuffer();
    if (!isValid())
        return QImage();
    makeCurrent();
    if (!m_gl) {
        doneCurrent();
        return QImage();
    }
    // The picture is drawn into a framebuffer of its own: the widget's holds the frame the
    // window shows, and keeps it until the view itself paints again. The view's own state
    // (camera, text height) is put back as it was, so the next screen frame is the one before.
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
    QImage image;
    {
        QOpenGLFramebufferObject target(pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (target.isValid() && target.bind()) {
            const HoleCamera3D camera = m_camera;
            const int textHeight = m_nTextHeight;
            m_printLabels.clear();
            m_bPrintMode = true;
            paintGL();
            m_bPrintMode = false;
            m_camera = camera;
            m_nTextHeight = textHeight;
            image = target.toImage().convertToFormat(QImage::Format_RGB32);
        }
    }
    context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    doneCurrent();
    if (image.isNull())
        return image;
    // GL counts rows from the bottom, the picture from the top.
    *labels = m_printLabels;
    m_printLabels.clear();
    for (SnapshotLabels::Label &label : *labels)
        label.anchor.setY(image.height() - label.anchor.y());
    return image;
}

void COpenGLControl::initializeGL()
{
    QOpenGLContext *ctx = context();
    m_gl = ctx ? ctx->versionFunctions<QOpenGLFunctions_2_0>() : nullptr;
    if (m_gl && !m_gl->initializeOpenGLFunctions())
        m_gl = nullptr;
    if (!m_gl)
        return;
    m_gl->glClearDepth(1.0);
}

void COpenGLControl::resizeGL(int w, int h)
{
    m_camera.resize(w, h, m_model);
}

void COpenGLControl::paintGL()
{
    if (!m_gl)
        return;
    QOpenGLFunctions_2_0 *f = m_gl;
    // Viewport and projection on every paint: a widget rendered without being shown gets no
    // resize first.
    m_camera.setViewport(width(), height());
    const qreal ratio = devicePixelRatioF();
    f->glViewport(0, 0, int(m_camera.viewportWidth() * ratio), int(m_camera.viewportHeight() * ratio));
    f->glMatrixMode(GL_PROJECTION);
    f->glLoadIdentity();
    const double halfWidth = m_camera.viewWidth() / 2.0;
    f->glOrtho(-halfWidth, halfWidth, -2.0, 2.0, -10.0, 10.0);
    f->glMatrixMode(GL_MODELVIEW);
    f->glLoadIdentity();
    f->glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    f->glDisable(GL_BLEND);
    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_LEQUAL);

    if (m_model.isEmpty())
        return;

    if (!m_bPrintMode) {
        m_nTextHeight = kScreenTextHeight;
        m_camera.applyScreenZoom();
        if (m_model.isRound())
            drawRoundScreen();
        else
            drawWallScreen();
        if (m_unseenPart != UnseenPart::Whole)
            return;
        drawRuler();
        drawPlanView();
        // A frame of the model on screen has made every program the warm-up would make.
        m_nWarmSteps = kWarmStepCount;
    } else {
        m_nTextHeight = kPrintTextHeight;
        m_camera.beginPrint(m_model);
        if (m_model.isRound())
            drawRoundPrint();
        else
            drawWallPrint();
        m_camera.endPrint();
    }
}

int COpenGLControl::textWidth(const QString &text) const
{
    // The view's labels are bold Arial at the current text height (the glyphs GL draws).
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(m_nTextHeight);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(text);
}

void COpenGLControl::drawText(double x, double y, double z, const QString &text)
{
    m_gl->glRasterPos3d(x, y, z);
    if (!m_bPrintMode) {
        // A label is read over the model, never hidden in it: the plan's figures when the zoomed
        // model reaches under them, a direction name behind the near half of the ring.
        const GLboolean depthTest = m_gl->glIsEnabled(GL_DEPTH_TEST);
        m_gl->glDisable(GL_DEPTH_TEST);
        GlBitmapFont::drawText(m_nTextHeight, text);
        if (depthTest)
            m_gl->glEnable(GL_DEPTH_TEST);
        return;
    }
    // The page draws the picture's labels itself, where GL would put them.
    GLint valid = GL_FALSE;
    m_gl->glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    GLfloat raster[4] = {};
    m_gl->glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    if (valid)
        m_printLabels.push_back({text, QPointF(raster[0], raster[1])});
}

void COpenGLControl::buildTubeMesh()
{
    m_bTubeMeshStale = false;
    makeTubeMesh(m_model, m_tubeVertices, m_tubeColours);
}

void COpenGLControl::makeTubeMesh(const HoleModel3D &model, std::vector<float> &vertices, std::vector<float> &colours)
{
    // A turning frame redraws every piece: made here once, the faces cost one draw per frame
    // instead of the evaluator's work per piece.
    vertices.clear();
    colours.clear();
    if (!model.isRound())
        return;
    const int count = model.sectionCount();
    const size_t perSection = size_t(4 * HoleModel3D::kTubeStripVertices);
    vertices.resize(size_t(count) * perSection * 3);
    colours.resize(vertices.size());
    float *v = vertices.data();
    float *c = colours.data();
    for (int s = 0; s < count; ++s) {
        for (int q = 0; q < 4; ++q, v += 3 * HoleModel3D::kTubeStripVertices)
            model.tubeStrip(s, q, s + 1 < count, v);
        const std::array<float, 3> colour = model.sectionColour(s);
        for (size_t k = 0; k < perSection; ++k, c += 3)
            std::copy(colour.begin(), colour.end(), c);
    }
}

void COpenGLControl::drawTubePieces(const std::vector<int> &sections)
{
    if (m_bTubeMeshStale)
        buildTubeMesh();
    if (sections.empty() || m_tubeVertices.empty())
        return;
    QOpenGLFunctions_2_0 *f = m_gl;
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    firsts.reserve(4 * sections.size());
    counts.reserve(4 * sections.size());
    for (int s : sections)
        for (int q = 0; q < 4; ++q) {
            firsts.push_back(GLint((4 * s + q) * HoleModel3D::kTubeStripVertices));
            counts.push_back(HoleModel3D::kTubeStripVertices);
        }
    f->glEnableClientState(GL_VERTEX_ARRAY);
    f->glEnableClientState(GL_COLOR_ARRAY);
    f->glVertexPointer(3, GL_FLOAT, 0, m_tubeVertices.data());
    f->glColorPointer(3, GL_FLOAT, 0, m_tubeColours.data());
    f->glMultiDrawArrays(GL_TRIANGLE_STRIP, firsts.data(), counts.data(), GLsizei(firsts.size()));
    f->glDisableClientState(GL_COLOR_ARRAY);
    f->glDisableClientState(GL_VERTEX_ARRAY);
}

void COpenGLControl::drawWallPiece(int s)
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleModel3D::WallSection &a = m_model.wall(s);
    const HoleModel3D::WallSection &b = m_model.wall(s + 1);
    const double h = a.height;
    auto colour = [&](int direction) {
        const std::array<float, 3> c = HoleModel3D::levelColour(m_model.level(s, direction));
        f->glColor3f(c[0], c[1], c[2]);
    };
    auto strip = [&](double x0, double y0, double x1, double y1, double xb0, double xb1) {
        f->glBegin(GL_QUAD_STRIP);
        f->glVertex3d(x0, y0, a.z);
        f->glVertex3d(xb0, y0, b.z);
        f->glVertex3d(x1, y1, a.z);
        f->glVertex3d(xb1, y1, b.z);
        f->glEnd();
    };
    colour(m_model.floorDir());
    strip(a.left, 0, a.centre, 0, b.left, b.centre);
    colour(m_model.wallDirA());
    strip(a.left, 0, a.left, h, b.left, b.left);
    colour(m_model.floorDir());
    strip(a.centre, 0, a.right, 0, b.centre, b.right);
    colour(m_model.wallDirB());
    strip(a.right, 0, a.right, h, b.right, b.right);
}

void COpenGLControl::drawAxisLine()
{
    QOpenGLFunctions_2_0 *f = m_gl;
    f->glColor3f(0.0f, 1.0f, 0.0f);
    f->glLineWidth(m_camera.zoomH());
    f->glBegin(GL_LINES);
    f->glVertex3d(0, 0, m_model.z(m_camera.firstVisible()));
    f->glVertex3d(0, 0, m_model.modelLength());
    f->glEnd();
}

void COpenGLControl::drawRoundFocusAxes(int s, float lineWidth)
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const double r = m_model.radius(s);
    f->glPushMatrix();
    f->glTranslated(m_model.centreX(s), m_model.centreY(s), std::abs(m_model.z(s)));
    f->glColor3f(0.0f, 0.0f, 0.0f);
    f->glLineWidth(lineWidth);
    f->glBegin(GL_LINES);
    for (const auto &end : {std::array<double, 2>{r, 0}, {-r, 0}, {0, r}, {0, -r}}) {
        f->glVertex3d(0, 0, 0);
        f->glVertex3d(end[0], end[1], 0);
    }
    f->glEnd();
    drawText(r + 0.04, -0.02, 0, QStringLiteral("X'"));
    drawText(-r - 0.1, -0.01, 0, QStringLiteral("X"));
    drawText(0.04, r + 0.04, 0, QStringLiteral("Y"));
    drawText(-0.01, -r - 0.04, 0, QStringLiteral("Y'"));
    f->glBegin(GL_LINE_STRIP);
    for (int i = 0; i < 360; ++i) {
        const double a = i * 2.0 * kPi / 360.0;
        f->glVertex3d(r * std::cos(a), r * std::sin(a), 0);
    }
    f->glEnd();
    f->glPopMatrix();
}

void COpenGLControl::drawWallFocusLabels(int s)
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleModel3D::WallSection &w = m_model.wall(s);
    f->glPushMatrix();
    f->glTranslated(w.centre, 0, std::abs(w.z));
    f->glColor3f(0.0f, 0.0f, 0.0f);
    f->glLineWidth(2.0f);
    const int mode = m_model.mode();
    if (mode == 1 || mode == 3 || mode == 4) {
        drawText(w.left - 0.02, 0, 0, QStringLiteral("X"));
        drawText(w.right + 0.01, 0, 0, QStringLiteral("X'"));
    } else if (mode == 2 || mode == 5 || mode == 6) {
        drawText(w.left - 0.02, 0, 0, QStringLiteral("Y"));
        drawText(w.right + 0.01, 0, 0, QStringLiteral("Y'"));
    }
    f->glPopMatrix();
}

// The screen model's place: scrolled, beside the ruler, turned by the user's tilt and rotation.
void COpenGLControl::pushScreenModelTransform()
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleCamera3D &c = m_camera;
    f->glPushMatrix();
    f->glTranslatef(0.0f, c.scrollY(), 0.0f);
    f->glTranslatef(-(c.viewWidth() * 0.3f - 0.5f - float(m_model.modelExtent()) * c.zoomH()), 0.0f, 0.0f);
    f->glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    f->glScalef(c.zoomH(), c.zoomV(), c.zoomH());
    f->glRotatef(c.tiltDegrees(), 1.0f, 0.0f, 0.0f);
    f->glRotatef(-c.rotation(), 0.0f, 0.0f, 1.0f);
}

void COpenGLControl::drawRoundScreen()
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleCamera3D &c = m_camera;
    pushScreenModelTransform();
    const int first = m_camera.updateFirstVisible(m_model);
    const int count = m_model.sectionCount();
    f->glLineWidth(1.0f);
    // Pieces below the picture show nothing; the bottom is a flat ring.
    std::vector<int> pieces;
    pieces.reserve(size_t(std::max(0, count - first)));
    for (int s = first; s <= count - 2; ++s) {
        if (!c.sectionBelowView(m_model, s))
            pieces.push_back(s);
    }
    pieces.push_back(count - 1);
    if (m_unseenPart == UnseenPart::HalfFaces)
        pieces.resize(pieces.size() / 2);
    drawTubePieces(pieces);
    drawAxisLine();
    drawRoundFocusAxes(first, 1.0f);
    f->glPopMatrix();
}

void COpenGLControl::drawWallScreen()
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleCamera3D &c = m_camera;
    pushScreenModelTransform();
    const int first = m_camera.updateFirstVisible(m_model);
    f->glLineWidth(1.0f);
    for (int s = first; s <= m_model.sectionCount() - 2; ++s) {
        if (!c.sectionBelowView(m_model, s))
            drawWallPiece(s);
    }
    drawAxisLine();
    drawWallFocusLabels(first);
    f->glPopMatrix();
}

void COpenGLControl::drawWallPrint()
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleCamera3D &c = m_camera;
    f->glPushMatrix();
    f->glTranslatef(0.0f, c.scrollY(), 0.0f);
    f->glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    f->glScalef(c.printScaleX(), c.zoomV(), c.printScaleZ());
    f->glRotatef(c.zoomH() >= 2.0f ? 80.0f : 90.0f, 1.0f, 0.0f, 0.0f);
    f->glRotatef(-180.0f, 0.0f, 0.0f, 1.0f);
    for (int s = 0; s <= m_model.sectionCount() - 2; ++s)
        drawWallPiece(s);
    f->glPopMatrix();
}

void COpenGLControl::drawRoundPrint()
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleCamera3D &c = m_camera;
    f->glPushMatrix();
    f->glTranslatef(0.0f, c.scrollY(), 0.0f);
    f->glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    f->glScalef(c.printScaleX(), c.zoomV(), c.printScaleZ());
    f->glRotatef(c.tiltDegrees(), 1.0f, 0.0f, 0.0f);
    f->glRotatef(-180.0f, 0.0f, 0.0f, 1.0f);
    f->glScalef(1.0f, 0.5f, 1.0f);
    f->glTranslatef(0.0f, 0.1f, 0.0f);
    const int count = m_model.sectionCount();
    std::vector<int> pieces;
    for (int s = 1; s <= count - 3; ++s)
        pieces.push_back(s);
    drawTubePieces(pieces);
    drawRoundFocusAxes(0, 3.0f);
    f->glPopMatrix();
}

void COpenGLControl::drawRuler()
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleCamera3D &c = m_camera;
    const float zh = c.zoomH(), zv = c.zoomV(), cos = c.cosTilt();
    const int count = m_model.sectionCount();
    const int first = c.firstVisible();
    const bool threeDecimals = ReportOptions.nDepthDecimalPlaces != 0;
    f->glPushMatrix();
    f->glTranslatef(0.0f, c.scrollY(), 0.0f);
    f->glScalef(zh, zv, zh);
    f->glRotatef(90.0f, 1.0f, 0.0f, 0.0f);

    const double xr = -0.3 * c.viewWidth() / zh + 0.3 / zh;
    const double k = zv >= 2.0f ? 0.9848 : 0.866;
    f->glColor3f(0.0f, 0.0f, 0.0f);
    f->glLineWidth(2.0f);
    f->glBegin(GL_LINES);
    f->glVertex3d(xr, 0, std::abs(m_model.z(first)) * cos - 0.01 / zv);
    f->glVertex3d(xr, 0, m_model.modelLength() * k);
    f->glEnd();

    // Each label ends just left of the ruler's line, so that it never runs into the model, which
    // grows towards the line as the view zooms in (this frame is scaled by zh).
    const double unitsPerPixel = c.viewWidth() / std::max(1, c.viewportWidth()) / zh;
    const double leftEdge = (-0.5 * c.viewWidth() + 0.02) / zh;
    const auto label = [&](double depth, const QString &text) {
        drawText(HolePlanText::rulerLabelX(xr, textWidth(text), 4.0, unitsPerPixel, leftEdge), 0, depth, text);
    };
    double previous = std::abs(m_model.z(first));
    label(previous * cos, HolePlanText::depthLabel(previous, threeDecimals));
    // At least a line of text apart: on a small view the labels' own step would stack them.
    const double lineOfText = (m_nTextHeight + 2) * c.viewHeight() / std::max(1, c.viewportHeight()) / zv / cos;
    const double spacing = std::max(0.8 / zv / 10.0 / cos, lineOfText);
    const double endGap = std::max(0.4 / zv / 10.0 / cos, lineOfText);
    for (int s = 1; s < count; ++s) {
        const double z = std::abs(m_model.z(s));
        if (z - previous >= spacing && m_model.modelLength() - z >= endGap) {
            previous = z;
            if (s > first)
                label(z * cos, HolePlanText::depthLabel(z, threeDecimals));
        }
    }
    label((previous + std::max(0.08 / zv, lineOfText)) * cos, HolePlanText::depthLabel(m_model.modelLength(), threeDecimals));

    const int hover = m_camera.updateHover(m_model);
    if (hover >= 0) {
        const double depth = c.hoverDepth();
        f->glColor3f(1.0f, 0.0f, 0.0f);
        f->glLineWidth(0.5f);
        f->glBegin(GL_LINES);
        f->glVertex3d(-0.5 * c.viewWidth() / zh, 0, depth);
        f->glVertex3d(0, 0, depth);
        f->glEnd();
        const double x = c.viewWidth() * (double(c.mouseX()) / c.viewportWidth() - 0.5) / zh;
        f->glColor3f(0.0f, 0.0f, 1.0f);
        f->glLineWidth(0.6f);
        f->glBegin(GL_LINES);
        f->glVertex3d(x, 0, depth - 0.06 / zv);
        f->glVertex3d(x, 0, depth + 0.06 / zv);
        f->glVertex3d(x - 0.06 / zh, 0, depth);
        f->glVertex3d(x + 0.06 / zh, 0, depth);
        f->glEnd();
    }
    f->glPopMatrix();
}

void COpenGLControl::drawPlanView()
{
    QOpenGLFunctions_2_0 *f = m_gl;
    const HoleCamera3D &c = m_camera;
    const double e = m_model.modelExtent();
    f->glPushMatrix();
    f->glTranslated(c.viewWidth() * 0.25 - e * 1.5 - 0.1, c.viewHeight() * 0.5 - e * 1.5 - 0.1, 0);
    f->glScalef(1.5f, 1.5f, 1.5f);

    f->glColor3f(0.0f, 0.0f, 0.0f);
    f->glLineWidth(1.0f);
    f->glBegin(GL_LINES);
    for (const auto &end : {std::array<double, 2>{0, e}, {0, -e}, {e, 0}, {-e, 0}}) {
        f->glVertex3d(0, 0, 0);
        f->glVertex3d(end[0], end[1], 0);
    }
    f->glEnd();
    drawText(-0.01, e + 0.01, 0, QStringLiteral("X'"));
    drawText(-0.01, -e - 0.04, 0, QStringLiteral("X"));
    drawText(e + 0.01, -0.01, 0, QStringLiteral("Y"));
    drawText(-e - 0.04, -0.01, 0, QStringLiteral("Y'"));

    const int h = c.hoverSection();
    if (c.hasHover(m_model)) {
        CurrentFileInfo *file = CurrentFileInfo::instance();
        const HolePlanText::Figures fig = HolePlanText::figuresOf(file->fileHeader(), file->anaDataList(), m_model, h);
        const double norm = m_model.norm();
        const double px = fig.offsetY / norm, py = -fig.offsetX / norm;
        f->glLineWidth(3.0f);
        f->glColor3f(0.2f, 0.2f, 0.2f);
        f->glPointSize(10.0f);
        f->glBegin(GL_POINTS);
        f->glVertex3d(px, py, 0);
        f->glEnd();
        if (m_model.isRound()) {
            const double r = fig.diameter * 0.5 / norm;
            f->glLineWidth(1.5f);
            f->glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= 360; ++i) {
                const double a = i * 2.0 * kPi / 360.0;
                f->glVertex3d(px + r * std::cos(a), py + r * std::sin(a), 0);
            }
            f->glEnd();
        } else {
            const HoleModel3D::WallSection &w = m_model.wall(h);
            const int mode = m_model.mode();
            f->glBegin(GL_LINES);
            if (mode == 1 || mode == 3 || mode == 4) {
                f->glVertex3d(0, w.left, 0);
                f->glVertex3d(w.height, w.left, 0);
                f->glVertex3d(w.height, w.left, 0);
                f->glVertex3d(w.height, w.right, 0);
                f->glVertex3d(0, w.right, 0);
                f->glVertex3d(w.height, w.right, 0);
            } else if (mode == 2 || mode == 5 || mode == 6) {
                f->glVertex3d(-w.left, 0, 0);
                f->glVertex3d(-w.left, w.height, 0);
                f->glVertex3d(-w.left, w.height, 0);
                f->glVertex3d(-w.right, w.height, 0);
                f->glVertex3d(-w.right, 0, 0);
                f->glVertex3d(-w.right, w.height, 0);
            }
            f->glEnd();
        }
        f->glColor3f(0.0f, 0.0f, 0.0f);
        const auto lines = HolePlanText::lines(fig, ReportOptions.nDepthDecimalPlaces != 0,
                                               ReportOptions.nVerticalityDecimalPlaces != 0);
        // The labels end before their values and the lines do not run into each other, whatever
        // the size of the view (the plan frame is drawn at 1.5 times the view's units).
        const double unitsPerPixel = c.viewHeight() / std::max(1, c.viewportHeight()) / 1.5;
        int widest = 0;
        for (const auto &line : lines)
            widest = std::max(widest, textWidth(line.first));
        const double labelX = HolePlanText::labelColumnX(e, widest, m_nTextHeight / 3.0, unitsPerPixel);
        const double step = std::max(0.1, (m_nTextHeight + 2) * unitsPerPixel);
        double y = -e - 0.2;
        for (const auto &line : lines) {
            drawText(labelX, y, 0, line.first);
            drawText(0, y, 0, line.second);
            y -= step;
        }
    }
    f->glPopMatrix();
}

void COpenGLControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = roundedPos(event);
    m_camera.mousePress(p.x(), p.y());
    if (m_camera.hasHover(m_model))
        emit focusWaveIndexChanged(qlonglong(m_camera.hoverSection()));
}

void COpenGLControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = roundedPos(event);
    m_camera.mouseMove(p.x(), p.y(), event->buttons() & Qt::LeftButton, event->buttons() & Qt::RightButton, m_model);
    update();
}

void COpenGLControl::wheelEvent(QWheelEvent *event)
{
    m_camera.wheel(event->pixelDelta(), event->angleDelta(), m_model);
    update();
}

void COpenGLControl::mouseDoubleClickEvent(QMouseEvent *)
{
    resetViewFromHeader();
    update();
}

void COpenGLControl::leaveEvent(QEvent *)
{
    m_camera.leave();
    update();
}
