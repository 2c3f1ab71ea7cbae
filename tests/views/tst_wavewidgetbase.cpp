// The wave drawing base: the focus index bits, the refusals of setFocusWaveIndex, the record list
// of the last push (shared with the model, never writing into it), the four paint stages and the
// empty-list paint, the drawing state defaults under the screen factor.

#include "common/views/RecordingPaintDevice.h"
#include "common/views/ScaleCheck.h"
#include "common/views/ViewFixture.h"

#include "core/FykGlobals.h"
#include "views/CkWaveWidgetBase.h"

#include <QPainter>
#include <QtTest>

namespace {

// Counts paints and draws one line per stage, each at its own height, so a recording shows
// which stages ran and in which order.
class StageWidget : public CkWaveWidgetBase
{
public:
    // Goes up with each paint event, so a test can tell a repaint that was asked for from one that
    // was not.
    int paints = 0;
    QStringList stages;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // Counted before the base class runs, so a paint that stops at an empty list still counts
        // here while stages stays empty.
        ++paints;
        CkWaveWidgetBase::paintEvent(e);
    }
    void updateDrawArea(QPainter *p) override { stage(p, QStringLiteral("area"), 1); }
    void drawBackground(QPainter *p) override { stage(p, QStringLiteral("background"), 2); }
    void drawWaveData(QPainter *p) override { stage(p, QStringLiteral("waves"), 3); }
    void drawExtra(QPainter *p) override { stage(p, QStringLiteral("extra"), 4); }

private:
    // Leaves two traces of one stage: its name in stages, and a line whose height y is the stage's
    // number. The names show that the stage was called; the line shows that it got a painter
    // drawing on the recorded device.
    void stage(QPainter *p, const QString &name, int y)
    {
        stages << name;
        p->drawLine(QPointF(0, y), QPointF(10, y));
    }
};

// Builds n records numbered 0 to n-1 through nDepthIndex; n = 0 gives an empty list.
AnaDataConstList records(int n)
{
    AnaDataConstList list;
    for (int i = 0; i < n; ++i) {
        AnaDataPtr r = makeAnaDataInfo();
        r->nDepthIndex = i;
        list.append(r);
    }
    return list;
}

} // namespace

// Each test builds its own view, so no focus, list or paint count carries over from one to the
// next.
class TstWaveWidgetBase : public QObject
{
    Q_OBJECT

private slots:
    void freshViewHoldsNothing()
    {
        CkWaveWidgetBase view;
        QVERIFY(view.isWaveListEmpty());
        QCOMPARE(view.waveCount(), 0);
        QVERIFY(view.fileHeader().isNull());
        QCOMPARE(view.focusWaveIndex(), qint64(-1));
        QCOMPARE(view.drawMargins(), QMargins(20, 20, 20, 20));
        QCOMPARE(view.drawArea(), QRectF());
        // Both start at 1, so a valueRange() that wrote nothing would fail the comparisons with 0.
        double s = 1, e = 1;
        view.valueRange(&s, &e);
        QCOMPARE(s, 0.0);
        QCOMPARE(e, 0.0);
        QCOMPARE(view.mousePos(), QPoint(0, 0));
    }

    void marginsFollowTheScreenFactor()
    {
        // Declared ahead of the view so that the factor is in force when the constructor works out
        // its margins: 20 at factor 1 becomes 40 at 2.0.
        scalecheck::ScopedScaleFactors factor(2.0);
        CkWaveWidgetBase view;
        QCOMPARE(view.drawMargins(), QMargins(40, 40, 40, 40));
        // Everything is moved off its default first; otherwise the checks after resetDrawState()
        // would pass even if the reset did nothing.
        view.setDrawMargins(1, 2, 3, 4);
        view.setDrawArea(QRectF(5, 6, 7, 8));
        view.setValueRange(0.18, 1.68);
        view.setMousePos(9, 10);
        view.resetDrawState();
        QCOMPARE(view.drawMargins(), QMargins(40, 40, 40, 40));
        QCOMPARE(view.drawArea(), QRectF(5, 6, 7, 8)); // the drawing rectangle is the stage's
        QCOMPARE(view.mousePos(), QPoint(0, 0));
        double s = 1, e = 1;
        view.valueRange(&s, &e);
        QCOMPARE(s, 0.0);
        QCOMPARE(e, 0.0);
        // A resize leaves everything to the next paint.
        view.resize(300, 200);
        QCOMPARE(view.drawArea(), QRectF(5, 6, 7, 8));
        QCOMPARE(view.drawMargins(), QMargins(40, 40, 40, 40));
    }

