#pragma once
// Drives a spreadsheet automation server (Excel, else WPS) to create, fill, save and read
// workbooks. Base of the result-table exporter, whose live road uses only the file name; the
// automation operations are reached from the exporter's automation worker alone. Where no
// spreadsheet server is registered every start fails with its log lines and false.
// One engine lives on one thread, which has initialised COM (ComThreadScope) before a start.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class AutomationObject;

class ExcelEngineNew : public QObject
{
    Q_OBJECT

public:
    explicit ExcelEngineNew(QObject *parent = nullptr);
    // Closes without saving: a wrapper left by a failed start is released too.
    ~ExcelEngineNew() override;

    void setFileName(const QString &fileName);

    bool createNewExcel();
    bool createExcelFile(const QString &fileName);
    bool createExcelFromTemplate(const QString &templatePath);
    bool openExcel(const QString &fileName);
    bool isOpen() const { return m_bIsOpen; }

    void appendSheet(const QString &sheetName);
    void setSheetName(const QString &sheetName);
    void selectSheet(int sheetNumber);
    void writeSheetHeader(const QStringList &titles);
    void writeCurrentSheet(const QList<QList<QVariant>> &rows);
    void setCellString(int row, int column, const QString &text);
    void mergeCells(int row1, int column1, int row2, int column2);
    void setColumnWidthAutoFit();
    int usedRowCount();
    int usedColumnCount();
    QVariant cellValue(int row, int column);
    QVariant usedRangeValue();

    void saveExcel();
    void closeExcel(bool save);

    static QString columnName(int column);
    static void rowsToVariant(const QList<QList<QVariant>> &rows, QVariant &value);
    static void variantToRows(const QVariant &value, QList<QList<QVariant>> &rows);

    void writeSampleData(const QString &fileName);
    void readExcelTimed(const QString &fileName);

protected:
    AutomationObject *pExcelApp = nullptr;
    AutomationObject *pWorkbooks = nullptr;
    AutomationObject *pWorkbook = nullptr;
    AutomationObject *pSheets = nullptr;
    AutomationObject *pCurSheet = nullptr;
    bool m_bIsOpen = false;
    bool m_bNewFile = false;
    QString m_strFileName;

private:
    // Starts the server; logLastFailure adds the line of createNewExcel when neither starts.
    bool startServer(bool logLastFailure);
};
