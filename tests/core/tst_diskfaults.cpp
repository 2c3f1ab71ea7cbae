#include <QtTest>

#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "common/FaultProbe.h"
#include "common/TestEnv.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/DocumentWriter.h"
#include "core/FykFileConverter.h"
#include "tools/synth/Synth.h"

// The disk fails under the program: a fault injector (LD_PRELOAD, see tests/faultinject) makes
// one read, fsync or open fail in a child process that runs one road of the program. A failing
// disk must never pass for the end of a file, and never cost the user a file.
namespace {

using DocumentLoader::Status;

// ---- the child: one road, its result on stdout

int probeLoad(const QString &kind, const QString &good, const QString &bad)
{
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    const bool fyk = kind == QLatin1String("fyk");
    auto load = [&](const QString &path) {
        return fyk ? DocumentLoader::loadFyk(path, header, &groups).status
                   : DocumentLoader::loadTcz(path, header, &groups).status;
    };
    if (load(good) != Status::Loaded)
        return 3;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const QByteArray before(reinterpret_cast<const char *>(header.data()), int(sizeof(_file_header_info)));
    const int countBefore = fyk ? model->groupCount() : model->czData()->size();
    const Status st = load(bad);
    const int count = fyk ? model->groupCount() : model->czData()->size();
    const bool kept = st != Status::Loaded && count == countBefore &&
                      before == QByteArray(reinterpret_cast<const char *>(header.data()), int(sizeof(_file_header_info)));
    std::printf("%d %d %d\n", int(st), count, kept ? 1 : 0);
    return 0;
}

int probeSave(const QString &path)
{
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    if (DocumentLoader::loadFyk(path, header, &groups).status != Status::Loaded)
        return 3;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    DocumentWriter::Document doc;
    doc.header = header;
    doc.records = model->anaDataList();
    doc.groups = model->waveGroupList();
    DocumentWriter::Reason reason = DocumentWriter::Reason::None;
    const DocumentWriter::Status st = DocumentWriter::write(path, doc, &reason);
    std::printf("%d %d\n", int(st), int(reason));
    return 0;
}

// Opens path under a data-size limit of `mb` MB beyond what the process already uses, as a
// machine with little memory left would: the status, or a crash the parent sees.
int probeLimited(const QString &path, int mb)
{
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 used = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmData:"))
                used = line.mid(7).simplified().split(' ').value(0).toLongLong() * 1024;
    const rlimit rl{rlim_t(used + qint64(mb) * 1024 * 1024), RLIM_INFINITY};
    if (used <= 0 || setrlimit(RLIMIT_DATA, &rl) != 0)
        return 3;
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    std::printf("%d\n", int(DocumentLoader::loadFyk(path, header, &groups).status));
    return 0;
}

int probeMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a.at(2) == QLatin1String("load"))
        return probeLoad(a.at(3), a.at(4), a.value(5));
    if (a.size() >= 5 && a.at(2) == QLatin1String("limited"))
        return probeLimited(a.at(3), a.at(4).toInt());
    if (a.size() >= 4 && a.at(2) == QLatin1String("save"))
        return probeSave(a.at(3));
    if (a.size() >= 4 && a.at(2) == QLatin1String("upgrade")) {
        std::printf("%d\n", fykAna_1_0_File2AnaFile_2_0(a.at(3)));
        return 0;
    }
    return 2;
}

// ---- the parent

// Runs one road in a child with the faults of env; its stdout, trimmed.
QString runProbe(const QStringList &args, const QStringList &env)
{
    return faultprobe::run(QStringLiteral(FYK_FAULT_SHIM), args, env);
}

synth::HolePlan plan(int points = 20)
{
    synth::HolePlan s = synth::smallPlan(points, 64);
    s.storeTrueFirstWave = true;
    return s;
}

} // namespace

