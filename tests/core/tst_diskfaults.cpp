#include <QSettings>
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/DocumentChecks.h"
#include "common/FaultProbe.h"
#include "common/TestEnv.h"
#include "platform/DataDirs.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/DocumentWriter.h"
#include "core/FykFileConverter.h"
#include "platform/AtomicFile.h"
#include "platform/XlsxDocument.h"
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

// Saves the recording at source to target: Save (version -1), or Save As in version (0
// analysis 2.0, 1 analysis 1.0, 2 raw).
int probeSave(const QString &source, const QString &target, int version)
{
    DocumentWriter::Document doc;
    if (!documentchecks::openForSaving(source, &doc))
        return 3;
    DocumentWriter::Reason reason = DocumentWriter::Reason::None;
    const DocumentWriter::Status st = version < 0 ? DocumentWriter::write(target, doc, &reason)
                                                  : DocumentWriter::saveAs(target, DocumentWriter::Version(version), doc,
                                                                           nullptr, &reason);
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

// FYK_PROBE_UID: the child runs the road as that user (and group), as a second user of the
// machine would; the test runs as root to start it so.
bool becomeProbeUser()
{
    const QByteArray uidText = qgetenv("FYK_PROBE_UID");
    if (uidText.isEmpty())
        return true;
    const uid_t uid = uid_t(uidText.toUInt());
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid_t(uid), gid_t(uid), gid_t(uid)) != 0
        || ::setresuid(uid, uid, uid) != 0)
        return false;
    // A process that changed its user may not read its own /proc until it says so; a process
    // started by that user may.
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    return true;
}

