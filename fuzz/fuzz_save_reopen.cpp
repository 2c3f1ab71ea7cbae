// Open, save over itself, open again: every file the program opens and saves must open again
// as analysis 2.0 of the same sample width, with the same depth points. Hole/trench files (a
// version 1.0 file is upgraded first, as the window does) and sediment files.
#include "FuzzSupport.h"

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/DocumentWriter.h"
#include "core/FykFileConverter.h"

#include <cstring>

namespace {

// A record as a file keeps it: the in-memory raw flag aside.
QByteArray stored(const _ana_data_info &r)
{
    // The record belongs to the model and is const, so the flag is cleared on a copy. The copy is
    // bytewise, so comparing two results covers the whole struct.
    _ana_data_info copy;
    std::memcpy(&copy, &r, sizeof copy);
    copy.bFromRaw = 0;
    return QByteArray(reinterpret_cast<const char *>(&copy), int(sizeof copy));
}

void fykRoad(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::fileFrom(data, size, QStringLiteral("in.fyk"));
    // The upgrade rewrites the file at the same path, so the rest of the road sees one file
    // whether or not it began as 1.0. A refused upgrade ends the run without a finding.
    if (getFykFileVersion(path) == FykVersionAna10 && fykAna_1_0_File2AnaFile_2_0(path) != 0)
        return;
    // At least 100 runs a second is the aim.
    if (!fuzzsupport::smallRecording(path, 4, 1024))
        return;
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    const DocumentLoader::FykResult first = DocumentLoader::loadFyk(path, header, &groups);
    if (first.status != DocumentLoader::Status::Loaded)
        return;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    DocumentWriter::Document doc;
    doc.header = header;
    // Records and groups come from the shared CurrentFileInfo, which loadFyk has filled; only the
    // header comes from the local object.
    doc.records = model->anaDataList();
    doc.groups = model->waveGroupList();
    if (DocumentWriter::write(path, doc) != DocumentWriter::Status::Saved)
        __builtin_trap();
    // Byte copies are taken before the second load, because that load refills the same model and
    // the first records could no longer be read from it.
    QList<QByteArray> saved;
    for (const AnaDataConstPtr &r : *model->anaDataList())
        saved.append(stored(*r));
    const int width16 = header->fyk.b16BitSample;

    if (getFykFileVersion(path) != FykVersionAna20)
        __builtin_trap();
    FileHeaderPtr again = makeFileHeaderInfo();
    WaveGroupList groupsAgain;
    const DocumentLoader::FykResult second = DocumentLoader::loadFyk(path, again, &groupsAgain);
    // A saved file must come back as analysed data, so raw has to be false even when the first
    // load was of a raw file.
    if (second.status != DocumentLoader::Status::Loaded || second.raw || second.count != saved.size()
        || again->fyk.b16BitSample != width16)
        __builtin_trap();
    const AnaDataConstList &list = *model->anaDataList();
    for (int i = 0; i < list.size(); ++i)
        if (stored(*list.at(i)) != saved.at(i))
            __builtin_trap();
}

void tczRoad(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::fileFrom(data, size, QStringLiteral("in.tcz"));
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    const DocumentLoader::CzResult first = DocumentLoader::loadTcz(path, header, &groups);
    if (first.status != DocumentLoader::Status::Loaded)
        return;
    DocumentWriter::Document doc;
    doc.header = header;
    // Sediment documents carry points in place of records and groups.
    doc.points = first.pointsAsRead;
    if (DocumentWriter::write(path, doc) != DocumentWriter::Status::Saved)
        __builtin_trap();
    FileHeaderPtr again = makeFileHeaderInfo();
    const DocumentLoader::CzResult second = DocumentLoader::loadTcz(path, again, &groups);
    // The equal sizes checked here let the loop below index both lists with one counter.
    if (second.status != DocumentLoader::Status::Loaded || second.pointsAsRead->size() != first.pointsAsRead->size())
        __builtin_trap();
    for (int i = 0; i < first.pointsAsRead->size(); ++i)
        if (std::memcmp(first.pointsAsRead->at(i).data(), second.pointsAsRead->at(i).data(), sizeof(_cz_point_info)) != 0)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quiet();
    // libFuzzer calls this once before the first input, so both roads already run with the private
    // directories.
    fuzzsupport::privateProgramDirs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fykRoad(data, size);
    tczRoad(data, size);
    // Cleared only after both roads, each of which writes and rereads its own input file.
    fuzzsupport::clear();
    return 0;
}
