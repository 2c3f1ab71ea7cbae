// The report's images row printed to a 300-dpi A4 PDF and read back as pixels: the painters the
// report page calls (both sections and the offset curves) and a depth ruler drawn from the
// report's depth scale put one depth at one height. The recording starts at 1 m, so nothing may
// start at the top of the drawing area: the section images, their first-wave lines and the curves
// begin at the ruler's 1-m tick. The page picture goes to the shots folder, to see the printed
// row as a whole.

#include "common/views/ViewFixture.h"

#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/ui/FontSetup.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkOffsetCurveWidget.h"
#include "views/ReportDepthScale.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kDpi = 300;

int mm(double millimetres)
{
    return int(kDpi * millimetres / 25.4);
}

// The row as the report page lays it out at 300 dpi: between the page margins (19.1 mm), a
// section-image holder and a curve holder of equal width with the 8-mm depth ruler between them.
struct Row {
    QRect sections;
    QRect ruler;
    QRect curves;
};

Row reportRow()
{
    const int left = mm(19.1) + mm(1);
    const int width = mm(210) - 2 * left;
    const int top = 1200;
    const int height = 1944;
    const int rulerWidth = mm(8);
    const int holder = (width - rulerWidth) / 2;
    Row r;
    r.sections = QRect(left, top, holder, height);
    r.ruler = QRect(left + holder, top, rulerWidth, height);
    r.curves = QRect(left + holder + rulerWidth, top, holder, height);
    return r;
}

// The ruler's drawing area: the row's top band of 48 design pixels holds the titles.
ReportDepthScale rowScale(const Row &row, double lastDepth)
{
    const int top = row.ruler.top() + scaled(48, true);
    return ReportDepthScale(lastDepth, top, row.ruler.bottom() - top + 1, scaled(30, true));
}

// Ticks on both edges of the ruler strip at every step, the step's depth beside them.
void drawRuler(QPainter &p, const QRect &r, const ReportDepthScale &s)
{
    const int t = scaled(4, true);
    QFont font = p.font();
    font.setPixelSize(scaled(10, true));
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < s.stepCount(); ++i) {
        const int y = s.tickY(i);
        p.drawLine(r.left(), y, r.left() + t, y);
        p.drawLine(r.right() - t, y, r.right(), y);
        p.drawText(QRect(r.left(), y - scaled(10, true), r.width(), scaled(20, true)), Qt::AlignCenter,
                   QString::number(i * s.stepMetres()));
    }
}

// Rows of the picture that hold a pixel of colour c inside the columns of area.
QVector<int> rowsWith(const QImage &img, const QRect &area, QRgb c)
{
    QVector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAbs(qRed(px) - qRed(c)) < 60 && qAbs(qGreen(px) - qGreen(c)) < 60 && qAbs(qBlue(px) - qBlue(c)) < 60) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

// Rows holding a pixel of the gray section images (equal channels, neither black lines nor white).
QVector<int> grayRows(const QImage &img, const QRect &area)
{
    QVector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qRed(px) == qGreen(px) && qGreen(px) == qBlue(px) && qRed(px) > 20 && qRed(px) < 235) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

} // namespace