class TestDiskFaults : public QObject
{
    Q_OBJECT
private slots:
    // A read error part-way through refuses the load and leaves the open document; without
    // the fault the same file loads.
    void readErrorRefusesTheLoad_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("version");
        QTest::addColumn<qint64>("at");      // -1: no fault
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("points"); // of the hole and trench files
        const qint64 gs = groupSizeFor(64);
        const int raw = int(synth::FileVersion::Raw16), v20 = int(synth::FileVersion::Ana20);
        QTest::newRow("raw, no fault") << "fyk" << raw << qint64(-1) << int(Status::Loaded) << 20;
        QTest::newRow("raw, inside point 7") << "fyk" << raw << FILE_HEAD_SIZE + 7 * gs + 10 << int(Status::ReadError) << 20;
        QTest::newRow("raw, in the header") << "fyk" << raw << qint64(5000) << int(Status::ReadError) << 20;
        // A long recording is read in batches on several threads: a fault in a late batch.
        QTest::newRow("raw, 400 points, no fault") << "fyk" << raw << qint64(-1) << int(Status::Loaded) << 400;
        QTest::newRow("raw, 400 points, inside point 333") << "fyk" << raw << FILE_HEAD_SIZE + 333 * gs + 10
                                                           << int(Status::ReadError) << 400;
        QTest::newRow("2.0, inside a record") << "fyk" << v20 << FILE_HEAD_SIZE + 20 * gs + 3 * ANA_DATA_SIZE + 100
                                               << int(Status::ReadError) << 20;
        QTest::newRow("2.0, inside a group") << "fyk" << v20 << FILE_HEAD_SIZE + 2 * gs << int(Status::ReadError) << 20;
        QTest::newRow("2.0, 400 points, inside group 333") << "fyk" << v20 << FILE_HEAD_SIZE + 333 * gs
                                                           << int(Status::ReadError) << 400;
        QTest::newRow("sediment, no fault") << "tcz" << 0 << qint64(-1) << int(Status::Loaded) << 0;
        QTest::newRow("sediment, inside the points") << "tcz" << 0 << qint64(FILE_HEAD_SIZE + 12 * 50 + 4)
                                                     << int(Status::ReadError) << 0;
    }
    void readErrorRefusesTheLoad()
    {
        QFETCH(QString, kind);
        QFETCH(int, version);
        QFETCH(qint64, at);
        QFETCH(int, status);
        QFETCH(int, points);
        QTemporaryDir dir;
        const QString good = dir.filePath("good." + kind);
        const QString bad = dir.filePath("bad." + kind);
        if (kind == "fyk") {
            QVERIFY(synth::writeFyk(good, synth::smallPlan(5, 32), synth::FileVersion::Ana20));
            QVERIFY(synth::writeFyk(bad, plan(points), synth::FileVersion(version)));
        } else {
            synth::TczPlan small;
            small.points = 30;
            QVERIFY(synth::writeTcz(good, small));
            QVERIFY(synth::writeTcz(bad, synth::TczPlan()));
        }
        const QByteArray original = testenv::readAll(bad);
        QStringList env;
        if (at >= 0)
            env << "FYK_FAULT_READ_MATCH=/bad." << QStringLiteral("FYK_FAULT_READ_AT=%1").arg(at);
        const QStringList out = runProbe({"load", kind, good, bad}, env).split(' ');
        QCOMPARE(out.size(), 3);
        QCOMPARE(out.at(0).toInt(), status);
        if (status == int(Status::Loaded) && points > 0)
            QCOMPARE(out.at(1).toInt(), points);
        if (status != int(Status::Loaded))
            QCOMPARE(out.at(2), QStringLiteral("1"));   // the open document is kept
        QCOMPARE(testenv::readAll(bad), original);
    }

    // A file the user may not read is refused as such (not as a damaged file).
    void unreadableForPermissionIsSaid_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("hole/trench") << "fyk";
        QTest::newRow("sediment") << "tcz";
    }
    void unreadableForPermissionIsSaid()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString good = dir.filePath("good." + kind);
        const QString bad = dir.filePath("bad." + kind);
        if (kind == "fyk") {
            QVERIFY(synth::writeFyk(good, synth::smallPlan(5, 32), synth::FileVersion::Ana20));
            QVERIFY(synth::writeFyk(bad, plan(), synth::FileVersion::Ana20));
        } else {
            QVERIFY(synth::writeTcz(good, synth::TczPlan()));
            QVERIFY(synth::writeTcz(bad, synth::TczPlan()));
        }
        const QStringList out = runProbe({"load", kind, good, bad}, {"FYK_FAULT_OPEN_MATCH=/bad."}).split(' ');
        QCOMPARE(out.size(), 3);
        QCOMPARE(out.at(0).toInt(), int(Status::NoAccess));
        QCOMPARE(out.at(2), QStringLiteral("1"));
    }

    // Every depth point costs some 66 KB in memory whatever its size on disk: a small raw file
    // of one-sample points can need more than the machine has. It is refused before reading,
    // with the document kept, instead of ending the program when memory runs out.
    void fileLargerThanMemoryIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tiny-points.fyk");
        QVERIFY(synth::writeFyk(path, synth::smallPlan(20000, 1), synth::FileVersion::Raw16));
        QVERIFY(QFileInfo(path).size() < 300 * 1024);   // 1.3 GB in memory
        QCOMPARE(runProbe({"limited", path, "200"}, {}), QString::number(int(Status::TooLarge)));
        // A file of such points that the same memory holds opens.
        const QString fits = dir.filePath("fits.fyk");
        QVERIFY(synth::writeFyk(fits, synth::smallPlan(1000, 1), synth::FileVersion::Raw16));
        QCOMPARE(runProbe({"limited", fits, "200"}, {}), QString::number(int(Status::Loaded)));
    }

    // The upgrade and Save must have their new file on the disk before it replaces the old one:
    // when the disk cannot confirm that (fsync fails), the old file stays and no copy is left.
    void unsyncedFileNeverReplacesTheOriginal_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.0 upgrade") << "upgrade" << "-1";
        QTest::newRow("save") << "save" << QStringLiteral("%1 %2").arg(int(DocumentWriter::Status::WriteFailed))
                                                .arg(int(DocumentWriter::Reason::Other));
    }
    void unsyncedFileNeverReplacesTheOriginal()
    {
        QFETCH(QString, road);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("hole.fyk");
        QVERIFY(synth::writeFyk(path, plan(), road == "upgrade" ? synth::FileVersion::Ana10 : synth::FileVersion::Raw16));
        const QByteArray original = testenv::readAll(path);
        // Every file of the folder (a temporary may have no name of its own while it is written).
        QCOMPARE(runProbe({road, path}, {"FYK_FAULT_SYNC_MATCH=" + dir.path()}), expected);
        QCOMPARE(testenv::readAll(path), original);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"hole.fyk"});
        // Without the fault the same road succeeds.
        QCOMPARE(runProbe({road, path}, {}), road == "upgrade" ? QStringLiteral("0")
                                                               : QStringLiteral("%1 0").arg(int(DocumentWriter::Status::Saved)));
    }

    // A disk that fills up during Save: the file stays, no temporary is left, and the reason
    // is known (it was logged as "Unknown error": the disk took part of a write without one).
    void fullDiskFailsTheSaveWithItsReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("hole.fyk");
        QVERIFY(synth::writeFyk(path, plan(), synth::FileVersion::Raw16));
        const QByteArray original = testenv::readAll(path);
        QCOMPARE(runProbe({"save", path}, {"FYK_FAULT_WRITE_MATCH=tempwavedata", "FYK_FAULT_WRITE_AT=15000"}),
                 QStringLiteral("%1 %2").arg(int(DocumentWriter::Status::WriteFailed)).arg(int(DocumentWriter::Reason::DiskFull)));
        QCOMPARE(testenv::readAll(path), original);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"hole.fyk"});
    }
};

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--probe") == 0)
        return probeMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestDiskFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_diskfaults.moc"
