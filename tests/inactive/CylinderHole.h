#pragma once
// A generated hole for the cylinder view: written by the generator to a file, opened through
// the loader (model, header record, group ranges) and handed to the view as a record list.

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "tools/synth/Synth.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtGlobal>

namespace cylinderhole {

struct Hole {
    FileHeaderPtr header;
    AnaDataConstList records;
    synth::HoleTruth truth;
    bool ok = false;
};

// The generator's hole of the given points with its true first waves stored, opened as the
// program opens a file.
inline Hole open(const synth::HolePlan &plan)
{
    Hole hole;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hole.fyk"));
    if (!dir.isValid() || !synth::writeFyk(path, plan, synth::FileVersion::Ana20))
        return hole;
    hole.truth = synth::computeTruth(plan);
    hole.header = makeFileHeaderInfo();
    WaveGroupList groups;
    const DocumentLoader::FykResult result = DocumentLoader::loadFyk(path, hole.header, &groups);
    hole.ok = result.status == DocumentLoader::Status::Loaded;
    if (hole.ok)
        hole.records = *CurrentFileInfo::instance()->anaDataList();
    return hole;
}

inline synth::HolePlan plan(int points)
{
    synth::HolePlan plan;
    plan.points = points;
    plan.storeTrueFirstWave = true;
    return plan;
}

// Writes the picture to $FYK_SHOTS_DIR/cylinder-<name>.png when that variable is set (the
// build's shots folder under ctest), so that a person can look at it.
inline void keep(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("FYK_SHOTS_DIR");
    if (dir.isEmpty() || image.isNull())
        return;
    QDir().mkpath(dir);
    image.save(dir + QStringLiteral("/cylinder-") + name + QStringLiteral(".png"), "PNG");
}

} // namespace cylinderhole
