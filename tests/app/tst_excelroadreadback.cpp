// 输出到Excel from the real main window on generated recordings: the proposed name, the result
// table shown first, the workbook read back by openpyxl equal to the table the page shows, the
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

    QString writeHole(const QString &name, synth::Shape shape, const QString &number)
    {
        synth::HolePlan plan = synth::smallPlan(30, 160);
        plan.shape = shape;
        plan.number = number;
        plan.storeTrueFirstWave = true;
        const QString path = QDir(m_out).filePath(name);
        return synth::writeFyk(path, plan, synth::FileVersion::Ana20) ? path : QString();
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

    void writtenEqualToTheTable_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("round hole") << int(synth::Shape::Round);
        QTest::newRow("trench") << int(synth::Shape::Trench);
        QTest::newRow("square pile") << int(synth::Shape::SquarePile);
    }
    void writtenEqualToTheTable()
    {
        QFETCH(int, shape);
        const QString hole = writeHole(QStringLiteral("a.fyk"), synth::Shape(shape), QStringLiteral("ZK-21"));
        MainWindow window(hole);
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
        QString problem;
        const QVector<QStringList> cells = sheetRows(book, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVector<QStringList> expected;
        // The page's table holds the opened hole: the workbook is not empty by accident.
        const QStringList titles = window.ckPage()->dataTableHeaders();
        QVERIFY(!titles.isEmpty());
        expected << titles;
        const QVector<QStringList> rows = window.ckPage()->dataTableRows();
        QVERIFY(!rows.isEmpty());
        for (int k = 0; k < rows.size(); ++k)
            expected << (QStringList{QString::number(k)} + rows[k]);
        QCOMPARE(cells, expected);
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
