#pragma once
// The cells of a DataTableWidget as an item model: rows of texts with marked (red) cells, every
// row shown or only the rows holding a mark. New rows are taken as changes: the rows whose texts
// or marks differ are announced as changed, the others keep their indexes; the model is reset
// only when the shown rows themselves differ (their number, or which rows hold a mark in the
// marked-rows-only mode). Every cell is centred; columns 1..4 take typed numbers, which are
// reported (cellEdited) and not stored: the table shows what its owner hands it next.
//
// Rows given to setRows are source rows; the model's rows are the shown rows.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class DataTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataTableModel(int columnCount, QObject *parent = nullptr);

    // rows: one text list per source row; marks: row << 16 | column into rows.
    void setRows(const QVector<QStringList> &rows, const QVector<int> &marks);
    // The same where only source rows first..last can differ from the rows held (their marks
    // included), the marks in row order: the others are not compared.
    void setRows(const QVector<QStringList> &rows, const QVector<int> &marks, int first, int last);
    void clear();
    const QVector<QStringList> &rows() const { return m_rows; }
    // Whether the next setRows shows only the rows holding a mark.
    void setMarkedRowsOnly(bool on) { m_bMarkedOnly = on; }
    bool isMarkedRowsOnly() const { return m_bMarkedOnly; }
    // Columns and their titles anew (no rows).
    void setColumns(int columnCount, const QStringList &titles);

    // The source row of a shown row, and the shown row of a source row; -1 for none.
    int sourceRow(int shownRow) const { return m_shownToSource.value(shownRow, -1); }
    int shownRow(int sourceRow) const { return m_sourceToShown.value(sourceRow, -1); }
    bool isMarked(int shownRow, int column) const;

    // Whether typed text is a number a cell accepts: an optional sign, digits, an optional point
    // and at least one digit.
    static bool isAcceptable(const QString &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Typed text that is not a number is refused (debug line "输入出错!"); a number is reported.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

signals:
    // A number typed into a cell of a shown row.
    void cellEdited(int row, int column, const QString &text);

private:
    // A shown row and the columns (bit c for column c) of its cells that changed.
    struct Change {
        int row;
        quint32 columns;
    };
    // Takes the cells of rows first..last that differ (marked: the marks of each of these rows,
    // from first on) and announces them.
    void takeRows(const QVector<QStringList> &rows, int first, int last, const quint32 *marked);
    void announce(QVector<Change> changes);

    int m_nColumns = 0;
    QStringList m_titles;
    bool m_bMarkedOnly = false;
    // The mode the shown rows were chosen in.
    bool m_bShownMarkedOnly = false;
    QVector<QStringList> m_rows;
    // Per source row, bit c set when its column c is marked.
    QVector<quint32> m_marked;
    QVector<int> m_shownToSource;
    QVector<int> m_sourceToShown;
};
