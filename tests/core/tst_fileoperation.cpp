/*
 * Checks reading, writing and replacing of hole/trench, sediment and headerless block files
 * against byte images built by the helpers. Those helpers derive each group, record and point from
 * its index alone, so a test can regenerate the expected value at any position instead of keeping
 * it. The usual path is to build a header, write a file through FileOperation or directly as
 * bytes, then compare the file or the entries read back. Further tests damage headers, cut files
 * short or make saves fail, and check what is refused and that the target stays as it was.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TestEnv.h"
#include "core/DocumentLoader.h"
#include "core/FileOperation.h"

// Files are assembled here byte by byte from the records, independently of FileOperation,
// so that a round trip compares against what the layouts say rather than against itself.
namespace {

// The 24 characters fill the version field completely, leaving no room for a terminating zero,
// while the 14-bit text below has 12 and leaves the rest of the field as the new header had it.
const QByteArray kRaw16("KAROVLIN ORG VER20170821");
const QByteArray kRaw14("KAROVLIN A14");
const QByteArray kAna20("KAROVLIN FYK VER20240101");

// Copies the object's memory as it is, padding and host byte order included, so it gives the disk
// form only for plain records whose memory layout equals their file layout.
template <typename T>
QByteArray bytesOf(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), int(sizeof(T)));
}

// The group count is stored as given and need not match the groups a test really writes. Reserved
// and otherwise unused fields get values too, so that a header copied field by field, with one
// left out, would differ in the byte comparisons.
FileHeaderPtr fykHeader(const QByteArray &version, int sampleLen, int groupCount)
{
    FileHeaderPtr h = makeFileHeaderInfo();
    std::memcpy(h->fyk.szVersion, version.constData(), size_t(qMin(version.size(), 24)));
    std::memcpy(h->fyk.szProject, "P-7", 3);
    h->fyk.nSampleLen = int16_t(sampleLen);
    h->fyk.nGroupCount = groupCount;
    h->fyk.fEncoderSpacing = 0.9333f;
    h->fyk.nCalcEnd = -1;
    std::memcpy(h->fyk.szTitle, "title", 5);
    h->fyk.nReserved5580 = 0x5580;
    h->bConverted = 1; // never on disk
    return h;
}

// Every value follows from the index: group 2 has depth 10.5 * 2 - 3 = 18, and its channel 1 holds
// 2000 + 250 + 9 - 600 = 1659 at sample 3. Samples from sampleLen on stay as makeWaveGroupData
// left them, which matters because whole structs are compared later.
WaveGroupPtr group(int sampleLen, int index)
{
    WaveGroupPtr g = makeWaveGroupData();
    g->fDepth = 10.5f * float(index) - 3.0f;
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        for (int j = 0; j < sampleLen; ++j)
            g->nData[c][j] = int16_t(index * 1000 + c * 250 + j * 3 - 600);
    return g;
}

// Unlike a group, a record takes the same 33868 bytes on disk for every sample length, so its
// reserved fields are filled as well. The remainder keeps samples within -2450 to 2449: index 1,
// channel 2, sample 200 gives 7423 % 4900 - 2450 = 73.
AnaDataPtr record(int sampleLen, int index)
{
    AnaDataPtr r = makeAnaDataInfo();
    r->nDepthIndex = index * 7 - 2;
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        r->nFirstWavePos[k] = index + k;
        r->nReservedA[k] = 100 + k;
        r->nReservedB[k] = 200 + k;
        r->nTravelTime[k] = 3000 + index * 10 + k;
        for (int j = 0; j < sampleLen; ++j)
            r->nData[k][j] = int16_t((j * 37 + k * 11 + index) % 4900 - 2450);
    }
    r->nSampleLen = sampleLen;
    r->nReserved32844[1023] = 0x5a;
    return r;
}

// On disk the channels are packed to sampleLen samples, whereas in memory each one has
// MAX_SAMPLE_LEN slots. With 8 samples a group is 4 + 4 * 8 * 2 = 68 bytes.
QByteArray groupOnDisk(const WaveGroupPtr &g, int sampleLen)
{
    QByteArray out = bytesOf(g->fDepth);
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        out += QByteArray(reinterpret_cast<const char *>(g->nData[c]), sampleLen * 2);
    return out;
}

// Order on disk is header, all groups, then all records. The numbers of groups and records come
// from the arguments, not from the header's count, so a test can build a body that contradicts its
// header.
QByteArray fykFile(const FileHeaderPtr &h, int groups, int records)
{
    const int s = h->fyk.nSampleLen;
    QByteArray out = bytesOf(h->fyk);
    for (int i = 0; i < groups; ++i)
        out += groupOnDisk(group(s, i), s);
    for (int i = 0; i < records; ++i)
        out += bytesOf(*record(s, i));
    return out;
}

// Point 0 already has pressure 5000, so in an older-form file the bytes following the 256-byte
// header are not all zero. The form detection depends on that difference.
_cz_point_info czPoint(int i)
{
    _cz_point_info p;
    p.nValue = i;
    p.nPressure = 5000 - i * 13;
    p.fAngle = 0.25f * float(i);
    return p;
}

// A sediment file: the header (full or the older 256 bytes) with the given count, then points.
QByteArray czFile(bool oldForm, qint32 count, int points)
{
    FileHeaderPtr h = makeFileHeaderInfo();
    // The kind lies outside the cz part and is not among the bytes returned. The fields set below
    // must lie within the first 256 bytes to survive the truncation to the older form.
    h->nFileKind = 1;
    std::memcpy(h->cz.szProject, "CZ", 2);
    h->cz.fCzStep = 12.5f;
    h->cz.nCzPointCount = count;
    h->cz.nCzThickness = 77;
    QByteArray out = bytesOf(h->cz);
    if (oldForm)
        out.truncate(CZ_OLD_HEAD_SIZE);
    for (int i = 0; i < points; ++i)
        out += bytesOf(czPoint(i));
    return out;
}

QByteArray headerBytes(const _fyk_file_header &h) { return bytesOf(h); }

} // namespace

class TestFileOperation : public QObject
{
    Q_OBJECT
private:
    // One folder serves all tests and is removed with the object. Several tests search all of it
    // for leftover temporaries, so one left behind by an earlier test makes a later one fail.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes a hole/trench document the way the save road does.
    static bool saveFyk(const QString &target, const FileHeaderPtr &h, int groups, int records,
                        int mode = FileOperation::ModeWrite)
    {
        FileOperation op;
        // The header is passed to the open because the group size follows from its sample count;
        // an unusable count is refused here, before anything is written.
        if (!op.open(target, mode, FileOperation::KindFyk, h.data()))
            return false;
        bool ok = op.writeFileHeader(h.data());
        const int s = h->fyk.nSampleLen;
        // The write stands left of the && so that it still runs after an earlier failure. With the
        // operands swapped, the first failure would skip all later writes.
        for (int i = 0; i < groups; ++i)
            ok = op.writeGroup(group(s, i), i) && ok;
        for (int i = 0; i < records; ++i)
            ok = op.writeAnaData(record(s, i), i) && ok;
        // The close comes first for the same reason: it puts the temporary file in the target's
        // place, and its own result is part of the answer.
        return op.close() && ok;
    }

    // The two equality flags start true and stay true when nothing is read, so they mean something
    // only together with the counts.
    struct ReadBack {
        bool opened = false;
        int groups = 0;
        int records = 0;
        bool groupsEqual = true;
        bool recordsEqual = true;
        FileHeaderPtr header;
    };
    // Reads groups until the first refusal, then records, which follow the groups in the file.
    // After a failed open the loops still run and end at once, leaving the counts at 0.
    static ReadBack readFyk(const QString &file)
    {
        ReadBack rb;
        rb.header = makeFileHeaderInfo();
        FileOperation op;
        rb.opened = op.open(file, FileOperation::ModeRead, FileOperation::KindFyk, rb.header.data());
        const int s = rb.header->fyk.nSampleLen;
        for (;;) {
            // A new group for each read keeps samples of the previous one out of the unused slots,
            // which the comparison below covers as well.
            WaveGroupPtr g = makeWaveGroupData();
            if (!op.readGroup(g))
                break;
            rb.groupsEqual = rb.groupsEqual && std::memcmp(g.data(), group(s, rb.groups).data(), sizeof(_wave_group_data)) == 0;
            ++rb.groups;
        }
        // Raw files end after their groups, so there are no records to ask for.
        if (!op.isORGFile()) {
            for (;;) {
                AnaDataPtr r = makeAnaDataInfo();
                if (!op.readAnaData(r))
                    break;
                rb.recordsEqual = rb.recordsEqual && std::memcmp(r.data(), record(s, rb.records).data(), sizeof(_ana_data_info)) == 0;
                ++rb.records;
            }
        }
        op.close();
        return rb;
    }

private slots:
    // When this check fails, Qt Test runs none of the other tests, so they can rely on the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Save through the temporary file and read back, for every hole/trench layout.
    void fykRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("records");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("mode");
        // The header's count equals the number of groups written, so both write modes are expected
        // to give identical bytes.
        const int recount = FileOperation::ModeWrite;
        const int plain = FileOperation::ModeWriteRaw;
        QTest::newRow("raw 16-bit") << kRaw16 << 8 << 3 << 0 << qint64(10240 + 3 * 68) << recount;
        QTest::newRow("raw 14-bit") << kRaw14 << 8 << 3 << 0 << qint64(10240 + 3 * 68) << recount;
        // 10240 for the header, 3 * 68 = 204 for the groups and 3 * 33868 = 101604 for the records
        // make 112048.
        QTest::newRow("analysis 2.0") << kAna20 << 8 << 3 << 3 << qint64(112048) << recount;
        QTest::newRow("analysis 2.0, mode 2") << kAna20 << 8 << 3 << 3 << qint64(112048) << plain;
        // The smallest sample count: a group is 4 + 4 * 2 = 12 bytes, while a record keeps its
        // full 33868.
        QTest::newRow("2.0 one sample") << kAna20 << 1 << 2 << 2 << qint64(10240 + 2 * 12 + 2 * 33868) << recount;
        // The largest sample count: 4 + 4 * 4096 * 2 = 32772 bytes, so the group on disk is as
        // large as the one in memory.
        QTest::newRow("2.0 full slots") << kAna20 << 4096 << 2 << 2 << qint64(10240 + 2 * 32772 + 2 * 33868) << recount;
        QTest::newRow("2.0 empty") << kAna20 << 400 << 0 << 0 << qint64(10240) << recount;
    }
    void fykRoundTrip()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, samples);
        QFETCH(int, groups);
        QFETCH(int, records);
        QFETCH(qint64, size);
        QFETCH(int, mode);
        // The row's name goes into the file name, so rows do not share a file: "raw 16-bit"
        // becomes rt_raw_16-bit.fyk.
        const QString file = path(QString("rt_%1.fyk").arg(QTest::currentDataTag()).replace(' ', '_'));
        // The old content is longer than any row's result, the largest being 143520 bytes, so
        // leftover bytes would show in the size.
        QVERIFY(testenv::writeAll(file, QByteArray(300000, 'o'))); // replaced, not overwritten in place
        FileHeaderPtr h = fykHeader(version, samples, groups);
        QVERIFY(saveFyk(file, h, groups, records, mode));
        QCOMPARE(QFileInfo(file).size(), size);
        QCOMPARE(testenv::readAll(file), fykFile(h, groups, records));
        // No temporary of it left beside it (".<name>.<random>.tempwavedata").
        QCOMPARE(QFileInfo(file).dir().entryList({"." + QFileInfo(file).fileName() + ".*"}, QDir::Hidden | QDir::Files),
                 QStringList());

        const ReadBack rb = readFyk(file);
        QVERIFY(rb.opened);
        QCOMPARE(rb.groups, groups);
        QCOMPARE(rb.records, records);
        QVERIFY(rb.groupsEqual);
        QVERIFY(rb.recordsEqual);
        QCOMPARE(headerBytes(rb.header->fyk), headerBytes(h->fyk));
        QCOMPARE(rb.header->nFileKind, 0);
        // The header that was saved had this flag set to 1, so a 0 here shows that it did not
        // travel through the file.
        QCOMPARE(int(rb.header->bConverted), 0);
    }

    void sedimentRoundTrip()
    {
        const QString file = path("rt.tcz");
        const QByteArray expected = czFile(false, 5, 5);
        FileHeaderPtr h = makeFileHeaderInfo();
        h->nFileKind = 1;
        // The header is taken from the expected bytes themselves, so any difference in the file
        // comes from the writing and not from a second way of filling the fields.
        std::memcpy(&h->cz, expected.constData(), FILE_HEAD_SIZE);
        FileOperation op;
        QVERIFY(op.open(file, FileOperation::ModeWrite, FileOperation::KindCz, h.data()));
        QVERIFY(op.writeFileHeader(h.data()));
        for (int i = 0; i < 5; ++i) {
            _cz_point_info p = czPoint(i);
            QVERIFY(op.writeCzData(&p, i));
        }
        QVERIFY(op.close());
        QCOMPARE(testenv::readAll(file), expected);
    }

    // A head the caller read already is the one the next open takes (the file's head is not read
    // again), that open's alone; a failed read given is a failed read of the open.
    void sedimentHeadGiven()
    {
        const QString file = path("given.tcz");
        const QByteArray bytes = czFile(false, 5, 5);
        QVERIFY(testenv::writeAll(file, bytes));
        _cz_file_header cz;
        std::memcpy(&cz, bytes.constData(), sizeof cz);
        // The step differs from the 12.5 in the file, so the value found after the open tells
        // which of the two heads was used.
        cz.fCzStep = 25.0f;
        std::vector<char> given(FILE_HEAD_SIZE, 0);
        std::memcpy(given.data(), &cz, sizeof cz);

        FileHeaderPtr h = makeFileHeaderInfo();
        FileOperation op;
        op.setHeadRead(given, FILE_HEAD_SIZE);
        QVERIFY(op.open(file, FileOperation::ModeRead, FileOperation::KindCz, h.data()));
        QCOMPARE(h->cz.fCzStep, 25.0f);
        _cz_point_info p;
        // Although the head came from memory, the first read must still start at the first point
        // and not at the file's beginning.
        QVERIFY(op.readCzData(&p));
        const _cz_point_info first = czPoint(0);
        QVERIFY(std::memcmp(&p, &first, sizeof p) == 0);
        op.close();
        // The second open is given no head, so the file's own 12.5 must come back; 25 would mean
        // the first head was kept.
        QVERIFY(op.open(file, FileOperation::ModeRead, FileOperation::KindCz, h.data()));
        QCOMPARE(h->cz.fCzStep, 12.5f);
        op.close();

        // A length of -1 stands for a read that failed, and readFailed must tell this apart from a
        // file refused for its content.
        op.setHeadRead(given, -1);
        QVERIFY(!op.open(file, FileOperation::ModeRead, FileOperation::KindCz, h.data()));
        QVERIFY(op.readFailed());
    }

    // The header-form and point-count rule decides where the points start. The older form is
    // taken where the size is exactly its header and its count of points, and where the size fits
    // no count and the bytes after the first 256 are not zero (its points, where a full header
    // holds zeros): every point it holds is read whatever its count says. A full-form file cut
    // short must not turn its header bytes into points.
    void sedimentForms_data()
    {
        QTest::addColumn<bool>("oldForm");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("expectedPoints");   // -1: refused
        QTest::newRow("full header") << false << 5 << 5 << 5;
        QTest::newRow("full, count 0") << false << 0 << 3 << 3;
        QTest::newRow("full, negative count") << false << -7 << 5 << 5;
        // The count cannot be used for sizes or offsets here: the two points present are found
        // from the file's length.
        QTest::newRow("full, absurd count") << false << 0x7fffffff << 2 << 2;
        QTest::newRow("full, no points") << false << 0 << 0 << 0;
        QTest::newRow("full, cut after 5 of 50 points") << false << 50 << 5 << 5;
        // 10240 - 9000 leaves 1240 bytes, enough for a 256-byte header and some points. What
        // speaks against the older form is that the bytes after 256 are zeros, so the file is
        // refused instead of yielding points made of header bytes.
        QTest::newRow("full, cut inside its header") << false << 50 << -9000 << -1;
        // Points beyond the count are the recording's too; more than a sediment file holds are not.
        QTest::newRow("full, 50 points, count 3") << false << 3 << 50 << 50;
        QTest::newRow("full, 10,000 points, count 3") << false << 3 << 10000 << 10000;
        QTest::newRow("full, 10,001 points, count 3") << false << 3 << 10001 << -1;
        // The size is exactly the short header plus the five points counted, which is enough to
        // settle the form.
        QTest::newRow("256 bytes") << true << 5 << 5 << 5;
        // The size does not fit a count of 20, so the decision falls to the bytes after 256, which
        // are not zero.
        QTest::newRow("256 bytes, count above points") << true << 20 << 3 << 3;
        QTest::newRow("256 bytes, count 0") << true << 0 << 3 << 3;
        // With nothing after the 256 bytes, neither the count nor any point data supports the
        // older form, and the file is too short for a full header.
        QTest::newRow("256 bytes, negative count, no points") << true << -5 << 0 << -1;
        // This file is longer than a full header, so a length check against 10240 bytes alone
        // would not recognise the older form.
        QTest::newRow("256 bytes, longer than a full header") << true << 1000 << 1000 << 1000;
        QTest::newRow("256 bytes, 1,000 points, count 900") << true << 900 << 1000 << 1000;
        QTest::newRow("256 bytes, 1,000 points, count 500") << true << 500 << 1000 << 1000;
        QTest::newRow("256 bytes, 1,000 points, count 100") << true << 100 << 1000 << 1000;
        QTest::newRow("256 bytes, 1,000 points, count 1,200") << true << 1200 << 1000 << 1000;
        QTest::newRow("256 bytes, 10,000 points, count 3") << true << 3 << 10000 << 10000;
        QTest::newRow("256 bytes, 10,001 points, count 3") << true << 3 << 10001 << -1;
    }
    void sedimentForms()
    {
        QFETCH(bool, oldForm);
        QFETCH(int, count);
        QFETCH(int, points);
        QFETCH(int, expectedPoints);
        const QString file = path("form.tcz");
        // Negative points: that many bytes cut off the file's end.
        QByteArray bytes = czFile(oldForm, count, std::max(points, 0));
        bytes.chop(std::max(-points, 0));
        QVERIFY(testenv::writeAll(file, bytes));
        // The layout rule is also called directly on the same bytes, so that its answer can be
        // compared with what the open and the reads below really do.
        const FileOperation::CzLayout layout = FileOperation::czLayout(
            bytes.size(), count, FileOperation::czReservedBlank(bytes.constData(), bytes.size()));

        FileHeaderPtr h = makeFileHeaderInfo();
        FileOperation op;
        if (expectedPoints < 0) {
            // Not the older form, and too short for the full header (or holding too many points).
            QVERIFY(!op.open(file, FileOperation::ModeRead, FileOperation::KindCz, h.data()));
            // The loader's check must agree with the open on every row, here for refusals and
            // further down for accepted files.
            QVERIFY(!DocumentLoader::checkCzFile(file));
            return;
        }
        QVERIFY(op.open(file, FileOperation::ModeRead, FileOperation::KindCz, h.data()));
        QCOMPARE(h->nFileKind, 1);
        QCOMPARE(h->cz.fCzStep, 12.5f);
        QCOMPARE(h->cz.nCzThickness, 77);
        // In the older form the bytes after 256 are points, not header.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&h->cz) + 256, FILE_HEAD_SIZE - 256)
                     .count('\0'), FILE_HEAD_SIZE - 256);
        int n = 0;
        _cz_point_info p;
        while (op.readCzData(&p)) {
            const _cz_point_info e = czPoint(n);
            QVERIFY2(std::memcmp(&p, &e, sizeof(p)) == 0, qPrintable(QString("point %1").arg(n)));
            ++n;
        }
        // The loop above also ends at a failed read, so this count is what shows that no point was
        // lost or added.
        QCOMPARE(n, expectedPoints);
        QVERIFY(DocumentLoader::checkCzFile(file));
        QCOMPARE(layout.oldForm, oldForm);
        QCOMPARE(layout.pointCount, qint64(expectedPoints));
        // A count from 1 to CZ_MAX_POINT_COUNT can raise the expected number above the points
        // present: 50 counted with 5 present expects 50, and 3 counted with 50 present expects 50.
        // A count of 0, a negative or an absurd one leaves just the points present.
        QCOMPARE(layout.expected, qint64(count >= 1 && count <= CZ_MAX_POINT_COUNT ? qMax(count, points) : points));
    }

    // Written in place, a sediment file of the older form keeps its 256-byte header and points.
    void oldSedimentHeaderWrittenInPlace()
    {
        const QString file = path("old_inplace.tcz");
        const QByteArray original = czFile(true, 4, 4);
        QVERIFY(testenv::writeAll(file, original));
        FileHeaderPtr h = makeFileHeaderInfo();
        FileOperation op;
        QVERIFY(op.open(file, FileOperation::ModeReadWrite, FileOperation::KindCz, h.data()));
        h->cz.nCzThickness = 1234;
        // Writing a full-size header here would run over the points, which start at byte 256 in
        // this form.
        QVERIFY(op.writeFileHeader(h.data()));
        _cz_point_info p;
        // After the header was written, reading must go on at the first point.
        QVERIFY(op.readCzData(&p));
        QCOMPARE(p.nPressure, czPoint(0).nPressure);
        QVERIFY(op.close());
        QByteArray expected = original;
        // The thickness sits at byte 136 of the header; these four bytes are the only ones allowed
        // to change.
        expected.replace(136, 4, bytesOf(qint32(1234)));
        QCOMPARE(testenv::readAll(file), expected);
    }

    // Cut files: reading stops at the last complete entry, a cut header fails the open.
    void truncatedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("records");
        const QByteArray raw = fykFile(fykHeader(kRaw16, 8, 3), 3, 0);
        const QByteArray ana = fykFile(fykHeader(kAna20, 8, 3), 3, 3);
        QTest::newRow("header cut") << ana.left(5000) << false << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0;
        QTest::newRow("raw, header only") << raw.left(FILE_HEAD_SIZE) << true << 0 << 0;
        // Ten bytes off the end leave the third group with 58 of its 68 bytes, so two groups are
        // read.
        QTest::newRow("raw, last group cut") << raw.left(raw.size() - 10) << true << 2 << 0;
        QTest::newRow("2.0, record cut") << ana.left(ana.size() - 100) << true << 3 << 2;
        QTest::newRow("2.0, records missing") << ana.left(FILE_HEAD_SIZE + 3 * 68) << true << 3 << 0;
        // The records start after the counted groups, so an analysis file must hold all three of
        // them. Here the third has 30 of 68 bytes and the open fails, while the raw file cut in
        // the same way still opens.
        QTest::newRow("2.0, last group cut") << ana.left(FILE_HEAD_SIZE + 2 * 68 + 30) << false << 0 << 0;
        QTest::newRow("sediment under 256 bytes") << czFile(true, 5, 0).left(200) << false << 0 << 0;
    }
    void truncatedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        QFETCH(int, groups);
        QFETCH(int, records);
        const QString file = path("cut.fyk");
        QVERIFY(testenv::writeAll(file, bytes));
        // The row's name selects the sediment branch, so the name must keep this first word.
        const bool sediment = QByteArray(QTest::currentDataTag()).startsWith("sediment");
        if (sediment) {
            FileHeaderPtr h = makeFileHeaderInfo();
            FileOperation op;
            QCOMPARE(op.open(file, FileOperation::ModeRead, FileOperation::KindCz, h.data()), opens);
            return;
        }
        // Both records are filled with the same non-zero pattern, so any byte that a refused open
        // writes into h shows up in the comparison at the end, even a zero.
        FileHeaderPtr untouched = makeFileHeaderInfo();
        std::memset(untouched.data(), 0xAB, sizeof(_file_header_info));
        FileHeaderPtr h = makeFileHeaderInfo();
        std::memset(h.data(), 0xAB, sizeof(_file_header_info));
        const ReadBack rb = [&] {
            ReadBack r;
            FileOperation op;
            r.opened = op.open(file, FileOperation::ModeRead, FileOperation::KindFyk, h.data());
            WaveGroupPtr g = makeWaveGroupData();
            while (op.readGroup(g))
                ++r.groups;
            AnaDataPtr a = makeAnaDataInfo();
            // The raw check comes first in the condition so that no record is requested from a raw
            // file.
            while (!op.isORGFile() && op.readAnaData(a))
                ++r.records;
            return r;
        }();
        QCOMPARE(rb.opened, opens);
        QCOMPARE(rb.groups, groups);
        QCOMPARE(rb.records, records);
        if (!opens) // a refused file leaves the caller's record as it was
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(h.data()), sizeof(_file_header_info)),
                     QByteArray(reinterpret_cast<const char *>(untouched.data()), sizeof(_file_header_info)));
    }

    // Header fields that would make the reader step past its buffers or invent data.
    void countsThatLie_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("sampleField");
        QTest::addColumn<int>("groupField");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("groupsRead");
        QTest::addColumn<int>("recordsRead");
        // Sample counts from 1 to 4096 are usable; the four rows from here on lie just outside
        // that range or well beyond it.
        QTest::newRow("S 0") << kRaw16 << 0 << 3 << 3 << 0 << false << 0 << 0;
        QTest::newRow("S -1") << kRaw16 << -1 << 3 << 3 << 0 << false << 0 << 0;
        QTest::newRow("S 4097") << kRaw16 << 4097 << 3 << 3 << 0 << false << 0 << 0;
        QTest::newRow("S 5000, 2.0") << kAna20 << 5000 << 3 << 3 << 3 << false << 0 << 0;
        // In an analysis file the group count decides where the records begin, so a count that
        // disagrees with the body refuses the file.
        QTest::newRow("2.0, N -1") << kAna20 << 8 << -1 << 3 << 3 << false << 0 << 0;
        QTest::newRow("2.0, N huge") << kAna20 << 8 << 0x7fffffff << 3 << 3 << false << 0 << 0;
        QTest::newRow("2.0, N 0 with data") << kAna20 << 8 << 0 << 3 << 3 << false << 0 << 0;
        QTest::newRow("2.0, N below the data") << kAna20 << 8 << 2 << 3 << 3 << false << 0 << 0;
        // A raw file has nothing after its groups, so the count is not needed: (10444 - 10240) /
        // 68 gives 3 groups whatever the header says.
        QTest::newRow("raw, N 1 of 3") << kRaw16 << 8 << 1 << 3 << 0 << true << 3 << 0;
        QTest::newRow("raw, N huge") << kRaw16 << 8 << 0x7fffffff << 3 << 0 << true << 3 << 0;
        QTest::newRow("raw, N negative") << kRaw14 << 8 << -5 << 3 << 0 << true << 3 << 0;
    }
    void countsThatLie()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, sampleField);
        QFETCH(int, groupField);
        QFETCH(int, groups);
        QFETCH(int, records);
        QFETCH(bool, opens);
        QFETCH(int, groupsRead);
        QFETCH(int, recordsRead);
        // The body is laid out for S = 8 and the true count; the header then lies.
        FileHeaderPtr h = fykHeader(version, 8, groups);
        QByteArray bytes = fykFile(h, groups, records);
        const int16_t s = int16_t(sampleField);
        // Bytes 124 and 164 are the places of the sample count (2 bytes) and the group count (4
        // bytes) in the header. Patching them afterwards leaves the body as laid out for 8
        // samples.
        bytes.replace(124, 2, bytesOf(s));
        bytes.replace(164, 4, bytesOf(qint32(groupField)));
        const QString file = path("lie.fyk");
        QVERIFY(testenv::writeAll(file, bytes));
        const ReadBack rb = readFyk(file);
        QCOMPARE(rb.opened, opens);
        QCOMPARE(rb.groups, groupsRead);
        QCOMPARE(rb.records, recordsRead);
    }

    void recordWithOversizedSampleCountStopsReading()
    {
        FileHeaderPtr h = fykHeader(kAna20, 8, 3);
        QByteArray bytes = fykFile(h, 3, 3);
        const qint32 bad = 5000;
        // The place is header, three groups, one whole record, then the field's offset, so the
        // second record is the one changed. The first is still read, and the third is not reached
        // although it is intact.
        bytes.replace(int(FILE_HEAD_SIZE + 3 * 68 + ANA_DATA_SIZE + offsetof(_ana_data_info, nSampleLen)), 4, bytesOf(bad));
        const QString file = path("badrec.fyk");
        QVERIFY(testenv::writeAll(file, bytes));
        const ReadBack rb = readFyk(file);
        QVERIFY(rb.opened);
        QCOMPARE(rb.groups, 3);
        QCOMPARE(rb.records, 1);
    }

    void failuresAreReported()
    {
        FileHeaderPtr h = makeFileHeaderInfo();
        // The pattern makes any byte written by a failed open visible, as the open must not touch
        // the caller's header.
        std::memset(h.data(), 0x5c, sizeof(_file_header_info));
        const QByteArray before(reinterpret_cast<const char *>(h.data()), sizeof(_file_header_info));
        {
            FileOperation op;
            QVERIFY(!op.open(path("missing.fyk"), FileOperation::ModeRead, FileOperation::KindFyk, h.data()));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(h.data()), sizeof(_file_header_info)), before);
            QVERIFY(!op.close());
        }
        {
            FileOperation op;
            QVERIFY(!op.open(path("missing.fyk"), FileOperation::ModeReadWrite, FileOperation::KindFyk, h.data()));
            // 7 is none of the modes; the refusal must come before a file is created.
            QVERIFY(!op.open(path("x.fyk"), 7, FileOperation::KindFyk, h.data()));
            QVERIFY(!QFileInfo::exists(path("x.fyk")));
        }
        const QString file = path("ro.fyk");
        FileHeaderPtr good = fykHeader(kAna20, 8, 1);
        QVERIFY(testenv::writeAll(file, fykFile(good, 1, 1)));
        const QByteArray original = testenv::readAll(file);
        {
            FileOperation op;
            FileHeaderPtr r = makeFileHeaderInfo();
            QVERIFY(op.open(file, FileOperation::ModeRead, FileOperation::KindFyk, r.data()));
            // An object holds one file at a time: a second open is refused, and the first file
            // stays usable for the calls below.
            QVERIFY(!op.open(file, FileOperation::ModeRead, FileOperation::KindFyk, r.data())); // still open
            // The expected message has to be announced before the call that logs it. Qt Test also
            // fails the test when the message does not come, so the logging is checked along with
            // the result.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(":Permission Error!"));
            QVERIFY(!op.writeGroup(group(8, 0), 0));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(":Permission Error!"));
            QVERIFY(!op.writeAnaData(record(8, 0), 0));
            _cz_point_info p = czPoint(0);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(":Permission Error!"));
            QVERIFY(!op.writeCzData(&p));
            QVERIFY(op.close());
            QVERIFY(!op.close());
            // Once closed, the write is refused for another reason and logs a different message
            // than the permission one above.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(":file isn't opened"));
            QVERIFY(!op.writeGroup(group(8, 0), 0));
        }
        {
            // A header that could not be read back is never written.
            FileOperation op;
            // A sample count of 0 is outside the range the reader accepts.
            FileHeaderPtr bad = fykHeader(kAna20, 0, 1);
            QVERIFY(!op.open(file, FileOperation::ModeWrite, FileOperation::KindFyk, bad.data()));
            QVERIFY(!QFileInfo::exists(op.tempPath()));
        }
        QCOMPARE(testenv::readAll(file), original);
    }

    void inPlaceWrites()
    {
        const QString file = path("inplace.fyk");
        FileHeaderPtr h = fykHeader(kAna20, 8, 3);
        QVERIFY(testenv::writeAll(file, fykFile(h, 3, 3)));
        FileOperation op;
        FileHeaderPtr r = makeFileHeaderInfo();
        QVERIFY(op.open(file, FileOperation::ModeReadWrite, FileOperation::KindFyk, r.data()));
        AnaDataPtr changed = record(8, 9);
        WaveGroupPtr g = group(8, 7);
        // The record is written before the group, against their order in the file, so both
        // positions must come from the index and not from where the last write ended.
        QVERIFY(op.writeAnaData(changed, 1));
        QVERIFY(op.writeGroup(g, 2));
        QVERIFY(op.close());
        const QByteArray bytes = testenv::readAll(file);
        QCOMPARE(bytes.size(), 112048);
        // Group 2 starts at 10240 + 2 * 68 = 10376. Record 1, checked next, starts at 10240 + 204
        // + 33868 = 44312.
        QCOMPARE(bytes.mid(FILE_HEAD_SIZE + 2 * 68, 68), groupOnDisk(g, 8));
        QCOMPARE(bytes.mid(FILE_HEAD_SIZE + 3 * 68 + ANA_DATA_SIZE, ANA_DATA_SIZE), bytesOf(*changed));
        // The neighbouring record must be untouched, which shows that the write did not start too
        // early.
        QCOMPARE(bytes.mid(FILE_HEAD_SIZE + 3 * 68, ANA_DATA_SIZE), bytesOf(*record(8, 0)));
    }

    void seekingStaysInsideTheFile()
    {
        const QString file = path("seek.fyk");
        QVERIFY(testenv::writeAll(file, fykFile(fykHeader(kAna20, 8, 3), 3, 3)));
        FileOperation op;
        FileHeaderPtr r = makeFileHeaderInfo();
        QVERIFY(op.open(file, FileOperation::ModeRead, FileOperation::KindFyk, r.data()));
        QCOMPARE(op.groupSize(), 68);
        QCOMPARE(op.countGroups(), qint64(3));
        QCOMPARE(op.countRecords(), qint64(3));
        QVERIFY(op.isAtGroupBoundary());
        // Valid indexes are 0 to 2. A refused seek must leave the position alone, which the
        // boundary check after these four calls confirms.
        QVERIFY(!op.seekGroup(3));
        QVERIFY(!op.seekGroup(-1));
        QVERIFY(!op.seekRecord(3));
        QVERIFY(!op.seekRecord(-1));
        QVERIFY(op.isAtGroupBoundary());
        QVERIFY(op.seekRecord(2));
        QVERIFY(op.isAtRecordBoundary());
        // Record 2 lies 2 * 33868 + 204 = 67940 bytes past the header, and 67940 % 68 is 8. The
        // second half is therefore false, and the position must not count as a group boundary.
        QVERIFY(!op.isAtGroupBoundary() || (ANA_DATA_SIZE * 2 + 3 * 68) % 68 == 0);

        // Reads by index come back to where they started.
        QVERIFY(op.seekGroup(1));
        WaveGroupPtr g = makeWaveGroupData();
        QVERIFY(op.readGroupAt(g, 2));
        QCOMPARE(std::memcmp(g.data(), group(8, 2).data(), sizeof(_wave_group_data)), 0);
        AnaDataPtr a = makeAnaDataInfo();
        QVERIFY(op.readAnaDataAt(a, 1));
        QCOMPARE(std::memcmp(a.data(), record(8, 1).data(), sizeof(_ana_data_info)), 0);
        // Reads refused for their index must leave the position alone as well; the plain read that
        // follows still has to return group 1.
        QVERIFY(!op.readGroupAt(g, 3));
        QVERIFY(!op.readAnaDataAt(a, 3));
        QVERIFY(!op.readGroupAt(g, -1));
        QVERIFY(op.readGroup(g));
        QCOMPARE(std::memcmp(g.data(), group(8, 1).data(), sizeof(_wave_group_data)), 0);
    }

    void writeAllRewritesTheBody()
    {
        const QString file = path("all.fyk");
        FileHeaderPtr h = fykHeader(kAna20, 8, 2);
        // The 500 extra bytes would remain at the end if the old file were written over instead of
        // replaced.
        QVERIFY(testenv::writeAll(file, fykFile(fykHeader(kAna20, 8, 2), 2, 2) + QByteArray(500, 'x')));
        FileOperation op;
        FileHeaderPtr r = makeFileHeaderInfo();
        QVERIFY(op.open(file, FileOperation::ModeWrite, FileOperation::KindFyk, h.data()));
        // The test makes no separate call for the header, yet the comparison below expects it in
        // the file along with the body.
        QVERIFY(op.writeAll({group(8, 0), group(8, 1)}, {record(8, 0), record(8, 1)}));
        QVERIFY(op.close());
        QCOMPARE(testenv::readAll(file), fykFile(h, 2, 2));
    }

    // Kind 2: whole 32,772-byte blocks after a header-sized gap, as the queued block writer
    // leaves them; no header is read or written, so every block after the gap counts.
    void wholeBlocksWithoutHeader()
    {
        const QString file = path("blocks.bin");
        FileOperation op;
        // Neither a header nor a sample count is given, so the group size is fixed at the full 4 +
        // 4 * 4096 * 2 = 32772 bytes.
        QVERIFY(op.open(file, FileOperation::ModeWrite, FileOperation::KindBlock, nullptr));
        QCOMPARE(op.groupSize(), 32772);
        for (int i = 0; i < 3; ++i) {
            WaveGroupPtr g = group(MAX_SAMPLE_LEN, i);
            QVERIFY(op.writeGroup(g, i));
        }
        QVERIFY(op.close());
        // The gap that was never written is expected to read as zeros.
        QByteArray expected(FILE_HEAD_SIZE, '\0');
        for (int i = 0; i < 3; ++i)
            expected += bytesOf(*group(MAX_SAMPLE_LEN, i));
        QCOMPARE(testenv::readAll(file), expected);

        // A cut last block is not read.
        QVERIFY(testenv::writeAll(file, expected + QByteArray(1000, 'x')));
        FileOperation in;
        QVERIFY(in.open(file, FileOperation::ModeRead, FileOperation::KindBlock, nullptr));
        QCOMPARE(in.countGroups(), qint64(3));
        int n = 0;
        WaveGroupPtr g = makeWaveGroupData();
        while (in.readGroup(g)) {
            QCOMPARE(bytesOf(*g), bytesOf(*group(MAX_SAMPLE_LEN, n)));
            ++n;
        }
        QCOMPARE(n, 3);
        QVERIFY(in.close());
    }

    void discardNeverTouchesTheTarget()
    {
        const QString file = path("discard.fyk");
        const QByteArray original = fykFile(fykHeader(kRaw16, 8, 2), 2, 0);
        QVERIFY(testenv::writeAll(file, original));
        FileHeaderPtr h = fykHeader(kAna20, 8, 1);
        {
            FileOperation op;
            QVERIFY(op.open(file, FileOperation::ModeWrite, FileOperation::KindFyk, h.data()));
            QVERIFY(QFileInfo::exists(op.tempPath()));
            QVERIFY(op.writeGroup(group(8, 0), 0));
            QVERIFY(op.discard());
            QVERIFY(!QFileInfo::exists(op.tempPath()));
            QCOMPARE(op.mode(), int(FileOperation::ModeWrite));
            // After a discard nothing is open any more, so a close has nothing to finish and
            // reports false.
            QVERIFY(!op.close());
        }
        {
            FileOperation op;
            FileHeaderPtr r = makeFileHeaderInfo();
            QVERIFY(op.open(file, FileOperation::ModeRead, FileOperation::KindFyk, r.data()));
            // Discarding a file opened for reading succeeds too, and must not remove or change it.
            QVERIFY(op.discard());
        }
        {
            // An object destroyed in the middle of a write leaves no temporary behind.
            QString temp;
            {
                FileOperation op;
                QVERIFY(op.open(file, FileOperation::ModeWrite, FileOperation::KindFyk, h.data()));
                // The path is copied out because the object is gone when the check below needs it.
                temp = op.tempPath();
            }
            QVERIFY(!QFileInfo::exists(temp));
        }
        QCOMPARE(testenv::readAll(file), original);
    }

    void smallQueries_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("longer");
        // The comparison is strict: exactly 10240 bytes do not count as longer, and one byte more
        // does.
        QTest::newRow("header only") << FILE_HEAD_SIZE << 0 << false;
        QTest::newRow("one byte more") << FILE_HEAD_SIZE + 1 << 0 << true;
        QTest::newRow("sediment kind") << FILE_HEAD_SIZE + 12 << 1 << true;
        // Same length as the row above, but this kind gets false whatever the length.
        QTest::newRow("kind 3") << FILE_HEAD_SIZE + 12 << 3 << false;
    }
    void smallQueries()
    {
        QFETCH(int, bytes);
        QFETCH(int, kind);
        QFETCH(bool, longer);
        const QString file = path("len.bin");
        QVERIFY(testenv::writeAll(file, QByteArray(bytes, '\0')));
        QCOMPARE(FileOperation::isLongerThanHeader(file, kind), longer);
        QVERIFY(!FileOperation::isLongerThanHeader(path("nothing.bin"), 0));
        // From here on a newly made object is checked: what it reports before any open, and that
        // its calls refuse without a file.
        FileOperation op;
        QCOMPARE(op.anaDataSize(), 33868);
        QCOMPARE(op.kind(), int(FileOperation::KindNone));
        QCOMPARE(op.mode(), int(FileOperation::ModeWrite));
        QCOMPARE(op.groupSize(), 0);
        QVERIFY(!op.isOpen());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(":file isn't opened"));
        QVERIFY(!op.isOpenLogged());
        FileHeaderPtr r = makeFileHeaderInfo();
        QVERIFY(!op.readFileHeaderIfKind(r.data()));
    }

    void versionTextDecidesRaw_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("raw");
        QTest::newRow("raw 16") << kRaw16 << true;
        QTest::newRow("older raw") << QByteArray("KAROVLIN ORG VER20150625") << true;
        QTest::newRow("raw 14, zero padded") << kRaw14 << true;
        QTest::newRow("analysis 1.0") << QByteArray("KAROVLIN FYK VER20170821") << false;
        QTest::newRow("analysis 2.0") << kAna20 << false;
        // The literal is split because \0 followed directly by the digit 2 would be read as one
        // octal escape. The explicit length of 24 is needed because a plain C string would end at
        // the first zero byte.
        QTest::newRow("14-bit analysis") << QByteArray("KAROVLIN T14\0\0\0\0" "20240101", 24) << false;
        QTest::newRow("older analysis marker") << QByteArray("KAROVLIN ANA VER20170821") << false;
        // 0x81 0x4F is one two-byte character: the letters that follow do not spell ORG.
        QTest::newRow("O inside a character") << QByteArray("KAROVLIN \x81ORG") << false;
        QTest::newRow("marker after zero bytes") << QByteArray("KAROVLIN\0\0\0\0\0\0\0\0\0\0\0\0A14", 24) << true;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void versionTextDecidesRaw()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, raw);
        // No groups are needed, since the decision rests on the version text in the header.
        FileHeaderPtr h = fykHeader(version, 8, 0);
        QCOMPARE(FileOperation::isORGFile(*h), raw);
    }

    // ---- atomic replace

    void replaceKeepsPermissionsAndLinks()
    {
        const QString real = path("real.fyk");
        const QString link = path("link.fyk");
        QVERIFY(testenv::writeAll(real, "old"));
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(real, link));
        FileHeaderPtr h = fykHeader(kAna20, 8, 1);
        // The save goes through the link. The file it points to must be replaced while the link
        // remains; a rename onto the link's own name would turn it into a regular file.
        QVERIFY(saveFyk(link, h, 1, 1));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(testenv::readAll(real), fykFile(h, 1, 1));
        // Qt also reports the rights of the current user in the 0x0700 bits. They depend on who
        // runs the test, so the mask leaves them out.
        const QFile::Permissions notUser(0x7077);
        QCOMPARE(QFile::permissions(real) & notUser, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(QDir(m_dir.path()).entryList({"*.tempwavedata"}, QDir::Hidden | QDir::Files), QStringList());
    }

    void failedOpenOrReplaceLeavesNoTrace()
    {
        // The target's folder is a regular file: nothing can be created there.
        const QString notAFolder = path("plain");
        QVERIFY(testenv::writeAll(notAFolder, "x"));
        FileHeaderPtr h = fykHeader(kAna20, 8, 1);
        {
            FileOperation op;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("strMsg \\.\\.\\. Open file .* error!"));
            QVERIFY(!op.open(notAFolder + "/t.fyk", FileOperation::ModeWrite, FileOperation::KindFyk, h.data()));
        }
        // A folder is no target.
        const QString folder = path("afolder.fyk");
        QVERIFY(QDir().mkpath(folder));
        // The name is taken by a folder, which must neither be replaced nor removed.
        QVERIFY(!saveFyk(folder, h, 1, 1));
        QVERIFY(QFileInfo(folder).isDir());
        // Everything is written, but the final rename fails (a folder took the name meanwhile).
        {
            const QString late = path("late.fyk");
            FileOperation op;
            QVERIFY(op.open(late, FileOperation::ModeWrite, FileOperation::KindFyk, h.data()));
            QVERIFY(op.writeGroup(group(8, 0), 0));
            QVERIFY(op.writeAnaData(record(8, 0), 0));
            // The folder appears after the open succeeded, so the failure can come no earlier than
            // the close, when a complete temporary already exists and has to be cleaned up.
            QVERIFY(QDir().mkpath(late));
            QVERIFY(!op.close());
            QVERIFY(QFileInfo(late).isDir());
        }
        QCOMPARE(QDir(m_dir.path()).entryList({"*.tempwavedata"}, QDir::Hidden | QDir::Files), QStringList());
    }

    // A save that runs out of room half-way (file-size limit in a child process) must leave the
    // original file byte for byte and report the failure.
    void saveFailingHalfwayKeepsOriginal_data()
    {
        QTest::addColumn<int>("limit");
        // The limit is below the 10240 bytes of the header, so the very first part does not fit.
        QTest::newRow("header cannot be written") << 4000;
        // The first group's 68 bytes fit into the 100 and the second is cut after 32.
        QTest::newRow("groups cut") << FILE_HEAD_SIZE + 100;
        // All four groups (272 bytes) and the first record fit; the second record is cut after
        // 1000 bytes.
        QTest::newRow("records cut") << FILE_HEAD_SIZE + 4 * 68 + ANA_DATA_SIZE + 1000;
    }
    void saveFailingHalfwayKeepsOriginal()
    {
        QFETCH(int, limit);
        const QString file = path("precious.fyk");
        const QByteArray original = fykFile(fykHeader(kRaw16, 400, 20), 20, 0);
        QVERIFY(testenv::writeAll(file, original));
        FileHeaderPtr h = fykHeader(kAna20, 8, 4);

        // The size limit applies to a whole process and could not be raised again once the hard
        // limit is lowered, so the save runs in a child and the test process keeps its own limits.
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
            rlimit rl{rlim_t(limit), rlim_t(limit)};
            setrlimit(RLIMIT_FSIZE, &rl);
            int code = 0;
            // The child leaves through _exit, which runs no destructors. The temporary must
            // therefore be removed by the failed open or the close itself, not by this object's
            // end.
            FileOperation op;
            if (op.open(file, FileOperation::ModeWrite, FileOperation::KindFyk, h.data())) {
                bool allWritten = op.writeFileHeader(h.data());
                for (int i = 0; i < 4; ++i)
                    allWritten = op.writeGroup(group(8, i), i) && allWritten;
                for (int i = 0; i < 4; ++i)
                    allWritten = op.writeAnaData(record(8, i), i) && allWritten;
                const bool closed = op.close();
                // Bit 1 means that every write claimed success, bit 2 that the close did, and 4
                // that a failed open left its temporary. The test wants 0.
                code = (allWritten ? 1 : 0) | (closed ? 2 : 0);
            } else {
                code = QFileInfo::exists(op.tempPath()) ? 4 : 0;
            }
            ::_exit(code);
        }
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        // A child killed by a signal, as by the size limit without the ignore above, fails here
        // and has no exit code to compare.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0); // a write and the close reported failure
        QCOMPARE(testenv::readAll(file), original);
        QCOMPARE(QDir(m_dir.path()).entryList({"*.tempwavedata"}, QDir::Hidden | QDir::Files), QStringList());
    }
};

// Runs the tests with a core application and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestFileOperation)
#include "tst_fileoperation.moc"
