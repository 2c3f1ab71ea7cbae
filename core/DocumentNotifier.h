#pragma once
// The open document's announcements. The model (CurrentFileInfo) emits them itself at the end of
// every operation that changes it, so that no road has to remember to: edits, snapshots, undo,
// redo, image builds, loads and resets. One per process, beside the model; GUI thread only.
//
// What a listener may rely on: when a signal arrives the change is complete and the model
// already holds its result. documentReplaced stands for every other signal of the same change
// (a new or no document: re-read everything).

#include <QObject>

class DocumentNotifier : public QObject
{
    Q_OBJECT
public:
    static DocumentNotifier *instance();

signals:
    // A load or a reset: header, records, images and history are another document's (or none).
    void documentReplaced();
    // Records first..last of the current list changed (another history entry becoming current:
    // those that differ from the entry left); -1, -1 when the list itself changed (records
    // inserted or removed, or another entry of another length became current).
    void recordsChanged(int first, int last);
    void headerChanged();
    // The section images of one direction (0..3) or of all (-1) were built anew.
    void imagesRebuilt(int direction);
    // The direction the single-direction commands work on (0 Y', 1 X, 2 Y, 3 X') changed.
    void currentDirectionChanged(int direction);
    // Undo or redo availability may have changed.
    void historyChanged();
    // The document now differs from its file (true) or matches it again (false).
    void modifiedChanged(bool modified);

private:
    DocumentNotifier() = default;
    friend class CurrentFileInfo;
    // Announces writes made outside an edit scope once the event loop comes round.
    Q_INVOKABLE void announcePending();
};
