/*
 * Writes the recording an edit road works on and brings the open model to the state that road
 * starts from; the recording must be open in the model before prepare is called.
 */
#include "EditRoads.h"

#include "WindowTestEnv.h"
#include "core/CurrentFileInfo.h"

namespace EditRoads {

QString writeRecording(const QTemporaryDir &dir, const QString &name, Road road, int points, int samples)
{
    synth::HolePlan plan = WindowTestEnv::recordingPlan(points, samples);
    plan.storeTrueFirstWave = road != SmartAdjust;
    return WindowTestEnv::writeRecording(dir, name, plan);
}

void prepare(Road road, int lastSample)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    switch (road) {
    case Paste:
        model->copyGroups(2, 4);
        break;
    // Both roads zero the section first; redo then undoes it, which leaves a step to redo.
    case Undo:
    case Redo:
        model->zeroSectionFront(1, 0, 5, lastSample);
        if (road == Redo)
            model->undo();
        break;
    case AutoAdjust:
        // One position off its wall: the search puts it back.
        model->setCurrentSectionIndex(1);
        // The state is pushed before the position moves, so an undo returns to the unmoved
        // position.
        model->pushUndoState();
        model->setFirstWavePos(1, kFocus, model->anaData(kFocus)->nFirstWavePos[1] + 9);
        break;
    default:
        break;
    }
}

} // namespace EditRoads
