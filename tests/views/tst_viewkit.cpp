// The views test kit checks itself: the recording device finds each primitive at its device
// coordinates with its pen, brush and whole text; the screen-factor check catches a size that
// skipped scaled(); the retranslation check catches a label left in Chinese; the probes read the
// right rows; the fixture opens a generated file through the loader and pushes it like the window.

#include "common/views/GrabProbe.h"
#include "common/views/RecordingPaintDevice.h"
#include "common/views/Retranslation.h"
#include "common/views/ScaleCheck.h"
#include "common/views/TextFit.h"
#include "common/views/ViewFixture.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "platform/ui/FontSetup.h"
#include "views/CkWaveWidgetBase.h"
#include "views/ShowCkWaveDataWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Draws a tick of scaled(8) (or a plain 8 when told to forget the scale) and a label of
// scaled(10) pixels, the way every view should size its drawing.
class TickWidget : public QWidget
{
public:
    explicit TickWidget(bool forgetScale) : m_bForget(forgetScale) {}

protected:
    // The tick is drawn before the label, so in a recording it is item #0 and the label comes
    // after it. The scale check test names "#0 line" in its expected message, so a new drawing
    // call ahead of the tick would break that test.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // With a screen factor of 2 the scaled tick is 16 pixels long and the forgetful one stays
        // at 8. Its start point, its pen and the label go through scaled() in both cases, so the
        // length is the single thing that can differ.
        const int tick = m_bForget ? 8 : scaled(8);
        p.setPen(QPen(Qt::black, scaled(2)));
        p.drawLine(QPointF(scaled(10), scaled(4)), QPointF(scaled(10), scaled(4) + tick));
        QFont f = p.font();
        f.setPixelSize(scaled(10));
        p.setFont(f);
        p.setPen(Qt::blue);
        p.drawText(QRect(0, scaled(14), width(), scaled(14)), Qt::AlignCenter, QStringLiteral("500"));
    }

private:
    bool m_bForget;
};

// A panel whose first label retranslates itself, and whose second was set once in Chinese.
class PanelWidget : public QWidget
{
public:
    explicit PanelWidget(bool withStaleLabel)
    {
        auto *layout = new QVBoxLayout(this);
        m_pTitle = new QLabel(this);
        m_pTitle->setObjectName(QStringLiteral("title"));
        layout->addWidget(m_pTitle);
        m_pButton = new QPushButton(this);
        layout->addWidget(m_pButton);
        if (withStaleLabel) {
            // The label is a child of the panel but has no member pointing to it, so retranslate()
            // cannot reach it and its text survives every language change.
            auto *stale = new QLabel(QStringLiteral("厚度(mm)"), this);
            stale->setObjectName(QStringLiteral("stale"));
            layout->addWidget(stale);
        }
        // The same method gives the texts at construction and after a language change. While no
        // catalogue is loaded, translate() returns its source text, so the panel starts in
        // Chinese.
        retranslate();
    }

protected:
    // Qt delivers LanguageChange to widgets when a translator is installed or removed. This is the
    // path by which the two member widgets follow the switch in both directions. Other change
    // events go straight on to the base class.
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(e);
    }

private:
    void retranslate()
    {
        // Texts of a context the project's catalogue holds.
        m_pTitle->setText(QCoreApplication::translate("FileListWidget", "当前目录"));
        m_pButton->setText(QCoreApplication::translate("FileListWidget", "打开文件"));
    }
    QLabel *m_pTitle = nullptr;
    QPushButton *m_pButton = nullptr;
};

// A red row from x 2 to 20 at y 5 on white.
class RowWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // A width of 19 from x 2 covers the pixels 2 to 20 inclusive (2 + 19 - 1 = 20). The probe
        // test and the recorded widget test both rely on this count.
        p.fillRect(QRect(2, 5, 19, 1), Qt::red);
    }
};

} // namespace

