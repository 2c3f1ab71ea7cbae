// The 3D view where no OpenGL context can be made (the offscreen platform without a display):
// the report picture fails cleanly, a window holding the view still builds, shows and grabs,
// and the input rules still hold.

#include "common/ModelFixture.h"

#include "views/COpenGLControl.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

class TstOpenGlControl : public QObject
{
    Q_OBJECT

private slots:
    void withoutAContext()
    {
        modelfixture::load(synth::smallPlan(20, 400));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *view = new COpenGLControl;
        layout->addWidget(view);
        window.resize(400, 300);
        view->refresh(true);
        QCOMPARE(view->model().sectionCount(), 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.grab().isNull());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("histo.jpg"));
        QVERIFY(!view->saveImage(path));
        QVERIFY(!QFile::exists(path));

        // No paint ran, so no section is under the mouse: a press picks nothing.
        QSignalSpy picks(view, &COpenGLControl::focusWaveIndexChanged);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 150));
        QCOMPARE(picks.size(), 0);
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 150));
        QCOMPARE(view->camera().zoom(), 1.0f);
    }

    void headerlessRefreshKeepsTheModel()
    {
        modelfixture::load(synth::smallPlan(7, 400));
        COpenGLControl view;
        view.refreshFromCurrentFile();
        QCOMPARE(view.model().sectionCount(), 7);
        CurrentFileInfo::instance()->reset();
        view.refreshFromCurrentFile();
        QCOMPARE(view.model().sectionCount(), 7);
        view.clearData();
        QVERIFY(view.model().isEmpty());
    }
};

QTEST_MAIN(TstOpenGlControl)
#include "tst_openglcontrol.moc"
