#pragma once
// The open document as the window sees it: the header record, the path of the open file, the
// raw wave groups and the sediment points as read. It runs the file roads (open, save, save as,
// first-depth fix-up) and sets the pages up for a loaded file; the window forwards its slots here
// and keeps only the widgets. Its messages are the window's, translated in the window's context.

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/DocumentWriter.h"
#include "core/FykRecords.h"

#include "app/WindowPages.h"

class BusySign;
class QWidget;

class DocumentController : public QObject
{
    Q_OBJECT
public:
    // window: the parent of the controller's questions and messages.
    DocumentController(QWidget *window, CurrentFileInfo *model, const WindowPages &pages);

    FileHeaderPtr fileHeader() const { return m_pFileHeader; }
    // The path of the open file (empty before the first load); Save writes there.
    QString filePath() const { return m_strFilePath; }
    // The file name shown after the product title (empty before the first load).
    QString documentName() const { return m_strDocumentName; }
    // The document's modified state, kept by the model.
    bool isModified() const;

    // File > Open: the unsaved-changes question, the file dialog, then the page's folder list.
    void open();
    // The command-line file: handed to the page of its kind when it exists.
    void openStartFile(const QString &path);
    // The loads the folder lists ask for.
    void loadFykFile(const QString &dir, const QString &path);
    void loadTczFile(const QString &dir, const QString &path);
    void save();
    void saveAs();
    void fixupFirstDepth();

    // The dialogs' announcements of a header they changed in place: they mark the document.
    void onHeaderInfoChanged();
    void onSectionDistanceChanged(int sectionIdx);
    // The gain panel's test standard (hole/trench file) and probe speed (sediment file): stored
    // into the open header, which marks the document when the value changed. The loads set the
    // test standard themselves, so its reset during a load writes nothing.
    void onTestStandardChanged(int index);
    void onPoleSpeedChanged(float poleSpeed);

    void clearConvertedFlag();

signals:
    // The file name the title shows after the product's (empty: none).
    void documentNameChanged(const QString &fileName);
    // The page (0 hole/trench, 1 sediment) that shows the file being opened.
    void pageRequested(int index);
    // The analysis files among names in dir are to be marked in the folder list.
    void folderScanRequested(const QString &dir, const QStringList &names);
    // A hole/trench file was loaded and the page set up for it; colour: it shows the colour
    // section image. The window sets its commands and view marks and redraws.
    void holeFileOpened(bool colour);
    // A sediment file was loaded.
    void sedimentFileOpened();

private:
    bool confirmDiscardChanges();
    // The unsaved-changes question, then an empty or missing path: false ends the load.
    bool mayLoad(const QString &path);
    void showMissingFile(const QString &path);
    void showUnreadableFile();
    // The message for a load that did not happen, by its reason.
    // needed and available: a refusal for the memory free now says both (0: another reason).
    void showLoadRefused(DocumentLoader::Status status, const QString &path, qint64 needed = 0, qint64 available = 0);
    // A file cut short was opened with the points it holds.
    void showIncomplete(int count, int expected);
    // A raw recording held more points than its header counts; all of them were opened.
    void showBeyondCount(int count, int headerCount);
    // A sediment file holding more points than a sediment file holds (count of them): not opened.
    void showTooManyPoints(const QString &path, int count);
    void showSaveFailed(DocumentWriter::Reason reason = DocumentWriter::Reason::None, const QString &keptCopy = QString());
    void showLoadedName(const QString &path);
    // One log line with how long the user waited for the opened file: loaded, and shown.
    void logOpening(const QString &path, int points, const QElapsedTimer &opening);
    DocumentWriter::Document currentDocument() const;
    // Keeps an open's busy sign until the shown window has drawn what was opened.
    void endWhenDrawn(std::shared_ptr<BusySign> sign);

    QWidget *m_pWindow;
    CurrentFileInfo *m_pModel;
    WindowPages m_pages;
    FileHeaderPtr m_pFileHeader;
    QString m_strFilePath;
    QList<QSharedPointer<_wave_group_data>> m_listWaveGroups;
    // The sediment points as the instrument recorded them: what a save writes back.
    CzDataPtr m_pCzPointsAsRead;
    QString m_strDocumentName;
    // Set while File > Open carries the user's answer to the unsaved-changes question into the load.
    bool m_bDiscardConfirmed = false;
    // Set while a load road runs: it makes its own push once the document stands.
    bool m_bLoading = false;
};
