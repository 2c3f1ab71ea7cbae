#include <QtTest>

#include "common/ModelFixture.h"
#include "core/CpuLevel.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"

#include <QCryptographicHash>

namespace {

CurrentFileInfo *model() { return CurrentFileInfo::instance(); }

using Rgb = std::array<int, 3>;

Rgb pixel(const QImage &img, int x, int y)
{
    const uchar *p = img.constScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// Mud example set (start 0.186 m, 3.75 mm per sample: margin 50), S 400, hand records.
void loadHand(const QVector<AnaDataPtr> &records, int gain = 2, int threshold = 30, int holeMode = 1)
{
    FileHeaderPtr h = makeFileHeaderInfo();
    h->fyk.nSampleLen = 400;
    h->fyk.nSampleRate = 200;
    h->fyk.nDelay = 200;
    h->fyk.nMudZeroOffset = 32;
    h->fyk.fSoundSpeed = 1500;
    h->fyk.fProbeDiameter = 120;
    h->fyk.fEncoderSpacing = 50;
    h->fyk.nHoleMode = uint8_t(holeMode);
    h->fyk.nGroupCount = records.size();
    // The dry set (100 kHz, 340 m/s): a dry-only hole keeps all its records in it.
    h->fyk.nDrySampleRate = 100;
    h->fyk.fDrySoundSpeed = 340;
    h->fyk.nDryStart = 0;
    h->fyk.nDryCount = records.size();
    h->fyk.nGrayThreshold = int16_t(threshold);
    for (int d = 0; d < 4; ++d)
        h->fyk.nGain[d] = int16_t(gain);
    model()->reset();
    model()->setFileHeader(h, false);
    for (const AnaDataPtr &r : records)
        model()->appendAnaData(r);
    modelfixture::applyRangesFromHeader();
    model()->pushUndoState();
}

QByteArray digest(const QImage &img)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < img.height(); ++y)
        hash.addData(reinterpret_cast<const char *>(img.constScanLine(y)), img.width() * 3);
    return hash.result();
}

QVector<QByteArray> allDigests()
{
    QVector<QByteArray> out;
    for (int d = 0; d < 4; ++d)
        out << digest(*model()->colorImage(d)) << digest(*model()->grayImage(d));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Rgb)

class TestSectionImages : public QObject
{
    Q_OBJECT
private slots:
    // The test also runs with the pixel writers capped (FYK_CPU_LEVEL): the cap must hold, or
    // that run would check the same writer again.
    void initTestCase()
    {
        const QByteArray cap = qgetenv("FYK_CPU_LEVEL");
        if (cap == "scalar")
            QCOMPARE(int(cpu::level()), int(cpu::Level::Scalar));
        else if (cap == "ssse3")
            QVERIFY(int(cpu::level()) <= int(cpu::Level::Ssse3));
        qInfo("pixel writer: %s", cpu::level() == cpu::Level::Avx2 ? "avx2" : cpu::level() == cpu::Level::Ssse3 ? "ssse3" : "scalar");
    }

    void pixelsAtKnownSamples_data()
    {
        QTest::addColumn<int>("amplitude");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("gray");
        QTest::addColumn<Rgb>("color");
        QTest::newRow("400 x2") << 400 << 2 << 245 << Rgb{10, 118, 245};
        QTest::newRow("-400 x2") << -400 << 2 << 245 << Rgb{10, 118, 245};
        QTest::newRow("weak") << 0 << 5 << 255 << Rgb{0, 128, 255};
        QTest::newRow("full scale") << 2450 << 1 << 0 << Rgb{255, 127, 0};
    }
    void pixelsAtKnownSamples()
    {
        QFETCH(int, amplitude);
        QFETCH(int, gain);
        QFETCH(int, gray);
        QFETCH(Rgb, color);
        AnaDataPtr r = modelfixture::record(0);
        for (int d = 0; d < 4; ++d)
            r->nData[d][10] = int16_t(amplitude);
        loadHand({r, modelfixture::record(1)}, gain);
        model()->buildAllImages();
        QCOMPARE(model()->sampleOffset(0), 50);
        for (int d = 0; d < 4; ++d) {
            const QImage &c = *model()->colorImage(d);
            const QImage &g = *model()->grayImage(d);
            QCOMPARE(c.size(), QSize(450, 2));
            QCOMPARE(g.size(), QSize(450, 2));
            QCOMPARE(c.format(), QImage::Format_RGB888);
            const bool mirrored = d == 1 || d == 2;
            const int x = mirrored ? 450 - 1 - (50 + 10) : 50 + 10;
            QCOMPARE(pixel(g, x, 0), (Rgb{gray, gray, gray}));
            QCOMPARE(pixel(c, x, 0), color);
            // Margin white in both; a silent sample blue / white.
            const int m = mirrored ? 449 : 0;
            QCOMPARE(pixel(c, m, 0), (Rgb{255, 255, 255}));
            QCOMPARE(pixel(g, m, 1), (Rgb{255, 255, 255}));
            const int s = mirrored ? 449 - 60 : 60;
            QCOMPARE(pixel(c, s, 1), (Rgb{0, 128, 255}));
        }
        QCOMPARE(model()->imageWidth(2), 450);
        QCOMPARE(model()->grayImageSize(3), QSize(450, 2));
    }

