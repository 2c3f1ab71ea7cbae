// Files that lie about themselves: a sediment file of gigabytes whose header promises 50 points,
// a small raw recording of one-sample depth points, a hole/trench recording named .tcz, sediment
// counts that do not fit the file. Each is refused or opened with a warning that it does not fit
// its header (incomplete, or holding more than its header counts), at once (a child process that has not ended within 5 s has hung) and within 1 GB of memory
// (the child's peak resident size).
#include <QtTest>

#include <QTemporaryDir>

#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "common/FaultProbe.h"
#include "common/TestEnv.h"
#include "core/DocumentLoader.h"
#include "tools/synth/Synth.h"

namespace {

using DocumentLoader::Status;

// ---- the child: "status warned peak-KB"

int probeOpen(const QString &path)
{
    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    int status = 0;
    bool warned = false;
    if (path.endsWith(QLatin1String(".tcz"))) {
        const DocumentLoader::CzResult r = DocumentLoader::loadTcz(path, header, &groups);
        status = int(r.status);
        warned = r.truncated || r.beyondCount;
    } else {
        const DocumentLoader::FykResult r = DocumentLoader::loadFyk(path, header, &groups);
        status = int(r.status);
        warned = r.truncated || r.beyondCount;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d %d %ld\n", status, warned ? 1 : 0, usage.ru_maxrss);
    return 0;
}

// ---- the parent

// The first bytes of a file (the sparse one is not read whole).
QByteArray headOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(FILE_HEAD_SIZE + 600) : QByteArray();
}

QByteArray withCount(QByteArray bytes, qint32 count)
{
    std::memcpy(bytes.data() + 128, &count, sizeof count);
    return bytes;
}

synth::TczPlan points(int n)
{
    synth::TczPlan plan;
    plan.points = n;
    return plan;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT
private slots:
    void refusedOrWarnedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("warned");
        // Far more points behind its count than a sediment file holds: no sediment file.
        QTest::newRow("2 GB sparse sediment file, header says 50") << "sparse" << int(Status::TooManyPoints) << false;
        QTest::newRow("2 GB sparse sediment file of the older form, header says 50") << "oldsparse"
                                                                                     << int(Status::TooManyPoints) << false;
        QTest::newRow("0.5 MB raw recording of one-sample points") << "s1" << int(Status::TooLarge) << false;
        QTest::newRow("hole/trench recording named .tcz") << "fykastcz" << int(Status::Invalid) << false;
        QTest::newRow("raw recording named .tcz") << "rawastcz" << int(Status::Invalid) << false;
        // Shorter than the full header: read as the older sediment form it would be saved with a
        // full header, as a hole/trench recording that no longer opens as a sediment file.
        QTest::newRow("hole/trench recording cut short, named .tcz") << "cutfykastcz" << int(Status::Invalid) << false;
        QTest::newRow("50 points, count 1") << "count:1" << int(Status::Loaded) << true;
        QTest::newRow("50 points, count 49") << "count:49" << int(Status::Loaded) << true;
        QTest::newRow("50 points, count 51") << "count:51" << int(Status::Loaded) << true;
        QTest::newRow("50 points, count 1000") << "count:1000" << int(Status::Loaded) << true;
        // A count outside 1..10,000 is no count: the points are what the size holds.
        QTest::newRow("50 points, count 0") << "count:0" << int(Status::Loaded) << false;
        QTest::newRow("50 points, count -1") << "count:-1" << int(Status::Loaded) << false;
        QTest::newRow("50 points, count INT_MAX") << "count:2147483647" << int(Status::Loaded) << false;
        QTest::newRow("50 points and a part, count 0") << "partial" << int(Status::Loaded) << true;
        QTest::newRow("count 50, no point") << "nopoint" << int(Status::Invalid) << false;
    }
    void refusedOrWarnedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("hostile.tcz"));
        if (kind == "sparse") {
            QVERIFY(testenv::writeAll(path, synth::tczBytes(points(50))));
            QVERIFY(QFile::resize(path, qint64(2) << 30));   // a hole of 2 GB after the points
        } else if (kind == "oldsparse") {
            synth::TczPlan plan = points(50);
            plan.oldHeader = true;
            QVERIFY(testenv::writeAll(path, synth::tczBytes(plan)));
            QVERIFY(QFile::resize(path, qint64(2) << 30));
        } else if (kind == "s1") {
            path = dir.filePath(QStringLiteral("tiny.fyk"));
            QVERIFY(synth::writeFyk(path, synth::smallPlan(40980, 1), synth::FileVersion::Raw16));
            QVERIFY(QFileInfo(path).size() < 600 * 1024);
        } else if (kind == "cutfykastcz") {
            const QString whole = dir.filePath(QStringLiteral("whole.fyk"));
            QVERIFY(synth::writeFyk(whole, synth::smallPlan(20, 64), synth::FileVersion::Ana20));
            QVERIFY(testenv::writeAll(path, testenv::readAll(whole).left(5142)));
        } else if (kind == "fykastcz" || kind == "rawastcz") {
            QVERIFY(synth::writeFyk(path, synth::smallPlan(20, 64),
                                    kind == "rawastcz" ? synth::FileVersion::Raw16 : synth::FileVersion::Ana20));
        } else if (kind.startsWith("count:")) {
            const qint32 count = qint32(kind.mid(6).toLongLong());
            QVERIFY(testenv::writeAll(path, withCount(synth::tczBytes(points(50)), count)));
        } else if (kind == "partial") {
            QVERIFY(testenv::writeAll(path, withCount(synth::tczBytes(points(50)), 0) + QByteArray(7, '\x01')));
        } else if (kind == "nopoint") {
            QVERIFY(testenv::writeAll(path, withCount(synth::tczBytes(points(50)).left(FILE_HEAD_SIZE), 50)));
        }
        const QByteArray head = headOf(path);

        const QStringList out = faultprobe::run(QString(), {QStringLiteral("open"), path}, {}, 5000).split(QLatin1Char(' '));
        QCOMPARE(out.size(), 3);
        QCOMPARE(out.at(0).toInt(), status);
        QCOMPARE(out.at(1) == QLatin1String("1"), warned);
        QVERIFY2(out.at(2).toLongLong() <= 1024 * 1024, qPrintable(out.at(2) + " KB"));
        QCOMPARE(headOf(path), head);   // nothing written
    }
};

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--probe") == 0 && std::strcmp(argv[2], "open") == 0 && argc >= 4) {
        QCoreApplication app(argc, argv);
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return probeOpen(app.arguments().at(3));
    }
    QCoreApplication app(argc, argv);
    TestHostileFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostilefiles.moc"
