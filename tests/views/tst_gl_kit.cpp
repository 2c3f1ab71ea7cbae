// The gl test wrapper gives a test a display with OpenGL: a GL widget gets a context, renders,
// and its picture reaches both grabFramebuffer and a grab of the window around it.

#include "common/views/GrabProbe.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

class ClearWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
public:
    bool initialised = false;

protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        initialised = true;
    }
    void paintGL() override
    {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

class TstGlKit : public QObject
{
    Q_OBJECT

private slots:
    void runsOnADisplayWithOpenGl()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *gl = new ClearWidget;
        layout->addWidget(gl);
        window.resize(120, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage frame = gl->grabFramebuffer();
        QVERIFY(gl->initialised);
        QVERIFY(gl->context() && gl->context()->isValid());
        QVERIFY(!frame.isNull());
        QCOMPARE(QColor(frame.pixel(frame.width() / 2, frame.height() / 2)), QColor(Qt::red));

        const QImage shot = grabprobe::grab(window);
        QVERIFY(grabprobe::countColour(shot, Qt::red) > shot.width() * shot.height() / 2);
    }
};

QTEST_MAIN(TstGlKit)
#include "tst_gl_kit.moc"
