// The 3D view under a display with OpenGL: the report picture from a widget that was never shown
// (also after a resize, which no resize event reports), the screen picture with the ruler, the
// hover line and cross, the hovered section's figures whole over the zoomed model, the input
// rules on the shown widget and the pick it announces, a trench and a one-record file, and
// screenshots of a generated round hole, trench and square pile.

#include "common/ModelFixture.h"
#include "common/views/GlFrame.h"
#include "common/views/GrabProbe.h"

#include "views/COpenGLControl.h"
#include "views/HolePlanText.h"

#include <QDir>
#include <QFontMetrics>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Gray threshold 100 maps every echo to level 255: the tube is (0, 127, 255).
const QColor kTube(0, 127, 255);

void loadHole(synth::HolePlan plan, int grayThreshold = -1)
{
    modelfixture::load(plan);
    if (grayThreshold >= 0)
        CurrentFileInfo::instance()->editFileHeader([grayThreshold](_file_header_info &h) {
            h.fyk.nGrayThreshold = int16_t(grayThreshold);
        });
}

synth::HolePlan holePlan(int points = 200, float encoderSpacing = 50.0f)
{
    synth::HolePlan plan = synth::smallPlan(points, 400);
    plan.radius = 0.6;
    plan.radiusAmplitude = 0.08;
    plan.radiusPeriod = 3.0;
    plan.inclinationX = 0.01;
    plan.inclinationY = 0.005;
    plan.encoderSpacing = encoderSpacing;
    return plan;
}

using glframe::frameAsItStands;

void sendMouse(QWidget &w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), w.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

// Mouse y on a shown view for a ruler depth (model z * cos tilt).
int mouseYFor(const COpenGLControl &view, double rulerDepth)
{
    const HoleCamera3D &c = view.camera();
    return int(std::lround((rulerDepth * c.zoomV() - (c.scrollY() - c.viewHeight() * 0.5)) * c.viewportHeight()
                           / c.viewHeight()));
}

// Where the plan's figures put their labels ("[Depth]" and the rest, bold Arial 18 px), in the
// picture's pixels: the text block's rows, from the label column's start to its widest label.
QRect planLabelColumn(const COpenGLControl &view)
{
    const HoleCamera3D &c = view.camera();
    const double e = view.model().modelExtent();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const auto lines = HolePlanText::lines(HolePlanText::Figures{}, false, false);
    int widest = 0;
    for (const auto &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line.first));
    const double unitsPerPixel = c.viewHeight() / c.viewportHeight() / 1.5;
    const double labelX = HolePlanText::labelColumnX(e, widest, 6.0, unitsPerPixel);
    const double step = std::max(0.1, 20 * unitsPerPixel);
    const double tx = c.viewWidth() * 0.25 - e * 1.5 - 0.1, ty = c.viewHeight() * 0.5 - e * 1.5 - 0.1;
    auto column = [&](double x) { return int((tx + 1.5 * x + c.viewWidth() / 2) / c.viewWidth() * c.viewportWidth()); };
    auto row = [&](double y) {
        return int(c.viewportHeight() - (ty + 1.5 * y + c.viewHeight() / 2) / c.viewHeight() * c.viewportHeight());
    };
    return QRect(QPoint(column(labelX) - 2, row(-e - 0.2) - 20),
                 QPoint(column(labelX) + widest + 2, row(-e - 0.2 - (lines.size() - 1) * step) + 6));
}

void saveShot(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("FYK_SHOTS_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        image.save(dir + QLatin1Char('/') + name);
}

} // namespace

class TstGlOpenGlControl : public QObject
{
    Q_OBJECT

