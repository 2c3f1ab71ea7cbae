#pragma once
// The Word test report of the open file: a new document from the report template of the
// file's shape and the report language, its bookmarks filled with the header's texts and
// result values, table 1 trimmed by the report options, the report page's picture at "Image",
// saved under the chosen path. Runs once on an export thread and reads only the snapshot it
// was handed; reports progress (20, 40, 60, 80, 90, 100) and then 1 (written) or 0 (failed).

#include "core/DocumentSnapshot.h"
#include "reports/WordEngineNew.h"

#include <QList>
#include <QPair>
#include <QString>

class FykWordOperation : public WordEngineNew
{
    Q_OBJECT
public:
    explicit FykWordOperation(QObject *parent = nullptr);
    ~FykWordOperation() override;

    // Remembers the directory and the base name of path and, with setTarget, makes path the
    // document's save target.
    void setFileName(const QString &path, bool setTarget);
    QString reportDir() const { return m_strReportDir; }
    QString reportBaseName() const { return m_strReportBaseName; }

    // What the run reads, taken on the GUI thread; set before createFykNewWordDoWorker. The
    // picture is then "images.jpg" in the snapshot's data folder.
    void setSnapshot(const DocumentSnapshot &snapshot);
    // Another picture, or none (empty): the road's word on what "images.jpg" holds.
    void setPicturePath(const QString &path) { m_strPicture = path; }
    QString picturePath() const { return m_strPicture; }

    // The whole export, on the calling thread; the outcome only through progressPrompt.
    void createFykNewWordDoWorker();

    bool drawFlag() const { return m_bDraw; }

    // ---- the rules of the run, also for tests and benchmarks
    // "images.jpg" in the data folder fileDir ("fileDir" of config.ini as stored) with its
    // trailing "\" and "/" removed; an unset or empty folder is the application directory.
    static QString reportPicturePath(const QString &fileDir);
    // English when "lang" is exactly "en_US" or the report language option is set.
    static bool isEnglishReport(const DocumentSnapshot &snapshot);
    // "report.dotm", "report_slot.dotm" (trench) or "report_pile.dotm" (square pile), with
    // "_en" before the extension for an English report.
    static QString templateName(const DocumentSnapshot &snapshot);
    // The bookmark texts in the order they are written (a null header gives none).
    static QList<QPair<QString, QString>> bookmarkValues(const DocumentSnapshot &snapshot);

    struct TableEdit {
        bool merge;  // false: delete the row
        int row;
        int column;  // merges only
        bool operator==(const TableEdit &other) const
        {
            return merge == other.merge && row == other.row && column == other.column;
        }
    };
    // The edits of table 1 in their order, by the report options and the hole shape.
    static QList<TableEdit> tableEdits(const _report_options &options, int holeShape);

signals:
    void progressPrompt(int value);

public slots:
    void createFykImageDoWorker();

private:
    void initDrawing();

    QString m_strReportDir;
    QString m_strReportBaseName;
    DocumentSnapshot m_snapshot;
    QString m_strPicture;
    bool m_bDraw = false;
};
