#pragma once
// Checks shared by the tests of the opening and saving roads.
#include "core/FykRecords.h"

#include <QList>

#include <sys/resource.h>

namespace documentchecks {

// Everything of a record that a file keeps (the in-memory raw flag aside).
bool sameRecord(const _ana_data_info &a, const _ana_data_info &b);
// Copies of the records of the model's current history entry.
QList<_ana_data_info> currentRecords();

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
