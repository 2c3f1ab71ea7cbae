/*
 * Texts and mark bits are held by source row, while the views ask by shown row, so two index
 * vectors translate between the two numberings. Both setRows overloads end either in a model
 * reset, when the set or order of shown rows changes, or in takeRows, which stores the differing
 * rows and passes their changed columns to announce for dataChanged signals. The row texts, the
 * mark bits and the source-to-shown map have one entry per source row and are replaced together,
 * since code here indexes one with a row number checked against another. Typed text takes the
 * opposite way: setData checks it and emits it, leaving the held rows alone.
 */
#include "views/DataTableModel.h"

#include "views/ResultTableRows.h"

#include <QBrush>
#include <QDebug>
#include <QRegExp>
#include <QRegExpValidator>
#include <QVarLengthArray>

#include <algorithm>

DataTableModel::DataTableModel(int columnCount, QObject *parent)
    : QAbstractTableModel(parent)
    , m_nColumns(std::max(0, columnCount))
{
}

void DataTableModel::setRows(const QVector<QStringList> &rows, const QVector<int> &marks)
{
    QVector<quint32> marked(rows.size(), 0u);
    // The rows shown, as source rows: all of them, or each marked row once in mark order.
    QVector<int> shownToSource;
    QVector<int> sourceToShown(rows.size(), -1);
    for (int mark : marks) {
        const int source = ResultTableRows::markRow(mark);
        const int column = ResultTableRows::markColumn(mark);
        if (source >= rows.size())
            continue;
        if (column < 32)
            marked[source] |= 1u << column;
        // The map doubles as the "already listed" test: with marks in rows 4, 4 and 2, row 4
        // becomes shown row 0 once and row 2 becomes shown row 1.
        if (m_bMarkedOnly && sourceToShown[source] < 0) {
            sourceToShown[source] = shownToSource.size();
            shownToSource << source;
        }
    }
    if (!m_bMarkedOnly) {
        shownToSource.resize(rows.size());
        for (int r = 0; r < rows.size(); ++r)
            shownToSource[r] = sourceToShown[r] = r;
    }

    // With the same row count and the same shown list, every index stays valid, so views can keep
    // selection and scroll position and only cells are updated.
    if (rows.size() != m_rows.size() || shownToSource != m_shownToSource) {
        beginResetModel();
        m_rows = rows;
        m_marked = marked;
        m_shownToSource = shownToSource;
        m_sourceToShown = sourceToShown;
        m_bShownMarkedOnly = m_bMarkedOnly;
        endResetModel();
        return;
    }
    // The mode can change without changing the shown rows, for example when every row is marked in
    // row order. Recording it here keeps the ranged overload from falling back to a full pass each
    // time.
    m_bShownMarkedOnly = m_bMarkedOnly;
    takeRows(rows, 0, rows.size() - 1, marked.constData());
}

void DataTableModel::setRows(const QVector<QStringList> &rows, const QVector<int> &marks, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, int(rows.size()) - 1);
    // takeRows compares old and new rows at the same position, so a different row count or a mode
    // not yet applied needs the full pass.
    if (rows.size() != m_rows.size() || m_bMarkedOnly != m_bShownMarkedOnly) {
        setRows(rows, marks);
        return;
    }
    if (first > last)
        return;
    // The marks of these rows, which the marks hold in row order.
    QVarLengthArray<quint32, 128> marked(last - first + 1);
    // QVarLengthArray leaves plain integers uninitialized, and bits are only ORed in below.
    std::fill(marked.begin(), marked.end(), 0u);
    // Compared unsigned because a row from 32768 on sets the sign bit once shifted by 16; as
    // signed values such marks would sort before row 0.
    const auto before = [](int a, int b) { return quint32(a) < quint32(b); };
    // Two binary searches cut out the marks of the range: for rows 3 to 5 they run from 3 << 16 up
    // to, but not including, 6 << 16.
    const auto begin = std::lower_bound(marks.cbegin(), marks.cend(), ResultTableRows::markOf(first, 0), before);
    const auto end = std::lower_bound(begin, marks.cend(), ResultTableRows::markOf(last + 1, 0), before);
    for (auto it = begin; it != end; ++it) {
        const int column = ResultTableRows::markColumn(*it);
        if (column < 32)
            marked[ResultTableRows::markRow(*it) - first] |= 1u << column;
    }
    // A row gaining or losing its last mark comes or goes in the marked-rows-only mode.
    if (m_bMarkedOnly) {
        for (int s = first; s <= last; ++s) {
            if ((marked[s - first] != 0) != (m_marked[s] != 0)) {
                setRows(rows, marks);
                return;
            }
        }
    }
    takeRows(rows, first, last, marked.constData());
}