    // The focus packs two numbers: the group in bits 0 to 15 and the section in bits 16 to 31.
    // Each row starts from focus, replaces one part with arg and gives the 64-bit result; accepted
    // says whether setFocusWaveIndex() then takes that result.
    void focusBits_data()
    {
        QTest::addColumn<qint64>("focus");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("arg");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("group on section 2 / group 3") << qint64(0x00020003) << "group" << 7 << qint64(0x00020007) << true;
        // 0x12345 is wider than 16 bits: 0x2345 goes into the group part, with section 1 above it.
        QTest::newRow("group takes its low 16 bits") << qint64(0x00010002) << "group" << 0x12345 << qint64(0x00012345) << true;
        // -1 has all 64 bits set. Replacing the low 16 with 7 leaves the upper 48 set, so the
        // value is still negative and gets refused.
        QTest::newRow("group on no focus stays negative") << qint64(-1) << "group" << 7 << qint64(0xFFFFFFFFFFFF0007ull) << false;
        QTest::newRow("section on group 7") << qint64(0x00000007) << "section" << 1 << qint64(0x00010007) << true;
        // Section 0x8001 over group 5 makes 0x80010005, which has the sign bit of a 32-bit int
        // set. Widened to qint64 the upper half fills with ones, so the result is negative and the
        // focus stays at 5.
        QTest::newRow("section with the top bit widens") << qint64(0x00000005) << "section" << 0x8001
                                                          << qint64(0xFFFFFFFF80010005ull) << false;
        // Here the upper 32 bits do not survive: section 1 goes above the 0xFFFF left from -1,
        // giving 0x0001FFFF. That is positive and accepted, although its group part is far beyond
        // the three records.
        QTest::newRow("section on no focus") << qint64(-1) << "section" << 1 << qint64(0x0001FFFF) << true;
    }

    void focusBits()
    {
        QFETCH(qint64, focus);
        QFETCH(QString, op);
        QFETCH(int, arg);
        QFETCH(qint64, expected);
        QFETCH(bool, accepted);
        CkWaveWidgetBase view;
        view.setWaveList(records(3));
        // A view that was only given a list still has focus -1, and the setter refuses negative
        // values, so the -1 rows start from the untouched view.
        if (focus >= 0)
            view.setFocusWaveIndex(focus);
        QCOMPARE(view.focusWaveIndex(), focus);
        // The two helpers only compute a value. In the refused rows the old focus is expected at
        // the end, so a helper that moved the focus itself would fail there.
        const qint64 value = op == QLatin1String("group") ? view.focusWithGroup(arg) : view.focusWithSection(arg);
        QCOMPARE(value, expected);
        view.setFocusWaveIndex(value);
        QCOMPARE(view.focusWaveIndex(), accepted ? expected : focus);
    }

    void focusWords()
    {
        CkWaveWidgetBase view;
        // With no focus the low word is the lower 32 bits of -1, again -1 as an int, and the
        // section is the upper 16 of those, 0xFFFF. Callers must check for a negative focus before
        // using the section as an index.
        QCOMPARE(view.focusLowWord(), -1);
        QCOMPARE(view.focusSection(), quint16(0xFFFF));
        view.setWaveList(records(1));
        // Section 2, group 7 is accepted with a single record in the list: the setter refuses an
        // empty list but does not compare the group with the record count.
        view.setFocusWaveIndex(0x00020007);
        QCOMPARE(view.focusLowWord(), 0x00020007);
        QCOMPARE(view.focusSection(), quint16(2));
    }

