/*
 * Gives window tests their resources, data folders, dialog handling, recordings and window size.
 * The dialog handler is process-wide state: it stays in force from refuseDialogs until tearDown
 * clears it or another handler replaces it. Failures come back as false or an empty path, for the
 * test to check.
 */
#include "WindowTestEnv.h"

#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "platform/DataDirs.h"
#include "widgets/ModalSeam.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

bool WindowTestEnv::prepare()
{
    fykInitResources();
    return createDataDirs();
}

bool WindowTestEnv::setUp()
{
    if (!prepare())
        return false;
    refuseDialogs();
    return true;
}

void WindowTestEnv::refuseDialogs()
{
    // The dialog is answered with Rejected without being shown here, so a test does not hang on
    // it; the warning leaves its title in the output.
    Modal::setHandler([](QDialog *dialog) -> int {
        qWarning("unexpected dialog: %s", qPrintable(dialog->windowTitle()));
        return QDialog::Rejected;
    });
}

void WindowTestEnv::tearDown()
{
    Modal::setHandler({});
}

QString WindowTestEnv::outcomeOf(QDialog *overlay)
{
    // The label is looked up afresh on each call, and a missing one reads as empty text, which
    // keeps the wait going until the time limit.
    const auto text = [overlay] {
        QLabel *label = overlay->findChild<QLabel *>(QStringLiteral("progressText"));
        return label ? label->text() : QString();
    };
    const QString done = MainWindow::tr("导出完毕");
    const QString failed = MainWindow::tr("导出失败");
    QElapsedTimer timer;
    timer.start();
    while (!text().startsWith(done) && !text().startsWith(failed) && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return text();
}

synth::HolePlan WindowTestEnv::recordingPlan(int points, int samples)
{
    synth::HolePlan plan = synth::smallPlan(points, samples);
    plan.storeTrueFirstWave = true;
    return plan;
}

QString WindowTestEnv::writeRecording(const QTemporaryDir &dir, const QString &name, const synth::HolePlan &plan)
{
    const QString path = dir.filePath(name);
    return synth::writeFyk(path, plan, synth::FileVersion::Ana20) ? path : QString();
}

bool WindowTestEnv::showLarge(MainWindow &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    // The maximised state is dropped before the resize, so that the size asked for is that of a
    // normal window.
    w.setWindowState(Qt::WindowNoState);
    w.resize(1800, 1000);
    return true;
}

bool WindowTestEnv::picture(QWidget &w, const QString &name)
{
    const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
    // Pictures are optional: without the variable nothing is saved and the test still passes.
    if (shots.isEmpty())
        return true;
    return QDir().mkpath(shots) && w.grab().save(QDir(shots).filePath(name));
}
