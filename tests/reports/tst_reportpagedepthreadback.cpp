// The report page of a generated hole printed to a 300-dpi A4 PDF and read back as pixels: the
// section images, the offset curves and the depth ruler put one depth on one row. The hole starts
// at 1 m and its walls step outwards at 10 m, so the first-wave line of the section, the diameter
// curve and the red wall curve jump at the row of the ruler's 10-m tick, and nothing of the
// images or curves lies above the 1-m tick.
#include "ReadBack.h"
#include "common/ModelFixture.h"
#include "common/UiResources.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "views/CkOffsetCurveWidget.h"
#include "tools/synth/Synth.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using Page = FYKPrintPreivewWidget;

namespace {

constexpr int kDpi = 300;
constexpr double kStepDepth = 10.0; // m, where the walls step outwards

QRect onPage(Page &page, QWidget *w)
{
    return QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
}

bool near(QRgb px, QRgb c)
{
    return qAbs(qRed(px) - qRed(c)) < 60 && qAbs(qGreen(px) - qGreen(c)) < 60 && qAbs(qBlue(px) - qBlue(c)) < 60;
}

// Per row of area: the leftmost x of colour c, or -1.
QVector<int> leftmost(const QImage &img, const QRect &area, QRgb c)
{
    QVector<int> xs;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int found = -1;
        for (int x = area.left(); x <= area.right() && found < 0; ++x)
            if (near(img.pixel(x, y), c))
                found = x;
        xs.append(found);
    }
    return xs;
}

// The row where a line of colour c that steps sideways arrives at its lower position: the first
// row with a pixel of c within two pixels of where the line runs far below the step (a curve's
// slanted joining segment reaches it at its lower end, a broken line starts there). -1 when the
// line does not step.
int jumpRow(const QImage &img, const QRect &area, QRgb c)
{
    const QVector<int> xs = leftmost(img, area, c);
    QVector<int> rows;
    for (int i = 0; i < xs.size(); ++i)
        if (xs[i] >= 0)
            rows.append(i);
    if (rows.size() < 20)
        return -1;
    const int upper = xs[rows[rows.size() / 4]];     // a row well above the step
    const int lower = xs[rows[rows.size() * 7 / 8]]; // a row well below it
    if (qAbs(upper - lower) < 8)
        return -1;
    for (int i : rows) {
        const int y = area.top() + i;
        for (int x = lower - 2; x <= lower + 2; ++x)
            if (area.contains(x, y) && near(img.pixel(x, y), c))
                return y;
    }
    return -1;
}

// The first row of area holding a pixel that is neither white nor of the frame (black or gray
// lines) nor green: the top of the section images.
int firstImageRow(const QImage &img, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qRed(px) == qGreen(px) && qGreen(px) == qBlue(px) && qRed(px) > 20 && qRed(px) < 235)
                return y;
        }
    return -1;
}

// Rows of black pixels in one column.
QVector<int> blackRows(const QImage &img, int x, int top, int bottom)
{
    QVector<int> rows;
    for (int y = top; y <= bottom; ++y)
        if (qGray(img.pixel(x, y)) < 80)
            rows.append(y);
    return rows;
}

} // namespace

class TstReportPageDepthReadback : public QObject
{
    Q_OBJECT

