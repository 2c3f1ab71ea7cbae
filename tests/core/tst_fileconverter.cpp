/*
 * Runs the measurement-file converters (raw, 1.0 and 2.0 layouts) on generated files and checks
 * the results byte by byte against the generator's own truth. A typical slot writes a source into
 * one temporary folder, calls a converter, reads the file back whole and picks fields out by fixed
 * offset, so a fault in the program's reader cannot hide one in its writer. Slots also count the
 * files in a folder, which makes leftovers such as temporaries or unwanted copies show up. That
 * counting works because scratch() clears the file it names and slots use folders of their own.
 * Failed writes are provoked in a forked child with a file-size limit.
 */
#include <QtTest>

#include "common/TestEnv.h"
#include "core/FileOperation.h"
#include "core/FykFileConverter.h"
#include "core/HeaderConversion.h"
#include "core/SampleCodec.h"
#include "tools/synth/Synth.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <cstring>
#include <unistd.h>

// Whole files written by the generator go through the converters; the results are read back
// here straight from their layouts.
namespace {

// Copies through memcpy because a field in a file image may sit at an address not aligned for T.
// There is no bounds check beyond the caller's: offset plus sizeof(T) must lie inside b, so slots
// compare the size or version first where they can.
template <typename T>
T at(const QByteArray &b, qint64 offset)
{
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof(T));
    return v;
}

// Overwrites sizeof(T) bytes with the same number of bytes, so the image keeps its length and
// later offsets stay valid. The value goes in using the machine's own byte order, matching at().
template <typename T>
void put(QByteArray &b, qint64 offset, T value)
{
    b.replace(int(offset), int(sizeof(T)), QByteArray(reinterpret_cast<const char *>(&value), int(sizeof(T))));
}

// Every file of this test lives in one temporary folder, wherever the test is started from.
QDir scratchDir()
{
    // Static, so the folder is created on first use and removed with its contents when the program
    // exits normally. A child made by underFileSizeLimit() must not run this destructor, or the
    // parent would lose its files.
    static QTemporaryDir dir;
    return QDir(dir.path());
}

// Returns a path that is ready to be written: the parent folder exists and no file of that name is
// left from an earlier data row. Only this one name is cleared; a "-bak" or "-new" beside it
// survives, so slots that count files or expect a certain backup name need a separate folder per
// row.
QString scratch(const QString &relative)
{
    const QString path = scratchDir().filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    return path;
}

// The analysis records of a 2.0 image.
QVector<_ana_data_info> recordsOf(const QByteArray &image)
{
    // The header holds the samples per channel as int16 at 124 and the count as int32 at 164.
    // Records start after N groups: for N = 3 and S = 8 that is 10240 + 3 * 68 = 10444. The result
    // is right only if the file really holds N groups and N records.
    const int S = at<int16_t>(image, 124);
    const int N = at<int32_t>(image, 164);
    QVector<_ana_data_info> out(N);
    const qint64 start = FILE_HEAD_SIZE + qint64(N) * groupSizeFor(S);
    for (int i = 0; i < N; ++i)
        std::memcpy(&out[i], image.constData() + start + qint64(i) * ANA_DATA_SIZE, ANA_DATA_SIZE);
    return out;
}

// Decoded amplitude of direction k, sample j of group i in a raw or 2.0 image.
int groupAmplitude(const QByteArray &image, int i, int k, int j)
{
    // Groups store their channels in recording order, so direction k is looked up through
    // kRawChannelOfDirection, while records are indexed by direction directly. With S = 8, group
    // 1, channel 1 and sample 2 the offset is 10240 + 68 + 4 + 16 + 4 = 10332.
    const int S = at<int16_t>(image, 124);
    // The sample width is known from the version text alone; an image marked A14 or T14 must go
    // through the 14-bit decoder or the amplitudes come out wrong.
    const bool fourteen = QByteArray(image.constData(), 24).contains("A14") || QByteArray(image.constData(), 24).contains("T14");
    const qint64 off = FILE_HEAD_SIZE + qint64(i) * groupSizeFor(S) + 4 + 2 * S * kRawChannelOfDirection[k] + 2 * j;
    const uint16_t code = at<uint16_t>(image, off);
    return fourteen ? decodeSample14(code) : decodeSample16(code);
}