int probeMain(int argc, char **argv)
{
    if (!becomeProbeUser())
        return 5;
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QStringList a = app.arguments();
    if (a.size() >= 5 && a.at(2) == QLatin1String("load"))
        return probeLoad(a.at(3), a.at(4), a.value(5));
    if (a.size() >= 5 && a.at(2) == QLatin1String("limited"))
        return probeLimited(a.at(3), a.at(4).toInt());
    if (a.size() >= 4 && a.at(2) == QLatin1String("save"))
        return probeSave(a.at(3), a.at(3), -1);
    if (a.size() >= 4 && a.at(2) == QLatin1String("upgrade")) {
        std::printf("%d\n", fykAna_1_0_File2AnaFile_2_0(a.at(3)));
        return 0;
    }
    if (a.size() >= 6 && a.at(2) == QLatin1String("saveas"))
        return probeSave(a.at(3), a.at(4), a.at(5).toInt());
    if (a.size() >= 4 && a.at(2) == QLatin1String("xlsx")) {
        XlsxDocument book;
        book.write(1, 1, QStringLiteral("孔号"));
        book.write(2, 1, QStringLiteral("12.50"));
        std::printf("%d\n", book.saveAs(a.at(3)) ? 1 : 0);
        return 0;
    }
    if (a.size() >= 4 && a.at(2) == QLatin1String("fixup")) {
        std::printf("%d\n", int(DocumentWriter::fixupFirstDepth(a.at(3))));
        return 0;
    }
    if (a.size() >= 3 && a.at(2) == QLatin1String("configrecovers")) {
        // config.ini made read-only, written, made writable again and written: the two answers
        // and what the user was told.
        QStringList told;
        setConfigWriteNotice([&told](const QString &group, const QString &key, bool kept) {
            told << QStringLiteral("%1/%2 %3").arg(group, key, kept ? QStringLiteral("kept") : QStringLiteral("not kept"));
        });
        const QString path = configFilePath();
        const QFile::Permissions writable = QFile::permissions(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        const bool first = writeConfig(QStringLiteral("setting"), QStringLiteral("lang"), QStringLiteral("en_US"));
        QFile::setPermissions(path, writable);
        const bool second = writeConfig(QStringLiteral("App"), QStringLiteral("fileDir"), QStringLiteral("/data/kept"));
        std::printf("%d %d %s\n", first ? 1 : 0, second ? 1 : 0, qPrintable(told.join(QLatin1Char('|'))));
        return 0;
    }
    if (a.size() >= 3 && a.at(2) == QLatin1String("config")) {
        std::printf("%d\n", writeConfig(QStringLiteral("setting"), QStringLiteral("lang"), QStringLiteral("en_US")) ? 1 : 0);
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

// Waits until a child stopped by FYK_FAULT_HANG_* says so; false when it ended first.
bool waitForHang(QProcess &child)
{
    QByteArray said;
    child.setReadChannel(QProcess::StandardError);
    while (!said.contains("hang ")) {
        if (!child.waitForReadyRead(60000))
            return false;
        said += child.readAllStandardError();
    }
    return true;
}

// The hidden entries of folder whose names start with prefix.
QStringList hiddenStartingWith(const QString &folder, const QString &prefix)
{
    QStringList out;
    for (const QString &name : testenv::entries(folder))
        if (name.startsWith(prefix))
            out << name;
    return out;
}

// The text of a program (getfacl, setfacl) run on arguments; empty with ok false when it failed.
QString runTool(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    const bool done = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? QString::fromLocal8Bit(p.readAllStandardOutput()) : QString();
}

QByteArray attributeOf(const QString &path, const char *name)
{
    char value[256];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray() : QByteArray(value, int(n));
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Whether some process holds a flock on path, as the system lists the locks.
bool isFlockLocked(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%02x:%02x:%llu", unsigned(major(st.st_dev)), unsigned(minor(st.st_dev)),
                  static_cast<unsigned long long>(st.st_ino));
    const QByteArray id(text);
    for (const QByteArray &line : testenv::readAll(QStringLiteral("/proc/locks")).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.contains("FLOCK") && fields.contains(id))
            return true;
    }
    return false;
}

QString saved()
{
    return QStringLiteral("%1 0").arg(int(DocumentWriter::Status::Saved));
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

    // Every road that replaces a file must have the new file whole on the disk before the
    // replace: when the disk cannot confirm that (fsync fails), or reports a lost write only
    // when the file is closed (a network file system), the earlier file stays byte for byte,
    // no temporary is left, and the road says it failed.
    void unfinishedFileNeverReplacesTheOriginal_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("fault");       // sync, close
        QTest::addColumn<QString>("failed");      // the road's answer under the fault
        QTest::addColumn<QString>("done");        // and without it
        QTest::addColumn<QStringList>("left");    // the folder afterwards, besides the target
        using St = DocumentWriter::Status;
        const QString saveFailed = QStringLiteral("%1 %2").arg(int(St::WriteFailed)).arg(int(DocumentWriter::Reason::Other));
        const QString convertFailed = QStringLiteral("%1 %2").arg(int(St::ConvertFailed)).arg(int(DocumentWriter::Reason::Other));
        const QString saved = QStringLiteral("%1 0").arg(int(St::Saved));
        const QString fixupFailed = QString::number(int(DocumentWriter::Fixup::WriteFailed));
        const QString repaired = QString::number(int(DocumentWriter::Fixup::Repaired));
        for (const char *fault : {"sync", "close"}) {
            const QString f = QLatin1String(fault);
            QTest::addRow("1.0 upgrade, %s", fault) << "upgrade" << f << "-1" << "0" << QStringList();
            QTest::addRow("save, %s", fault) << "save" << f << saveFailed << saved << QStringList();
            // The down-conversion fails: its analysis 2.0 copy is kept, named for the user.
            QTest::addRow("save as 1.0, %s", fault) << "saveas1" << f << convertFailed << saved << QStringList{"hole_V2.fyk"};
            QTest::addRow("save as raw, %s", fault) << "saveas2" << f << convertFailed << saved << QStringList{"hole_V2.fyk"};
            // The backup is made first, as a copy of its own.
            QTest::addRow("first-depth fix-up, %s", fault) << "fixup" << f << fixupFailed << repaired << QStringList{"hole_org.fyk"};
            QTest::addRow("config.ini, %s", fault) << "config" << f << "0" << "1" << QStringList();
        }
    }
    void unfinishedFileNeverReplacesTheOriginal()
    {
        QFETCH(QString, road);
        QFETCH(QString, fault);
        QFETCH(QString, failed);
        QFETCH(QString, done);
        QFETCH(QStringList, left);
        QTemporaryDir dir;
        QString path = dir.filePath("hole.fyk");
        QStringList args{road, path};
        if (road == "config") {
            QDir().mkpath(configDir());
            path = configFilePath();
            QVERIFY(testenv::writeAll(path, "[setting]\nlang=zh_CN\n"));
            args = QStringList{road};
        } else if (road.startsWith("saveas")) {
            // The recording is saved onto an earlier file of the user's under the target's name.
            const QString source = dir.filePath("source.fyk");
            QVERIFY(synth::writeFyk(source, plan(), synth::FileVersion::Ana20));
            QVERIFY(testenv::writeAll(path, "an earlier file of the user"));
            args = QStringList{"saveas", source, path, road.mid(6)};
            left << "source.fyk";
        } else {
            QVERIFY(synth::writeFyk(path, plan(), road == "upgrade" ? synth::FileVersion::Ana10 : synth::FileVersion::Raw16));
        }
        const QString folder = QFileInfo(path).absolutePath();
        const QByteArray original = testenv::readAll(path);
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // The temporaries that would replace the target (they are named after it).
        const QString match = QStringLiteral("/.") + QFileInfo(path).fileName() + QLatin1Char('.');
        const QStringList env{(fault == "sync" ? QStringLiteral("FYK_FAULT_SYNC_MATCH=") : QStringLiteral("FYK_FAULT_CLOSE_MATCH="))
                              + match};
        QCOMPARE(runProbe(args, env), failed);
        QCOMPARE(testenv::readAll(path), original);
        QStringList expected = before;
        for (const QString &name : left)
            if (!expected.contains(name))
                expected << name;
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        // Without the fault the same road succeeds (after what the failed one left is cleared).
        for (const QString &name : left)
            if (name != "source.fyk")
                QFile::remove(QDir(folder).filePath(name));
        QCOMPARE(runProbe(args, {}), done);
        QVERIFY(testenv::readAll(path) != original);
    }

    // A settings write recovers in the same run as soon as config.ini can be written again, on
    // a system that refuses to give a file opened without a name the name of a settings working
    // copy (/proc/self/fd links refused): such a working copy had no name, QSettings took the
    // empty name for an access error and every write of the run failed. Made read-only, a write
    // fails and the user is told; made writable again, the next write stores both values, as
    // a fresh QSettings reads them from the file.
    void settingsWriteRecoversOnceWritable_data()
    {
        QTest::addColumn<QString>("linkFault"); // FYK_FAULT_LINK_MATCH ("" none)
        QTest::newRow("plain system") << QString();
        QTest::newRow("unnamed working copies cannot be named") << QStringLiteral("/settings-");
    }
    void settingsWriteRecoversOnceWritable()
    {
        QFETCH(QString, linkFault);
        QDir().mkpath(configDir());
        const QString path = configFilePath();
        QVERIFY(testenv::writeAll(path, "[setting]\nlang=zh_CN\ntestUnit=x\n"));
        QStringList env;
        if (!linkFault.isEmpty())
            env << QStringLiteral("FYK_FAULT_LINK_MATCH=") + linkFault;
        QCOMPARE(runProbe({"configrecovers"}, env),
                 QStringLiteral("0 1 setting/lang not kept|App/fileDir kept"));
        QSettings fresh(path, QSettings::IniFormat);
        QCOMPARE(fresh.value(QStringLiteral("setting/lang")).toString(), QStringLiteral("en_US"));
        QCOMPARE(fresh.value(QStringLiteral("App/fileDir")).toString(), QStringLiteral("/data/kept"));
        QCOMPARE(fresh.value(QStringLiteral("setting/testUnit")).toString(), QStringLiteral("x"));
        QVERIFY(QFileInfo(path).isWritable());
    }

    // The temporary of every road is private from the moment it is created (0600), whatever
    // the file it replaces grants; only the finished file gets that file's mode, or the mode
    // any new file of the user gets. The injector notes each file's mode right after its
    // creation.
    void temporaryIsPrivateFromItsCreation_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("temporaries");   // created in the folder
        QTest::newRow("Save over a 0664 recording") << "save" << 1;
        // The analysis 2.0 copy the converter reads, and the converted file.
        QTest::newRow("Save As raw, a new file") << "saveas" << 2;
    }
    void temporaryIsPrivateFromItsCreation()
    {
        QFETCH(QString, road);
        QFETCH(int, temporaries);
        QTemporaryDir dir;
        QTemporaryDir logDir;
        const QString folder = dir.filePath("rec");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/hole.fyk";
        QVERIFY(synth::writeFyk(path, plan(), synth::FileVersion::Raw16));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0664), 0);
        // What a new file of this user gets in that folder.
        const QString measure = dir.filePath("touched");
        const int fd = ::open(QFile::encodeName(measure).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        QVERIFY(fd >= 0);
        ::close(fd);
        const QString log = logDir.filePath("created");
        const QString target = road == "save" ? path : folder + "/out.fyk";
        const QStringList args = road == "save" ? QStringList{"save", path} : QStringList{"saveas", path, target, "2"};
        QCOMPARE(runProbe(args, {"FYK_FAULT_CREATED_LOG=" + log}), saved());

        int seen = 0;
        for (const QByteArray &line : testenv::readAll(log).split('\n')) {
            const QString path = QFile::decodeName(line.mid(line.indexOf(' ') + 1));
            if (line.isEmpty() || !path.startsWith(folder + "/"))
                continue;
            ++seen;
            QVERIFY2(line.startsWith("600 "), line.constData());
        }
        QCOMPARE(seen, temporaries);
        // The replaced file's mode, or a new file's.
        QCOMPARE(modeOf(target), road == "save" ? 0664 : modeOf(measure));
    }

    // A save killed part-way leaves nothing where the file system makes unnamed files. Where it
    // does not (the injector's settings that find a file by its name imply that), it leaves its
    // hidden temporary, which the next save of that file removes: never a temporary of another
    // file, nor one that a live writer still writes (another process's part-way Save As, a
    // writer of this process of the same file). A Save As killed while it converts leaves no
    // visible recording: its analysis 2.0 copy is a hidden temporary too.
    void killedSavesLeaveNothingForTheNext()
    {
        QTemporaryDir dir;
        const QString hole = dir.filePath("hole.fyk");
        const QString other = dir.filePath("other.fyk");
        QVERIFY(synth::writeFyk(hole, plan(), synth::FileVersion::Raw16));
        QVERIFY(synth::writeFyk(other, plan(24), synth::FileVersion::Ana20));
        const QByteArray original = testenv::readAll(hole);
        const QString shim = QStringLiteral(FYK_FAULT_SHIM);
        const QStringList start = testenv::entries(dir.path());

        // Unnamed: killed in the middle of its file, it leaves nothing at all.
        QProcess unnamed;
        faultprobe::start(unnamed, shim, {"save", hole},
                          {"FYK_FAULT_TMPFILE=keep", "FYK_FAULT_HANG_MATCH=" + dir.path() + "/#", "FYK_FAULT_HANG_AT=15000"});
        QVERIFY(waitForHang(unnamed));
        QCOMPARE(testenv::entries(dir.path()), start);
        unnamed.kill();
        QVERIFY(unnamed.waitForFinished(60000));
        QCOMPARE(testenv::entries(dir.path()), start);
        QCOMPARE(testenv::readAll(hole), original);

        // Named: both stop in the middle of the file that would replace their target.
        QProcess killed;
        faultprobe::start(killed, shim, {"save", hole}, {"FYK_FAULT_HANG_MATCH=/.hole.fyk.", "FYK_FAULT_HANG_AT=15000"});
        QProcess converting;
        faultprobe::start(converting, shim, {"saveas", other, dir.filePath("out.fyk"), "2"},
                          {"FYK_FAULT_HANG_MATCH=/.out.fyk.", "FYK_FAULT_HANG_AT=15000"});
        QVERIFY(waitForHang(killed));
        QVERIFY(waitForHang(converting));
        const QStringList left = hiddenStartingWith(dir.path(), ".hole.fyk.");
        QCOMPARE(left.size(), 1);

        // A writer of this process of the same file, open while the others save: it leaves the
        // other's live temporary.
        platform::AtomicFile::setNamedTemporariesForTests(true);
        platform::AtomicFile mine(hole);
        const bool opened = mine.open();
        platform::AtomicFile::setNamedTemporariesForTests(false);
        QVERIFY(opened);
        QCOMPARE(mine.write("written while others save"), qint64(25));
        const QString mineTemp = QFileInfo(mine.tempPath()).fileName();
        QVERIFY(mineTemp.startsWith(".hole.fyk."));
        QVERIFY(QFileInfo::exists(dir.filePath(left.first())));

        killed.kill();
        QVERIFY(killed.waitForFinished(60000));
        QVERIFY(QFileInfo(dir.filePath(left.first())).size() > 0);
        const QStringList live = hiddenStartingWith(dir.path(), ".out");
        QCOMPARE(live.size(), 2);   // the 2.0 copy and the converted file, both hidden

        // A save of another file leaves every temporary of hole.fyk and out.fyk.
        QCOMPARE(runProbe({"save", other}, {}), saved());
        QStringList both{left.first(), mineTemp};
        both.sort();
        QCOMPARE(hiddenStartingWith(dir.path(), ".hole.fyk."), both);
        QCOMPARE(hiddenStartingWith(dir.path(), ".out"), live);
        // A save of hole.fyk removes the killed save's, and not the live writer's.
        QCOMPARE(runProbe({"save", hole}, {}), saved());
        QCOMPARE(hiddenStartingWith(dir.path(), ".hole.fyk."), QStringList{mineTemp});
        QCOMPARE(hiddenStartingWith(dir.path(), ".out"), live);

        // The Save As killed while it converts: the next Save As to that file removes both.
        converting.kill();
        QVERIFY(converting.waitForFinished(60000));
        QCOMPARE(runProbe({"saveas", other, dir.filePath("out.fyk"), "2"}, {}), saved());
        QCOMPARE(hiddenStartingWith(dir.path(), ".out"), QStringList());
        QVERIFY(mine.commit());
        QCOMPARE(testenv::entries(dir.path()), (QStringList{"hole.fyk", "other.fyk", "out.fyk"}));
        QCOMPARE(testenv::readAll(hole), QByteArray("written while others save"));
    }

    // Whoever removes a temporary holds its lock until the name is gone: the cleanup of a
    // killed save's, and a writer its own after a failure. A writer of the road meeting the
    // file in between would find it unlocked and take it for a killed save's. The injector
    // stops the remover just before the removal; the file must still be locked then.
    void lockIsHeldUntilTheRemoval_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("the cleanup of a killed save's") << "cleanup";
        QTest::newRow("a writer whose sync failed") << "writer";
    }
    void lockIsHeldUntilTheRemoval()
    {
        QFETCH(QString, who);
        QTemporaryDir dir;
        const QString hole = dir.filePath("hole.fyk");
        QVERIFY(synth::writeFyk(hole, plan(), synth::FileVersion::Raw16));
        QStringList env{"FYK_FAULT_UNLINK_HANG_MATCH=/.hole.fyk.fyk-"};
        if (who == "cleanup")
            QVERIFY(testenv::writeAll(dir.filePath(".hole.fyk.fyk-0badc0de.tempwavedata"), "what a killed save wrote"));
        else
            env << "FYK_FAULT_SYNC_MATCH=/.hole.fyk.fyk-";
        QProcess remover;
        faultprobe::start(remover, QStringLiteral(FYK_FAULT_SHIM), {"save", hole}, env);
        QVERIFY(waitForHang(remover));
        QStringList named;
        for (const QString &name : hiddenStartingWith(dir.path(), ".hole.fyk.fyk-"))
            if (who == "writer" || name == ".hole.fyk.fyk-0badc0de.tempwavedata")
                named << name;
        QCOMPARE(named.size(), 1);
        // Looked at without opening it (an open would wait for the remover's lease).
        const bool locked = isFlockLocked(dir.filePath(named.first()));
        remover.kill();
        QVERIFY(remover.waitForFinished(60000));
        QVERIFY2(locked, "the file was unlocked before its removal");
    }

    // Another user acts while a save is under way: the injector does it at the first sync of
    // the file being written, between the open and the rename. A folder renamed meanwhile, or
    // swapped for a link, still receives the save (its folder was held open); a name swapped
    // for a link, or taken by a file of another user, is refused and nothing is replaced.
    void swapDuringTheSave_data()
    {
        QTest::addColumn<QString>("target");       // under the root %D; rec/hole.fyk is the recording
        QTest::addColumn<QString>("steps");        // what the other user does (FYK_FAULT_SYNC_DO)
        QTest::addColumn<QString>("savedAt");      // the file that holds the save; empty: refused
        QTest::addColumn<QStringList>("kept");     // files that keep their bytes
        QTest::addColumn<bool>("asRoot");          // the steps give a file to another user
        QTest::newRow("the folder renamed") << "rec/hole.fyk" << "mv:%D/rec:%D/moved" << "moved/hole.fyk"
                                            << QStringList{"other/hole.fyk"} << false;
        QTest::newRow("the folder swapped for a link")
            << "rec/hole.fyk" << "mv:%D/rec:%D/moved;ln:%D/other:%D/rec" << "moved/hole.fyk"
            << QStringList{"other/hole.fyk"} << false;
        QTest::newRow("the name swapped for a link")
            << "rec/hole.fyk" << "mv:%D/rec/hole.fyk:%D/rec/hole-old.fyk;ln:%D/other/hole.fyk:%D/rec/hole.fyk" << ""
            << QStringList{"other/hole.fyk"} << false;
        QTest::newRow("the name swapped for another user's link")
            << "rec/hole.fyk"
            << "mv:%D/rec/hole.fyk:%D/rec/hole-old.fyk;ln:%D/other/hole.fyk:%D/rec/hole.fyk;own:%D/rec/hole.fyk:64211"
            << "" << QStringList{"other/hole.fyk"} << true;
        QTest::newRow("the name taken by another user's file")
            << "rec/hole.fyk" << "mv:%D/rec/theirs.fyk:%D/rec/hole.fyk;own:%D/rec/hole.fyk:64211" << ""
            << QStringList{"other/hole.fyk"} << true;
        QTest::newRow("a new file's name taken by a link")
            << "rec/new.fyk" << "ln:%D/other/hole.fyk:%D/rec/new.fyk;own:%D/rec/new.fyk:64211" << ""
            << QStringList{"other/hole.fyk", "rec/hole.fyk"} << true;
    }
    void swapDuringTheSave()
    {
        QFETCH(QString, target);
        QFETCH(QString, steps);
        QFETCH(QString, savedAt);
        QFETCH(QStringList, kept);
        QFETCH(bool, asRoot);
        if (asRoot && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir().mkpath(root + "/rec") && QDir().mkpath(root + "/other"));
        const QString hole = root + "/rec/hole.fyk";
        QVERIFY(synth::writeFyk(hole, plan(), synth::FileVersion::Raw16));
        QVERIFY(testenv::writeAll(root + "/other/hole.fyk", "a file of the user in another folder"));
        QVERIFY(testenv::writeAll(root + "/rec/theirs.fyk", "another user's file"));
        QMap<QString, QByteArray> before;
        for (const QString &file : kept + QStringList{"rec/hole.fyk", "rec/theirs.fyk"})
            before.insert(file, testenv::readAll(root + "/" + file));
        const QString path = root + "/" + target;
        const QStringList args = target == "rec/hole.fyk" ? QStringList{"save", path} : QStringList{"saveas", hole, path, "0"};
        const QString out = runProbe(args, {"FYK_FAULT_SYNC_DO=" + QString(steps).replace("%D", root)});
        if (savedAt.isEmpty()) {
            QCOMPARE(out, QStringLiteral("%1 %2")
                              .arg(int(DocumentWriter::Status::WriteFailed))
                              .arg(int(DocumentWriter::Reason::TargetChanged)));
            // What stands at the name now is left as it is.
            QVERIFY(testenv::entries(root + "/rec").filter(".fyk.fyk-").isEmpty());
            if (steps.contains("ln:"))
                QVERIFY(QFileInfo(path).isSymLink());
            if (steps.contains("theirs"))
                QCOMPARE(testenv::readAll(path), before.value("rec/theirs.fyk"));
            if (steps.contains("hole-old"))
                QCOMPARE(testenv::readAll(root + "/rec/hole-old.fyk"), before.value("rec/hole.fyk"));
        } else {
            QCOMPARE(out, saved());
            const QByteArray written = testenv::readAll(root + "/" + savedAt);
            QVERIFY(written.size() > 10240 && written != before.value("rec/hole.fyk"));
            QVERIFY(testenv::entries(QFileInfo(root + "/" + savedAt).absolutePath()).filter(".fyk.fyk-").isEmpty());
        }
        for (const QString &file : kept)
            QCOMPARE(testenv::readAll(root + "/" + file), before.value(file));
    }

    // Another save of the same file renames its whole file onto the name right as this save
    // looks at the file it is to replace (two saves of one file at once): this save still
    // replaces what it finds, and reports that it did.
    void anotherSaveReplacesTheTargetAsItIsLookedAt()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir().mkpath(root + "/rec"));
        const QString hole = root + "/rec/hole.fyk";
        QVERIFY(synth::writeFyk(hole, plan(), synth::FileVersion::Ana20));
        QVERIFY(synth::writeFyk(root + "/rec/theirs.fyk", plan(31), synth::FileVersion::Ana20));
        const QByteArray theirs = testenv::readAll(root + "/rec/theirs.fyk");
        const QString out = runProbe({"save", hole}, {"FYK_FAULT_LOOKUP_MATCH=rec/hole.fyk",
                                                      "FYK_FAULT_LOOKUP_DO=mv:" + root + "/rec/theirs.fyk:" + hole});
        QCOMPARE(out, saved());
        QVERIFY(!QFileInfo::exists(root + "/rec/theirs.fyk"));
        const QByteArray written = testenv::readAll(hole);
        QVERIFY(written.size() > 10240 && written != theirs);
        QCOMPARE(testenv::entries(root + "/rec"), QStringList{QStringLiteral("hole.fyk")});
    }

    // Two users: a save into a sticky folder everyone may write (/tmp, a shared drop folder)
    // through a link there follows the link only when it is the saver's own or the folder
    // owner's, whatever the machine's own setting. The saver is root or another user (uid
    // 64212); the folder belongs to uid 64213; the link leads to the saver's private file.
    void linkInASharedFolder_data()
    {
        QTest::addColumn<QString>("saver");       // root, user
        QTest::addColumn<QString>("linkOwner");   // saver, folder, other
        QTest::addColumn<QString>("road");        // save (Save As 2.0), saveas1 (Save As 1.0)
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<bool>("followed");
        for (const char *saver : {"root", "user"}) {
            QTest::addRow("%s saves, the link of another user", saver) << saver << "other" << "save" << false << false;
            QTest::addRow("%s saves as 1.0, the link of another user", saver) << saver << "other" << "saveas1" << false << false;
            QTest::addRow("%s saves, a dangling link of another user", saver) << saver << "other" << "save" << true << false;
            QTest::addRow("%s saves, the saver's own link", saver) << saver << "saver" << "save" << false << true;
            QTest::addRow("%s saves, the folder owner's link", saver) << saver << "folder" << "save" << false << true;
        }
    }
    void linkInASharedFolder()
    {
        QFETCH(QString, saver);
        QFETCH(QString, linkOwner);
        QFETCH(QString, road);
        QFETCH(bool, dangling);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("a link of another user, and a save as another user, need root");
        const uid_t user = 64212;
        const uid_t folderOwner = 64213;
        const uid_t other = 64214;
        const uid_t saverUid = saver == "root" ? 0 : user;
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QString shared = dir.filePath("shared");
        const QString own = dir.filePath("private");
        QVERIFY(QDir().mkpath(shared) && QDir().mkpath(own));
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), folderOwner, folderOwner), 0);
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        QCOMPARE(::chown(QFile::encodeName(own).constData(), saverUid, saverUid), 0);
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0700), 0);
        const QString source = dir.filePath("source.fyk");
        QVERIFY(synth::writeFyk(source, plan(), synth::FileVersion::Ana20));
        const QString important = own + "/important.fyk";
        const QByteArray earlier("the saver's own recording");
        if (!dangling) {
            QVERIFY(testenv::writeAll(important, earlier));
            QCOMPARE(::chown(QFile::encodeName(important).constData(), saverUid, saverUid), 0);
        }
        const QString link = shared + "/hole_new.fyk";
        QVERIFY(QFile::link(important, link));
        const uid_t owner = linkOwner == "saver" ? saverUid : linkOwner == "folder" ? folderOwner : other;
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), owner, owner), 0);

        const QStringList env = saverUid == 0 ? QStringList() : QStringList{QStringLiteral("FYK_PROBE_UID=%1").arg(saverUid)};
        const QString out = runProbe({"saveas", source, link, road == "saveas1" ? "1" : "0"}, env);
        QVERIFY(QFileInfo(link).isSymLink());
        if (followed) {
            QCOMPARE(out, saved());
            QVERIFY(testenv::readAll(important).size() > 10240);
            return;
        }
        QCOMPARE(out, QStringLiteral("%1 %2").arg(int(DocumentWriter::Status::OpenFailed)).arg(int(DocumentWriter::Reason::UntrustedLink)));
        QCOMPARE(QFileInfo::exists(important), !dangling);
        if (!dangling)
            QCOMPARE(testenv::readAll(important), earlier);
        QCOMPARE(testenv::entries(own), dangling ? QStringList() : QStringList{"important.fyk"});
        QCOMPARE(testenv::entries(shared), QStringList{"hole_new.fyk"});
    }

    // The saved file must grant what the replaced one granted: when its ACL or an extended
    // attribute cannot be given to it, the save fails and the file stays as it was, with its
    // ACL and attributes; no temporary is left. Without the fault the same save keeps both.
    void failedAccessCopyKeepsTheOriginal_data()
    {
        QTest::addColumn<QString>("refused");   // the attributes whose setting fails
        QTest::newRow("the ACL") << "system.posix_acl_access";
        QTest::newRow("a user attribute") << "user.";
    }
    void failedAccessCopyKeepsTheOriginal()
    {
        QFETCH(QString, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath("hole.fyk");
        QVERIFY(synth::writeFyk(path, plan(), synth::FileVersion::Raw16));
        bool ok = false;
        runTool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:4242:rw-"), path}, &ok);
        if (!ok)
            QSKIP("this file system keeps no ACL (or setfacl, package acl, is missing)");
        if (::setxattr(QFile::encodeName(path).constData(), "user.fyk.site", "north pier", 10, 0) != 0)
            QSKIP("this file system keeps no extended attributes");
        const QByteArray original = testenv::readAll(path);
        const QString acl = runTool(QStringLiteral("getfacl"), {QStringLiteral("-c"), QStringLiteral("-n"), path});
        QVERIFY(acl.contains(QLatin1String("user:4242:rw-")));
        const QStringList before = testenv::entries(dir.path());

        const QString failed = QStringLiteral("%1 %2").arg(int(DocumentWriter::Status::WriteFailed)).arg(int(DocumentWriter::Reason::Other));
        // Attributes are only ever set on the new file: every file of the folder is matched (a
        // temporary without a name too).
        QCOMPARE(runProbe({"save", path}, {"FYK_FAULT_XATTR_MATCH=" + dir.path() + "/", "FYK_FAULT_XATTR_NAME=" + refused}),
                 failed);
        QCOMPARE(testenv::readAll(path), original);
        QCOMPARE(runTool(QStringLiteral("getfacl"), {QStringLiteral("-c"), QStringLiteral("-n"), path}), acl);
        QCOMPARE(attributeOf(path, "user.fyk.site"), QByteArray("north pier"));
        QCOMPARE(testenv::entries(dir.path()), before);

        QCOMPARE(runProbe({"save", path}, {}), saved());
        QVERIFY(testenv::readAll(path) != original);
        QCOMPARE(runTool(QStringLiteral("getfacl"), {QStringLiteral("-c"), QStringLiteral("-n"), path}), acl);
        QCOMPARE(attributeOf(path, "user.fyk.site"), QByteArray("north pier"));
    }

    // Another user of a group-writable folder swaps the name of a road's hidden temporary for a
    // link (to the saving user's private file elsewhere) after the road created it: whatever the
    // road reads or writes afterwards goes through what it opened, never through the name. Save
    // As 1.0 and raw convert what they wrote (the file converted is the one converted without
    // the swap, byte for byte), the workbook is written whole, and the linked file is untouched.
    void swappedTemporaryNameIsNeverFollowed_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("temporary");   // the text of the swapped temporary's name
        QTest::newRow("Save As 1.0") << "saveas1" << "/.out_V2.fyk.";
        QTest::newRow("Save As raw") << "saveas2" << "/.out_V2.fyk.";
        QTest::newRow("the workbook") << "xlsx" << "/.out.xlsx.";
    }
    void swappedTemporaryNameIsNeverFollowed()
    {
        QFETCH(QString, road);
        QFETCH(QString, temporary);
        QTemporaryDir dir;
        const QString shared = dir.filePath("shared");
        const QString alone = dir.filePath("alone");
        const QString privateFolder = dir.filePath("private");
        QVERIFY(QDir().mkpath(shared) && QDir().mkpath(alone) && QDir().mkpath(privateFolder));
        const QString source = dir.filePath("source.fyk");
        QVERIFY(synth::writeFyk(source, plan(), synth::FileVersion::Ana20));
        // The user's own file in a folder of theirs: another recording, or any private file.
        const QString victim = privateFolder + (road == "xlsx" ? "/notes.txt" : "/important.fyk");
        if (road == "xlsx")
            QVERIFY(testenv::writeAll(victim, "the user's private notes"));
        else
            QVERIFY(synth::writeFyk(victim, plan(31), synth::FileVersion::Ana20));
        QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        const QByteArray victimBytes = testenv::readAll(victim);
        const QString name = road == "xlsx" ? "out.xlsx" : "out.fyk";
        const auto args = [&](const QString &folder) {
            return road == "xlsx" ? QStringList{"xlsx", folder + "/" + name}
                                  : QStringList{"saveas", source, folder + "/" + name, road.mid(6)};
        };
        const QString done = road == "xlsx" ? QStringLiteral("1") : saved();
        // The same road without the swap, in a folder of its own: what the target must hold.
        QCOMPARE(runProbe(args(alone), {}), done);
        const QByteArray expected = testenv::readAll(alone + "/" + name);
        QVERIFY(!expected.isEmpty());

        QCOMPARE(runProbe(args(shared), {"FYK_FAULT_SWAP_MATCH=" + temporary, "FYK_FAULT_SWAP_TO=" + victim}), done);
        QCOMPARE(testenv::readAll(victim), victimBytes);
        QCOMPARE(modeOf(victim), 0600);
        const QString target = shared + "/" + name;
        QVERIFY(!QFileInfo(target).isSymLink());
        if (road == "xlsx")
            QVERIFY(testenv::readAll(target).startsWith("PK\x03\x04"));
        else
            QCOMPARE(testenv::readAll(target), expected);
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
    if (argc >= 2 && std::strcmp(argv[1], "--probe") == 0) {
        const int code = probeMain(argc, argv);
        // A child that changed its user ends here: a leak checker could not look at it.
        if (qEnvironmentVariableIsSet("FYK_PROBE_UID")) {
            std::fflush(stdout);
            ::_exit(code);
        }
        return code;
    }
    QCoreApplication app(argc, argv);
    TestDiskFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_diskfaults.moc"