    // Every pixel of every direction against a plain per-pixel reference: margins, mirroring,
    // short rows and the vectorised row writer; a long recording's images (over 4 MB each) lie in
    // blocks of their own rather than the allocator's heap.
    void wholeImagesMatchReference_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("eight rows") << 8;
        QTest::newRow("3,200 rows, 4.3 MB an image") << 3200;
    }

    void wholeImagesMatchReference()
    {
        QFETCH(int, rows);
        const int counts[] = {400, 399, 17, 0, 385, 16, 33, 4096};
        QVector<AnaDataPtr> records;
        fykSrand(7);
        for (int i = 0; i < rows; ++i) {
            AnaDataPtr r = modelfixture::record(i, 0, counts[i % 8]);
            for (int d = 0; d < 4; ++d)
                for (int j = 0; j < 400; ++j) // the header's S: no sample after it is drawn
                    // Decoded-range samples; in every other row some as only a damaged file holds.
                    r->nData[d][j] = int16_t(i % 2 == 1 && j % 7 == 3 ? fykRand() * 2 - 32768 : fykRand() % 6001 - 3000);
            records << r;
        }
        loadHand(records, 1, 25);
        const int gains[4] = {1, 2, 3, 10};
        for (int d = 0; d < 4; ++d)
            model()->fileHeader()->fyk.nGain[d] = int16_t(gains[d]);
        model()->buildAllImages();
        const int margin = 50, S = 400, w = S + margin;
        for (int d = 0; d < 4; ++d) {
            const QImage &c = *model()->colorImage(d);
            const QImage &g = *model()->grayImage(d);
            QCOMPARE(c.size(), QSize(w, rows));
            for (int y = 0; y < rows; ++y) {
                const int m = std::min(std::max(counts[y % 8], 0), S);
                for (int x = 0; x < w; ++x) {
                    const int ux = (d == 1 || d == 2) ? w - 1 - x : x;   // unmirrored column
                    Rgb ec{255, 255, 255}, eg{255, 255, 255};
                    const int j = ux - margin;
                    if (j >= 0 && j < m) {
                        const int l = ::amplitudeToGray(records[y]->nData[d][j] * gains[d], 25);
                        ec = {255 - l, std::abs(127 - l), l};
                        eg = {l, l, l};
                    }
                    if (pixel(c, x, y) != ec || pixel(g, x, y) != eg)
                        QFAIL(qPrintable(QStringLiteral("direction %1 row %2 column %3").arg(d).arg(y).arg(x)));
                }
            }
        }
    }

    // Record sample counts that disagree with the header never paint outside their row.
    void sampleCountsBounded()
    {
        AnaDataPtr shortRec = modelfixture::record(0, 0, 100);
        AnaDataPtr huge = modelfixture::record(1, 0, 4096);
        AnaDataPtr absurd = modelfixture::record(2, 0, 100000);
        AnaDataPtr none = modelfixture::record(3, 0, 0);
        AnaDataPtr negative = modelfixture::record(4, 0, -100);
        for (int j = 0; j < MAX_SAMPLE_LEN; ++j)
            for (const AnaDataPtr &r : {shortRec, huge, absurd, none, negative})
                r->nData[0][j] = 2450;
        loadHand({shortRec, huge, absurd, none, negative}, 1);
        model()->buildAllImages();
        const QImage &g = *model()->grayImage(0);
        QCOMPARE(g.size(), QSize(450, 5));
        QCOMPARE(pixel(g, 50 + 99, 0)[0], 0);
        QCOMPARE(pixel(g, 50 + 100, 0)[0], 255);   // unpainted end is white
        QCOMPARE(pixel(g, 449, 1)[0], 0);          // only S samples drawn
        QCOMPARE(pixel(g, 449, 2)[0], 0);
        QCOMPARE(pixel(g, 200, 3)[0], 255);
        QCOMPARE(pixel(g, 200, 4)[0], 255);
    }

    void hostileHeaders_data()
    {
        QTest::addColumn<int>("probe");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("rate");
        QTest::addColumn<float>("speed");
        QTest::addColumn<int>("margin");
        QTest::newRow("negative start") << 0 << 0 << 200 << 1500.f << 0;
        QTest::newRow("rate 0") << 120 << 200 << 0 << 1500.f << 0;
        QTest::newRow("speed 0") << 120 << 200 << 200 << 0.f << 0;
        QTest::newRow("huge delay") << 120 << 32000 << 200 << 1500.f << 3200;
    }
    void hostileHeaders()
    {
        QFETCH(int, probe);
        QFETCH(int, delay);
        QFETCH(int, rate);
        QFETCH(float, speed);
        QFETCH(int, margin);
        AnaDataPtr r = modelfixture::record(0);
        r->nData[0][0] = 2450;
        loadHand({r});
        FileHeaderPtr h = model()->fileHeader();
        h->fyk.fProbeDiameter = float(probe);
        h->fyk.nDelay = int16_t(delay);
        h->fyk.nSampleRate = int16_t(rate);
        h->fyk.fSoundSpeed = speed;
        QCOMPARE(model()->sampleOffset(0), margin);
        model()->buildAllImages();
        QCOMPARE(model()->colorImage(0)->width(), 400 + margin);
        QCOMPARE(pixel(*model()->grayImage(0), margin, 0)[0], 0);
    }

    // Four workers: the same input gives the same images, and one direction alone gives the
    // same image as all four together.
    void buildsAreRepeatable()
    {
        synth::HolePlan plan;
        plan.points = 120;
        modelfixture::load(plan);
        model()->buildAllImages();
        const QVector<QByteArray> first = allDigests();
        for (int run = 0; run < 3; ++run) {
            model()->buildAllImages();
            QCOMPARE(allDigests(), first);
        }
        // A view holding the old image keeps it intact while a new one is built.
        QSharedPointer<QImage> held = model()->colorImage(1);
        const QByteArray heldDigest = digest(*held);
        model()->editAnaData(3)->nData[1][50] = 2450;
        model()->buildImage(1);
        QCOMPARE(digest(*held), heldDigest);
        QVERIFY(digest(*model()->colorImage(1)) != heldDigest);
        // The echo onset shows where the truth puts it.
        const QImage &g = *model()->grayImage(0);
        const int margin = model()->sampleOffset(0);
        QCOMPARE(margin, 48);  // 0.18 m * 2 / 7.5 mm
        QCOMPARE(g.width(), plan.samples + margin);
        QCOMPARE(g.height(), plan.points);
    }

    // Rebuilds while a view holds the images of the last build, as the pages do between an edit
    // and their next paint: every held image stays as it was, each new one shows the edit, and
    // the builds go back and forth between two buffers instead of taking fresh memory.
    void rebuildsWhileHeld()
    {
        synth::HolePlan plan;
        plan.points = 90;
        modelfixture::load(plan);
        model()->buildAllImages();
        QSharedPointer<QImage> held = model()->grayImage(0);
        const uchar *firstBuffer = held->constBits();
        QVector<QByteArray> heldDigests{digest(*held)};
        QVector<const uchar *> buffers{firstBuffer};
        for (int edit = 0; edit < 4; ++edit) {
            model()->editAnaData(edit)->nData[0][60 + edit] = 2450;
            model()->buildAllImages();
            const QSharedPointer<QImage> next = model()->grayImage(0);
            QCOMPARE(digest(*held), heldDigests.last());
            QVERIFY(digest(*next) != heldDigests.last());
            const int margin = model()->sampleOffset(0);
            QCOMPARE(next->constScanLine(edit)[(margin + 60 + edit) * 3], uchar(0));
            held = next; // the view takes the new image and lets the old one go
            heldDigests.append(digest(*held));
            buffers.append(held->constBits());
        }
        QVERIFY(buffers[0] != buffers[1]);
        QCOMPARE(buffers[2], buffers[0]);
        QCOMPARE(buffers[3], buffers[1]);
        QCOMPARE(buffers[4], buffers[0]);
        // Both buffers held (a second holder keeps an older image): the build takes fresh memory
        // and leaves both alone.
        const QSharedPointer<QImage> older = held;
        const QByteArray olderDigest = digest(*older);
        model()->editAnaData(10)->nData[0][70] = 2450;
        model()->buildAllImages();
        held = model()->grayImage(0);
        model()->editAnaData(11)->nData[0][71] = 2450;
        model()->buildAllImages();
        QCOMPARE(digest(*older), olderDigest);
        QVERIFY(digest(*held) != digest(*model()->grayImage(0)));
        QVERIFY(model()->grayImage(0)->constBits() != older->constBits());
        QVERIFY(model()->grayImage(0)->constBits() != held->constBits());
    }

    void mixedHoleStack()
    {
        synth::HolePlan plan = synth::mixedHolePlan();
        plan.points = 100;
        modelfixture::load(plan);
        QVERIFY(isMixedHoleFile());
        model()->buildAllImages();
        QVERIFY(std::fabs(dryMudRangeRatio() - 0.68f / 1.5f) < 1e-5);
        const QImage &c = *model()->colorImage(0);
        const QImage &g = *model()->grayImage(0);
        const int dryMargin = model()->sampleOffset(0);
        const int mudMargin = model()->sampleOffset(40);
        QCOMPARE(dryMargin, 35);
        QCOMPARE(mudMargin, 48);
        QCOMPARE(c.height(), 100);
        QCOMPARE(c.width(), 400 + mudMargin);
        // The dry rows are squeezed into ratio x their width; the rest carries the fill colour.
        const int drawn = int(0.4533 * (400 + dryMargin));
        QCOMPARE(pixel(c, drawn + 5, 10), (Rgb{0, 128, 255}));
        QCOMPARE(pixel(g, drawn + 5, 10), (Rgb{255, 255, 255}));
        QCOMPARE(pixel(c, c.width() - 1, 39), (Rgb{0, 128, 255}));
        // Mirrored directions: the fill lands on the left.
        QCOMPARE(pixel(*model()->colorImage(1), 0, 10), (Rgb{0, 128, 255}));

        // Mouse positions: dry rows, the last one included, map through the squeeze.
        const float ratio = dryMudRangeRatio();
        int sample = -1;
        QVERIFY(CurrentFileInfo::imageXToSampleIndex(0, 39, 0.2, &sample));
        QCOMPARE(sample, int(0.2 * int(c.width() / ratio) - dryMargin));
        QVERIFY(CurrentFileInfo::imageXToSampleIndex(0, 40, 0.2, &sample));
        QCOMPARE(sample, int(0.2 * c.width() - mudMargin));

        // Three dry records fewer: three rows fewer, and the mud rows unchanged.
        QImage mudRows = c.copy(0, 40, c.width(), 60);
        QVERIFY(model()->deleteGroups(2, 4));
        model()->buildAllImages();
        const QImage &c2 = *model()->colorImage(0);
        QCOMPARE(c2.height(), 97);
        QCOMPARE(c2.copy(0, 37, c2.width(), 60), mudRows);
    }

    // Only a mixed hole is drawn with its dry part squeezed: a mud-only or dry-only hole opened
    // after one reads the ratio 1 from either build.
    void rangeRatioForMixedHolesOnly_data()
    {
        QTest::addColumn<int>("holeMode");
        QTest::newRow("mud only") << 1;
        QTest::newRow("dry only") << 4;
    }
    void rangeRatioForMixedHolesOnly()
    {
        QFETCH(int, holeMode);
        synth::HolePlan mixed = synth::mixedHolePlan();
        mixed.points = 60;
        modelfixture::load(mixed);
        model()->buildAllImages();
        QVERIFY(dryMudRangeRatio() < 0.5f);
        QVector<AnaDataPtr> records;
        for (int i = 0; i < 10; ++i)
            records << modelfixture::record(20 + i, 100);
        loadHand(records, 2, 30, holeMode);
        QVERIFY(!isMixedHoleFile());
        model()->buildAllImages();
        QCOMPARE(dryMudRangeRatio(), 1.0f);
        setDryMudRangeRatio(0.5f);
        model()->buildImage(2);
        QCOMPARE(dryMudRangeRatio(), 1.0f);
    }

    void singleDryRecordBuildsNoDryPart()
    {
        synth::HolePlan plan = synth::mixedHolePlan();
        plan.points = 30;
        plan.dryCount = 1;
        modelfixture::load(plan);
        model()->buildAllImages();
        QCOMPARE(model()->colorImage(0)->height(), 29);
    }

    void imageXToSampleIndex_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("sample");
        QTest::newRow("left edge") << 0.0 << true << 0;
        QTest::newRow("inside margin") << 0.1 << true << 0;
        QTest::newRow("middle") << 0.5 << true << 175;
        QTest::newRow("right edge") << 1.0 << false << -1;
        QTest::newRow("last sample") << 449.5 / 450 << true << 399;
    }
    void imageXToSampleIndex()
    {
        QFETCH(double, x);
        QFETCH(bool, ok);
        QFETCH(int, sample);
        loadHand({modelfixture::record(0)});
        model()->buildAllImages();
        int got = -1;
        QCOMPARE(CurrentFileInfo::imageXToSampleIndex(0, 0, x, &got), ok);
        QCOMPARE(got, sample);
    }
};

QTEST_GUILESS_MAIN(TestSectionImages)
#include "tst_sectionimages.moc"
