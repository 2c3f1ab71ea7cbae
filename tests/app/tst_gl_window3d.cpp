// The 3D model in the real window under a display with OpenGL: 柱状图 shows a generated round
// hole, trench and square pile as the model with its ruler and, under the mouse, the plan view;
// the page's report picture is written. Screenshots for a reviewer.
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "core/CurrentFileInfo.h"
#include "tools/synth/Synth.h"
#include "views/COpenGLControl.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class TstGlWindow3D : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(WindowTestEnv::setUp());
    }
    void cleanupTestCase() { WindowTestEnv::tearDown(); }

    void shapesInTheWindow_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("name");
        QTest::newRow("round hole") << int(synth::Shape::Round) << QStringLiteral("round");
        QTest::newRow("trench") << int(synth::Shape::Trench) << QStringLiteral("trench");
        QTest::newRow("square pile") << int(synth::Shape::SquarePile) << QStringLiteral("square");
    }
    void shapesInTheWindow()
    {
        QFETCH(int, shape);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name + QStringLiteral(".fyk"));
        synth::HolePlan plan;
        plan.points = 300;
        plan.shape = synth::Shape(shape);
        plan.radiusAmplitude = 0.08;
        plan.radiusPeriod = 3.0;
        plan.inclinationX = 0.01;
        plan.storeTrueFirstWave = true;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));

        MainWindow w{path};
        w.resize(1600, 1000);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activeView3DGraph->trigger();
        ShowCkWaveDataWidget *page = w.ckPage();
        QCOMPARE(page->viewMode(), 3);
        auto *view = qobject_cast<COpenGLControl *>(page->waveWidget()->modelView());
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->model().sectionCount(), 300);
        QCOMPARE(view->model().isRound(), shape == int(synth::Shape::Round));

        // The mouse over the model a fifth of the way down: the red line, the cross and the plan view.
        view->grabFramebuffer();
        const QPoint at(view->width() / 3, view->height() / 3);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QTest::qWait(50);
        const QImage frame = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        QVERIFY(view->camera().hoverSection() >= 0);
        int white = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                white += frame.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        QVERIFY(white < frame.width() * frame.height() * 97 / 100);

        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            w.grab().save(shots + QStringLiteral("/window3d-") + name + QStringLiteral(".png"));
            if (shape == int(synth::Shape::Round))
                QVERIFY(page->save3DImage(shots + QStringLiteral("/window3d-histo.jpg")));
        }
        QVERIFY(page->save3DImage(dir.filePath(QStringLiteral("histo.jpg"))));
    }
};

QTEST_MAIN(TstGlWindow3D)
#include "tst_gl_window3d.moc"
