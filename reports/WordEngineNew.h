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
    // Optionally saves, then closes the document and the server and resets the engine.
    void closeWord(bool save);

    AutomationObject *getWord() const { return m_pWord; }
    AutomationObject *getWorkDocument() const { return m_pWorkDocument; }
    bool isOpen() const { return m_bIsOpen; }
    bool isNewFile() const { return m_bNewFile; }

private:
    // The first steps of every start operation: the application object, "Visible" and
    // "Documents". logFailures: the template form's own log lines.
    bool startServer(bool visible, bool logFailures);

    AutomationObject *m_pWord = nullptr;
    AutomationObject *m_pWorkDocuments = nullptr;
    AutomationObject *m_pWorkDocument = nullptr;
    QString m_strFileName;
    bool m_bIsOpen = false;
    bool m_bNewFile = false;
};