    void focusRefusalsAndRepaints()
    {
        StageWidget view;
        // An empty list takes no focus.
        view.setFocusWaveIndex(4);
        QCOMPARE(view.focusWaveIndex(), qint64(-1));

        view.setWaveList(records(10));
        view.resize(100, 50);
        view.show();
        // The paints caused by showing the window must be over before the count is taken, or they
        // would be mixed up with the one the focus change causes.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        const int before = view.paints;
        view.setFocusWaveIndex(4);
        QCOMPARE(view.focusWaveIndex(), qint64(4));
        // Qt delivers a requested update through the event loop, so the count is compared only
        // after the events have run.
        QCoreApplication::processEvents();
        QCOMPARE(view.paints, before + 1);
        // The same index again, and a negative one: no change, no repaint.
        view.setFocusWaveIndex(4);
        view.setFocusWaveIndex(-1);
        // Only bit 63 and the value 4 are set, which makes a negative qint64 whose low half equals
        // the current focus.
        view.setFocusWaveIndex(qint64(0x8000000000000004ull));
        QCoreApplication::processEvents();
        QCOMPARE(view.paints, before + 1);
        QCOMPARE(view.focusWaveIndex(), qint64(4));
    }

    void emptyListPaintsNothing()
    {
        StageWidget view;
        // Must be registered before the paint. QtTest matches the text exactly and fails the test
        // if the message never comes, so this also checks that the early exit was reached.
        QTest::ignoreMessage(QtDebugMsg, "波形组为空，退出重绘!");
        const paintrec::Recording r = paintrec::record(view, QSize(100, 50));
        QVERIFY(r.isEmpty());
        QVERIFY(view.stages.isEmpty());
    }

    void stagesRunInOrderOnOnePainter()
    {
        StageWidget view;
        // One record would be enough to get past the empty-list exit; the four lines expected
        // below count stages, not records.
        view.setWaveList(records(2));
        const paintrec::Recording r = paintrec::record(view, QSize(100, 50));
        QCOMPARE(view.stages, QStringList({"area", "background", "waves", "extra"}));
        QCOMPARE(r.lines().size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(r.lines()[i].points[0].y(), double(i + 1));
    }

    void listIsTheLastPushAndNeverWritesIntoTheModel()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(20));
        QVERIFY(hole.ok());
        CurrentFileInfo *model = CurrentFileInfo::instance();

        StageWidget view;
        viewfixture::pushToView(view, hole.header);
        QCOMPARE(view.waveCount(), 20);
        // Checks that both lists use the same data block, not just that their contents are equal:
        // a push must not copy the list.
        QVERIFY(view.waveList().isSharedWith(*model->anaDataList()));
        QCOMPARE(view.wave(5), model->anaData(5));
        QCOMPARE(view.fileHeader(), hole.header);
        // pushToView() leaves the focus on 0, unlike a bare setWaveList(), after which it is still
        // -1.
        QCOMPARE(view.focusWaveIndex(), qint64(0));

        // The list it already shares: nothing changes.
        const AnaDataConstList same = *model->anaDataList();
        view.setWaveList(same);
        QVERIFY(view.waveList().isSharedWith(*model->anaDataList()));

        // Appending and clearing change the view's list only.
        view.appendWave(view.wave(0));
        // The append made the view's list detach from the shared block, hence 21 entries here and
        // still 20 in the model.
        QCOMPARE(view.waveCount(), 21);
        QCOMPARE(model->groupCount(), 20);
        view.clearWaveList();
        QVERIFY(view.isWaveListEmpty());
        QCOMPARE(model->groupCount(), 20);
        QVERIFY(view.fileHeader()); // the header stays until the next one

        // After an edit the model holds new records; the next push hands them over.
        model->pushUndoState();
        // Section 1 of record 3 gets 77; below, the same place is read as
        // wave(3)->nFirstWavePos[1], with the record first and the section second.
        model->setFirstWavePos(1, 3, 77);
        viewfixture::pushToView(view, hole.header);
        QCOMPARE(view.wave(3)->nFirstWavePos[1], 77);
        QCOMPARE(view.waveCount(), 20);

        const paintrec::Recording r = paintrec::record(view, QSize(200, 100));
        // The view was never shown, so this is its first paint and stages holds the names of this
        // one only.
        QCOMPARE(view.stages.size(), 4);
        QCOMPARE(r.lines().size(), 4);

        view.setFileHeader(FileHeaderPtr());
        QVERIFY(view.fileHeader().isNull());
    }
};

QTEST_MAIN(TstWaveWidgetBase)
#include "tst_wavewidgetbase.moc"