void DataTableModel::takeRows(const QVector<QStringList> &rows, int first, int last, const quint32 *marked)
{
    // Only the cells whose texts or marks differ are taken and announced.
    QVector<Change> changes;
    for (int s = first; s <= last; ++s) {
        const quint32 marks = marked[s - first];
        if (marks == m_marked[s] && rows[s] == m_rows[s])
            continue;
        // XOR leaves the columns whose mark was set or removed: old bits 0011 and new bits 0110
        // give 0101, columns 0 and 2.
        quint32 columns = marks ^ m_marked[s];
        // value() gives an empty text past the end of a short row, so a missing cell and an empty
        // one count as equal.
        for (int c = 0; c < std::min(m_nColumns, 32); ++c)
            if (rows[s].value(c) != m_rows[s].value(c))
                columns |= 1u << c;
        // Stored before anything is announced, because views read data() back in answer to
        // dataChanged. Hidden rows are stored too, though not announced.
        m_rows[s] = rows[s];
        m_marked[s] = marks;
        if (m_sourceToShown[s] >= 0 && columns != 0)
            changes << Change{m_sourceToShown[s], columns};
    }
    announce(changes);
}

void DataTableModel::announce(QVector<Change> changes)
{
    // Neighbouring changed rows are one block, changed in the columns any of them changed in (a
    // few cells more, in as few rectangles as the views can repaint); a block's runs of columns
    // are one change each.
    std::sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) { return a.row < b.row; });
    // Rows 4 and 5 with column bits 0010 and 1000 merge to 1010 and give two signals, column 1 and
    // column 3, each over both rows; a changed row 7 starts its own block.
    for (int i = 0; i < changes.size();) {
        int j = i;
        quint32 columns = changes[i].columns;
        while (j + 1 < changes.size() && changes[j + 1].row == changes[j].row + 1)
            columns |= changes[++j].columns;
        for (int c = 0; c < 32;) {
            if (!(columns & (1u << c))) {
                ++c;
                continue;
            }
            int d = c;
            while (d + 1 < 32 && (columns & (1u << (d + 1))))
                ++d;
            emit dataChanged(index(changes[i].row, c), index(changes[j].row, d));
            c = d + 1;
        }
        i = j + 1;
    }
}

void DataTableModel::clear()
{
    // An already empty model is left without a reset. Columns, titles and the marked-only mode
    // survive a clear.
    if (m_rows.isEmpty() && m_shownToSource.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_marked.clear();
    m_shownToSource.clear();
    m_sourceToShown.clear();
    endResetModel();
}

void DataTableModel::setColumns(int columnCount, const QStringList &titles)
{
    beginResetModel();
    m_nColumns = std::max(0, columnCount);
    m_titles = titles;
    m_rows.clear();
    m_marked.clear();
    m_shownToSource.clear();
    m_sourceToShown.clear();
    endResetModel();
}

bool DataTableModel::isMarked(int shownRow, int column) const
{
    const int source = sourceRow(shownRow);
    // The column limit also keeps the shift within the 32 bits of the mask.
    return source >= 0 && column >= 0 && column < 32 && (m_marked[source] & (1u << column)) != 0;
}

bool DataTableModel::isAcceptable(const QString &text)
{
    static const QRegExp pattern(QStringLiteral("[+-]?\\d*\\.?\\d+"), Qt::CaseSensitive, QRegExp::RegExp);
    QRegExpValidator validator(pattern);
    QString input = text;
    int pos = 0;
    // Only a full match counts: "12", "-.5" and "+3.25" pass, while "", "-" and "5." are merely
    // Intermediate and are refused, since the pattern must end in a digit.
    return validator.validate(input, pos) == QValidator::Acceptable;
}

int DataTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_shownToSource.size();
}

int DataTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_nColumns;
}

QVariant DataTableModel::data(const QModelIndex &index, int role) const
{
    const int source = sourceRow(index.row());
    if (!index.isValid() || source < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QStringList &cells = m_rows[source];
        // A row shorter than the column count shows blank cells instead of being read past its
        // end.
        return index.column() < cells.size() ? QVariant(cells[index.column()]) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return isMarked(index.row(), index.column()) ? QVariant(QBrush(Qt::red, Qt::SolidPattern)) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only the four wall distances are typed.
    if (index.column() >= 1 && index.column() <= 4)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString text = value.toString();
    if (!isAcceptable(text)) {
        qDebug() << "输入出错!";
        return false;
    }
    // The receiver may hand over new rows, even reset the model: nothing is touched after this.
    emit cellEdited(index.row(), index.column(), text);
    return true;
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A column without a title gets an empty text, not the section number the base class would
    // supply; vertical headers keep that number.
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_nColumns
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // Missing titles before this one are filled with empty texts: with two titles held, setting
    // section 4 first grows the list to five.
    while (m_titles.size() <= section)
        m_titles << QString();
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}
