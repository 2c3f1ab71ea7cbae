#pragma once
// The Word test report of the open file: a new document from the report template of the
// file's shape and the report language, its bookmarks filled with the header's texts and
// result values, table 1 trimmed by the report options, the report page's picture at "Image",
// saved under the chosen path. Runs once on an export thread and reads only the snapshot it
// was handed; reports progress (20, 40, 60, 80, 90, 100) and then 1 (written) or 0 (failed).

#include "reports/ReportSnapshot.h"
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

    // What the run reads; set before createFykNewWordDoWorker.
    void setSnapshot(const ReportSnapshot &snapshot) { m_snapshot = snapshot; }

    // The whole export, on the calling thread; the outcome only through progressPrompt.
    void createFykNewWordDoWorker();

    bool drawFlag() const { return m_bDraw; }

    // ---- the rules of the run, also for tests and benchmarks
    // English when "lang" is exactly "en_US" or the report language option is set.
    static bool isEnglishReport(const ReportSnapshot &snapshot);
    // "report.dotm", "report_slot.dotm" (trench) or "report_pile.dotm" (square pile), with
    // "_en" before the extension for an English report.
    static QString templateName(const ReportSnapshot &snapshot);
    // The bookmark texts in the order they are written (a null header gives none).
    static QList<QPair<QString, QString>> bookmarkValues(const ReportSnapshot &snapshot);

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
    ReportSnapshot m_snapshot;
    bool m_bDraw = false;
};
