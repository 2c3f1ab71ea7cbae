#pragma once
// The rows of the result table computed from the open file's records: depth, the four wall
// distances, the diameter (trench width, or both sides of a square pile) and the verticality, with
// the cells that lie outside the tolerances. Pure: the table widget, the workbook export and the
// tests share it. Reads the process-wide group ranges and report options.

#include "core/CurrentFileInfo.h"

#include <QStringList>
#include <QVector>

struct ResultTableRows {
    // Seven texts per row: depth, L-X, L-X', L-Y, L-Y', diameter, verticality.
    QVector<QStringList> rows;
    // Marked cells, row << 16 | column, in row order (a row's diameter before its verticality).
    QVector<int> marks;
    // The record index of each row.
    QVector<int> groups;
    // The diameter (mm) each row's column 5 is judged by: the mean side of a square pile.
    QVector<float> compared;

    // Rows over the whole list, or over the header's calculation range when the table's depth
    // range is set (-1 as the last record, both ends clamped to the list); with the output mode
    // set, a point closer than the table interval below the last shown one is passed over.
    static ResultTableRows build(const FileHeaderPtr &header, const AnaDataConstList &list);
    // The rows of records first..last worked out again from the list, whose records are as many
    // as when these rows were built (every row when record 0 is among them: each row's
    // verticality is taken against it); the rows worked out are fromRow..toRow (none: to < from).
    // False, with nothing changed, where an edit of records can change which records have rows
    // (the interval rule reads their depths): build anew then.
    bool rebuildRecords(const FileHeaderPtr &header, const AnaDataConstList &list, int first, int last,
                        int *fromRow, int *toRow);
    // What the rows read besides the records: the header (the sections' zoom and image kind
    // aside), the record count, the process-wide group ranges and the report's decimals. Rows
    // built from the same records under inputs that match are the same.
    struct Inputs {
        bool held = false;
        _fyk_file_header header{};
        int scalars[7] = {};
        void take(const FileHeaderPtr &header, int recordCount);
        bool matches(const FileHeaderPtr &header, int recordCount) const;
    };

    static int markOf(int row, int column) { return int((quint32(row) << 16) | quint32(column & 0xFFFF)); }
    static int markRow(int mark) { return int((quint32(mark) >> 16) & 0xFFFFu); }
    static int markColumn(int mark) { return int(quint32(mark) & 0xFFFFu); }
};
