#pragma once
// The set-up the tests of the real main window share: the program's resources and data folders,
// a dialog handler that refuses what no test expects, recordings written for a window to open,
// and the window shown at a size that gives the views room beside the panels.
#include <QString>

#include "tools/synth/Synth.h"

class MainWindow;
class QDialog;
class QTemporaryDir;
class QWidget;

class WindowTestEnv
{
public:
    // Resources and data folders only, for tests that answer the dialogs themselves; false when
    // the data folders cannot be made.
    static bool prepare();
    // prepare(), and every dialog refused with a warning naming it.
    static bool setUp();
    // Refuses every dialog with a warning naming its title: no road under test may ask anything.
    static void refuseDialogs();
    // Takes the dialog handler away again.
    static void tearDown();

    // A small analysis recording of points records of samples each, with its first waves
    // stored, as the window tests open it.
    static synth::HolePlan recordingPlan(int points, int samples);
    // Writes plan as an analysis 2.0 recording named name into dir; its path, empty on failure.
    static QString writeRecording(const QTemporaryDir &dir, const QString &name, const synth::HolePlan &plan);

    // Shows the window, waits for it, and un-maximises it to 1800 x 1000: larger than the
    // offscreen screen, so the views get room beside the panels. False when it is never exposed.
    static bool showLarge(MainWindow &w);

    // The progress overlay of an output road as the user watches it: runs the events until it
    // shows the road's outcome ("导出完毕", or "导出失败" with the cause below it) or 30 s have
    // passed; its text then.
    static QString outcomeOf(QDialog *overlay);

    // Saves a picture of w as name into FYK_SHOTS_DIR when that is set; false when it cannot.
    static bool picture(QWidget &w, const QString &name);
};
