#pragma once
// Checks and files shared by the tests of the opening and saving roads.
#include "core/DocumentWriter.h"
#include "core/FykRecords.h"

#include <QByteArray>
#include <QList>

#include <sys/resource.h>

namespace documentchecks {

// Everything of a record that a file keeps (the in-memory raw flag aside).
bool sameRecord(const _ana_data_info &a, const _ana_data_info &b);
// Copies of the records of the model's current history entry.
QList<_ana_data_info> currentRecords();
// Their bytes one after another: a first-wave edit writes into the records the list holds, so
// only their bytes tell whether an edit changed any.
QByteArray currentRecordBytes();
// Opens the hole/trench recording at path into the model as the program does; *doc is then
// what a save of it writes. False when it does not open.
bool openForSaving(const QString &path, DocumentWriter::Document *doc);
// Writes a raw recording whose header counts `groups` groups of 4,096 samples and which takes
// no room on the disk: the header and one group, the rest a hole. In memory each point costs
// some 257 KB (its record, its raw group and its rows of the eight section images), so 8,154
// points come to 2 GB. False on any failure.
bool writeSparseRaw(const QString &path, int groups);

// Limits the size of every file this process writes while it lives, so that a save fails
// part-way through; a write past the limit fails instead of killing the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
};

} // namespace documentchecks
