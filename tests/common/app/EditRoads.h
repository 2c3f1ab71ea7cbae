#pragma once
// The edit roads the window tests take one by one (a table of roads), and what each needs before
// it runs. Each test takes the road its own way (through the window's commands or the model's
// edits) and checks what it is about.
#include <QString>

class QTemporaryDir;

namespace EditRoads {

enum Road {
    WallDistance,
    Zeroing,
    Delete,
    Paste,
    Undo,
    Redo,
    AutoAdjust,
    SmartAdjust,
    PenStroke,
    TypedDistance,
    SignalShift,
    Calculate,
    HandEdit
};

// The record a road that needs one acts on.
constexpr int kFocus = 7;

// An analysis recording of points records of samples each for the road, written into dir as
// name: its first waves stored, except for smart adjust, which has to find them. Its path, empty
// on failure.
QString writeRecording(const QTemporaryDir &dir, const QString &name, Road road, int points, int samples);

// What the road needs before it on the open recording: records 2..4 copied for paste; records
// 0..5 of direction 1 zeroed up to lastSample for undo, and that undone again for redo; for auto
// adjust direction 1 current and record kFocus's first wave nine samples off its wall, a step of
// its own. Nothing for the other roads.
void prepare(Road road, int lastSample);

} // namespace EditRoads
