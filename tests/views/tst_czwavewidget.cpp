// The sediment chart read back through the recording device: scales, depth labels and grid,
// curve positions, the thickness line and captions, the pick as a marking header edit, the
// report-style use at an offset in print mode (shifted coordinates, curves clipped to their
// areas), sizes under the print factor and the English titles.

#include "common/views/RecordingPaintDevice.h"
#include "common/views/Retranslation.h"
#include "common/views/ScaleCheck.h"

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "platform/ui/FontSetup.h"
#include "views/CzWaveWidget.h"
#include "views/ShowCzWaveDataWidget.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

const QColor kLightGray(Qt::lightGray);

struct Pt {
    int pressure;
    float angle;
};

// Installs a sediment document of the given points into the model, as a load does.
FileHeaderPtr installSediment(const QVector<Pt> &pts, float step, int thickness = 0, int countField = -1)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    model->reset();
    FileHeaderPtr header = makeFileHeaderInfo();
    header->nFileKind = 1;
    header->cz.fCzStep = step;
    header->cz.nCzPointCount = countField >= 0 ? countField : pts.size();
    header->cz.nCzThickness = thickness;
    model->setFileHeader(header, true);
    CzDataPtr points = CzDataPtr::create();
    for (int i = 0; i < pts.size(); ++i)
        points->append(CzPointPtr(new _cz_point_info{i, pts.at(i).pressure, pts.at(i).angle}));
    model->setCzData(points);
    model->markSaved();
    g_nSelectedCzPoint = -1;
    return header;
}

QVector<Pt> flat(int n, int pressure = 100, float angle = 10.0f)
{
    return QVector<Pt>(n, Pt{pressure, angle});
}

// Lays the chart out at its size without showing it.
void layOut(CzWaveWidget &w, const QSize &size)
{
    w.resize(size);
    w.grab();
}

paintrec::Recording paintAt(CzWaveWidget &w, const FileHeaderPtr &header, int x, int y, const QSize &device)
{
    paintrec::RecordingPaintDevice dev(device);
    {
        QPainter p(&dev);
        CzWaveWidget::drawCzChart(&p, x, y, &w, header);
    }
    return dev.recording();
}

QVector<paintrec::Item> horizontal(const QVector<paintrec::Item> &lines, Qt::PenStyle style)
{
    QVector<paintrec::Item> out;
    for (const paintrec::Item &l : lines)
        if (l.isHorizontal() && l.penStyle == style)
            out.append(l);
    return out;
}

} // namespace

class TstCzWaveWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
    }

    void cleanup()
    {
        g_nSelectedCzPoint = -1;
        CurrentFileInfo::instance()->reset();
        CurrentFileInfo::instance()->setCzData(CzDataPtr::create());
    }

    // Depth labels every K points (never on the last), grid lines from point 2 on: dashed between
    // the labelled points, solid at multiples of K.
    void depthScale_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QVector<int>>("labelled");
        QTest::addColumn<int>("dashed");  // horizontal dashed grid rows
        QTest::addColumn<int>("solid");   // horizontal solid grid rows
        QTest::newRow("40 points: k 1, K 5") << 40 << QVector<int>{0, 5, 10, 15, 20, 25, 30, 35} << 31 << 7;
        QTest::newRow("39 points: k 1, K 5") << 39 << QVector<int>{0, 5, 10, 15, 20, 25, 30, 35} << 30 << 7;
        QTest::newRow("41 points: the last is a multiple of 5, no label") << 41 << QVector<int>{0, 5, 10, 15, 20, 25, 30, 35}
                                                                            << 31 << 8;
        QTest::newRow("400 points: k 10, K 50") << 400 << QVector<int>{0, 50, 100, 150, 200, 250, 300, 350} << 32 << 7;
        QTest::newRow("3 points") << 3 << QVector<int>{0} << 1 << 0;
    }
    void depthScale()
    {
        QFETCH(int, n);
        QFETCH(QVector<int>, labelled);
        QFETCH(int, dashed);
        QFETCH(int, solid);
        const FileHeaderPtr header = installSediment(flat(n), 10.0f);
        CzWaveWidget w(false);
        layOut(w, QSize(700, 900));
        const paintrec::Recording rec = paintAt(w, header, 0, 0, QSize(700, 900));
        const QRect d = w.depthRect();
        const double range = n * 0.1 * 10.0;
        int labels = 0;
        for (const paintrec::Item &t : rec.texts()) {
            if (t.rect.left() < d.left() || t.rect.right() > d.right() + 1 || t.text.contains(QLatin1Char('=')))
                continue;
            if (t.text == QString::number(range, 'f', 1) && t.rect.bottom() > d.bottom() - 12)
                continue; // the total at the bottom
            ++labels;
        }
        QCOMPARE(labels, labelled.size());
        for (int i : labelled) {
            const int yi = int(d.top() + i * (d.height() / double(n)));
            const QString label = QString::number(i * range / n, 'f', 1);
            bool found = false;
            // The first label hangs below the column's top edge (the depth title stands above it).
            for (const paintrec::Item &t : rec.textsEqual(label))
                found = found || (std::abs(t.rect.center().x() - d.center().x()) <= 2.0
                                  && (i == 0 ? std::abs(t.rect.top() - d.top()) <= 2.0 : std::abs(t.rect.center().y() - yi) <= 2.0));
            QVERIFY2(found, qPrintable(label));
            QVERIFY(rec.hasLine(QPointF(d.left(), yi), QPointF(d.left() + 5, yi), Qt::black));
            QVERIFY(rec.hasLine(QPointF(d.right(), yi), QPointF(d.right() - 5, yi), Qt::black));
        }
        QVERIFY(rec.textAt(QString::number(range, 'f', 1)));
        // Each grid row is one line across the pressure area and one across the angle area.
        QCOMPARE(horizontal(rec.lines(kLightGray), Qt::DashLine).size(), 2 * dashed);
        QCOMPARE(horizontal(rec.lines(kLightGray), Qt::SolidLine).size(), 2 * solid);
        for (const paintrec::Item &l : rec.lines(kLightGray))
            if (l.isHorizontal())
                QVERIFY(l.points[0].y() >= int(d.top() + 2 * (d.height() / double(n))));
    }

    // Pressure 0 on the pressure area's right edge, 200 one pixel left of its left edge; angle 0
    // on the angle area's left edge, 60 one pixel right of its right edge; scale labels at the ends.
    void curvePositionsAndScales()
    {
        const FileHeaderPtr header = installSediment({{0, 0.0f}, {200, 60.0f}, {100, 30.0f}, {50, 15.0f}}, 10.0f);
        CzWaveWidget w(false);
        layOut(w, QSize(600, 400));
        const paintrec::Recording rec = paintAt(w, header, 0, 0, QSize(600, 400));
        const QRect p = w.forceRect();
        const QRect a = w.angleRect();
        const QRect d = w.depthRect();
        QCOMPARE(w.forceRulerRect().left(), p.left());
        QCOMPARE(w.forceRulerRect().width(), p.width());
        QCOMPARE(w.angleRulerRect().left(), a.left());
        QCOMPARE(w.angleRulerRect().width(), a.width());
        const QVector<paintrec::Item> red = rec.polylines(Qt::red);
        const QVector<paintrec::Item> blue = rec.polylines(Qt::blue);
        QCOMPARE(red.size(), 1);
        QCOMPARE(blue.size(), 1);
        const double row = d.height() / 4.0;
        QCOMPARE(red[0].points[0], QPointF(p.right(), d.top()));
        QCOMPARE(red[0].points[1], QPointF(p.left() - 1, int(d.top() + row)));
        QCOMPARE(red[0].points[2], QPointF(int(p.right() - p.width() * 0.5), int(d.top() + 2 * row)));
        QCOMPARE(blue[0].points[0], QPointF(a.left(), d.top()));
        QCOMPARE(blue[0].points[1], QPointF(a.right() + 1, int(d.top() + row)));
        QCOMPARE(blue[0].points[2], QPointF(int(a.left() + a.width() * 0.5), int(d.top() + 2 * row)));
        // Scale labels: 0.0 at the right end of the pressure strip, 200.0 at its left end.
        const QRect fr = w.forceRulerRect();
        const QRect ar = w.angleRulerRect();
        QVERIFY(rec.hasLine(QPointF(fr.right(), fr.bottom()), QPointF(fr.right(), fr.bottom() - 5), Qt::black));
        QVERIFY(rec.hasLine(QPointF(ar.left(), ar.bottom()), QPointF(ar.left(), ar.bottom() - 5), Qt::black));
        const QVector<paintrec::Item> zeros = rec.textsEqual(QStringLiteral("0.0"));
        QCOMPARE(zeros.size(), 3); // both scales and the first depth label
        QVERIFY(rec.textAt(QStringLiteral("200.0"))->rect.center().x() < p.left() + 20);
        QVERIFY(rec.textAt(QStringLiteral("60.0"))->rect.center().x() > a.right() - 20);
        QCOMPARE(rec.textsEqual(QStringLiteral("120.0")).size(), 1);
        QCOMPARE(rec.textsEqual(QStringLiteral("36.0")).size(), 1);
    }

    // Without a pick the dashed line lies at the last point and the captions give the whole
    // depth; a pick in the lower half puts the captions above the line.
    void thicknessLineAndCaptions()
    {
        const FileHeaderPtr header = installSediment({{10, 2.0f}, {20, 3.5f}, {30, 4.0f}, {40, 5.25f}}, 10.0f);
        CzWaveWidget w(false);
        layOut(w, QSize(600, 400));
        const QRect p = w.forceRect();
        const QRect a = w.angleRect();
        const QRect d = w.depthRect();
        const double row = d.height() / 4.0;

        paintrec::Recording rec = paintAt(w, header, 0, 0, QSize(600, 400));
        int y = int(d.top() + row * 3);
        QCOMPARE(w.forceText(), QStringLiteral("沉渣厚度=4.00mm\n压强=40"));
        QCOMPARE(w.angleText(), QStringLiteral("沉渣厚度=4.00mm\n角度=5.25"));
        QVector<paintrec::Item> dashed;
        for (const paintrec::Item &l : rec.lines(Qt::black))
            if (l.penStyle == Qt::DashLine)
                dashed.append(l);
        QCOMPARE(dashed.size(), 2);
        QVERIFY(rec.hasLine(QPointF(p.left(), y), QPointF(p.right(), y), Qt::black));
        QVERIFY(rec.hasLine(QPointF(a.left(), y), QPointF(a.right(), y), Qt::black));
        QCOMPARE(dashed[0].penWidth, 2.0);
        // Lower half: the captions' box ends at the line.
        const paintrec::Item *caption = rec.textAt(QStringLiteral("压强=40"));
        QVERIFY(caption);
        QCOMPARE(caption->penColor, QColor(Qt::red));
        QVERIFY(caption->rect.bottom() <= y + 1);
        QVERIFY(caption->rect.right() <= p.right() - 10 + 1);
        QVERIFY(rec.textAt(QStringLiteral("角度=5.25")));
        QCOMPARE(rec.textAt(QStringLiteral("角度=5.25"))->penColor, QColor(Qt::blue));

        // Upper half pick: captions below the line.
        g_nSelectedCzPoint = 1;
        rec = paintAt(w, header, 0, 0, QSize(600, 400));
        y = int(d.top() + row);
        QCOMPARE(w.forceText(), QStringLiteral("沉渣厚度=1.00mm\n压强=20"));
        QCOMPARE(w.angleText(), QStringLiteral("沉渣厚度=1.00mm\n角度=3.5"));
        QVERIFY(rec.hasLine(QPointF(p.left(), y), QPointF(p.right(), y), Qt::black));
        QVERIFY(rec.textAt(QStringLiteral("沉渣厚度=1.00mm"))->rect.top() >= y);

        // A stale index beyond the points falls back to the last point.
        g_nSelectedCzPoint = 7;
        paintAt(w, header, 0, 0, QSize(600, 400));
        QCOMPARE(w.forceText(), QStringLiteral("沉渣厚度=4.00mm\n压强=40"));
    }

    // Nothing but the background for a count that does not match the points, no header or
    // another widget.
    void refusals()
    {
        FileHeaderPtr header = installSediment(flat(10), 10.0f, 0, 11);
        CzWaveWidget w(false);
        layOut(w, QSize(400, 300));
        QVERIFY(paintAt(w, header, 0, 0, QSize(400, 300)).isEmpty());
        const paintrec::Recording widgetRec = paintrec::record(w);
        for (const paintrec::Item &item : widgetRec.items())
            QVERIFY(item.kind == paintrec::Kind::Rect || item.kind == paintrec::Kind::Text);
        QVERIFY(!widgetRec.textAt(QStringLiteral("沉渣厚度=1.00mm")));
        header->cz.nCzPointCount = 10;
        QVERIFY(paintAt(w, FileHeaderPtr(), 0, 0, QSize(400, 300)).isEmpty());
        QWidget other;
        paintrec::RecordingPaintDevice dev;
        {
            QPainter painter(&dev);
            CzWaveWidget::drawCzChart(&painter, 0, 0, &other, header);
        }
        QVERIFY(dev.recording().isEmpty());
        QVERIFY(!paintAt(w, header, 0, 0, QSize(400, 300)).isEmpty());
    }

    // A click at a quarter of the pressure area's height picks point 25 of 100: the header's
    // thickness becomes 25 mm through the model, which marks the document once. The same pick
    // again marks nothing; a click beside the curves changes nothing.
    void pickIsAMarkingHeaderEdit()
    {
        const FileHeaderPtr header = installSediment(flat(100), 10.0f, 100);
        QVERIFY(!CurrentFileInfo::instance()->isModified());
        CzWaveWidget w(false);
        w.resize(600, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy modified(DocumentNotifier::instance(), &DocumentNotifier::modifiedChanged);
        QSignalSpy headerChanged(DocumentNotifier::instance(), &DocumentNotifier::headerChanged);
        const QRect p = w.forceRect();
        const int y = p.top() + int(std::ceil(p.height() / 4.0));
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(p.center().x(), y));
        QCOMPARE(g_nSelectedCzPoint, 25);
        QCOMPARE(header->cz.nCzThickness, 25);
        QCOMPARE(modified.size(), 1);
        QCOMPARE(modified.at(0).at(0).toBool(), true);
        QCOMPARE(headerChanged.size(), 1);
        QVERIFY(CurrentFileInfo::instance()->isModified());

        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(p.center().x(), y));
        QCOMPARE(modified.size(), 1);
        QCOMPARE(headerChanged.size(), 1);

        // The angle area picks the same way.
        const QRect a = w.angleRect();
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(a.center().x(), a.top() + int(std::ceil(a.height() / 2.0))));
        QCOMPARE(g_nSelectedCzPoint, 50);
        QCOMPARE(header->cz.nCzThickness, 50);

        // Beside the curves (the depth column, the margin): the pick and the header stay.
        QTest::mouseClick(&w, Qt::LeftButton, {}, w.depthRect().center());
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(g_nSelectedCzPoint, 50);
        QCOMPARE(header->cz.nCzThickness, 50);
        QCOMPARE(headerChanged.size(), 2);
    }

    // A new file starts without a pick; a stored thickness inside the recorded depth comes
    // back as the pick; the whole depth or none is no pick.
    void storedThicknessAsPick_data()
    {
        QTest::addColumn<int>("thickness");
        QTest::addColumn<float>("step");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("index");
        QTest::newRow("picked 25 of 100 at 1 mm a point") << 25 << 10.0f << 100 << 25;
        QTest::newRow("picked at 2 mm a point") << 150 << 20.0f << 200 << 75;
        QTest::newRow("several points per millimetre: the first") << 2 << 4.0f << 100 << 5;
        QTest::newRow("not reached exactly: the next point") << 3 << 20.0f << 100 << 2;
        QTest::newRow("whole depth") << 100 << 10.0f << 100 << -1;
        QTest::newRow("beyond the depth") << 5000 << 10.0f << 100 << -1;
        QTest::newRow("none stored") << 0 << 10.0f << 100 << -1;
        QTest::newRow("negative") << -4 << 10.0f << 100 << -1;
        QTest::newRow("no points") << 5 << 10.0f << 0 << -1;
        QTest::newRow("no step") << 5 << 0.0f << 100 << -1;
    }
    void storedThicknessAsPick()
    {
        QFETCH(int, thickness);
        QFETCH(float, step);
        QFETCH(int, points);
        QFETCH(int, index);
        QCOMPARE(CzWaveWidget::pickIndexOfThickness(thickness, step, points), index);
        // The loader keeps exactly the stored values that show as a pick (or the whole depth).
        const int kept = DocumentLoader::czThicknessToKeep(thickness, points, step);
        if (index >= 0)
            QCOMPARE(kept, thickness);
        else
            QCOMPARE(kept, DocumentLoader::czThicknessAt(points, step));

        installSediment(flat(std::max(points, 1)), step, thickness);
        ShowCzWaveDataWidget page;
        g_nSelectedCzPoint = 33;
        page.clearData();
        QCOMPARE(g_nSelectedCzPoint, -1);
        if (points > 0) {
            page.restorePick();
            QCOMPARE(g_nSelectedCzPoint, index);
        }
    }

    // The report's use: a print-mode chart sized and grabbed once, painted at an offset. Every
    // coordinate moves by the offset; the outline and the two coloured titles are drawn, not the
    // depth title; curves beyond their scales stay inside their areas.
    void printModeAtAnOffset()
    {
        scalecheck::ScopedScaleFactors factors(1.0, 3.125);
        QVector<Pt> pts = flat(60, 120, 20.0f);
        pts[10] = {500, 20.0f};  // beyond 200: left of the pressure area
        pts[20] = {120, 95.0f};  // beyond 60: right of the angle area
        pts[21] = {-80, -10.0f}; // below zero on both
        const FileHeaderPtr header = installSediment(pts, 10.0f);
        CzWaveWidget w(true);
        layOut(w, QSize(800, 600));
        QCOMPARE(w.forceRect().width() > 100, true);

        const paintrec::Recording at0 = paintAt(w, header, 0, 0, QSize(1000, 700));
        const paintrec::Recording shifted = paintAt(w, header, 100, 50, QSize(1000, 700));
        QCOMPARE(shifted.size(), at0.size());
        const QPointF offset(100, 50);
        for (int i = 0; i < at0.size(); ++i) {
            const paintrec::Item &a = at0.items().at(i);
            const paintrec::Item &b = shifted.items().at(i);
            QCOMPARE(int(b.kind), int(a.kind));
            QCOMPARE(b.points.size(), a.points.size());
            for (int k = 0; k < a.points.size(); ++k)
                QCOMPARE(b.points.at(k), a.points.at(k) + offset);
            if (a.kind == paintrec::Kind::Rect)
                QCOMPARE(b.rect, a.rect.translated(offset));
            if (a.kind == paintrec::Kind::Text) {
                QCOMPARE(b.text, a.text);
                QVERIFY(std::abs(b.rect.center().x() - a.rect.center().x() - 100) < 0.01);
                QVERIFY(std::abs(b.rect.center().y() - a.rect.center().y() - 50) < 0.01);
            }
        }

        const QRect p = w.forceRect().translated(100, 50);
        const QRect a = w.angleRect().translated(100, 50);
        // The outline of the whole chart.
        bool outline = false;
        for (const paintrec::Item &r : shifted.rects())
            outline = outline || r.rect.toRect().topLeft() == QPoint(100, 50);
        QVERIFY(outline);
        const paintrec::Item *force = shifted.textAt(QStringLiteral("压强"));
        const paintrec::Item *angle = shifted.textAt(QStringLiteral("倾角"));
        QVERIFY(force && angle);
        QCOMPARE(force->penColor, QColor(Qt::red));
        QCOMPARE(angle->penColor, QColor(Qt::blue));
        QVERIFY(force->rect.bottom() <= p.top() && angle->rect.bottom() <= a.top());
        for (const paintrec::Item &t : shifted.texts())
            QVERIFY2(!t.text.contains(QStringLiteral("厚度")) || t.text.contains(QLatin1Char('=')), qPrintable(t.text));

        // Each curve is drawn under a clip to its own area.
        const QVector<paintrec::Item> red = shifted.polylines(Qt::red);
        const QVector<paintrec::Item> blue = shifted.polylines(Qt::blue);
        QCOMPARE(red.size(), 1);
        QCOMPARE(blue.size(), 1);
        QVERIFY(red[0].clipped && blue[0].clipped);
        QVERIFY(p.contains(red[0].clip.toRect()) && red[0].clip.toRect() == p);
        QVERIFY(a.contains(blue[0].clip.toRect()) && blue[0].clip.toRect() == a);
        QVERIFY(red[0].points[10].x() < p.left());   // the value itself is not changed
        QVERIFY(blue[0].points[20].x() > a.right());

        // Rendered: no red pixel left or right of the pressure area in its upper half (the
        // captions sit in the lower half, at the last point), no blue pixel beside the angle area.
        QImage image(1000, 700, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            CzWaveWidget::drawCzChart(&painter, 100, 50, &w, header);
        }
        int strayRed = 0, strayBlue = 0, inside = 0;
        for (int yy = p.top(); yy <= p.top() + p.height() / 2; ++yy) {
            for (int xx = 0; xx < image.width(); ++xx) {
                const QRgb c = image.pixel(xx, yy);
                if (c == qRgb(255, 0, 0)) {
                    if (p.contains(xx, yy))
                        ++inside;
                    else
                        ++strayRed;
                }
                if (c == qRgb(0, 0, 255) && !a.contains(xx, yy))
                    ++strayBlue;
            }
        }
        QVERIFY(inside > 50);
        QCOMPARE(strayRed, 0);
        QCOMPARE(strayBlue, 0);
        const QString dir = QString::fromLocal8Bit(qgetenv("FYK_SHOTS_DIR"));
        if (!dir.isEmpty() && QDir().mkpath(dir)) {
            // At 300 dpi, as the report draws it: a chart area of about 18 x 12 cm.
            CzWaveWidget big(true);
            layOut(big, QSize(2100, 1400));
            QImage page(big.width() + 100, big.height() + 100, QImage::Format_RGB32);
            page.setDotsPerMeterX(11811);
            page.setDotsPerMeterY(11811);
            page.fill(Qt::white);
            QPainter painter(&page);
            CzWaveWidget::drawCzChart(&painter, 50, 50, &big, header);
            painter.end();
            page.save(QDir(dir).filePath(QStringLiteral("11-sediment-print.png")));
        }
    }

    // Every size of the print-mode chart goes through the print factor, the pressure title's font
    // as well (it stays as large as the other titles on the printed page).
    void printFactor()
    {
        installSediment(flat(40, 90, 12.0f), 10.0f);
        QStringList diffs = scalecheck::check(
            2.0, QSize(700, 500),
            [](QPainter &painter, const QSize &size) {
                CzWaveWidget w(true);
                layOut(w, size);
                CzWaveWidget::drawCzChart(&painter, 0, 0, &w, CurrentFileInfo::instance()->fileHeader());
            },
            // The title row is as tall as the two-line depth title, whose line height does not scale
            // exactly with its font: everything below moves by up to 3 px at factor 2.
            scalecheck::Tolerance{3.5, 5.0, 1.0}, scalecheck::Factor::Print);
        QVERIFY2(diffs.isEmpty(), qPrintable(diffs.mid(0, 10).join(QLatin1Char('\n'))));
    }

    // English: the three titles and the painted captions.
    void english()
    {
        const FileHeaderPtr header = installSediment(flat(40), 10.0f);
        CzWaveWidget w(true);
        layOut(w, QSize(700, 500));
        retranslation::EnglishScope english;
        QVERIFY(english.isLoaded());
        QVERIFY2(retranslation::cjkTexts(&w).isEmpty(), qPrintable(retranslation::cjkTexts(&w).join(QLatin1Char('\n'))));
        const paintrec::Recording rec = paintAt(w, header, 0, 0, QSize(700, 500));
        QVERIFY(retranslation::cjkTexts(rec).isEmpty());
        QVERIFY(rec.textAt(QStringLiteral("Pressure")));
        QVERIFY(rec.textAt(QStringLiteral("Angle")));
        QCOMPARE(w.forceText(), QStringLiteral("Sediment=40.00mm\nPressure=100"));
        QCOMPARE(w.angleText(), QStringLiteral("Sediment=40.00mm\nAngle=10"));
    }
};

QTEST_MAIN(TstCzWaveWidget)
#include "tst_czwavewidget.moc"
