/*
 * Compares and snapshots recordings, and sets up files and failures for tests. openForSaving loads
 * a file into the CurrentFileInfo singleton and hands back the lists it then holds; currentRecords
 * and currentRecordBytes read that same singleton, so they reflect whatever was opened last.
 */
#include "DocumentChecks.h"

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "common/TestEnv.h"
#include "tools/synth/Synth.h"

#include <QFile>

#include <csignal>
#include <cstring>

namespace documentchecks {

bool sameRecord(const _ana_data_info &a, const _ana_data_info &b)
{
    return a.nDepthIndex == b.nDepthIndex && a.nSampleLen == b.nSampleLen &&
           std::memcmp(a.nFirstWavePos, b.nFirstWavePos, sizeof a.nFirstWavePos) == 0 &&
           std::memcmp(a.nData, b.nData, sizeof a.nData) == 0 &&
           std::memcmp(a.nTravelTime, b.nTravelTime, sizeof a.nTravelTime) == 0;
}

QList<_ana_data_info> currentRecords()
{
    QList<_ana_data_info> out;
    for (const AnaDataConstPtr &r : *CurrentFileInfo::instance()->anaDataList())
        out.append(*r);
    return out;
}

QByteArray currentRecordBytes()
{
    // Takes the whole struct, so unlike sameRecord it also sees fields that are not saved.
    QByteArray out;
    for (const AnaDataConstPtr &r : *CurrentFileInfo::instance()->anaDataList())
        out.append(reinterpret_cast<const char *>(r.data()), int(sizeof(_ana_data_info)));
    return out;
}

bool openForSaving(const QString &path, DocumentWriter::Document *doc)
{
    FileHeaderPtr header = makeFileHeaderInfo();
    // Only the load status matters here: the saved groups come from the model, not from this local
    // list. A failed load leaves *doc untouched.
    WaveGroupList groups;
    if (DocumentLoader::loadFyk(path, header, &groups).status != DocumentLoader::Status::Loaded)
        return false;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    doc->header = header;
    doc->records = model->anaDataList();
    doc->groups = model->waveGroupList();
    return true;
}

bool writeSparseRaw(const QString &path, int groups)
{
    synth::HolePlan plan = synth::smallPlan(1, MAX_SAMPLE_LEN);
    plan.headerCountOverride = groups;
    // With groups = 3, one group is written and the resize adds two more that read as zeros.
    return testenv::writeAll(path, synth::fykBytes(plan, synth::FileVersion::Raw16))
           && QFile::resize(path, FILE_HEAD_SIZE + qint64(groups) * groupSizeFor(MAX_SAMPLE_LEN));
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Keeping the hard limit lets the destructor raise the soft one again without privileges.
    rlimit rl{bytes, m_old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &rl);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
}

} // namespace documentchecks
