// 计算, then 输出到Word from the real window on a generated round hole, trench and square pile
// (and the hole once more in English), read back by programs that are not ours: LibreOffice turns each
// report into a PDF whose text holds every value the report wrote, and python-docx finds every
// bookmark filled with it.
#include "ReadBack.h"
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentSnapshot.h"
#include "core/SysConfig.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/ShowProgressDialog.h"
#include "platform/DataDirs.h"
#include "reports/FykWordOperation.h"
#include "tools/synth/Synth.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDesktopServices>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The texts the result values do not carry, so that every cell of the report has a value.
void completeHeader()
{
    _fyk_file_header &h = CurrentFileInfo::instance()->fileHeader()->fyk;
    h.fCZDepth = 0.15f;
    h.dDepth = 0.6f;
    h.dLevel = 1.25f;
    h.fDesignDiameter = 1.2f;
}

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

}

class TstWordReportReadback : public QObject
{
    Q_OBJECT

private slots:
    void reportsReadBack()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        UrlRecorder urls;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
        const _report_options savedOptions = ReportOptions;

        struct Case {
            synth::Shape shape;
            bool english;
            QString number;
            QString numberTitle;
        };
        const QList<Case> cases = {{synth::Shape::Round, false, "ZK-01", "桩孔编号"},
                                   {synth::Shape::Trench, false, "CD-02", "槽段编号"},
                                   {synth::Shape::SquarePile, false, "FZ-03", "方桩编号"},
                                   {synth::Shape::Round, true, "ZK-04", "Hole Number"}};
        QStringList docs;
        QList<QList<QPair<QString, QString>>> written;
        QString answer;
        Modal::setFileHandler([&answer](const Modal::FileRequest &, QString *) { return answer; });
        Modal::setHandler([](QDialog *dialog) {
            if (!qobject_cast<ShowProgressDialog *>(dialog))
                return int(QDialog::Rejected);
            return dialog->exec();
        });
        for (const Case &c : cases) {
            synth::HolePlan plan = synth::smallPlan(40, 200);
            plan.shape = c.shape;
            plan.number = c.number;
            plan.project = QStringLiteral("滨江大桥桩基工程");
            const QString path = dir.filePath(c.number + QStringLiteral(".fyk"));
            QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana20));
            MainWindow window(path);
            // Every item of the report shown (the window loads the options at its start).
            for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
                ReportOptions.bytes()[i] = 1;
            ReportOptions.nDepthDecimalPlaces = 0;
            ReportOptions.nVerticalityDecimalPlaces = 0;
            ReportOptions.bReportLanguage = c.english ? 1 : 0;
            completeHeader();
            // 计算 in the gain panel: the result values the report prints.
            window.gainSettingWidget()->clickCalculate();
            written << FykWordOperation::bookmarkValues(DocumentSnapshot::take());
            answer = dir.filePath(c.number + QStringLiteral(".doc"));
            window.action(QStringLiteral("actionFileExportToWord"))->trigger();
            docs << dir.filePath(c.number + QStringLiteral(".docx"));
            QCOMPARE(urls.urls.value(docs.size() - 1), QUrl::fromLocalFile(docs.last()));
        }
        Modal::setHandler({});
        Modal::setFileHandler({});
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ReportOptions = savedOptions;

        QString log;
        QVERIFY2(ReadBack::convertToPdf(docs, dir.path(), &log), qPrintable(log));
        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        for (int i = 0; i < cases.size(); ++i) {
            const QString pdf = dir.filePath(cases[i].number + QStringLiteral(".pdf"));
            if (!shots.isEmpty() && QDir().mkpath(shots)) {
                const QString copy = QDir(shots).filePath(QStringLiteral("word-report-") + cases[i].number + ".pdf");
                QFile::remove(copy);
                QFile::copy(pdf, copy);
            }
            const QString info = ReadBack::pdfInfo(pdf);
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
            const QString text = ReadBack::squeezed(ReadBack::pdfText(pdf));
            QVERIFY2(text.contains(ReadBack::squeezed(cases[i].numberTitle)), qPrintable(text));
            for (const auto &value : written[i]) {
                if (!value.second.isEmpty())
                    QVERIFY2(text.contains(ReadBack::squeezed(value.second)),
                             qPrintable(value.first + "=" + value.second + " not in " + text));
            }
            const QJsonObject read = ReadBack::docx(docs[i], &log);
            QVERIFY2(!read.isEmpty(), qPrintable(log));
            const QJsonObject bookmarks = read.value(QStringLiteral("bookmarks")).toObject();
            for (const auto &value : written[i])
                QCOMPARE(bookmarks.value(value.first).toString(), value.second);
            const QJsonArray rows = read.value(QStringLiteral("tables")).toArray().at(0).toArray();
            QCOMPARE(rows.size(), cases[i].shape == synth::Shape::SquarePile ? 10 : 9);
        }
    }
};

QTEST_MAIN(TstWordReportReadback)
#include "tst_wordreportreadback.moc"
