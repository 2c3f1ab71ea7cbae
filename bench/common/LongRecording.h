#pragma once
// The long recording the benchmarks measure on: the generator's performance plan (2,000 points of
// 4,096 samples) written as an analysis file into a temporary folder and opened through the
// loader, so that it is also the open document. Written and opened once, before any timing.

#include "core/CurrentFileInfo.h"

#include <QTemporaryDir>

struct LongRecording {
    // trueFirstWaves: the generator stores each record's true first-wave positions, as the views
    // draw them; without, the records keep the generator's default.
    explicit LongRecording(bool trueFirstWaves);

    QTemporaryDir dir;
    FileHeaderPtr header = makeFileHeaderInfo();
};
