// 计算, then 输出到Word from the real window on a generated round hole, trench and square pile
// (and the hole once more in English), read back by programs that are not ours: LibreOffice turns each
// report into a PDF whose text holds every value, and python-docx finds every bookmark filled with
// it. The values expected are worked out here: the texts and depths from the generator's plan, the
// computed results from the header fields 计算 filled, each in its report format written out.
#include "ReadBack.h"
#include "app/AppStart.h"
#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/SysConfig.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/ShowProgressDialog.h"
#include "platform/DataDirs.h"
#include "tools/synth/Synth.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDesktopServices>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cmath>

namespace {

using Bookmarks = QList<QPair<QString, QString>>;

// A header text field as stored (GB18030, up to its terminating zero).
QString decoded(const char *field, int size)
{
    return QTextCodec::codecForName("GB18030")->toUnicode(field, int(qstrnlen(field, size_t(size))));
}

// The report's bookmarks for a file of the plan after 计算, with the texts completeHeader sets and
// every report item shown, two decimals for depths and verticality: depths "<m with 2 decimals>m",
// diameters "<whole mm, halves up>mm", offsets "<mm>mm", verticality "<% with 2 decimals>%", the
// volume "<m³ with 2 decimals>m³"; the tested depth is the last point's depth index times the
// encoder spacing, the sediment what the construction depth leaves below it.
Bookmarks expectedBookmarks(const synth::HolePlan &plan, const _fyk_file_header &h, bool english)
{
    auto metres = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("m"); };
    auto mm = [](double v) { return QString::number(std::floor(v + 0.5), 'f', 0) + QStringLiteral("mm"); };
    const int lastDepthIndex = plan.firstDepthIndex + plan.points - 1;
    const float tested = float(lastDepthIndex) * plan.encoderSpacing / 1000.0f;
    const double construction = (plan.firstDepthIndex + plan.points) * double(plan.encoderSpacing) / 1000.0;
    const double sediment = std::max(0.0, construction - double(tested));
    Bookmarks b = {
        {"szTitle", english ? QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report")
                            : QStringLiteral("超声波成孔（成槽）检测报告")},
        {"szProject", plan.project},
        {"szNumber", plan.number},
        {"szDeviceType", "KR-P640"},
        {"nDiameter", "1200mm"},
        {"szTestMethod", english ? QStringLiteral("Ultrasonic Method") : QStringLiteral("超声波法")},
        {"fBuildDepth", metres(construction)},
        {"dDepth", "0.60m"},
        {"dLevel", "1.25m"},
        {"nToIndex", metres(tested)},
        {"fCZDepth", metres(sediment)},
        {"fKBottom", QString::number(h.bVerticalityByMax != 0 ? h.fKMax : h.fKBottom, 'f', 2) + QStringLiteral("%")},
        {"dAvgDiameter", mm(h.dAvgDiameter)},
        {"dAvgDiameterMin", mm(h.dAvgDiameterMin)},
        {"dAvgDiameterMax", mm(h.dAvgDiameterMax)},
    };
    if (plan.shape == synth::Shape::SquarePile)
        b << Bookmarks{{"dAvgDiameterYy", mm(h.dAvgDiameterYy)}, {"dAvgDiameterMinYy", mm(h.dAvgDiameterMinYy)}};
    b << Bookmarks{{"nXoffset", QString::number(h.nXoffset) + QStringLiteral("mm")},
                   {"nYOffset", QString::number(h.nYOffset) + QStringLiteral("mm")},
                   {"dXDepth", metres(h.dXDepth)},
                   {"dYDepth", metres(h.dYDepth)},
                   {"fVolume", QString::number(h.fVolume, 'f', 2) + QStringLiteral("m³")},
                   {"strResult", decoded(h.strResult, int(sizeof h.strResult))},
                   {"szUnit", "Synthetic testing unit"},
                   {"szName", "Tester"},
                   {"szTestDate", "2024-05-17 09:30"}};
    return b;
}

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
        QList<Bookmarks> expected;
        QString answer;
        Modal::setFileHandler([&answer](const Modal::FileRequest &, QString *) { return answer; });
        Modal::setHandler([](QDialog *dialog) {
            if (!qobject_cast<ShowProgressDialog *>(dialog))
                return int(QDialog::Rejected);
            return dialog->exec();
        });
        for (const Case &c : cases) {
            synth::HolePlan plan = synth::smallPlan(40, 200);
            // The generator's first waves stored and a wall that swells and narrows: the average,
            // least and largest diameters then fall on half millimetres (913.5, 727.5, 1012.5),
            // where rounding halves up shows against truncation or rounding to even.
            plan.radiusAmplitude = 0.08;
            plan.radiusPeriod = 3.0;
            plan.storeTrueFirstWave = true;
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
            answer = dir.filePath(c.number + QStringLiteral(".doc"));
            window.action(QStringLiteral("actionFileExportToWord"))->trigger();
            // The header as the road left it (the report page writes the largest offsets into it).
            expected << expectedBookmarks(plan, CurrentFileInfo::instance()->fileHeader()->fyk, c.english);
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
            for (const auto &value : expected[i]) {
                if (value.second.isEmpty())
                    continue; // an empty value leaves no text to find (the quality note, unless written)
                QVERIFY2(text.contains(ReadBack::squeezed(value.second)),
                         qPrintable(value.first + "=" + value.second + " not in " + text));
            }
            const QJsonObject read = ReadBack::docx(docs[i], &log);
            QVERIFY2(!read.isEmpty(), qPrintable(log));
            const QJsonObject bookmarks = read.value(QStringLiteral("bookmarks")).toObject();
            for (const auto &value : expected[i])
                QCOMPARE(bookmarks.value(value.first).toString(), value.second);
            const QJsonArray rows = read.value(QStringLiteral("tables")).toArray().at(0).toArray();
            QCOMPARE(rows.size(), cases[i].shape == synth::Shape::SquarePile ? 10 : 9);
        }
    }
};

QTEST_MAIN(TstWordReportReadback)
#include "tst_wordreportreadback.moc"