// A 2.0 file from a raw one, as the program builds it in memory: analysis header from the raw
// header, one decoded record per group, groups unchanged.
QByteArray rawTo20(const QByteArray &raw)
{
    _file_header_info *rec = new _file_header_info;
    // Zeroed first so that anything the header conversion does not set has a fixed value in the
    // image.
    std::memset(rec, 0, sizeof *rec);
    _fyk_file_header rawHeader;
    std::memcpy(&rawHeader, raw.constData(), FILE_HEAD_SIZE);
    orgHeaderToAnaHeader(rawHeader, *rec);
    // The date is what separates 2.0 from 1.0 in the detection rows, so it has to be the 2.0 date
    // before the header is copied into the image.
    QByteArray text = VersionText::withDate(rec->fyk.szVersion, FykVersionText::Ana20Date);
    VersionText::store(rec->fyk.szVersion, text);
    const int S = rawHeader.nSampleLen;
    // The count comes from the file size, not the raw header. The division drops an incomplete
    // last group, and the same N then bounds the copied groups and the records, which keeps the
    // two parts of the image in step.
    const int N = int((raw.size() - FILE_HEAD_SIZE) / groupSizeFor(S));
    rec->fyk.nGroupCount = N;
    QByteArray out(reinterpret_cast<const char *>(&rec->fyk), FILE_HEAD_SIZE);
    out.append(raw.mid(FILE_HEAD_SIZE, qint64(N) * groupSizeFor(S)));
    WaveGroupPtr g = makeWaveGroupData();
    AnaDataPtr a = makeAnaDataInfo();
    for (int i = 0; i < N; ++i) {
        const char *p = raw.constData() + FILE_HEAD_SIZE + qint64(i) * groupSizeFor(S);
        // A group is a 4-byte depth followed by four channels of S two-byte samples, hence 4 + 2 *
        // S * c for channel c. Channels are copied in stored order; sorting them into directions
        // is left to orgGroupToAnaData().
        std::memcpy(&g->fDepth, p, 4);
        for (int c = 0; c < 4; ++c)
            std::memcpy(g->nData[c], p + 4 + 2 * S * c, 2 * S);
        orgGroupToAnaData(*a, *g, rec->fyk);
        out.append(reinterpret_cast<const char *>(a.data()), ANA_DATA_SIZE);
    }
    delete rec;
    return out;
}

// Reads a file through the program's own file layer: (groups, records) read.
QPair<int, int> readBack(const QString &path)
{
    // The order of reading follows the file: groups until readGroup() fails, then records. A raw
    // file has no record part, so its record count stays 0, and a file that cannot be opened gives
    // (-1, -1), which no valid count can equal.
    FileHeaderPtr header = makeFileHeaderInfo();
    FileOperation op;
    if (!op.open(path, FileOperation::ModeRead, FileOperation::KindFyk, header.data()))
        return {-1, -1};
    WaveGroupPtr g = makeWaveGroupData();
    AnaDataPtr r = makeAnaDataInfo();
    int groups = 0, records = 0;
    while (op.readGroup(g))
        ++groups;
    if (!op.isORGFile())
        while (op.readAnaData(r))
            ++records;
    op.close();
    return {groups, records};
}

// Runs fn in a child whose file-size limit is `limit` bytes; returns the child's result.
int underFileSizeLimit(qint64 limit, const std::function<int()> &fn)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // By default, exceeding the limit kills the process. Ignoring the signal makes the write
        // itself fail, which is the error path under test.
        signal(SIGXFSZ, SIG_IGN);
        rlimit rl{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &rl);
        // _exit skips static destructors and exit handlers; a normal exit would delete the
        // temporary folder the parent is still using.
        _exit(fn() == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? (WEXITSTATUS(status) == 0 ? 0 : -1) : -2;
}

}