    _report_options m_saved{};

private slots:
    void initTestCase()
    {
        initUiResources();
        m_saved = ReportOptions;
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(),
                 "pdftoppm (poppler-utils) is needed");
    }

    void cleanupTestCase()
    {
        ReportOptions = m_saved;
        Page::setPainters(Page::defaultPainters());
    }

    void oneDepthOneRowAcrossTheImagesRow()
    {
        // 1.00 .. 20.95 m; walls 0.55 m above 10 m and 0.70 m from 10 m down (design 1.2 m).
        synth::HolePlan plan;
        plan.points = 400;
        plan.walls = [](int, double below) {
            const double w = below + 1.0 < kStepDepth - 1e-9 ? 0.55 : 0.70;
            return std::array<double, 4>{w, w, w, w};
        };
        modelfixture::load(plan);
        for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
            ReportOptions.bytes()[i] = defaultReportOption(i);
        ReportOptions.bGray = 1;
        ReportOptions.bPYLines = 1;
        ReportOptions.bPnt3D = 0;
        ReportOptions.bLine = 1;
        ReportOptions.nLineWidth = 1;
        ReportOptions.bHGrid = 0;
        ReportOptions.bVGrid = 0;
        FileHeaderPtr h = makeFileHeaderInfo();
        *h = *CurrentFileInfo::instance()->fileHeader();
        h->fyk.bColorImage = 0;

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(kDpi);
        printer.setFullPage(true);
        setPrintScaleFactor(printer.resolution() / 96.0);
        Page page(h, printer.resolution());
        {
            QPainter painter(&printer);
            page.resize(painter.window().size());
            page.grab();
            Page::renderReportPage(h, &painter, &page);
        }
        const QRect sections = onPage(page, page.holder(Page::GrayImage));
        const QRect ruler = onPage(page, page.holder(Page::DepthRuler));
        const QRect curves = onPage(page, page.holder(Page::HdvImage));
        QCOMPARE(sections.top(), ruler.top());
        QCOMPARE(curves.top(), ruler.top());
        const int s48 = scaled(48, true);
        const Page::DepthScale scale = Page::depthScale(Page::recordedDepth(h), ruler.top() + s48, ruler.bottom(),
                                                        scaled(30, true));
        QVERIFY(scale.valid);
        QCOMPARE(scale.step, 1.0);
        const auto tickY = [&](int i) { return int(i * scale.pitch + scale.top); };

        const QImage img = ReadBack::pdfPicture(pdf, kDpi);
        QVERIFY(!img.isNull());
        QVERIFY(qAbs(img.width() - page.width()) <= 2);

        // The ruler: ticks read off its right edge, the 1-m and 10-m ones where the scale puts them.
        const int rulerTickX = ruler.right() - 1;
        const QVector<int> ticks = blackRows(img, rulerTickX, scale.top, scale.yEnd - 2);
        for (int i : {1, 10})
            QVERIFY2(ticks.contains(tickY(i)), qPrintable(QStringLiteral("no ruler tick at %1 m").arg(i)));

        // Section A (X-X') of the gray holder, as the page places it beside the curves; its left
        // image column holds the X line, whose wall moves outwards (left) at 10 m.
        const int half = sections.width() / 2;
        const QRect a(QPoint(sections.left(), sections.top()), QPoint(sections.left() + half - 2, sections.bottom()));
        const QRect leftColumn(a.left() + 4, scale.top, a.width() / 2 - 8, scale.yEnd - scale.top);
        const int lineJump = jumpRow(img, leftColumn, qRgb(0, 255, 0));
        // The plots of the diameter and the X-X' walls where the page's panel lays them out.
        CkOffsetCurveWidget panel(true, nullptr);
        panel.resize(curves.size());
        panel.grab();
        const auto plotColumn = [&](QWidget *plot) {
            const QRect r(plot->mapTo(&panel, QPoint(0, 0)) + curves.topLeft(), plot->size());
            return QRect(r.left() + 4, scale.top, r.width() - 8, scale.yEnd - scale.top);
        };
        const QRect diameterColumn = plotColumn(panel.diameterPlot());
        const int diameterJump = jumpRow(img, diameterColumn, qRgb(0, 0, 255));
        const QRect wallColumn = plotColumn(panel.xxPlot());
        const int wallJump = jumpRow(img, wallColumn, qRgb(255, 0, 0));
        const int tenMetres = tickY(int(kStepDepth));
        const QString seen = QStringLiteral("10-m tick %1, first-wave line %2, diameter curve %3, wall curve %4")
                                 .arg(tenMetres).arg(lineJump).arg(diameterJump).arg(wallJump);
        qInfo().noquote() << seen;
        // Within two rows: the pens' caps reach a pixel or two past a segment's end.
        for (int row : {lineJump, diameterJump, wallJump})
            QVERIFY2(qAbs(row - tenMetres) <= 2, qPrintable(seen));

        // Nothing above the first depth: the images and the curves start at the 1-m tick.
        const int imageTop = firstImageRow(img, a.adjusted(4, s48 + 2, -4, 0));
        QVERIFY2(qAbs(imageTop - tickY(1)) <= 1, qPrintable(QStringLiteral("images from %1").arg(imageTop)));
        const QVector<int> blue = leftmost(img, diameterColumn, qRgb(0, 0, 255));
        const int firstBlue = diameterColumn.top()
            + int(std::find_if(blue.begin(), blue.end(), [](int x) { return x >= 0; }) - blue.begin());
        QVERIFY2(qAbs(firstBlue - tickY(1)) <= 1, qPrintable(QStringLiteral("curve from %1").arg(firstBlue)));

        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            const QRect row = sections.united(curves).adjusted(-10, -10, 10, 10);
            img.copy(row).save(QDir(shots).filePath(QStringLiteral("20-report-page-depth.png")));
        }
    }
};

QTEST_MAIN(TstReportPageDepthReadback)
#include "tst_reportpagedepthreadback.moc"