class TstReportRowReadback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(),
                 "pdftoppm (poppler-utils) is needed");
    }

    void oneDepthOneHeightOnThePrintedPage()
    {
        viewfixture::ViewFixture fx;
        const viewfixture::Hole hole = fx.loadHole(viewfixture::defaultPlan(400)); // 1.00 .. 20.95 m
        QVERIFY(hole.ok());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("row.pdf"));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(kDpi);
        printer.setFullPage(true);
        setPrintScaleFactor(printer.resolution() / 96.0);

        const _report_options saved = ReportOptions;
        ReportOptions.bLine = 1;
        ReportOptions.nLineWidth = 1;
        ReportOptions.bHGrid = 0;
        ReportOptions.bVGrid = 0;
        ReportOptions.bPYLines = 1;
        const Row row = reportRow();
        const ReportDepthScale scale = rowScale(row, 20.95f);
        QVERIFY(scale.isValid());
        {
            QPainter p(&printer);
            // Both sections side by side in the section holder, as the report page places them
            // beside the curves.
            const int w = row.sections.width();
            const int half = w / 2;
            const QRect a(row.sections.left(), row.sections.top(), half - 1, row.sections.height());
            const QRect b(row.sections.left() + half, row.sections.top(), half - 1, row.sections.height());
            CkGrayDataHelperWidget::drawAllItems(p, a, 0, true, hole.header, true);
            CkGrayDataHelperWidget::drawAllItems(p, b, 1, true, hole.header, true);
            drawRuler(p, row.ruler, scale);
            std::unique_ptr<CkOffsetCurveWidget> curves(new CkOffsetCurveWidget(true));
            curves->resize(row.curves.size());
            curves->grab();
            CkOffsetCurveWidget::drawOffsetCurves(&p, row.curves.left(), row.curves.top(), curves.get(), hole.header);
        }
        setPrintScaleFactor(3.125);
        ReportOptions = saved;

        const QString base = dir.filePath(QStringLiteral("row"));
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-aa"), QStringLiteral("no"),
                        QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"),
                        QStringLiteral("-singlefile"), pdf, base});
        QVERIFY(pdftoppm.waitForFinished(60000));
        QCOMPARE(pdftoppm.exitCode(), 0);
        const QImage page = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        QVERIFY(qAbs(page.width() - mm(210)) <= 2);

        // The first-wave lines (green) of both sections start at the 1-m tick, as the images do.
        const QVector<int> green = rowsWith(page, row.sections, qRgb(0, 255, 0));
        QVERIFY(!green.isEmpty());
        // (The pen's square cap reaches half its width, 1.5 pixels, above the first point.)
        QVERIFY2(qAbs(green.first() - scale.tickY(1)) <= 2,
                 qPrintable(QStringLiteral("line starts at %1, 1-m tick at %2").arg(green.first()).arg(scale.tickY(1))));
        QVERIFY(qAbs(green.last() - scale.endY()) <= 2);
        // Between the header band and the 1-m tick the image columns stay white.
        const QRect above(row.sections.left() + 20, scale.top() + 3, row.sections.width() - 40, scale.tickY(1) - scale.top() - 6);
        QVERIFY(grayRows(page, above).isEmpty());
        QVERIFY(!grayRows(page, QRect(above.left(), scale.tickY(1) + 3, above.width(), 40)).isEmpty());

        // The diameter curve (blue) starts at the 1-m tick and ends at the last depth.
        const QVector<int> blue = rowsWith(page, row.curves, qRgb(0, 0, 255));
        QVERIFY(!blue.isEmpty());
        QVERIFY2(qAbs(blue.first() - scale.tickY(1)) <= 1,
                 qPrintable(QStringLiteral("curve starts at %1, 1-m tick at %2").arg(blue.first()).arg(scale.tickY(1))));
        QVERIFY(qAbs(blue.last() - (scale.endY() - 1)) <= 1);
        // Nothing of the curves above the first depth.
        QVERIFY(rowsWith(page, QRect(row.curves.left(), scale.top(), row.curves.width(), scale.tickY(1) - scale.top() - 2),
                         qRgb(255, 0, 0)).isEmpty());
        // The ruler's ticks are where the scale puts them.
        const QVector<int> ticks = rowsWith(page, QRect(row.ruler.left(), scale.top(), 2, scale.height()), qRgb(0, 0, 0));
        for (int i : {1, 10, 20})
            QVERIFY2(ticks.contains(scale.tickY(i)) || ticks.contains(scale.tickY(i) + 1), qPrintable(QString::number(i)));

        const QString shots = qEnvironmentVariable("FYK_SHOTS_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QDir().mkpath(shots));
            const QRect part = QRect(row.sections.topLeft(), row.curves.bottomRight()).adjusted(-20, -20, 20, 20);
            QVERIFY(page.copy(part).save(QDir(shots).filePath(QStringLiteral("14-report-row.png"))));
        }
    }
};

QTEST_MAIN(TstReportRowReadback)
#include "tst_reportrowreadback.moc"
