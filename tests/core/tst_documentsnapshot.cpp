// The snapshot an export thread reads: it holds what the document was when it was taken, while
// the GUI thread goes on editing, rebuilding images, changing the header or loading another file.
#include <QtTest>

#include "common/ModelFixture.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentSnapshot.h"
#include "core/SysConfig.h"

#include <cstring>
#include <thread>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

// Copies the raw bytes of the records, so a later comparison also shows a write made in place,
// which comparing the pointers would miss.
QList<QByteArray> recordBytes(const AnaDataConstList &list)
{
    QList<QByteArray> out;
    for (const AnaDataConstPtr &r : list)
        out << QByteArray(reinterpret_cast<const char *>(r.data()), int(sizeof(_ana_data_info)));
    return out;
}

// Condenses the records into one number that is cheap to compute again and again in a thread. A
// sample is weighted by its index plus one, so samples that trade places change the sum too: 3, 5
// gives 13 and 5, 3 gives 11.
qint64 sampleSum(const AnaDataConstList &list)
{
    qint64 sum = 0;
    for (const AnaDataConstPtr &r : list)
        for (int d = 0; d < 4; ++d) {
            for (int j = 0; j < r->nSampleLen; ++j)
                sum += r->nData[d][j] * (j + 1);
            // First waves and travel times count as well, because the GUI thread edits them during
            // the threaded test.
            sum += qint64(r->nFirstWavePos[d]) * 7 + r->nTravelTime[d];
        }
    return sum;
}

} // namespace

// The tests share the one model instance, so each begins by loading a document or resetting the
// model.
class TestDocumentSnapshot : public QObject
{
    Q_OBJECT
private slots:
    void holdsTheDocumentAsTaken()
    {
        modelfixture::load(synth::smallPlan(8, 64));
        model()->buildAllImages();
        writeConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR), QStringLiteral("/data/holes"));
        writeConfig(QLatin1String(ConfigKey::GROUP_SETTING), QLatin1String(ConfigKey::LANG), QStringLiteral("en_US"));
        ReportOptions.bPYLines = 1;
        ReportOptions.nDepthDecimalPlaces = 3;

        const DocumentSnapshot s = DocumentSnapshot::take();
        QVERIFY(!s.isEmpty());
        // The header has to be a copy of its own: another address with the same bytes.
        QVERIFY(s.header.data() != model()->fileHeader().data());
        QCOMPARE(std::memcmp(s.header.data(), model()->fileHeader().data(), sizeof(_file_header_info)), 0);
        QVERIFY(s.records == *model()->anaDataList());
        for (int d = 0; d < 4; ++d) {
            QCOMPARE(s.colorImages[d], *model()->colorImage(d));
            QCOMPARE(s.grayImages[d], *model()->grayImage(d));
            // Two null images compare equal, so the comparisons above mean something only if an
            // image was built.
            QVERIFY(!s.colorImages[d].isNull());
        }
        QCOMPARE(std::memcmp(&s.reportOptions, &ReportOptions, sizeof ReportOptions), 0);
        QCOMPARE(s.fileDir, QStringLiteral("/data/holes"));
        QCOMPARE(s.lang, QStringLiteral("en_US"));

        // Everything the GUI thread does next leaves the snapshot as it was.
        const QList<QByteArray> records = recordBytes(s.records);
        // The constructor copies the bytes, which keeps this reference apart from the header it is
        // compared with later.
        const QByteArray header(reinterpret_cast<const char *>(s.header.data()), int(sizeof(_file_header_info)));
        // copy() gives the reference its own pixels; a plain assignment would share them with the
        // snapshot's image.
        const QImage color = s.colorImages[1].copy();
        // Written in place without an undo step: the loaded entry owned its records until now.
        model()->setFirstWavePos(1, 2, s.records.at(2)->nFirstWavePos[1] == 10 ? 11 : 10);
        // Clears samples 0..63 of the eight records, the whole of direction 1, so its image has to
        // come out different.
        model()->zeroSectionFront(1, 0, 7, 63);
        model()->editFileHeader([](_file_header_info &h) {
            h.fyk.nGain[1] = int16_t(h.fyk.nGain[1] + 3);
            h.fyk.fDesignDepth = 99.0f;
        });
        model()->buildAllImages();
        // Shows that the rebuild made another picture; without that, the unchanged snapshot image
        // would prove nothing.
        QVERIFY(*model()->colorImage(1) != color);
        QCOMPARE(recordBytes(s.records), records);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.header.data()), int(sizeof(_file_header_info))), header);
        QCOMPARE(s.colorImages[1], color);
        ReportOptions.bPYLines = 0;
        QCOMPARE(int(s.reportOptions.bPYLines), 1);
    }

    void emptyWithoutADocument()
    {
        model()->reset();
        const DocumentSnapshot s = DocumentSnapshot::take();
        QVERIFY(s.isEmpty());
        QVERIFY(s.records.isEmpty());
        QVERIFY(s.colorImages[0].isNull());
    }

    void sedimentPointsAreKept()
    {
        // With no document loaded before it, the header set below is what the snapshot is taken
        // from.
        model()->reset();
        FileHeaderPtr h = makeFileHeaderInfo();
        h->nFileKind = 1;
        model()->setFileHeader(h, true);
        CzDataPtr points = CzDataPtr::create();
        for (int i = 0; i < 3; ++i) {
            CzPointPtr p(new _cz_point_info{});
            p->nPressure = 10 * i;
            points->append(p);
        }
        model()->setCzData(points);
        const DocumentSnapshot s = DocumentSnapshot::take();
        QVERIFY(s.czPoints);
        QCOMPARE(s.czPoints->size(), 3);
        points->removeLast(); // the model's list may change; the snapshot's does not
        QCOMPARE(s.czPoints->size(), 3);
        // The last of the pressures 0, 10, 20 is still there after the model's list lost it.
        QCOMPARE(s.czPoints->at(2)->nPressure, 20);
    }

    // A thread reads the snapshot while the GUI thread edits (samples and first waves) and then
    // loads another document.
    void aThreadReadsWhileTheDocumentChanges()
    {
        modelfixture::load(synth::smallPlan(40, 256));
        const DocumentSnapshot s = DocumentSnapshot::take();
        // Computed before the thread starts, so no edit can have touched this reference.
        const qint64 expected = sampleSum(s.records);
        qint64 sums[20] = {};
        // The thread holds references to s and sums, so it must be joined before they go out of
        // scope. No check stands between here and the join: a failing one would return from the
        // function and destroy a joinable std::thread, which ends the program.
        std::thread reader([&s, &sums] {
            for (qint64 &sum : sums)
                sum = sampleSum(s.records);
        });
        // The rounds go through the four directions, and k + 5 reaches at most record 24 of the
        // 40.
        for (int k = 0; k < 20; ++k) {
            model()->zeroSectionFront(k % 4, k, k + 5, 255);
            // First waves, which the model otherwise writes in place.
            CurrentFileInfo::Edit edit(true);
            for (int i = 0; i < 40; ++i)
                model()->setFirstWave(k % 4, i, 10 + k + i, 1000 + k);
        }
        // Replaces the whole document, possibly while the reader is still summing the old records.
        modelfixture::load(synth::smallPlan(5, 64));
        // After the join the sums can be read without a race.
        reader.join();
        for (qint64 sum : sums)
            QCOMPARE(sum, expected);
    }
};

QTEST_MAIN(TestDocumentSnapshot)
#include "tst_documentsnapshot.moc"
