// The report page's pictures (the image export's page, the Word report's images row) written
// while the disk fails under them, in a child process with the fault injector preloaded (see
// tests/faultinject): an earlier picture of that name stays byte for byte, no temporary is
// left beside it, and the writer says why (a full disk as such).
#include <QtTest>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "common/TestEnv.h"
#include "common/FaultProbe.h"
#include "core/CurrentFileInfo.h"
#include "reports/FYKPrintPreivewWidget.h"

namespace {

// ---- the child: "written cause"

int probeMain(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    QApplication app(argc, argv);
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    FileHeaderPtr header = makeFileHeaderInfo();
    setProjectName(header, QStringLiteral("滨江大桥"));
    setHoleNumber(header, QStringLiteral("ZK-31"));
    platform::WriteFailure failure = platform::WriteFailure::None;
    bool written = false;
    if (kind == QLatin1String("page"))
        written = FYKPrintPreivewWidget::saveReportImage(header, target, &failure);
    else
        written = FYKPrintPreivewWidget::saveImages(header, target);
    std::printf("%d %d\n", written ? 1 : 0, int(failure));
    return 0;
}

} // namespace

class TstPictureFaults : public QObject
{
    Q_OBJECT
private slots:
    void earlierPictureKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("outcome");  // "written cause" as the child prints it
        const QString full = QStringLiteral("0 %1").arg(int(platform::WriteFailure::DiskFull));
        QTest::newRow("page, disk full after 4 KB") << "page"
                                                    << QStringList{"FYK_FAULT_WRITE_MATCH=ZK-31", "FYK_FAULT_WRITE_AT=4096"}
                                                    << full;
        QTest::newRow("page, disk full at the first byte")
            << "page" << QStringList{"FYK_FAULT_WRITE_MATCH=ZK-31", "FYK_FAULT_WRITE_AT=0"} << full;
        QTest::newRow("page, sync fails") << "page" << QStringList{"FYK_FAULT_SYNC_MATCH=ZK-31"}
                                          << QStringLiteral("0 %1").arg(int(platform::WriteFailure::Other));
        QTest::newRow("images row, disk full after 4 KB")
            << "row" << QStringList{"FYK_FAULT_WRITE_MATCH=ZK-31", "FYK_FAULT_WRITE_AT=4096"}
            << QStringLiteral("0 %1").arg(int(platform::WriteFailure::None));
    }

    void earlierPictureKept()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, faults);
        QFETCH(QString, outcome);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("ZK-31.jpg"));
        QImage earlier(300, 200, QImage::Format_RGB32);
        earlier.fill(Qt::darkCyan);
        QVERIFY(earlier.save(target));
        const QByteArray before = testenv::readAll(target);
        QCOMPARE(faultprobe::run(QStringLiteral(FYK_FAULT_SHIM), {kind, target}, faults), outcome);
        QCOMPARE(testenv::readAll(target), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZK-31.jpg"});

        // Without the fault the same road replaces the picture.
        QCOMPARE(faultprobe::run(QStringLiteral(FYK_FAULT_SHIM), {kind, target}, {}),
                 QStringLiteral("1 %1").arg(int(platform::WriteFailure::None)));
        QVERIFY(testenv::readAll(target) != before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZK-31.jpg"});
    }
};

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--probe") == 0)
        return probeMain(argc, argv);
    QApplication app(argc, argv);
    TstPictureFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturefaults.moc"