    // The model of the open file, as a view that builds it in one step when asked has it.
    static void compareModels(const HoleModel3D &a, const HoleModel3D &b)
    {
        QCOMPARE(a.sectionCount(), b.sectionCount());
        QCOMPARE(a.norm(), b.norm());
        QCOMPARE(a.modelExtent(), b.modelExtent());
        for (int s = 0; s < a.sectionCount(); ++s) {
            QCOMPARE(a.z(s), b.z(s));
            QCOMPARE(a.centreX(s), b.centreX(s));
            QCOMPARE(a.centreY(s), b.centreY(s));
            QCOMPARE(a.radius(s), b.radius(s));
            for (int d = 0; d < 4; ++d)
                QCOMPARE(a.level(s, d), b.level(s, d));
        }
    }

private slots:
    // A view hidden in a shown window gets ready step by step, its model and faces built on a
    // thread of their own: its frame then is the frame of a view that builds all in one step,
    // also where the file changed while it got ready, and where the hole was opened only after
    // the renderer's programs were made without one; shown, it draws the model at once.
    void preparedAheadAsBuiltInOneStep()
    {
        enum Order { OpenBefore, EditMeanwhile, OpenAfterPrograms };
        for (Order order : {OpenBefore, EditMeanwhile, OpenAfterPrograms}) {
            if (order == OpenAfterPrograms)
                CurrentFileInfo::instance()->reset();
            else
                loadHole(holePlan(300), 100);
            QWidget window;
            window.resize(700, 500);
            auto *ahead = new COpenGLControl;
            auto *oneStep = new COpenGLControl;
            for (COpenGLControl *v : {ahead, oneStep}) {
                v->setParent(&window);
                v->resize(640, 480);
                v->hide();
            }
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            ahead->prepareAhead();
            if (order == EditMeanwhile) {
                QTRY_VERIFY_WITH_TIMEOUT(ahead->hasContext(), 20000);
                CurrentFileInfo *model = CurrentFileInfo::instance();
                {
                    CurrentFileInfo::Edit edit(true);
                    for (int i = 100; i < 200; ++i)
                        for (int d = 0; d < 4; ++d)
                            model->editAnaData(i)->nFirstWavePos[d] = model->anaData(i)->nFirstWavePos[d] + 20;
                }
            } else if (order == OpenAfterPrograms) {
                QTRY_VERIFY_WITH_TIMEOUT(ahead->programsMade(), 20000);
                QVERIFY(!ahead->preparedAhead());
                loadHole(holePlan(300), 100);
            }
            QTRY_VERIFY_WITH_TIMEOUT(ahead->preparedAhead(), 20000);
            QVERIFY(ahead->programsMade());
            oneStep->refreshFromCurrentFile();
            compareModels(ahead->model(), oneStep->model());
            const QImage b = oneStep->grabFramebuffer();
            QVERIFY(grabprobe::countColour(b.convertToFormat(QImage::Format_RGB32), kTube, 24) > 1000);
            // Shown, the frame the window gets is the model's (not the warm-up's pixels), and a
            // frame drawn anew is that one again.
            bool swapped = false;
            connect(ahead, &QOpenGLWidget::frameSwapped, this, [&swapped] { swapped = true; });
            ahead->show();
            QTRY_VERIFY_WITH_TIMEOUT(swapped, 20000);
            QCOMPARE(frameAsItStands(ahead), b.convertToFormat(QImage::Format_RGB32));
            const QImage a = ahead->grabFramebuffer();
            QVERIFY(!a.isNull());
            QCOMPARE(a, b);
            CurrentFileInfo::instance()->markSaved();
        }
    }

    void reportPictureFromAHiddenWidget()
    {
        loadHole(holePlan(), 100);
        COpenGLControl view;
        view.refreshFromCurrentFile();
        QCOMPARE(view.model().sectionCount(), 200);
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("histo.png"));
        QVERIFY(view.saveImage(png));
        QImage image(png);
        QCOMPARE(image.size(), QSize(640, 480));
        image = image.convertToFormat(QImage::Format_RGB32);
        const int tube = grabprobe::countColour(image, kTube, 2);
        QVERIFY2(tube > 2000, qPrintable(QString::number(tube)));
        // The picture is drawn through the projection: the tube stays inside the frame's middle.
        QVERIFY(grabprobe::countColour(image, QRect(0, 0, 640, 10), kTube, 2) < 50);

