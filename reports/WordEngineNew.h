#pragma once
// Drives a Word automation server to fill one document: starts the server (Word, else WPS)
// invisibly, creates a document from a template, writes bookmark texts, puts a picture at a
// bookmark, deletes and merges cells of the first table, saves under the chosen name and closes
// the document and the server. Failures are results and debug lines; nothing is thrown.
// One engine serves one document on one thread.

#include <QObject>
#include <QString>

class AutomationObject;

class WordEngineNew : public QObject
{
    Q_OBJECT
public:
    explicit WordEngineNew(QObject *parent = nullptr);
    ~WordEngineNew() override;

    // The path a new document is saved under.
    void setFileName(const QString &fileName);
    QString fileName() const { return m_strFileName; }

    // Starts the server and creates a document from the template.
    bool createNewWord(const QString &templatePath, bool visible);
    // Starts the server and creates a blank document (needs a file name first).
    bool createNewWord(bool visible);
    // Starts the server and opens an existing document.
    bool openWord(const QString &path, bool visible);

    bool setBookMarkText(const QString &bookMark, const QString &text);
    // The picture file at the bookmark, scaled to 98 % of the size the server gave it.
    bool insertBookMarkPicture(const QString &bookMark, const QString &picturePath);
    // Row and column numbers of table 1, passed to the server unchanged (1-based).
    bool deleteTableRow(int row);
    // Cell (row, column) merged into its right neighbour and emptied, then its left neighbour
    // merged with it and left-aligned.
    bool clearAndMergeCell(int row, int column);
    bool clearTableCell(int row, int column);

    // Saves a new document under the file name (an opened one in place). True when the server
    // wrote the file; false when it did not or when nothing was there to save.
    bool saveWord();
    // Why the last saveWord failed, as the server raised it: a platform::WriteFailure value
    // (0 when it raised nothing) and the server's description.
    int saveFailure() const { return m_nSaveFailure; }
    QString saveFailureDetail() const { return m_strSaveFailure; }
    // Optionally saves, then closes the document and the server and resets the engine.
    void closeWord(bool save);

    // ---- building a document piece by piece at the selection. Every operation stops without
    // further calls at the first server object it cannot obtain and then returns the value
    // given for "missing". The wrappers they query stay children of the application wrapper
    // until closeWord; the wrapper getters hand out such children.
    // Orientation 0 portrait, 1 landscape (anything else writes the empty text).
    void setPageOrientation(int orientation);
    // View type 1..8 (normal, outline, print, print preview, master, web, reading, conflict).
    void setViewType(int type);
    void typeParagraph();
    void insertPageBreak();
    void typeText(const QString &text);
    // Empty when there is no selection.
    QString getSelectionText();
    // 0 centred, 1 justified, 2 right; other values change nothing.
    void setParagraphAlignment(int alignment);
    void setFontSize(int size);
    void setFontBold(bool bold);
    void setFontName(const QString &name);
    void setSelectionRange(int start, int end);
    void moveToEnd();
    AutomationObject *getSelection();
    AutomationObject *getActiveWindow();

    // Tables, rows and columns are numbered from 1, as the server counts them.
    AutomationObject *getTable(int table);
    // First row and column of the document's range and the last ones by its row and column
    // counts; out-parameters of steps that find no object stay as they were.
    void getRangeBounds(int &firstRow, int &firstColumn, int &lastRow, int &lastColumn);
    // 0 centred, 1 justified, 2 right, 3 left.
    void setTableRowAlignment(int table, int row, int alignment);
    void setColumnWidth(int table, int column, int width);
    void setCellText(int table, int row, int column, const QString &text);
    void setCellWidth(int table, int row, int column, int width);
    // -1 when the table or the cell is missing.
    float getCellWidth(int table, int row, int column);
    void mergeCells(int table, int row1, int column1, int row2, int column2);
    // Height of the row holding cell number `cell` of the table, exactly `height` points.
    void setRowHeight(int table, int cell, float height);
    void setCellFontSize(int table, int row, int column, int size);
    void setCellBold(int table, int row, int column, bool bold);
    // The picture at the server's own size.
    void insertCellPicture(int table, int row, int column, const QString &picturePath);
    void insertTableRows(int table, int row, int count);
    // A rows x columns grid table at the selection, numbered `table`, single borders, no padding.
    void insertTable(int table, int rows, int columns);

    // Sections from 1; null above the section count.
    AutomationObject *getSection(int section);
    // Millimetres.
    void setPageMargins(int section, double left, double top, double right, double bottom);
    void getPageSize(int section, double &width, double &height);
    void getPageMargins(int section, double &left, double &top, double &right, double &bottom);
    // Unit conversions by the server; 0 without one.
    float pixelsToPoints(float pixels);
    float pointsToPixels(float points);
    float millimetersToPoints(float millimetres);
    float pointsToMillimeters(float points);
    float inchesToPoints(float inches);
    float pointsToInches(float points);

    AutomationObject *getWord() const { return m_pWord; }
    AutomationObject *getWorkDocument() const { return m_pWorkDocument; }
    bool isOpen() const { return m_bIsOpen; }
    bool isNewFile() const { return m_bNewFile; }

private:
    bool saveDocument();   // saveWord without the failure's cause
    AutomationObject *selection();
    AutomationObject *selectionFont();
    AutomationObject *cellOf(int table, int row, int column, const char *member);
    AutomationObject *sectionPageSetup(int section);
    float convert(const char *member, float value);

    // The first steps of every start operation: the application object, "Visible" and
    // "Documents". logFailures: the template form's own log lines.
    bool startServer(bool visible, bool logFailures);

    AutomationObject *m_pWord = nullptr;
    AutomationObject *m_pWorkDocuments = nullptr;
    AutomationObject *m_pWorkDocument = nullptr;
    QString m_strFileName;
    bool m_bIsOpen = false;
    bool m_bNewFile = false;
    int m_nSaveFailure = 0;
    QString m_strSaveFailure;
};