// QtTest runs the slots in the order they are declared, all in one process. The model behind
// CurrentFileInfo::instance() and the scale factors are shared between them, so a test that
// changes a factor has to leave it as it found it, and a test that needs records loads its own
// file first.
class TstViewKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
    }

    void recorderFindsEachPrimitiveInDeviceCoordinates()
    {
        paintrec::RecordingPaintDevice device(QSize(400, 300));
        QImage image(10, 6, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QFont font;
        font.setPixelSize(14);
        {
            // The painter lives in its own block so that it has finished with the device before
            // the recording is read.
            QPainter p(&device);
            p.translate(10, 20);
            // The scale applies before the translation, so a point (x, y) drawn from here on lands
            // at (10 + 2x, 20 + 2y). Example: the line's end (10, 0) becomes (30, 20), and the
            // polyline's (3, 4) becomes (16, 28).
            p.scale(2, 2);
            p.setPen(QPen(Qt::red, 3, Qt::DashLine));
            p.drawLine(QPointF(0, 0), QPointF(10, 0));
            p.setPen(QPen(QColor(0, 128, 0), 1));
            p.drawPolyline(QPolygonF({QPointF(0, 0), QPointF(1, 2), QPointF(3, 4)}));
            // The corner (1, 1) goes to (12, 22) and the side of 4 doubles to 8, which gives the
            // rectangle expected below.
            p.fillRect(QRect(1, 1, 4, 4), QColor(240, 240, 240));
            // The target of 5 x 3 doubles to 10 x 6 on the device. The source rectangle is in the
            // image's own pixels and must come back without the transform.
            p.drawImage(QRectF(0, 0, 5, 3), image, QRectF(0, 0, 10, 6));
            // Without this the text would be doubled and shifted as well. After the reset only the
            // offset (5, 7) applies to it.
            p.resetTransform();
            p.translate(5, 7);
            p.setFont(font);
            p.setPen(Qt::blue);
            p.drawText(QRect(0, 0, 200, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("厚度(mm)"));
        }
        const paintrec::Recording &r = device.recording();

        const QVector<paintrec::Item> red = r.lines(Qt::red);
        QCOMPARE(red.size(), 1);
        QCOMPARE(red[0].points[0], QPointF(10, 20));
        QCOMPARE(red[0].points[1], QPointF(30, 20));
        // The recorded width is the pen's own 3, not the 6 it would be after the painter's scale
        // of 2; positions are mapped and pen widths are not.
        QCOMPARE(red[0].penWidth, 3.0);
        QCOMPARE(red[0].penStyle, Qt::DashLine);
        QVERIFY(red[0].isHorizontal());

        const QVector<paintrec::Item> green = r.polylines(QColor(0, 128, 0));
        QCOMPARE(green.size(), 1);
        QCOMPARE(green[0].points, QVector<QPointF>({QPointF(10, 20), QPointF(12, 24), QPointF(16, 28)}));

        const QVector<paintrec::Item> fills = r.rects(QColor(240, 240, 240));
        QCOMPARE(fills.size(), 1);
        QCOMPARE(fills[0].rect, QRectF(12, 22, 8, 8));
        QCOMPARE(fills[0].penStyle, Qt::NoPen);

        const QVector<paintrec::Item> images = r.images();
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].rect, QRectF(10, 20, 10, 6));
        QCOMPARE(images[0].source, QRectF(0, 0, 10, 6));
        QCOMPARE(images[0].imageSize, QSize(10, 6));

        // One drawText call is one text, whatever fonts Qt split it into.
        QCOMPARE(r.texts().size(), 1);
        const paintrec::Item *text = r.textAt(QStringLiteral("厚度(mm)"));
        QVERIFY(text);
        QCOMPARE(text->penColor, QColor(Qt::blue));
        QCOMPARE(text->fontPixelSize, 14);
        QCOMPARE(text->baseline.x(), 5.0);
        // The text rectangle is 30 high and starts at y 7 after the translation, so the vertically
        // centred text has to lie within 7 to 37.
        QVERIFY(text->rect.top() >= 7 && text->rect.bottom() <= 37);
        QVERIFY(paintrec::containsCjk(text->text));
        QVERIFY(!paintrec::containsCjk(QStringLiteral("Thickness (mm) 0.5")));
    }

    // A painter one pixel off is not what the test asked for.
    void recorderCatchesAWrongCoordinate()
    {
        paintrec::RecordingPaintDevice device(QSize(200, 100));
        {
            QPainter p(&device);
            p.translate(20, 0);
            p.setPen(Qt::red);
            p.drawLine(QPointF(100, 10), QPointF(100, 18));
            QFont f = p.font();
            f.setPixelSize(10);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QRect(100, 20, 40, 20), Qt::AlignCenter, QStringLiteral("500"));
        }
        const paintrec::Recording &r = device.recording();
        // The ends are asked for in the opposite order to the drawing (18 to 10 instead of 10 to
        // 18), so the match must not depend on the direction of the line.
        QVERIFY(r.hasLine(QPointF(120, 18), QPointF(120, 10), Qt::red));
        QVERIFY(!r.hasLine(QPointF(121, 10), QPointF(121, 18), Qt::red));
        // Right place, wrong colour: the pen is part of the match, so a black line must not be
        // found where the red one is.
        QVERIFY(!r.hasLine(QPointF(120, 10), QPointF(120, 18), Qt::black));
        // The position asked for is the centre of the text. The rectangle starts at 100 + 20 = 120
        // and is 40 wide, so its centre is x 140; in y it is 20 + 20 / 2 = 30. Being 5 pixels off,
        // as in the next check, is already too far.
        QVERIFY(r.hasTextAt(QStringLiteral("500"), QPointF(140, 30)));
        QVERIFY(!r.hasTextAt(QStringLiteral("500"), QPointF(145, 30)));
        QVERIFY(!r.hasTextAt(QStringLiteral("1000"), QPointF(140, 30)));
    }

    void recorderKeepsSeparateTextsApart()
    {
        paintrec::RecordingPaintDevice device(QSize(300, 100));
        {
            QPainter p(&device);
            QFont f = p.font();
            f.setPixelSize(12);
            p.setFont(f);
            p.drawText(QPointF(10, 20), QStringLiteral("X"));
            p.drawText(QPointF(60, 20), QStringLiteral("X'"));
            // A line break inside one drawText call splits it into two recorded texts, one for
            // each printed line, so this call adds two entries to the list of strings.
            p.drawText(QRect(0, 30, 300, 40), Qt::AlignCenter, QStringLiteral("第一行\nsecond"));
        }
        QCOMPARE(device.recording().textStrings(),
                 QStringList({QStringLiteral("X"), QStringLiteral("X'"), QStringLiteral("第一行"), QStringLiteral("second")}));
    }

    // The text-fit check finds each way a text can fail to be read whole (overlapped, cut, shortened,
    // crossed by a line, off the sheet or out of its cell), and passes texts that only touch, rows a
    // list scrolls half out of sight, labels inside their widgets, a rule under a text, a tick that
    // ends above it and lines hidden under a ground or clipped away.
    void textFitCheckFindsOverlapsCutsAndShortenings_data()
    {
        // The number picks the drawing in the test below. An empty fault means that the check must
        // report nothing; otherwise it must report exactly one fault containing the given words.
        QTest::addColumn<int>("drawing");
        QTest::addColumn<QString>("fault");
        QTest::newRow("apart") << 0 << QString();
        QTest::newRow("side by side, touching") << 1 << QString();
        QTest::newRow("overlapping") << 2 << QStringLiteral("overlaps \"1000\"");
        QTest::newRow("wider than its rectangle") << 3 << QStringLiteral("is cut by its rectangle");
        QTest::newRow("shortened") << 4 << QStringLiteral("is shortened");
        QTest::newRow("label wider than its widget") << 5 << QStringLiteral("leaves its widget");
        QTest::newRow("label in its widget") << 6 << QString();
        QTest::newRow("a tick through the figures") << 7 << QStringLiteral("is crossed by a line");
        QTest::newRow("a curve through the text") << 8 << QStringLiteral("is crossed by a line");
        QTest::newRow("a rule under the text") << 9 << QString();
        QTest::newRow("a tick ending above the text") << 10 << QString();
        QTest::newRow("a line under a white ground") << 11 << QString();
        QTest::newRow("a line clipped away") << 12 << QString();
        QTest::newRow("off the sheet") << 13 << QStringLiteral("leaves the sheet");
        QTest::newRow("out of its cell") << 14 << QStringLiteral("leaves its cell");
        QTest::newRow("inside its cell") << 15 << QString();
    }
    void textFitCheckFindsOverlapsCutsAndShortenings()
    {
        QFETCH(int, drawing);
        QFETCH(QString, fault);
        QStringList found;
        // Cases 5 and 6 need a real label in a real widget, because the fault is text that
        // outgrows the widget's own 40 x 20 pixels. The other cases paint straight onto the
        // recording device.
        if (drawing == 5 || drawing == 6) {
            QWidget holder;
            holder.resize(300, 60);
            auto *label = new QLabel(drawing == 5 ? QStringLiteral("a label far too long for it") : QStringLiteral("fits"), &holder);
            label->setGeometry(10, 10, 40, 20);
            holder.show();
            found = textfit::check(holder, QStringLiteral("holder"));
        } else {
            paintrec::RecordingPaintDevice device(QSize(300, 100));
            double w = 0.0;
            {
                QPainter p(&device);
                QFont f = p.font();
                f.setPixelSize(12);
                p.setFont(f);
                // The metrics are taken for the recording device, so w is the advance of "1000" as
                // it is laid out there. The positions below are derived from w and therefore hold
                // for whatever font the machine supplies.
                const QFontMetricsF m(f, &device);
                w = m.horizontalAdvance(QStringLiteral("1000"));
                if (drawing == 11 || drawing == 12) {
                    // A line through where the text goes, then a ground or a clip keeps it off.
                    if (drawing == 12)
                        p.setClipRect(QRectF(0, 0, 300, 5));
                    // This line runs through the middle of the place where "1000" is drawn
                    // afterwards. In case 11 the white ground is filled over it before the text,
                    // and that order is what hides it; a ground drawn before the line would leave
                    // the text crossed.
                    p.drawLine(QPointF(10 + w / 2, 24), QPointF(10 + w / 2, 16));
                    // The clip must end before the text is drawn. It leaves only the top 5 rows,
                    // while the text stands on y 20, so the text itself would be cut away.
                    p.setClipping(false);
                    if (drawing == 11)
                        p.fillRect(QRectF(8, 8, w + 4, 16), Qt::white);
                }
                p.drawText(QPointF(10, 20), QStringLiteral("1000"));
                if (drawing == 0)
                    p.drawText(QPointF(200, 20), QStringLiteral("2000"));
                // The second text starts exactly where the advance of the first ends, at 10 + w.
                // Shared edges are allowed; case 2 moves the start back to 10 + w / 2 to get a
                // real overlap.
                if (drawing == 1)
                    p.drawText(QPointF(10 + w, 20), QStringLiteral("2000"));
                if (drawing == 2)
                    p.drawText(QPointF(10 + w / 2, 24), QStringLiteral("2000"));
                // The rectangle is half as wide as the advance of "1000", which leaves too little
                // room for "2000".
                if (drawing == 3)
                    p.drawText(QRectF(100, 40, w / 2, 20), Qt::AlignCenter, QStringLiteral("2000"));
                // The text is shortened before drawText sees it, so the recording holds only the
                // elided string and the check has to recognise the shortening from that.
                if (drawing == 4)
                    p.drawText(QPointF(100, 60), m.elidedText(QStringLiteral("Verticality"), Qt::ElideRight, w));
                // The text "1000" stands on the baseline y = 20 from x = 10; its figures reach up
                // about 9 px.
                if (drawing == 7)
                    p.drawLine(QPointF(10 + w / 2, 24), QPointF(10 + w / 2, 16));
                // The middle point of the curve lies at a third of the text's width and at y 18,
                // between the baseline at 20 and the top of the figures near 11. The curve
                // therefore passes through the figures although both its ends lie outside them.
                if (drawing == 8)
                    p.drawPolyline(QPolygonF({QPointF(0, 30), QPointF(10 + w / 3, 18), QPointF(100, 0)}));
                if (drawing == 9) {
                    // Under the baseline, through the tails of "g" and "p".
                    p.drawText(QPointF(100, 60), QStringLiteral("gap"));
                    p.drawLine(QPointF(98, 62), QPointF(140, 62));
                }
                // The tick ends at y 8, about 3 pixels above the figures, whose top is near 20 - 9
                // = 11.
                if (drawing == 10)
                    p.drawLine(QPointF(10 + w / 2, 0), QPointF(10 + w / 2, 8));
            }
            textfit::Options sheet;
            // The sheet is made to start at x 20 while "1000" starts at x 10, so the text sticks
            // out on the left.
            if (drawing == 13)
                sheet.bounds = QRectF(20, 0, 280, 100);
            // The cell ends at 5 + w / 2 and the text at 10 + w, so more than half of it lies
            // outside. In case 15 the cell runs from 5 to 15 + w, which leaves 5 pixels free on
            // either side.
            if (drawing == 14)
                sheet.cells << QRectF(5, 5, w / 2, 20);
            if (drawing == 15)
                sheet.cells << QRectF(5, 5, w + 10, 20);
            found = textfit::faults(device.recording(), QStringLiteral("painter"), sheet);
        }
        if (fault.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        } else {
            // One fault in the drawing must give one message. In the overlap case this means that
            // the pair is reported once and not again from the other text's side.
            QCOMPARE(found.size(), 1);
            QVERIFY2(found[0].contains(fault), qPrintable(found[0]));
        }
        // A row cut by the bottom of a view that scrolls vertically is scrolling, not a cut.
        textfit::Options scrolling;
        // This last part does not depend on the data row and runs again with each of them. The
        // scroller's area matches the clip set below: the text's baseline at y 36 lies under the
        // edge at 30, so the row is half visible.
        scrolling.verticalScrollers << QRectF(0, 0, 300, 30);
        paintrec::RecordingPaintDevice device(QSize(300, 100));
        {
            QPainter p(&device);
            p.setClipRect(QRect(0, 0, 300, 30));
            p.drawText(QPointF(10, 36), QStringLiteral("row 7"));
        }
        // The same recording is judged twice. With the scroller named it has no fault; without it,
        // the next line expects one, which shows that the exemption comes from the option alone.
        QCOMPARE(textfit::faults(device.recording(), QString(), scrolling), QStringList());
        QCOMPARE(textfit::faults(device.recording(), QString()).size(), 1);
    }

    void recordedWidgetIsPaintedAtItsOwnCoordinates()
    {
        RowWidget w;
        const paintrec::Recording r = paintrec::record(w, QSize(40, 12));
        const QVector<paintrec::Item> reds = r.rects(Qt::red);
        QCOMPARE(reds.size(), 1);
        QCOMPARE(reds[0].rect, QRectF(2, 5, 19, 1));
    }

    void scaleCheckPassesScaledSizesAndCatchesAMissingScale()
    {
        // The check is given a function that builds the widget, and each call hands over a new one
        // together with its ownership.
        const auto good = [] { return std::unique_ptr<QWidget>(new TickWidget(false)); };
        const auto bad = [] { return std::unique_ptr<QWidget>(new TickWidget(true)); };
        QCOMPARE(scalecheck::check(2.0, QSize(120, 40), good), QStringList());
        QCOMPARE(scalecheck::check(1.5, QSize(120, 40), good), QStringList());
        // At factor 2 the tick should run from (20, 8) to (20, 24) but ends at (20, 16). The label
        // is scaled properly, so the tick must be the only problem reported.
        const QStringList problems = scalecheck::check(2.0, QSize(120, 40), bad);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains(QLatin1String("#0 line")), qPrintable(problems[0]));
        // The factor is back where it was.
        QCOMPARE(screenScaleFactor(), 1.0);
    }

    // A painter for the printed page takes every size through the print factor; one that
    // takes the screen factor instead shows up at the print factor of a 300-dpi page.
    void printCheckCatchesAScreenSizeOnThePage()
    {
        const auto page = [](bool screenTick) {
            // The flag is captured by value because the returned painter is called after page()
            // has ended, when a reference to its parameter would no longer be valid.
            return [screenTick](QPainter &p, const QSize &size) {
                p.setPen(QPen(Qt::black, scaled(2, true)));
                // This full-width line is item #0 and is right in both painters. The tick that
                // follows is item #1, the index expected in the message below.
                p.drawLine(QPointF(0, scaled(10, true)), QPointF(size.width(), scaled(10, true)));
                // At the print factor of 3.125 the tick should be 8 x 3.125 = 25 pixels long. The
                // screen factor knows nothing of the page, so the wrong painter's tick does not
                // grow with it.
                const int tick = screenTick ? scaled(8) : scaled(8, true);
                p.drawLine(QPointF(scaled(20, true), scaled(10, true)), QPointF(scaled(20, true), scaled(10, true) + tick));
            };
        };
        const scalecheck::Painter good = page(false), bad = page(true);
        QCOMPARE(scalecheck::check(3.125, QSize(200, 50), good, scalecheck::Tolerance(), scalecheck::Factor::Print),
                 QStringList());
        const QStringList problems =
            scalecheck::check(3.125, QSize(200, 50), bad, scalecheck::Tolerance(), scalecheck::Factor::Print);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].startsWith(QLatin1String("#1 line")), qPrintable(problems[0]));
        QCOMPARE(printScaleFactor(), 3.125);
    }

    void scaleCheckReportsDifferentDrawings()
    {
        paintrec::Recording a, b;
        // The item keeps its default kind, which must be something other than Text for the last
        // comparison of this test to find a difference.
        paintrec::Item line;
        line.points = {QPointF(0, 0), QPointF(10, 0)};
        a.append(line);
        // One recording holds an item and the other is still empty, so a differing number of items
        // has to be reported as well.
        QVERIFY(!scalecheck::compare(a, b, 2.0).isEmpty());
        paintrec::Item text;
        text.kind = paintrec::Kind::Text;
        text.text = QStringLiteral("1000");
        b.append(text);
        QVERIFY(scalecheck::compare(a, b, 2.0).first().contains(QLatin1String("kind")));
    }

    void retranslationCheckCatchesAnUntranslatedLabel()
    {
        // Both panels are built before the language switch, so they can reach English only through
        // their change events and not through their constructors.
        PanelWidget clean(false);
        PanelWidget stale(true);
        QVERIFY(!retranslation::cjkTexts(&clean).isEmpty()); // Chinese before the switch
        {
            retranslation::EnglishScope english;
            // If the catalogue does not load, the test stops here and prints the path it tried,
            // instead of failing later on a text that looks untranslated.
            QVERIFY2(english.isLoaded(), qPrintable(retranslation::EnglishScope::cataloguePath()));
            QCOMPARE(clean.findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("Current Directory"));
            QCOMPARE(retranslation::cjkTexts(&clean), QStringList());
            // The stale panel's title and button do follow the switch, so of its three texts only
            // the fixed label may remain.
            const QStringList left = retranslation::cjkTexts(&stale);
            QCOMPARE(left.size(), 1);
            QVERIFY2(left[0].contains(QLatin1String("'stale'")), qPrintable(left[0]));
        }
        // The scope has ended and taken the translator with it. The title returning to Chinese
        // shows that the panel was told of that change too.
        QCOMPARE(clean.findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("当前目录"));
    }

    void retranslationCheckReadsPaintedTexts()
    {
        paintrec::RecordingPaintDevice device(QSize(200, 50));
        {
            QPainter p(&device);
            p.drawText(QPointF(5, 20), QStringLiteral("mm"));
            p.drawText(QPointF(50, 20), QStringLiteral("深度"));
        }
        const QStringList left = retranslation::cjkTexts(device.recording());
        QCOMPARE(left.size(), 1);
        QVERIFY(left[0].endsWith(QStringLiteral("深度")));
    }

    void probesReadRowsAndColours()
    {
        RowWidget w;
        w.resize(40, 12);
        const QImage img = grabprobe::grab(w);
        QCOMPARE(img.size(), QSize(40, 12));
        // The arguments are the row, then the first and last column, both inclusive. Columns 2 to
        // 20 are the whole red run; starting at 1 takes in a white pixel and must fail.
        QVERIFY(grabprobe::rowIs(img, 5, 2, 20, Qt::red));
        QVERIFY(!grabprobe::rowIs(img, 5, 1, 20, Qt::red));
        QVERIFY(!grabprobe::rowIs(img, 4, 2, 20, Qt::red));
        // Unlike rowIs, one matching pixel is enough: the range 18 to 30 meets the red run only in
        // columns 18 to 20.
        QVERIFY(grabprobe::rowHas(img, 5, 18, 30, Qt::red));
        QVERIFY(!grabprobe::rowHas(img, 6, 0, 39, Qt::red));
        QCOMPARE(grabprobe::countColour(img, Qt::red), 19);
        QCOMPARE(grabprobe::boundsOf(img, Qt::red), QRect(2, 5, 19, 1));
    }

    void fixtureOpensAGeneratedFileAndPushesItLikeTheWindow()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(30));
        QVERIFY(hole.ok());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        QCOMPARE(model->groupCount(), 30);
        QCOMPARE(model->fileHeader(), fx.header());
        double start = 0, end = 0;
        getMudDistanceRange(hole.header, &start, &end);
        // Both sides are narrowed to float, so digits beyond float precision do not decide the
        // comparison.
        QCOMPARE(float(start), float(viewfixture::kMudStart));
        QCOMPARE(float(end), float(viewfixture::kMudEnd));
        QCOMPARE(model->sampleOffset(0), viewfixture::kSampleOffset);
        QCOMPARE(model->imageWidth(1), viewfixture::kImageWidth);
        // The gray image has one row for each record, hence 30 rows for 30 records.
        QCOMPARE(model->grayImage(1)->height(), 30);
        // The expected onset comes from what the generator reports for the same record, so the
        // loader is compared with the generated data and not with its own output.
        QCOMPARE(model->anaData(3)->nFirstWavePos[1], hole.truth.points[3].onset[1]);

        ShowCkWaveDataWidget page;
        viewfixture::pushToPage(page, hole);
        QCOMPARE(page.waveCount(), 30);
        QCOMPARE(page.fileHeader(), hole.header);

        CkWaveWidgetBase view;
        viewfixture::pushToView(view, hole.header);
        // Sharing is asked for, not just equal contents: the view must hold the model's own list
        // and not a copy of it.
        QVERIFY(view.waveList().isSharedWith(*model->anaDataList()));
        QCOMPARE(view.fileHeader(), hole.header);
        QCOMPARE(view.focusWaveIndex(), qint64(0));

        // A second file replaces the first in the same header record.
        const viewfixture::Hole second = fx.loadHole(viewfixture::defaultPlan(12), synth::FileVersion::Raw16,
                                                     QStringLiteral("raw.fyk"));
        QVERIFY(second.ok());
        QVERIFY(second.result.raw);
        QCOMPARE(model->groupCount(), 12);
        // Both holes point to the same header record, so after the second load hole.header
        // describes the second file. Values of the first file that are needed later have to be
        // taken before loading another.
        QCOMPARE(second.header, hole.header);
    }

    // The follower keeps a view outside a page on the model's current records through edits,
    // undo, header edits and another load, as a page keeps its views.
    void followerRepushesAfterEveryAnnouncedChange()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(12));
        QVERIFY(hole.ok());
        CurrentFileInfo *model = CurrentFileInfo::instance();
        CkWaveWidgetBase view;
        viewfixture::pushToView(view, hole.header);
        {
            viewfixture::ModelFollower followView(view);

            // This copy stands for the state before the edit. The comparisons below work only if
            // the edit leaves the copy's contents alone and gives the model a different list.
            const AnaDataConstList before = *model->anaDataList();
            const int echo = hole.truth.points[2].onset[1] + 2;
            // The sample two places after the onset must carry signal beforehand, or finding a
            // zero there after the edit would prove nothing.
            QVERIFY(view.wave(2)->nData[1][echo] != 0);
            model->zeroSectionFront(1, 0, 5, 399);
            QVERIFY(*model->anaDataList() != before);
            QVERIFY(view.waveList().isSharedWith(*model->anaDataList()));
            // Record 2 and channel 1 lie inside the section just zeroed. The view is not pushed
            // again by the test, so the zero can only have come through the follower.
            QCOMPARE(view.wave(2)->nData[1][echo], int16_t(0));
            QVERIFY(followView.pushes() > 0);

            model->undo();
            // Here the contents are compared and not the sharing: undo has to bring back the
            // records as they were.
            QVERIFY(view.waveList() == before);

            QVERIFY(model->editFileHeader([](_file_header_info &h) { h.fyk.fSoundSpeed = 1480.0f; }));
            QCOMPARE(view.fileHeader()->fyk.fSoundSpeed, 1480.0f);

            const viewfixture::Hole second = fx.loadHole(viewfixture::defaultPlan(7), synth::FileVersion::Ana20,
                                                         QStringLiteral("second.fyk"));
            QVERIFY(second.ok());
            // The count drops from 12 to 7 without a call to pushToView, so a newly loaded file
            // reaches the view through the follower as well.
            QCOMPARE(view.waveCount(), 7);
        }
        // A follower that is gone pushes nothing.
        model->zeroSectionFront(2, 0, 3, 399);
        // The follower was destroyed at the end of the block above. The edit gives the model a new
        // list, and the view still holds the one from the last push.
        QVERIFY(!view.waveList().isSharedWith(*model->anaDataList()));
    }
};

QTEST_MAIN(TstViewKit)
#include "tst_viewkit.moc"