        // Resized without ever being shown: no resize event reaches the view, the picture still
        // fills the new size.
        view.resize(400, 600);
        const QString jpg = dir.filePath(QStringLiteral("histo.jpg"));
        QVERIFY(view.saveImage(jpg));
        QImage small(jpg);
        QCOMPARE(small.size(), QSize(400, 600));
        small = small.convertToFormat(QImage::Format_RGB32);
        QVERIFY(grabprobe::countColour(small, kTube, 24) > 1500);
        QVERIFY(!view.saveImage(dir.filePath(QStringLiteral("no-such-folder/histo.png"))));
        saveShot(image, QStringLiteral("gl3d-report.png"));
    }

    void screenPictureRulerAndHover()
    {
        // One metre per point: a section is 13 pixels high, the hover tolerance of 0.02 view
        // units (3 pixels) does not reach the next one.
        loadHole(holePlan(200, 1000.0f), 100);
        COpenGLControl view;
        view.resize(800, 600);
        view.refreshFromCurrentFile();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const HoleModel3D &m = view.model();
        view.grabFramebuffer();
        const int y = mouseYFor(view, std::abs(m.z(10)) * 0.866 + 0.04);
        sendMouse(view, QEvent::MouseMove, QPoint(500, y), Qt::NoButton, Qt::NoButton);
        const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(view.camera().hoverSection(), 10);

        // The ruler: a black line near 0.256 of the width (xr at zoom 1, 4:3), labels left of it.
        const int xr = int(std::lround((-1.3 + 16.0 / 6.0) / (16.0 / 3.0) * 800));
        int bestColumn = -1, best = 0;
        for (int x = xr - 6; x <= xr + 6; ++x) {
            const int n = grabprobe::countColour(image, QRect(x, 0, 1, 600), Qt::black, 40);
            if (n > best) {
                best = n;
                bestColumn = x;
            }
        }
        QVERIFY2(best > 200, qPrintable(QString("%1 at %2").arg(best).arg(bestColumn)));
        QVERIFY(grabprobe::countColour(image, QRect(xr - 40, 0, 35, 600), Qt::black, 40) > 100);
        // The red hover line runs left of the centre at the mouse's height, the blue cross at the mouse.
        QVERIFY(grabprobe::countColour(image, QRect(0, y - 3, 400, 7), Qt::red, 40) > 100);
        QVERIFY(grabprobe::countColour(image, QRect(490, y - 12, 21, 25), Qt::blue, 40) > 5);
        QVERIFY(grabprobe::countColour(image, kTube, 2) > 5000);
        // The tube runs on to the bottom edge: nothing in view was left out.
        QVERIFY(grabprobe::countColour(image, QRect(0, 596, 800, 4), kTube, 2) > 40);
        saveShot(image, QStringLiteral("gl3d-screen.png"));
    }

    // The figures of the section under the mouse stay whole when the zoomed model (from zoom 2 on,
    // tilted nearer) reaches under them: their labels show as many black pixels as beside the
    // unzoomed model.
    void hoverFiguresOverTheModel()
    {
        synth::HolePlan plan; // a 20 m hole of the generator's usual shape
        plan.storeTrueFirstWave = true;
        loadHole(plan, 100);
        COpenGLControl view;
        view.resize(640, 504); // the view in a window on a 1366 x 768 screen
        view.refreshFromCurrentFile();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const HoleModel3D &m = view.model();
        auto labelInk = [&](const QString &shot) {
            view.grabFramebuffer();
            const int y = mouseYFor(view, std::abs(m.z(80)) * view.camera().cosTilt() + 0.04);
            sendMouse(view, QEvent::MouseMove, QPoint(420, y), Qt::NoButton, Qt::NoButton);
            const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
            saveShot(image, shot);
            return view.camera().hoverSection() >= 0
                       ? grabprobe::countColour(image, planLabelColumn(view), Qt::black, 40)
                       : -1;
        };
        const int beside = labelInk(QStringLiteral("gl3d-figures.png"));
        QVERIFY2(beside > 300, qPrintable(QString::number(beside)));
        sendMouse(view, QEvent::MouseMove, QPoint(420, 300), Qt::NoButton, Qt::NoButton);
        sendMouse(view, QEvent::MouseButtonPress, QPoint(420, 300), Qt::RightButton, Qt::RightButton);
        sendMouse(view, QEvent::MouseMove, QPoint(420, 270), Qt::NoButton, Qt::RightButton);
        sendMouse(view, QEvent::MouseButtonRelease, QPoint(420, 270), Qt::RightButton, Qt::NoButton);
        QVERIFY(qAbs(view.camera().zoom() - 2.5f) < 1e-5); // flatter tilt, the model nearer
        const int over = labelInk(QStringLiteral("gl3d-figures-zoomed.png"));
        QVERIFY2(std::abs(over - beside) <= beside / 100,
                 qPrintable(QStringLiteral("%1 black pixels beside the model, %2 zoomed").arg(beside).arg(over)));
    }

    void inputOnTheShownView()
    {
        loadHole(holePlan(400, 1000.0f));
        COpenGLControl view;
        view.resize(800, 600);
        view.refreshFromCurrentFile();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy picks(&view, &COpenGLControl::focusWaveIndexChanged);
        const HoleModel3D &m = view.model();

        view.grabFramebuffer();
        const int y = mouseYFor(view, std::abs(m.z(12)) * 0.866 + 0.04);
        sendMouse(view, QEvent::MouseMove, QPoint(300, y), Qt::NoButton, Qt::NoButton);
        view.grabFramebuffer();
        QCOMPARE(view.camera().hoverSection(), 12);
        sendMouse(view, QEvent::MouseButtonPress, QPoint(300, y), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks.at(0).at(0).toLongLong(), 12LL);

        // Left drag turns by half a degree per pixel; right drag up zooms by 0.05 per pixel.
        const float turned = view.camera().rotation();
        sendMouse(view, QEvent::MouseMove, QPoint(400, y), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(view.camera().rotation(), turned + 50.0f);
        sendMouse(view, QEvent::MouseButtonRelease, QPoint(400, y), Qt::LeftButton, Qt::NoButton);
        sendMouse(view, QEvent::MouseButtonPress, QPoint(400, y), Qt::RightButton, Qt::RightButton);
        QCOMPARE(picks.size(), 2); // every press picks, a drag's too
        sendMouse(view, QEvent::MouseMove, QPoint(400, y - 20), Qt::NoButton, Qt::RightButton);
        QVERIFY(qAbs(view.camera().zoom() - 2.0f) < 1e-5);
        sendMouse(view, QEvent::MouseButtonRelease, QPoint(400, y - 20), Qt::RightButton, Qt::NoButton);
        const QImage zoomed = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        saveShot(zoomed, QStringLiteral("gl3d-zoomed.png"));

        const float scroll = view.camera().scrollY();
        QWheelEvent wheel(QPointF(300, 300), view.mapToGlobal(QPoint(300, 300)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &wheel);
        QVERIFY(qAbs(view.camera().scrollY() - (scroll + 0.4f)) < 1e-5);

        sendMouse(view, QEvent::MouseButtonDblClick, QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(view.camera().zoom(), 1.0f);
        QVERIFY(qAbs(view.camera().scrollY() - 1.64f) < 1e-5);

        // After the mouse left there is no section under it: a press picks nothing.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&view, &leave);
        view.grabFramebuffer();
        QCOMPARE(view.camera().hoverSection(), -1);
        const int before = picks.size();
        sendMouse(view, QEvent::MouseButtonPress, QPoint(-1, -1), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(picks.size(), before);
    }

    void trenchAndOneRecord()
    {
        synth::HolePlan trench = holePlan(120);
        trench.shape = synth::Shape::Trench;
        trench.trenchType = 1;
        loadHole(trench);
        COpenGLControl view;
        view.resize(640, 480);
        view.refreshFromCurrentFile();
        QVERIFY(!view.model().isRound());
        QCOMPARE(view.model().mode(), 2);
        QCOMPARE(view.camera().rotation(), 180.0f);
        QTemporaryDir dir;
        QVERIFY(view.saveImage(dir.filePath(QStringLiteral("trench.png"))));
        QImage picture(dir.filePath(QStringLiteral("trench.png")));
        QVERIFY(grabprobe::countColour(picture.convertToFormat(QImage::Format_RGB32), Qt::white)
                < picture.width() * picture.height());

        synth::HolePlan one = holePlan(1);
        one.firstDepthIndex = 0;
        loadHole(one);
        view.refreshFromCurrentFile();
        QCOMPARE(view.model().sectionCount(), 1);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        sendMouse(view, QEvent::MouseMove, QPoint(100, 200), Qt::NoButton, Qt::NoButton);
        QVERIFY(!view.grabFramebuffer().isNull());
        QVERIFY(view.saveImage(dir.filePath(QStringLiteral("one.png"))));

        // A file with no records (a sediment load reaches the page so) draws white.
        view.clearData();
        const QImage white = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(grabprobe::countColour(white, Qt::white), white.width() * white.height());
    }

    void screenshotsOfGeneratedShapes()
    {
        struct Shot {
            synth::Shape shape;
            int trenchType;
            const char *name;
        };
        for (const Shot &s : {Shot{synth::Shape::Round, 0, "gl3d-round.png"},
                              Shot{synth::Shape::Trench, 0, "gl3d-trench.png"},
                              Shot{synth::Shape::SquarePile, 0, "gl3d-square.png"}}) {
            synth::HolePlan plan = holePlan(300);
            plan.shape = s.shape;
            plan.trenchType = s.trenchType;
            loadHole(plan);
            COpenGLControl view;
            view.resize(900, 700);
            view.refreshFromCurrentFile();
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            view.grabFramebuffer();
            const int y = mouseYFor(view, std::abs(view.model().z(60)) * 0.866 + 0.002);
            sendMouse(view, QEvent::MouseMove, QPoint(450, y), Qt::NoButton, Qt::NoButton);
            const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
            QVERIFY(grabprobe::countColour(image, Qt::white) < image.width() * image.height() * 97 / 100);
            saveShot(image, QString::fromLatin1(s.name));
        }
    }
};

QTEST_MAIN(TstGlOpenGlControl)
#include "tst_gl_openglcontrol.moc"