// Each slot with a matching _data function runs once per row. Converters return 0 on success and
// -1 on refusal or failure, and getFykFileVersion() gives 0 for unknown, 1 for raw, 2 for 1.0 and
// 3 for 2.0.
class TestFileConverter : public QObject
{
    Q_OBJECT
private slots:
    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("version");
        QTest::newRow("raw 16-bit") << QByteArray("KAROVLIN ORG VER20170821") << 1;
        // Two dates under the ORG marker give the same answer: raw is decided by the marker, not
        // the date.
        QTest::newRow("older raw") << QByteArray("KAROVLIN ORG VER20150625") << 1;
        QTest::newRow("raw 14-bit") << QByteArray("KAROVLIN A14").leftJustified(24, '\0') << 1;
        QTest::newRow("1.0") << QByteArray("KAROVLIN FYK VER20170821") << 2;
        QTest::newRow("2.0") << QByteArray("KAROVLIN FYK VER20240101") << 3;
        // A marker with an unreadable date falls back to 1.0 instead of unknown.
        QTest::newRow("older marker, no date") << QByteArray("KAROVLIN ANA VERabcdefgh") << 2;
        QTest::newRow("14-bit 1.0") << QByteArray("KAROVLIN T14").leftJustified(24, '\0') << 2;
        // The literal is split because "\0" followed directly by "20" would be read as one octal
        // escape. The explicit 24 is needed as well, since the text holds zero bytes: 12
        // characters, 4 zeros and 8 date digits.
        QTest::newRow("upgraded short 14-bit") << QByteArray("KAROVLIN T14\0\0\0\0" "20240101", 24) << 3;
        // Here the date begins at byte 12, straight after the short text, instead of at byte 16 as
        // in the row above; both places must be recognised as 2.0.
        QTest::newRow("date right after short text") << QByteArray("KAROVLIN T1420240101").leftJustified(24, '\0') << 3;
        QTest::newRow("unknown") << QByteArray("HELLO") << 0;
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("shorter than 24") << QByteArray("KAROVLIN FYK") << 2;
    }
    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, version);
        const QString path = scratch("detect.fyk");
        QVERIFY(testenv::writeAll(path, bytes));
        QCOMPARE(getFykFileVersion(path), version);
    }

    void detectionOfWhatIsNoFile()
    {
        // scratch() only prepares the name, so the first path does not exist; the second is a
        // folder. Both must read as version 0.
        QCOMPARE(getFykFileVersion(scratch("missing.fyk")), 0);
        QCOMPARE(getFykFileVersion(scratchDir().path()), 0);
    }

    void derivedNamesComeFromTheFileNameOnly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("derived");
        QTest::newRow("plain") << "/d/hole.fyk" << "/d/hole-new.fyk";
        // The base name also occurs in the folder part. Replacing text in the whole path would
        // turn "/x1/1.fyk" into a path in some other folder.
        QTest::newRow("folder holds the base name") << "/x1/1.fyk" << "/x1/1-new.fyk";
        // Only the last dot starts the suffix, so "A.B.fyk" becomes "A.B-new.fyk".
        QTest::newRow("dotted name") << "/Alice/A.B.fyk" << "/Alice/A.B-new.fyk";
        QTest::newRow("folder named like the file") << "/A/A.fyk" << "/A/A-new.fyk";
        QTest::newRow("no suffix") << "/news/data" << "/news/data-new";
    }
    void derivedNamesComeFromTheFileNameOnly()
    {
        QFETCH(QString, path);
        QFETCH(QString, derived);
        QCOMPARE(fykDerivedPath(path, "-new"), derived);
    }

    // 1.0 -> 2.0 in place: groups re-encoded, records carry the amplitudes and words, backup kept.
    void upgradeInPlace_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("fourteen");
        // Every row has its own folder, because the slot expects exactly two files there: the
        // upgraded file and its backup.
        QTest::newRow("plain") << "up/hole.fyk" << false;
        QTest::newRow("14-bit short text") << "up14/hole.fyk" << true;
        QTest::newRow("folder holds the base name") << "x1/1.fyk" << false;
        QTest::newRow("dotted name") << "Alice/A.B.fyk" << false;
        QTest::newRow("folder named news") << "news/new.fyk" << false;
        QTest::newRow("folder named like the file") << "A/A.fyk" << false;
    }
    void upgradeInPlace()
    {
        QFETCH(QString, relative);
        QFETCH(bool, fourteen);
        const QString path = scratch(relative);
        synth::HolePlan plan = synth::smallPlan(3, 8);
        plan.sample14 = fourteen;
        plan.storeTrueFirstWave = true;
        plan.fillReservedWords = true;
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana10));
        const QByteArray original = testenv::readAll(path);
        QCOMPARE(getFykFileVersion(path), 2);

        QCOMPARE(fykAna_1_0_File2AnaFile_2_0(path), 0);
        const QByteArray v2 = testenv::readAll(path);
        // Header, three groups of 4 + 4 * 2 * 8 = 68 bytes and three records of 33868 bytes,
        // 112048 in all. Records have a fixed size whatever S is, while groups grow with it.
        QCOMPARE(v2.size(), 10240 + 3 * 68 + 3 * 33868);
        QCOMPARE(getFykFileVersion(path), 3);
        QCOMPARE(testenv::readAll(fykDerivedPath(path, "-bak")), original);
        QCOMPARE(at<int32_t>(v2, 164), 3);
        QCOMPARE(int(at<uint8_t>(v2, 346)), fourteen ? 0 : 1);
        // Nothing else left in the folder: no "-new" file, no temporary.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden).size(), 2);

        const synth::HoleTruth truth = synth::computeTruth(plan);
        const QVector<_ana_data_info> recs = recordsOf(v2);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(recs[i].nDepthIndex, truth.points[i].depthIndex);
            QCOMPARE(recs[i].nSampleLen, 8);
            QCOMPARE(at<float>(v2, FILE_HEAD_SIZE + i * 68), truth.points[i].depthMM);
            for (int k = 0; k < 4; ++k) {
                QCOMPARE(recs[i].nFirstWavePos[k], truth.points[i].onset[k]);
                QCOMPARE(recs[i].nTravelTime[k], truth.points[i].travelTime[k]);
                // The generator fills the reserved words with a value that names its own place:
                // point 2, direction 3 gives 2031 for A and 2032 for B. A word taken from the
                // wrong point, direction or field therefore cannot match by chance.
                QCOMPARE(recs[i].nReservedA[k], 1000 * i + 10 * k + 1);
                QCOMPARE(recs[i].nReservedB[k], 1000 * i + 10 * k + 2);
                for (int j = 0; j < 8; ++j) {
                    const int a = synth::expectedAmplitude(plan, truth, i, k, j);
                    QCOMPARE(int(recs[i].nData[k][j]), a);
                    // Records hold the amplitude exactly, but the groups are encoded anew from it
                    // and may be off by up to 2 units, so only the groups get a tolerance.
                    QVERIFY(qAbs(groupAmplitude(v2, i, k, j) - a) <= 2);
                }
            }
        }
        // Opening it again is no second upgrade: a 2.0 file is only copied to "-new".
        QCOMPARE(fykAna_1_0_File2AnaFile_2_0(path), 0);
        QCOMPARE(testenv::readAll(path), v2);
        QCOMPARE(testenv::readAll(fykDerivedPath(path, "-new")), v2);
    }

    void upgradeKeepsAnEarlierBackup()
    {
        const QString path = scratch("twice/hole.fyk");
        QVERIFY(synth::writeFyk(path, synth::smallPlan(2, 8), synth::FileVersion::Ana10));
        QVERIFY(testenv::writeAll(fykDerivedPath(path, "-bak"), "an earlier backup"));
        QCOMPARE(fykAna_1_0_File2AnaFile_2_0(path), 0);
        QCOMPARE(testenv::readAll(fykDerivedPath(path, "-bak")), QByteArray("an earlier backup"));
        // With "-bak" taken, the backup goes to "-bak2". Version 2 shows that it is the 1.0
        // original and not the upgraded file.
        QCOMPARE(getFykFileVersion(fykDerivedPath(path, "-bak2")), 2);
    }

    // The 2.0 count is the number of points converted, whatever the 1.0 structure claims.
    void upgradeCountsWhatItConverts_data()
    {
        QTest::addColumn<int>("claimed");
        QTest::addColumn<int>("trailing");
        QTest::newRow("claims more") << 5 << 0;
        QTest::newRow("claims fewer") << 1 << 0;
        // 40 bytes are less than the 132 of one 1.0 point with S = 8, so they must not be counted
        // as a fourth point.
        QTest::newRow("part of a point trails") << 3 << 40;
    }
    void upgradeCountsWhatItConverts()
    {
        QFETCH(int, claimed);
        QFETCH(int, trailing);
        const QString path = scratch("count/hole.fyk");
        synth::HolePlan plan = synth::smallPlan(3, 8);
        plan.headerCountOverride = claimed;
        QByteArray bytes = synth::fykBytes(plan, synth::FileVersion::Ana10) + QByteArray(trailing, '\x07');
        QVERIFY(testenv::writeAll(path, bytes));
        QCOMPARE(fykAna_1_0_File2AnaFile_2_0(path), 0);
        const QByteArray v2 = testenv::readAll(path);
        QCOMPARE(at<int32_t>(v2, 164), 3);
        QCOMPARE(v2.size(), 10240 + 3 * 68 + 3 * 33868);
        // Depth index 22 belongs to the third point, so the row claiming a single point proves
        // that the other two were converted too.
        QCOMPARE(recordsOf(v2).last().nDepthIndex, 22);
    }

    void upgradeRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("raw file") << synth::fykBytes(synth::smallPlan(2, 8), synth::FileVersion::Raw16);
        QTest::newRow("no version") << QByteArray(6000, 'x');
        // 3000 bytes end inside the 5256-byte structure.
        QByteArray cut = synth::fykBytes(synth::smallPlan(2, 8), synth::FileVersion::Ana10).left(3000);
        QTest::newRow("structure cut") << cut;
        QByteArray noSamples = synth::fykBytes(synth::smallPlan(2, 8), synth::FileVersion::Ana10);
        // Writes one byte only. S was 8, so the upper byte of the little-endian int16 is already 0
        // and the whole value becomes 0.
        noSamples[AnaV1Offset::SampleLen] = 0;
        QTest::newRow("S zero") << noSamples;
        QByteArray tooMany = noSamples;
        put(tooMany, AnaV1Offset::SampleLen, int16_t(5000));
        QTest::newRow("S above 4096") << tooMany;
        // A 2.0 file without a point could not be opened: the original must stay.
        const QByteArray whole = synth::fykBytes(synth::smallPlan(2, 8), synth::FileVersion::Ana10);
        QTest::newRow("structure only") << whole.left(ANA_INFO_V1_SIZE);
        // One byte short of a point: 131 of the 132 bytes that S = 8 needs.
        QTest::newRow("no whole point") << whole.left(ANA_INFO_V1_SIZE + int(v1PointSizeFor(8)) - 1);
    }
    void upgradeRefusals()
    {
        QFETCH(QByteArray, bytes);
        const QString path = scratch("refuse/hole.fyk");
        QVERIFY(testenv::writeAll(path, bytes));
        // A refusal must come before anything is changed: the file keeps its bytes, and the single
        // file in the folder shows that no backup or temporary was left.
        QCOMPARE(fykAna_1_0_File2AnaFile_2_0(path), -1);
        QCOMPARE(testenv::readAll(path), bytes);
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(fykAna_1_0_File2AnaFile_2_0(scratch("refuse/missing.fyk")), -1);
    }

    // A write that fails half-way (file-size limit) leaves the original in place and alone.
    void upgradeFailingHalfWayLeavesTheOriginal()
    {
        const QString path = scratch("limit/hole.fyk");
        QVERIFY(synth::writeFyk(path, synth::smallPlan(3, 8), synth::FileVersion::Ana10));
        const QByteArray original = testenv::readAll(path);
        // The limit falls inside the records. Header, groups and the first record end at 10240 +
        // 204 + 33868 = 44312, and the second record would reach 78180, so the conversion is well
        // under way when writing fails.
        QCOMPARE(underFileSizeLimit(50000, [&] { return fykAna_1_0_File2AnaFile_2_0(path); }), -1);
        QCOMPARE(testenv::readAll(path), original);
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void toRaw()
    {
        const QString src = scratch("raw/hole.fyk");
        const QString dst = scratch("raw/hole-raw.fyk");
        synth::HolePlan plan = synth::smallPlan(4, 16);
        QVERIFY(synth::writeFyk(src, plan, synth::FileVersion::Ana20));
        const QByteArray v2 = testenv::readAll(src);
        QCOMPARE(fykAna_2_0_File2OrgFile(src, dst), 0);
        const QByteArray raw = testenv::readAll(dst);
        QCOMPARE(raw.size(), 10240 + 4 * groupSizeFor(16));
        // The marker turns into ORG while the 2.0 date stays, which still counts as raw because
        // the marker decides.
        QCOMPARE(raw.left(24), QByteArray("KAROVLIN ORG VER20240101"));
        // The groups pass over unchanged, without decoding and encoding, so they are compared byte
        // for byte and not within a tolerance. Only the records behind them are dropped.
        QCOMPARE(raw.mid(FILE_HEAD_SIZE), v2.mid(FILE_HEAD_SIZE, 4 * groupSizeFor(16)));
        QCOMPARE(at<int32_t>(raw, 164), 4);
        QCOMPARE(getFykFileVersion(dst), 1);
        QCOMPARE(testenv::readAll(src), v2);

        // A raw source is copied.
        const QString copy = scratch("raw/copy.fyk");
        QCOMPARE(fykAna_2_0_File2OrgFile(dst, copy), 0);
        QCOMPARE(testenv::readAll(copy), raw);
    }

    // The copy branches create their target or refuse: an existing file of that name (an
    // earlier "-new" or "-org" copy, or any other file) is never replaced.
    void copiesNeverReplaceAnExistingFile_data()
    {
        QTest::addColumn<int>("road");
        // The road number selects the source version, the target name and the converter in the
        // slot below, and also names the folder. Roads 2 and 4 both start from a 1.0 file.
        QTest::newRow("2.0 given to the upgrade, -new exists") << 0;
        QTest::newRow("raw source to raw") << 1;
        QTest::newRow("1.0 source to 1.0") << 2;
        QTest::newRow("raw beside a 1.0 file, -org exists") << 4;
    }
    void copiesNeverReplaceAnExistingFile()
    {
        QFETCH(int, road);
        const QString src = scratch(QStringLiteral("keep%1/hole.fyk").arg(road));
        const synth::FileVersion version = road == 0 ? synth::FileVersion::Ana20
                                         : road == 1 ? synth::FileVersion::Raw16 : synth::FileVersion::Ana10;
        QVERIFY(synth::writeFyk(src, synth::smallPlan(3, 8), version));
        const QByteArray original = testenv::readAll(src);
        const QString target = road == 0 ? fykDerivedPath(src, "-new")
                             : road == 4 ? fykDerivedPath(src, "-org")
                                         : scratch(QStringLiteral("keep%1/target.fyk").arg(road));
        QVERIFY(testenv::writeAll(target, "the user's earlier file"));
        int rc = 0;
        switch (road) {
        case 0: rc = fykAna_1_0_File2AnaFile_2_0(src); break;
        case 1: rc = fykAna_2_0_File2OrgFile(src, target); break;
        case 2: rc = fykAna_2_0_File2AnaFile_1_0(src, target); break;
        default: rc = fykAnaFykFile2OrgFile(src); break;
        }
        QCOMPARE(rc, -1);
        QCOMPARE(testenv::readAll(target), QByteArray("the user's earlier file"));
        QCOMPARE(testenv::readAll(src), original);
        // Just the source and the earlier file: a refused copy may not dodge to another name or
        // leave a temporary.
        QCOMPARE(QFileInfo(src).dir().entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The groups are those of the layout rule, and the raw count is the groups written. Counts
    // that describe no layout of the file are refused: their "groups" would be record bytes.
    void toRawWithACountThatLies_data()
    {
        QTest::addColumn<int>("claimed");
        QTest::addColumn<int>("groupsWritten");
        QTest::addColumn<int>("groups");   // -1: refused
        // Three records take 101604 bytes and three groups 204. Four claimed records would need
        // 135472 bytes, more than the file has after its header.
        QTest::newRow("more records claimed") << 4 << 3 << -1;
        // Two claimed records would leave 34072 bytes for groups, which is 501 groups of 68 and 4
        // bytes over, so no whole number of groups fits.
        QTest::newRow("fewer records claimed") << 2 << 3 << -1;
        // The claimed records agree with the file here, so the space before them gives the group
        // count: 340 / 68 = 5. That number, not the header's 3, must end up in the raw header.
        QTest::newRow("more groups than records") << 3 << 5 << 5;
        QTest::newRow("fewer groups than records") << 3 << 1 << 1;
    }
    void toRawWithACountThatLies()
    {
        QFETCH(int, claimed);
        QFETCH(int, groupsWritten);
        QFETCH(int, groups);
        synth::HolePlan plan = synth::smallPlan(3, 8);
        plan.headerCountOverride = claimed;
        plan.groupsOverride = groupsWritten;
        const QString src = scratch("rawlie/hole.fyk");
        const QString dst = scratch("rawlie/out.fyk");
        QVERIFY(synth::writeFyk(src, plan, synth::FileVersion::Ana20));
        QCOMPARE(fykAna_2_0_File2OrgFile(src, dst), groups < 0 ? -1 : 0);
        if (groups < 0) {
            // scratch() removed any earlier target, so a file here could only come from the
            // refused conversion.
            QVERIFY(!QFileInfo::exists(dst));
            return;
        }
        const QByteArray raw = testenv::readAll(dst);
        QCOMPARE(at<int32_t>(raw, 164), groups);
        QCOMPARE(raw.size(), 10240 + groups * groupSizeFor(8));
    }

    void toV10()
    {
        synth::HolePlan plan = synth::smallPlan(3, 8);
        plan.storeTrueFirstWave = true;
        plan.fillReservedWords = true;
        const QString src = scratch("v10/hole.fyk");
        const QString dst = scratch("v10/hole-10.fyk");
        QByteArray v2 = synth::fykBytes(plan, synth::FileVersion::Ana20);
        // A record whose own sample count disagrees with S: exactly S samples are written anyway.
        const qint64 rec1 = FILE_HEAD_SIZE + 3 * groupSizeFor(8) + ANA_DATA_SIZE;
        // Damages the second record only. Trusting its 4096 would lengthen that point and shift
        // the third, which the size check and the point loop below would both notice.
        put(v2, rec1 + offsetof(_ana_data_info, nSampleLen), int32_t(4096));
        QVERIFY(testenv::writeAll(src, v2));
        QCOMPARE(fykAna_2_0_File2AnaFile_1_0(src, dst), 0);
        const QByteArray v1 = testenv::readAll(dst);
        QCOMPARE(v1.size(), 5256 + 3 * 132);
        QCOMPARE(v1.left(24), QByteArray("KAROVLIN FYK VER20170821"));
        QCOMPARE(at<int32_t>(v1, 5248), 3);
        // The analysis part is moved as one block from 368 to 32. Its 5216 bytes end at 5248,
        // exactly where the 1.0 point count stands.
        QCOMPARE(v1.mid(32, 5216), v2.mid(368, 5216));
        QCOMPARE(at<int16_t>(v1, AnaV1Offset::Diameter), int16_t(1200));
        QCOMPARE(getFykFileVersion(dst), 2);
        const synth::HoleTruth truth = synth::computeTruth(plan);
        for (int i = 0; i < 3; ++i) {
            // A point is a 4-byte depth index and four blocks of 32 bytes, each with four int32
            // words and then 8 samples. Point 1, direction 2, sample 3 is at 5256 + 132 + 4 + 64 +
            // 16 + 6 = 5478.
            const qint64 p = 5256 + i * 132;
            QCOMPARE(at<int32_t>(v1, p), truth.points[i].depthIndex);
            for (int k = 0; k < 4; ++k) {
                const qint64 ch = p + 4 + k * 32;
                // Written order: first wave, reserved A, travel time, reserved B.
                QCOMPARE(at<int32_t>(v1, ch), truth.points[i].onset[k]);
                QCOMPARE(at<int32_t>(v1, ch + 4), 1000 * i + 10 * k + 1);
                QCOMPARE(at<int32_t>(v1, ch + 8), truth.points[i].travelTime[k]);
                QCOMPARE(at<int32_t>(v1, ch + 12), 1000 * i + 10 * k + 2);
                for (int j = 0; j < 8; ++j)
                    QCOMPARE(int(at<int16_t>(v1, ch + 16 + 2 * j)), synth::expectedAmplitude(plan, truth, i, k, j));
            }
        }
    }

    void toV10CountsTheRecordsWritten()
    {
        synth::HolePlan plan = synth::smallPlan(3, 8);
        const QString src = scratch("v10cut/hole.fyk");
        const QString dst = scratch("v10cut/out.fyk");
        // The last record is cut short: two complete records remain.
        QVERIFY(testenv::writeAll(src, synth::fykBytes(plan, synth::FileVersion::Ana20).chopped(100)));
        QCOMPARE(fykAna_2_0_File2AnaFile_1_0(src, dst), 0);
        const QByteArray v1 = testenv::readAll(dst);
        // The header still claims 3, so the count written must come from the records actually
        // read. Unlike the conversion to raw with a false count, a cut end is accepted here.
        QCOMPARE(at<int32_t>(v1, 5248), 2);
        QCOMPARE(v1.size(), 5256 + 2 * 132);
    }

    // Failures keep an existing target byte for byte.
    void saveAsFailuresKeepTheTarget_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("source");
        const QByteArray v2 = synth::fykBytes(synth::smallPlan(3, 8), synth::FileVersion::Ana20);
        // 5000 bytes do not even complete the 10240-byte header.
        QTest::newRow("to raw, header cut") << 0 << v2.left(5000);
        QTest::newRow("to 1.0, header cut") << 1 << v2.left(5000);
        QByteArray badS = v2;
        put(badS, 124, int16_t(0));
        QTest::newRow("to raw, S zero") << 0 << badS;
        QTest::newRow("to 1.0, S zero") << 1 << badS;
        // A raw file has no analysis records, and those are what a 1.0 point is made from.
        QTest::newRow("to 1.0, raw source") << 1 << synth::fykBytes(synth::smallPlan(3, 8), synth::FileVersion::Raw16);
        // This converter does not take 1.0 sources; they reach raw through
        // fykAnaFykFile2OrgFile().
        QTest::newRow("to raw, 1.0 source") << 0 << synth::fykBytes(synth::smallPlan(3, 8), synth::FileVersion::Ana10);
    }
    void saveAsFailuresKeepTheTarget()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, source);
        const QString src = scratch("fail/src.fyk");
        const QString dst = scratch("fail/dst.fyk");
        QVERIFY(testenv::writeAll(src, source));
        QVERIFY(testenv::writeAll(dst, "the user's earlier file"));
        QCOMPARE(which == 0 ? fykAna_2_0_File2OrgFile(src, dst) : fykAna_2_0_File2AnaFile_1_0(src, dst), -1);
        QCOMPARE(testenv::readAll(dst), QByteArray("the user's earlier file"));
        QCOMPARE(QFileInfo(dst).dir().entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void saveAsFailingHalfWayKeepsTheTarget_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("to raw") << 0;
        QTest::newRow("to 1.0") << 1;
    }
    void saveAsFailingHalfWayKeepsTheTarget()
    {
        QFETCH(int, which);
        const QString src = scratch("half/src.fyk");
        const QString dst = scratch("half/dst.fyk");
        // Large enough that both outputs pass the 40000-byte limit part-way: raw needs 10240 + 20
        // * 3204 = 74320 bytes and 1.0 needs 5256 + 20 * 3268 = 70616. The files are written
        // before the child is started, so the limit touches only the conversion.
        QVERIFY(synth::writeFyk(src, synth::smallPlan(20, 400), synth::FileVersion::Ana20));
        QVERIFY(testenv::writeAll(dst, "the user's earlier file"));
        const int result = underFileSizeLimit(40000, [&] {
            return which == 0 ? fykAna_2_0_File2OrgFile(src, dst) : fykAna_2_0_File2AnaFile_1_0(src, dst);
        });
        QCOMPARE(result, -1);
        QCOMPARE(testenv::readAll(dst), QByteArray("the user's earlier file"));
        // Takes the path from scratchDir() directly, because scratch() would create the folder
        // whose absence is being tested.
        QCOMPARE(fykAna_2_0_File2OrgFile(src, scratchDir().filePath("no-such-folder/dst.fyk")), -1);
    }

    void v10ToRawBeside()
    {
        synth::HolePlan plan = synth::smallPlan(3, 8);
        const QString path = scratch("org/A.B.fyk");
        QVERIFY(synth::writeFyk(path, plan, synth::FileVersion::Ana10));
        QCOMPARE(fykAnaFykFile2OrgFile(path), 0);
        const QByteArray raw = testenv::readAll(fykDerivedPath(path, "-org"));
        QCOMPARE(raw.size(), 10240 + 3 * groupSizeFor(8));
        QCOMPARE(getFykFileVersion(fykDerivedPath(path, "-org")), 1);
        QCOMPARE(at<int32_t>(raw, 164), 3);
        const synth::HoleTruth truth = synth::computeTruth(plan);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j < 8; ++j)
                    QVERIFY(qAbs(groupAmplitude(raw, i, k, j) - synth::expectedAmplitude(plan, truth, i, k, j)) <= 2);
        QCOMPARE(fykAnaFykFile2OrgFile(scratch("org/missing.fyk")), -1);
    }

    // raw -> 2.0 -> 1.0 -> 2.0 -> raw on generated files of every version: depth points, first-wave
    // positions and amplitudes survive (amplitudes within the re-encoding loss of 2 units; the
    // travel time and reserved word A trade places once, as each direction's word order says).
    void roundTrips_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("raw 16-bit") << int(synth::FileVersion::Raw16);
        QTest::newRow("raw 14-bit") << int(synth::FileVersion::Raw14);
        QTest::newRow("1.0") << int(synth::FileVersion::Ana10);
        QTest::newRow("2.0") << int(synth::FileVersion::Ana20);
    }
    void roundTrips()
    {
        QFETCH(int, version);
        const auto v = synth::FileVersion(version);
        synth::HolePlan plan = synth::planFor(synth::mixedHolePlan(), v);
        plan.points = 50;
        plan.dryCount = 10;
        plan.storeTrueFirstWave = true;
        plan.fillReservedWords = true;
        // Computed after the plan has its final values; a later change to the plan would make the
        // truth describe another file.
        const synth::HoleTruth truth = synth::computeTruth(plan);
        const QString base = QStringLiteral("trip%1/").arg(version);
        const QString a20 = scratch(base + "a.fyk");
        const QString b10 = scratch(base + "b.fyk");
        const QString rawOut = scratch(base + "c.fyk");

        QByteArray start = synth::fykBytes(plan, v);
        // A raw start is brought to 2.0 by the test's own rawTo20(), since no converter called
        // here makes that step. A 1.0 start is upgraded in place further down, so from then on a20
        // is a 2.0 file in every row.
        if (v == synth::FileVersion::Raw16 || v == synth::FileVersion::Raw14)
            start = rawTo20(start);
        QVERIFY(testenv::writeAll(a20, start));
        if (v == synth::FileVersion::Ana10) {
            QCOMPARE(fykAna_1_0_File2AnaFile_2_0(a20), 0);
            start = testenv::readAll(a20);
        }
        QCOMPARE(getFykFileVersion(a20), 3);
        // Taken before the trip through 1.0; these records are the reference for the words
        // compared at the end.
        const QVector<_ana_data_info> first = recordsOf(start);

        QCOMPARE(fykAna_2_0_File2AnaFile_1_0(a20, b10), 0);
        QCOMPARE(getFykFileVersion(b10), 2);
        QCOMPARE(fykAna_1_0_File2AnaFile_2_0(b10), 0);
        QCOMPARE(getFykFileVersion(b10), 3);
        const QByteArray again = testenv::readAll(b10);
        // The analysis part goes to 1.0 and back as a block, so it must return without a changed
        // byte.
        QCOMPARE(again.mid(368, ANA_PART_SIZE), start.mid(368, ANA_PART_SIZE));
        const QVector<_ana_data_info> second = recordsOf(again);
        QCOMPARE(second.size(), plan.points);
        QCOMPARE(fykAna_2_0_File2OrgFile(b10, rawOut), 0);
        const QByteArray raw = testenv::readAll(rawOut);
        QCOMPARE(getFykFileVersion(rawOut), 1);
        QCOMPARE(at<int32_t>(raw, 164), plan.points);
        // The file layer accepts what the converters wrote.
        QCOMPARE(readBack(b10), qMakePair(plan.points, plan.points));
        QCOMPARE(readBack(rawOut), qMakePair(plan.points, 0));

        // A raw file carries no first-wave positions. Those in its first records were worked out
        // from the samples and need not equal the generator's onset, so they are compared only
        // with themselves after the trip.
        const bool fromRaw = v == synth::FileVersion::Raw16 || v == synth::FileVersion::Raw14;
        for (int i = 0; i < plan.points; ++i) {
            QCOMPARE(second[i].nDepthIndex, truth.points[i].depthIndex);
            QCOMPARE(at<float>(raw, FILE_HEAD_SIZE + qint64(i) * groupSizeFor(plan.samples)), truth.points[i].depthMM);
            for (int k = 0; k < 4; ++k) {
                QCOMPARE(second[i].nFirstWavePos[k], first[i].nFirstWavePos[k]);
                // The 1.0 writer puts reserved A before the travel time, while the upgrade takes
                // the second word as travel time and the third as A. One pass therefore swaps
                // them: a first record with travel time 300 and A 11 comes back with 11 and 300.
                // First wave and B keep their places.
                QCOMPARE(second[i].nTravelTime[k], first[i].nReservedA[k]);
                QCOMPARE(second[i].nReservedA[k], first[i].nTravelTime[k]);
                QCOMPARE(second[i].nReservedB[k], first[i].nReservedB[k]);
                if (!fromRaw)
                    QCOMPARE(first[i].nFirstWavePos[k], truth.points[i].onset[k]);
                for (int j = 0; j < plan.samples; ++j) {
                    const int a = synth::expectedAmplitude(plan, truth, i, k, j);
                    // Record amplitudes must be exact, since 1.0 stores them as plain int16; only
                    // the encoded groups may differ by 2. The check is written out so that a
                    // failure names point, direction and sample, which a plain comparison in this
                    // loop would not show.
                    if (second[i].nData[k][j] != a || qAbs(groupAmplitude(raw, i, k, j) - a) > 2)
                        QFAIL(qPrintable(QString("point %1 direction %2 sample %3: %4 / %5 for %6").arg(i).arg(k).arg(j)
                                             .arg(second[i].nData[k][j]).arg(groupAmplitude(raw, i, k, j)).arg(a)));
                }
            }
        }
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileConverter)
#include "tst_fileconverter.moc"
