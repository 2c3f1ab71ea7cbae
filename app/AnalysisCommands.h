#pragma once
// The Analysis menu and the signal processing panel turned into edits of the model. The window's
// analysis slots forward here. A command edits the model inside one announced edit; the pages
// redraw on the model's announcement, and the model's undo step marks the document. A command
// that changes nothing takes no undo step. What the window shows of the commands' state (the pen
// action's check, the section choices, the status bar) it takes from the signals.

#include "app/WindowPages.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>

class CurrentFileInfo;
class QWidget;

class AnalysisCommands : public QObject
{
    Q_OBJECT
public:
    // window: the parent of the commands' dialogs and the frame the signal panel is placed in.
    AnalysisCommands(QWidget *window, CurrentFileInfo *model, const WindowPages &pages);

    // Pen mode on or off; the signal processing panel closes.
    void manualAdjust();
    // Threshold search of the current direction from the focused record up and down.
    void autoAdjust();
    // Contour search of all four directions. Directions in which no wall echo was found keep
    // their first waves; the status bar names them and the log records them.
    void smartAdjust();
    void signalAmplify();
    // Image filter: the parameters dialog preset from the open header; on "确定" the header keeps
    // the new parameters and every record of the four directions is filtered with one undo step.
    // Without an open file nothing is shown.
    void imageFilter();
    // Zeroing before / after the first wave of the current direction, or of all four directions
    // as one undo step.
    void zeroFront();
    void zeroFrontAll();
    void zeroEnd();
    void zeroEndAll();
    // Zeroes every direction's records from the first one down to the focused one.
    void zeroUpper();
    void invertSection();
    // The section view's depth stretch, 1..4; a display setting that does not mark the document.
    void zoomUp();
    void zoomDown();
    void undo();
    void redo();
    // 1 X-X', 2 Y-Y', 3 both.
    void showSection(int mode);
    // "计算" of the gain panel: the measurement computations over the stored calculation range,
    // with the parameters the panel shows, stored into the open hole/trench header. The document
    // is marked, and the window told, only when a stored value changed. Without a hole/trench
    // file nothing happens.
    void calculate();

    // A wall distance typed into the result table (millimetres) for one record and direction:
    // the record's first wave moves to the sample of that distance, there and back at the sound
    // speed and sampling rate of the record's part (dry or mud), so the table reads the typed value
    // back. One undo step, only when the record changes. A point in neither part, an unusable
    // speed or rate, or a distance that is no number changes nothing.
    void manualAdjustedDistance(int heightIdx, int sectionIdx, float distance);

    // "平移后端清零" (shift, then zero the far end) and "剖面信号平移" (shift only): each toggles the
    // signal processing panel in its own face. The panel opens only over the gray or colour section
    // image with manual adjustment off; otherwise nothing else changes.
    void zeroEndOffset();
    void signalTranslation();
    // The panel's action button: far-end processing of one direction over every record, one undo
    // step.
    void signalProcess(int sectionIdx);
    // The panel was closed or hidden.
    void closeSignalProcessPanel();
    // The panel's shift buttons: the direction's signal shift grows or shrinks by the typed step
    // (directions 1 and 2 are drawn mirrored, so their left and right swap). Kept only when the
    // shifted first wave stays inside the trace; the samples themselves do not change. True when
    // the shift was kept.
    bool shiftSignal(int sectionIdx, bool right);

    // The text shown after a smart adjust that left the directions of mask (bit d: direction d)
    // unchanged and, in the others, rowsNotFound[d] rows whose wall it did not find; empty for
    // none.
    static QString smartAdjustMessage(int unchangedMask, const std::array<int, 4> &rowsNotFound = {});

signals:
    // The pen mode is now on or off.
    void manualAdjustChanged(bool on);
    // The section display is now mode (1 X-X', 2 Y-Y', 3 both).
    void sectionModeChanged(int mode);
    // A display state the pages draw with changed (pen mode, signal panel, signal shift).
    void displayChanged();
    void zoomScaleChanged();
    void statusMessage(const QString &text, int timeoutMs);

protected:
    // An open signal panel follows the wave views when they move or change their width (the
    // panels beside them took another width).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The group part of the page's focus; -1 when nothing is focused.
    int focusedGroup() const;
    bool hasHoleFile() const;
    void changeZoom(int step);
    void toggleSignalProcessPanel();
    // The panel's channel groups and the page's sections follow the section display mode.
    void applySectionMode();
    // Sizes the signal panel to the wave view and its texts and places it at at (global), over the
    // wave views alone: the table beside them and the gain panel's fields stay in sight.
    void placeSignalPanel(const QPoint &at);
    // An open panel placed again where it is, once the window has laid out its new texts.
    void replaceSignalPanel();

    CurrentFileInfo *model() const { return m_pModel; }

    QWidget *m_pWindow;
    CurrentFileInfo *m_pModel;
    WindowPages m_pages;
};
