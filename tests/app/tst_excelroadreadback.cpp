// 输出到Excel from the real main window on generated recordings: the proposed name, the result
// table shown first, the workbook read back by openpyxl holding the generator's walls in the
// table's columns and formats, worked out here from the walls and not from the page's table, the
// file handed to the desktop only after a written workbook; failures (missing folder, read-only
// target) report "导出失败" and leave an earlier file as it was; a cancel followed by closing the
// window joins the thread; the folder variant reports the failure it is.
#include "common/TestEnv.h"
#include "ReadBack.h"
#include "app/AppStart.h"
#include "app/ExportController.h"
#include "app/MainWindow.h"
#include "common/app/WindowTestEnv.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "dialogs/ShowProgressDialog.h"
#include "platform/DataDirs.h"
#include "tools/synth/Synth.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDesktopServices>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>

namespace {

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Sheet1's cells as rows of texts (row 1 the titles), from what openpyxl read; every cell must
// be a text cell.
QVector<QStringList> sheetRows(const QJsonObject &book, QString *problem)
{
    QVector<QStringList> rows;
    for (const QJsonValue &v : book.value(QStringLiteral("sheets")).toObject().value(QStringLiteral("Sheet1")).toArray()) {
        const QJsonArray cell = v.toArray();
        const int row = cell.at(0).toInt(), col = cell.at(1).toInt();
        if (cell.at(3).toString() != QLatin1String("s"))
            *problem = QStringLiteral("cell %1,%2 is of type %3").arg(row).arg(col).arg(cell.at(3).toString());
        while (rows.size() < row)
            rows << QStringList();
        QStringList &r = rows[row - 1];
        while (r.size() < col)
            r << QString();
        r[col - 1] = cell.at(2).toString();
    }
    return rows;
}

// A number a last bit of arithmetic may round either way: the texts of both sides.
QStringList eitherSide(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    const double below = std::floor(scaled);
    if (std::fabs(scaled - below - 0.5) > 1e-6)
        return {QString::number(value, 'f', decimals)};
    return {QString::number(below / std::pow(10.0, decimals), 'f', decimals),
            QString::number((below + 1) / std::pow(10.0, decimals), 'f', decimals)};
}

// Whole millimetres, halves up, of a value in metres.
QString wholeMM(double metres)
{
    return QString::number(std::floor(metres * 1000.0 + 0.5), 'f', 0);
}

// The sheet a file of the plan gives, each cell by its rule worked out from the generator's
// walls (directions 0 Y', 1 X, 2 Y, 3 X'), each cell the texts it may hold: row 1 the titles; then
// per point its number from 0, the depth in m with 2 decimals, the walls X, X', Y, Y' in whole mm
// to the nearest (they lie on quarter millimetres; an exact half is reached through decimal
// fractions no binary number holds, and may fall either side), the section size as the
// computations hand it, in single precision, in whole mm halves up (a hole the mean of its two
// chords sqrt((X + X')^2 + (Y - Y')^2) and sqrt((Y + Y')^2 + (X - X')^2), each half rounded to
// single precision before the sum; a trench X + X'; a square pile "X + X' | Y + Y'"), and the
// verticality against the first point in % with 2 decimals: the change of the centre offset
// (half the difference of opposite walls, in mm) times 0.1 over the depth between them in m, X
// and Y together, X alone for a trench.
QVector<QVector<QStringList>> expectedSheet(const synth::HolePlan &plan)
{
    const synth::HoleTruth truth = synth::computeTruth(plan);
    const QString size = plan.shape == synth::Shape::Trench       ? QStringLiteral("槽宽\n(mm)")
                         : plan.shape == synth::Shape::SquarePile ? QStringLiteral("长宽\n(mm)")
                                                                  : QStringLiteral("孔径\n(mm)");
    QVector<QVector<QStringList>> sheet;
    QVector<QStringList> titles;
    for (const QString &t : {QStringLiteral("测点"), QStringLiteral("深度\n(m)"), QStringLiteral("L-X\n(mm)"),
                             QStringLiteral("L-X'\n(mm)"), QStringLiteral("L-Y\n(mm)"), QStringLiteral("L-Y'\n(mm)"), size,
                             QStringLiteral("垂直度\n(%)")})
        titles << QStringList{t};
    sheet << titles;
    const synth::PointTruth &top = truth.points.first();
    for (int i = 0; i < truth.points.size(); ++i) {
        const synth::PointTruth &p = truth.points[i];
        const std::array<double, 4> &w = p.wall;
        QVector<QStringList> row;
        row << QStringList{QString::number(i)};
        row << QStringList{QString::number(p.depthIndex * double(plan.encoderSpacing) / 1000.0, 'f', 2)};
        for (int d : {1, 3, 2, 0})
            row << eitherSide(std::llround(w[d] * 4000.0) / 4.0, 0);
        if (plan.shape == synth::Shape::Trench) {
            row << QStringList{wholeMM(float(w[1] + w[3]))};
        } else if (plan.shape == synth::Shape::SquarePile) {
            row << QStringList{wholeMM(float(w[1] + w[3])) + QStringLiteral(" | ") + wholeMM(float(w[2] + w[0]))};
        } else {
            const float chords = float(std::hypot(w[1] + w[3], w[2] - w[0]) * 0.5) + float(std::hypot(w[0] + w[2], w[1] - w[3]) * 0.5);
            row << QStringList{wholeMM(chords)};
        }
        double verticality = 0.0;
        const double h = (p.depthIndex - top.depthIndex) * double(plan.encoderSpacing) / 1000.0;
        if (h > 0) {
            const double ex = ((w[1] - w[3]) - (top.wall[1] - top.wall[3])) * 1000.0 * 0.5;
            const double ey = ((w[2] - w[0]) - (top.wall[2] - top.wall[0])) * 1000.0 * 0.5;
            verticality = (plan.shape == synth::Shape::Trench ? std::fabs(ex) : std::hypot(ex, ey)) * 0.1 / h;
        }
        row << eitherSide(verticality, 2);
        sheet << row;
    }
    return sheet;
}

// Where the read sheet differs from the expected one; empty when it does not.
QString sheetDifference(const QVector<QStringList> &cells, const QVector<QVector<QStringList>> &expected)
{
    QStringList faults;
    if (cells.size() != expected.size())
        faults << QStringLiteral("%1 rows, %2 expected").arg(cells.size()).arg(expected.size());
    for (int r = 0; r < std::min(cells.size(), expected.size()); ++r) {
        if (cells[r].size() != expected[r].size())
            faults << QStringLiteral("row %1: %2 cells, %3 expected").arg(r + 1).arg(cells[r].size()).arg(expected[r].size());
        for (int c = 0; c < std::min(cells[r].size(), expected[r].size()); ++c)
            if (!expected[r][c].contains(cells[r][c]))
                faults << QStringLiteral("row %1 column %2: \"%3\", expected \"%4\"")
                              .arg(r + 1).arg(c + 1).arg(cells[r][c], expected[r][c].join(QStringLiteral("\" or \"")));
    }
    return faults.mid(0, 12).join(QLatin1Char('\n'));
}

}

class TstExcelRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_out;
    UrlRecorder m_urls;
    QList<Modal::FileRequest> m_requests;
    QString m_answer;              // the path "typed" into the file dialog
    QStringList m_overlayEnds;
    bool m_cancel = false;

    // A wall that swells and narrows around a centre drifting in X and in Y, with the generator's
    // first waves stored: every wall and both directions of each axis differ, so a column of
    // another direction, a size of another rule or a verticality of another axis shows.
    static synth::HolePlan holePlan(synth::Shape shape, const QString &number)
    {
        synth::HolePlan plan = synth::smallPlan(30, 160);
        plan.shape = shape;
        plan.number = number;
        plan.radiusAmplitude = 0.05;
        plan.radiusPeriod = 1.0;
        plan.inclinationX = 0.02;
        plan.inclinationY = -0.01;
        plan.storeTrueFirstWave = true;
        return plan;
    }

    QString writeHole(const QString &name, synth::Shape shape, const QString &number)
    {
        const QString path = QDir(m_out).filePath(name);
        return synth::writeFyk(path, holePlan(shape, number), synth::FileVersion::Ana20) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        fykInitResources();
        QVERIFY(createDataDirs());
        QVERIFY(m_dir.isValid());
        m_out = m_dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(m_out));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        QVERIFY(writeConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR), m_out + "/"));
        m_urls.urls.clear();
        m_requests.clear();
        m_overlayEnds.clear();
        m_cancel = false;
        m_answer = QDir(m_out).filePath(QStringLiteral("ZK-21.xlsx"));
        setShowDataList(false);
        Modal::setFileHandler([this](const Modal::FileRequest &request, QString *) {
            m_requests << request;
            return m_answer;
        });
        Modal::setHandler([this](QDialog *dialog) {
            if (!qobject_cast<ShowProgressDialog *>(dialog) || m_cancel)
                return int(QDialog::Rejected);
            m_overlayEnds << WindowTestEnv::outcomeOf(dialog);
            return int(QDialog::Accepted);
        });
    }

    void cleanup()
    {
        Modal::setHandler({});
        Modal::setFileHandler({});
        setShowDataList(false);
        QFile::remove(configFilePath());
    }

    void writtenFromTheWalls_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("round hole") << int(synth::Shape::Round);
        QTest::newRow("trench") << int(synth::Shape::Trench);
        QTest::newRow("square pile") << int(synth::Shape::SquarePile);
    }
    void writtenFromTheWalls()
    {
        QFETCH(int, shape);
        const QString hole = writeHole(QStringLiteral("a.fyk"), synth::Shape(shape), QStringLiteral("ZK-21"));
        MainWindow window(hole);
        // Two decimals for depths and verticality (the window has read the options at its start).
        const _report_options options = ReportOptions;
        ReportOptions.nDepthDecimalPlaces = 0;
        ReportOptions.nVerticalityDecimalPlaces = 0;
        QVERIFY(!window.action(QStringLiteral("activeViewDataListGraph"))->isChecked());
        window.action(QStringLiteral("actionFileExportToExcel"))->trigger();

        QCOMPARE(m_requests.size(), 1);
        QVERIFY(m_requests[0].save);
        QCOMPARE(m_requests[0].caption, MainWindow::tr("另存为"));
        QCOMPARE(m_requests[0].directory, m_out + QDir::separator() + QStringLiteral("ZK-21.xlsx"));
        QCOMPARE(m_requests[0].filter, MainWindow::tr("保存Excel文件(*.xlsx)"));
        // The table was shown first.
        QVERIFY(isShowDataList());
        QVERIFY(window.action(QStringLiteral("activeViewDataListGraph"))->isChecked());
        QCOMPARE(m_overlayEnds, QStringList{MainWindow::tr("导出完毕")});
        QCOMPARE(m_urls.urls, QList<QUrl>{QUrl::fromLocalFile(m_answer)});
        QCOMPARE(window.exportController()->pendingExports(), 0);

        QString log;
        const QJsonObject book = ReadBack::xlsx(m_answer, &log);
        QVERIFY2(!book.isEmpty(), qPrintable(log));
        QCOMPARE(book.value(QStringLiteral("sheetnames")).toArray(), QJsonArray{QStringLiteral("Sheet1")});
        ReportOptions = options;
        QString problem;
        const QVector<QStringList> cells = sheetRows(book, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QVector<QVector<QStringList>> expected = expectedSheet(holePlan(synth::Shape(shape), QStringLiteral("ZK-21")));
        QCOMPARE(expected.size(), 31);
        const QString difference = sheetDifference(cells, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QFile::remove(m_answer);
    }

    void failuresKeepTheEarlierFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QString>("cause");  // what the overlay says under "导出失败"
        QTest::newRow("missing folder") << QStringLiteral("no-such-folder/ZK-22.xlsx") << false
                                        << MainWindow::tr("目标文件夹不存在");
        QTest::newRow("read-only target") << QStringLiteral("ZK-22.xlsx") << true << MainWindow::tr("目标文件为只读");
        QTest::newRow("a folder as target") << QStringLiteral("folder.xlsx") << false
                                            << MainWindow::tr("目标是一个文件夹");
    }
    void failuresKeepTheEarlierFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, earlier);
        QFETCH(QString, cause);
        const QString hole = writeHole(QStringLiteral("b.fyk"), synth::Shape::Round, QStringLiteral("ZK-22"));
        m_answer = QDir(m_out).filePath(target);
        const QByteArray before("an earlier workbook the export must not touch");
        if (earlier) {
            QFile file(m_answer);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
            file.close();
            QVERIFY(::chmod(QFile::encodeName(m_answer).constData(), 0444) == 0);
        }
        if (target.startsWith(QLatin1String("folder")))
            QVERIFY(QDir(m_out).mkpath(target));
        {
            MainWindow window(hole);
            window.action(QStringLiteral("actionFileExportToExcel"))->trigger();
            QCOMPARE(m_overlayEnds, QStringList{MainWindow::tr("导出失败") + QLatin1Char('\n') + cause});
            QVERIFY(m_urls.urls.isEmpty());
            QCOMPARE(window.exportController()->pendingExports(), 0);
        }
        if (earlier)
            QCOMPARE(testenv::readAll(m_answer), before);
        else
            QVERIFY(!QFileInfo(m_answer).isFile());
        // Nothing half-written is left beside the target.
        const QDir folder = QFileInfo(m_answer).dir();
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.endsWith(QLatin1String(".part")), qPrintable(name));
        if (earlier) {
            QFile::setPermissions(m_answer, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(m_answer);
        }
    }

    void nothingWithoutFileOrName()
    {
        {
            MainWindow window{QString()};
            window.action(QStringLiteral("actionFileExportToExcel"))->trigger();
            QVERIFY(m_requests.isEmpty());
        }
        const QString hole = writeHole(QStringLiteral("c.fyk"), synth::Shape::Round, QStringLiteral("ZK-23"));
        MainWindow window(hole);
        m_answer.clear();
        window.action(QStringLiteral("actionFileExportToExcel"))->trigger();
        QCOMPARE(m_requests.size(), 1);
        QVERIFY(m_overlayEnds.isEmpty());
        QVERIFY(!isShowDataList());
        QVERIFY(m_urls.urls.isEmpty());
    }

    // Cancelled at once, then the window closes: the workbook is still written on the texts it
    // took, and the window waits for its thread.
    void cancelThenCloseWindow()
    {
        const QString hole = writeHole(QStringLiteral("d.fyk"), synth::Shape::Round, QStringLiteral("ZK-24"));
        m_answer = QDir(m_out).filePath(QStringLiteral("ZK-24.xlsx"));
        m_cancel = true;
        {
            MainWindow window(hole);
            window.action(QStringLiteral("actionFileExportToExcel"))->trigger();
        }
        QVERIFY(QFileInfo::exists(m_answer));
        QVERIFY(m_urls.urls.isEmpty());
        QVERIFY(!ReadBack::xlsx(m_answer).isEmpty());
        QFile::remove(m_answer);
    }

    // The folder variant has no target: it reports the failure and opens nothing.
    void folderVariantFails()
    {
        const QString hole = writeHole(QStringLiteral("e.fyk"), synth::Shape::Round, QStringLiteral("ZK-25"));
        m_answer = m_out;
        MainWindow window(hole);
        QVERIFY(QMetaObject::invokeMethod(&window, "on_actionFileAllExportToExcel_triggered"));
        QCOMPARE(m_requests.size(), 1);
        QVERIFY(m_requests[0].folder);
        QCOMPARE(m_requests[0].caption, MainWindow::tr("请选择文件夹"));
        QCOMPARE(m_requests[0].directory, m_out);
        QCOMPARE(m_overlayEnds, QStringList{MainWindow::tr("导出失败")});
        QVERIFY(m_urls.urls.isEmpty());
        QCOMPARE(window.exportController()->pendingExports(), 0);
    }
};

QTEST_MAIN(TstExcelRoad)
#include "tst_excelroadreadback.moc"
