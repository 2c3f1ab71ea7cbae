// The 3D model as page 3 of the hole page, under a display with OpenGL: the page's load builds
// it, a pick in it moves the focus of every view of the page, and the page's report picture
// comes from it.

#include "common/views/GrabProbe.h"
#include "common/views/ViewFixture.h"

#include "views/COpenGLControl.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkSingleWaveAssistantWidget.h"
#include "views/CkWaveListAssistantWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace viewfixture;

class TstGlHolePage3D : public QObject
{
    Q_OBJECT

private slots:
    // The test finds the pixel of section 7 from the camera, hovers and presses there, then
    // expects the page, the wave list and the focused panel to report record 7.
    void pickInTheModelMovesEveryView()
    {
        ViewFixture fixture;
        synth::HolePlan plan = defaultPlan(60);
        plan.encoderSpacing = 1000.0f; // sections 13 pixels apart: the pick is one section
        const Hole hole = fixture.loadHole(plan);
        QVERIFY(hole.ok());
        ShowCkWaveDataWidget page;
        page.resize(1400, 900);
        pushToPage(page, hole);
        page.setViewMode(3);
        page.show();
        // The window has to be exposed before the OpenGL widget is asked to render.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CkWaveWidget *views = page.waveWidget();
        auto *model = qobject_cast<COpenGLControl *>(views->modelView());
        QVERIFY(model);
        QCOMPARE(model->model().sectionCount(), 60);
        QVERIFY(model->isVisible());

        // Rendering a frame first means the camera values below are read after a paint at the
        // current size.
        model->grabFramebuffer();
        const HoleCamera3D &c = model->camera();
        const double depth = std::abs(model->model().z(7)) * 0.866 + 0.04;
        // Turns a depth in the scene into a pixel row, with 4.0 scene units over the viewport's
        // height. At zoomV 1, scrollY 2 and a height of 800, a depth of 1 gives y = 200.
        const int y = int(std::lround((depth * c.zoomV() - (c.scrollY() - 2.0)) * c.viewportHeight() / 4.0));
        QMouseEvent move(QEvent::MouseMove, QPointF(200, y), model->mapToGlobal(QPoint(200, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // The event is delivered at once, and another frame is rendered before the hovered section
        // is read. c is a reference, so it shows the new value.
        QCoreApplication::sendEvent(model, &move);
        model->grabFramebuffer();
        QCOMPARE(c.hoverSection(), 7);
        QTest::mousePress(model, Qt::LeftButton, Qt::NoModifier, QPoint(200, y));
        QCOMPARE(page.focusWaveIndex(), qint64(7));
        QCOMPARE(views->waveListView()->drawing(0)->focusWaveIndex(), qint64(7));
        QCOMPARE(views->focusedWaves()->panel(0)->focusWaveIndex(), qint64(7));

        // The directory is deleted when this object goes out of scope, so the picture is read back
        // before the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("histo.jpg"));
        QVERIFY(page.save3DImage(path));
        QVERIFY(!QImage(path).isNull());

        // A screenshot is written when the environment variable names a directory that exists or
        // can be created. Its outcome does not affect the test.
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            grabprobe::grab(page).save(shots + QStringLiteral("/gl3d-page.png"));
    }
};

QTEST_MAIN(TstGlHolePage3D)
#include "tst_gl_holepage3d.moc"
