// The report page parts drawn with a painter: page geometry by resolution, the three-block
// layout, the information and foot blocks, the scales and the gray rows, checked by the
// coordinates of what lands on a white picture.
#include "ReportFixtures.h"
#include "core/DocumentSnapshot.h"
#include "reports/FykWordOperation.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// The bounds test comes first, so a coordinate off the picture is simply not dark and pixel() is
// not asked for it. Gray 128 is the cut: a pixel that antialiasing leaves at 128 or lighter counts
// as paper.
bool dark(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
}

// A dark pixel within one pixel of (x, y) (lines of fractional width land on either side).
bool darkNear(const QImage &image, int x, int y)
{
    // Nine pixels are tried because the callers truncate their expected position to int. A line
    // computed at 343.44 is looked for at 343 and may be painted on 342, 343 or 344. The same
    // tolerance makes a negated check stricter, as all nine pixels must then be light.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dark(image, x + dx, y + dy))
                return true;
    return false;
}

int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    // Clipping keeps the loops inside the picture. An area wholly outside it becomes an empty
    // rectangle, whose bottom lies above its top, so the count is 0. A check that expects 0
    // therefore depends on an area that really lies on the page.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += dark(image, x, y) ? 1 : 0;
    return n;
}

QImage whitePage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A QImage of a given size starts with undefined contents, so without the fill the dark counts
    // would depend on whatever was in memory.
    image.fill(Qt::white);
    return image;
}

DocumentSnapshot withFile()
{
    DocumentSnapshot snapshot;
    // The header is what makes the blocks print their cell texts; a test that sets no such
    // snapshot gets an empty frame.
    snapshot.header = ReportFixtures::header(0);
    return snapshot;
}

}

class TestReportPageParts : public QObject
{
    Q_OBJECT

private slots:
    void afterConstruction()
    {
        FykWordOperation operation;
        QCOMPARE(operation.pageWidth(), 2480);
        QCOMPARE(operation.pageHeight(), 3508);
        // The factors come from the whole page width: 2480 / 210 = 11.809524 pixels per millimetre
        // and 2480 / 595.33 = 4.16576 per point. The tolerance leaves room for float rounding.
        QVERIFY(qAbs(operation.pixelsPerMm() - 11.809524f) < 1e-5f);
        QVERIFY(qAbs(operation.pixelsPerPt() - 4.1657567f) < 1e-5f);
        QCOMPARE(operation.titleFont().family(), QStringLiteral("宋体"));
        QCOMPARE(operation.titleFont().pointSize(), 15);
        QCOMPARE(operation.textFont().pointSize(), 10);
        // The small font is still a default-constructed one here; initLayout gives it its pixel
        // size.
        QCOMPARE(operation.smallFont(), QFont());
        QCOMPARE(operation.margins(), QList<double>({0, 0, 0, 0}));
        QCOMPARE(operation.infoBlock().rect(), QRectF());
        QCOMPARE(operation.footBlock().rect(), QRectF());
        QCOMPARE(operation.infoRows(), 0);
        QVERIFY(operation.drawFlag());

        // initDrawing puts a changed layout back.
        operation.setResolution(96);
        // Laying out at 96 dpi changes everything compared below: the width becomes 794, the
        // information rows 4, the margins nonzero, and the fonts are sized in pixels, for which
        // pointSize() returns -1. Only then do the comparisons show that initDrawing resets the
        // values.
        QImage page = whitePage(794, 1123);
        QPainter painter(&page);
        operation.initLayout(&painter);
        operation.initDrawing();
        QCOMPARE(operation.pageWidth(), 2480);
        QCOMPARE(operation.infoRows(), 0);
        QCOMPARE(operation.margins(), QList<double>({0, 0, 0, 0}));
        QCOMPARE(operation.titleFont().pointSize(), 15);
    }

    void resolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("perMm");
        // Width and height are A4 in pixels, rounded to nearest: at 96 dpi 210 mm gives 793.7, so
        // 794, and 297 mm gives 1122.5, so 1123. The factor is then taken from the rounded width:
        // 794 / 210 = 3.78095, not 96 / 25.4 = 3.77953. The tolerance of 1e-4 in the test tells
        // the two apart.
        QTest::newRow("300") << 300 << 2480 << 3508 << 11.8095;
        QTest::newRow("96") << 96 << 794 << 1123 << 3.78095;
        QTest::newRow("72") << 72 << 595 << 842 << 2.83333;
    }

    void resolution()
    {
        QFETCH(int, dpi);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, perMm);
        FykWordOperation operation;
        QCOMPARE(operation.setResolution(dpi), width);
        QCOMPARE(operation.pageHeight(), height);
        QVERIFY(qAbs(operation.pixelsPerMm() - perMm) < 1e-4);
        QVERIFY(qAbs(operation.pixelsPerPt() - width / 595.33) < 1e-4);
        // An explicit size replaces both dimensions derived from the resolution.
        operation.setPageSize(100, 200);
        QCOMPARE(operation.pageWidth(), 100);
        QCOMPARE(operation.pageHeight(), 200);
    }

    void layout_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("marginMm");
        QTest::newRow("compact") << true << 5.0;
        QTest::newRow("wide") << false << 20.0;
    }

    // Fonts by the resolution, margins of the page width, and three blocks that tile the page
    // between the margins without overlapping.
    void layout()
    {
        QFETCH(bool, compact);
        QFETCH(double, marginMm);
        FykWordOperation operation;
        operation.setResolution(96);
        QImage page = whitePage(794, 1123);
        QPainter painter(&page);
        operation.initLayout(&painter, compact);
        // Sizes are truncated, not rounded. At 96 dpi a point is 794 / 595.33 = 1.3337 pixels, so
        // the title gets 20 pixels from 20.006, the text 14 from 14.67 and the small font 12 from
        // 12.003.
        QCOMPARE(operation.titleFont().pixelSize(), int(15 * operation.pixelsPerPt()));
        QCOMPARE(operation.titleFont().weight(), 75);
        QCOMPARE(operation.textFont().pixelSize(), int(11 * operation.pixelsPerPt()));
        QCOMPARE(operation.textFont().weight(), 50);
        QCOMPARE(operation.smallFont().pixelSize(), int(9 * operation.pixelsPerPt()));
        // All four margins use the horizontal scale, top and bottom included: 5 mm is 18.9 pixels
        // and 20 mm is 75.6 pixels on a page 794 wide.
        const double margin = marginMm * 794 / 210;
        QCOMPARE(operation.margins(), QList<double>({margin, margin, margin, margin}));
        QCOMPARE(operation.infoRows(), 4);
        const auto info = operation.infoBlock();
        const auto picture = operation.pictureBlock();
        const auto foot = operation.footBlock();
        for (const auto &block : {info, picture, foot}) {
            QCOMPARE(block.left, margin);
            QCOMPARE(block.width, 794 - 2 * margin);
            QVERIFY(block.height > 0);
        }
        // Each block has to begin exactly where the one before it ends, and the last must end at
        // the lower margin. A change to one block's height must be taken up by another, or this
        // chain breaks.
        QCOMPARE(info.top, margin);
        QCOMPARE(picture.top, info.top + info.height);
        QCOMPARE(foot.top, picture.top + picture.height);
        QCOMPARE(foot.top + foot.height, 1123 - margin);
        // The foot block is one text line taller than the information block.
        QVERIFY(foot.height > info.height);
    }

    void infoBlock_data()
    {
        QTest::addColumn<bool>("file");
        QTest::newRow("with a file") << true;
        QTest::newRow("without a file") << false;
    }

    // Title above a frame of four rows: two column lines at 2.5 and 5 sixths, row lines over
    // the first five sixths only, label texts in the cells when a file is open; the painter
    // is left as it was found.
    void infoBlock()
    {
        QFETCH(bool, file);
        FykWordOperation operation;
        if (file)
            operation.setSnapshot(withFile());
        operation.setResolution(96);
        QImage page = whitePage(794, 1123);
        QPainter painter(&page);
        operation.initLayout(&painter, false);
        // An unusual font and a wide red pen are set first, so that a drawing method which leaves
        // its own font or pen on the painter is noticed.
        painter.setFont(QFont(QStringLiteral("Sans"), 7));
        painter.setPen(QPen(Qt::red, 3));
        const QFont font = painter.font();
        const QPen pen = painter.pen();
        operation.drawInfoBlock(&painter, QStringLiteral("成孔检测报告"));
        QCOMPARE(painter.font(), font);
        QCOMPARE(painter.pen(), pen);
        painter.end();
        // Setting FYK_SHOTS_DIR keeps the drawn page for looking at by eye; the result of the save
        // does not affect the test.
        if (qEnvironmentVariableIsSet("FYK_SHOTS_DIR") && file)
            page.save(qEnvironmentVariable("FYK_SHOTS_DIR") + QStringLiteral("/report-info-block.png"));

        const auto block = operation.infoBlock();
        // The frame's geometry is worked out again here from the block and the title font. The
        // title takes its font height plus 5 mm, and what remains is split into four equal rows
        // and six equal columns. A change to the drawing's proportions has to be repeated in these
        // lines.
        const double titleHeight = QFontMetricsF(operation.titleFont()).height() + 5 * operation.pixelsPerMm();
        const double top = block.top + titleHeight;
        const double bottom = block.top + block.height;
        const double c = block.width / 6;
        const double r = (block.height - titleHeight) / 4;
        // Half a row down lies between two row lines, so a dark pixel found there belongs to a
        // column line and not to a row line crossing it.
        const int midY = int(top + r / 2);
        for (const double x : {block.left, block.left + 2.5 * c, block.left + 5 * c, block.left + block.width})
            QVERIFY2(darkNear(page, int(x), midY), qPrintable(QString::number(x)));
        for (int i = 1; i < 4; ++i) {
            const int y = int(top + i * r);
            QVERIFY(darkNear(page, int(block.left + c), y));
            // Five and a half sixths is the middle of the last column, which runs unbroken through
            // all four rows; a row line drawn over the full width would be caught here.
            QVERIFY(!darkNear(page, int(block.left + 5.5 * c), y));
        }
        QVERIFY(darkNear(page, int(block.left + c), int(bottom)));
        // The title, centred above the frame.
        QVERIFY(darkPixels(page, QRectF(block.left, block.top, block.width, titleHeight - 2).toRect()) > 0);
        // Two pixels are left off the height to keep the frame's top line out of the count. An
        // empty left quarter together with ink somewhere in the whole strip rules out a title set
        // at the left edge.
        QCOMPARE(darkPixels(page, QRectF(block.left, block.top, block.width / 4, titleHeight - 2).toRect()), 0);
        // Texts inside each left and right cell of every row, with a file only.
        for (int i = 0; i < 4; ++i) {
            for (const double x : {block.left, block.left + 2.5 * c}) {
                // Insetting the cell by 3 pixels on every side keeps its border lines out. Any
                // dark pixel left is text, so one comparison serves both data rows: ink with a
                // file, none without.
                const QRect cell = QRectF(x + 3, top + i * r + 3, 2.5 * c - 6, r - 6).toRect();
                QCOMPARE(darkPixels(page, cell) > 0, file);
            }
        }
        // Nothing below the frame.
        QCOMPARE(darkPixels(page, QRect(0, int(bottom) + 3, 794, 1123 - int(bottom) - 3)), 0);
    }

    // The foot block: no title line, the frame starting a title height below its top.
    void footBlock()
    {
        FykWordOperation operation;
        operation.setSnapshot(withFile());
        operation.setResolution(96);
        QImage page = whitePage(794, 1123);
        QPainter painter(&page);
        operation.initLayout(&painter, true);
        operation.drawFootBlock(&painter, QStringLiteral("成孔检测报告"));
        painter.end();
        const auto block = operation.footBlock();
        const double titleHeight = QFontMetricsF(operation.titleFont()).height() + 5 * operation.pixelsPerMm();
        // The strip spans the full page width from the very top down to just above the frame. It
        // therefore also proves that drawing the foot leaves the information and picture blocks
        // untouched.
        QCOMPARE(darkPixels(page, QRectF(0, 0, 794, block.top + titleHeight - 2).toRect()), 0);
        // Half the width is three sixths, between the column lines at 2.5 and 5 sixths, so the
        // dark pixels found are the frame's top and bottom lines.
        QVERIFY(darkNear(page, int(block.left + block.width / 2), int(block.top + titleHeight)));
        QVERIFY(darkNear(page, int(block.left + block.width / 2), int(block.top + block.height)));
    }

    // 0 to 4000 over 800 pixels: step 11, numbered ticks (25 px) every 550, short ones (15 px)
    // every 110, numbers above the ticks; nothing elsewhere.
    void scaleRuler_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::newRow("scale") << false;
        QTest::newRow("framed scale") << true;
    }

    void scaleRuler()
    {
        QFETCH(bool, framed);
        FykWordOperation operation;
        operation.setResolution(96);
        // With these bounds one pixel stands for 5 units. Short ticks are 22 pixels apart and
        // numbered ones 110, so 550 lands at x = 100 + 110 = 210.
        operation.setScaleBounds(1, 0, 4000);
        QImage page = whitePage(1000, 600);
        QPainter painter(&page);
        operation.initLayout(&painter, true);
        const QRectF rect(100, 200, 800, 300);
        const QPen pen(Qt::black, 1);
        painter.setPen(pen);
        if (framed)
            operation.drawFramedRuler(&painter, 1, rect);
        else
            operation.drawScaleRuler(&painter, 1, rect);
        QCOMPARE(painter.pen(), pen);
        painter.end();
        const double ppm = operation.pixelsPerMm();
        // The framed ruler puts its scale line lower than the rectangle's top, by the height of
        // the small font plus 15 mm; the plain one draws it at the top itself.
        const double y = framed ? rect.y() + QFontMetricsF(operation.smallFont()).height() + 15 * ppm : rect.y();
        auto position = [](int v) { return int(100 + v * 800 / 4000.0); };
        const int textTop = int(y - 10 * ppm - 2);
        for (int v = 550; v <= 4000; v += 550) {
            const int p = position(v);
            // Ticks rise from the scale line. At 20 pixels above it only a 25 pixel tick is met,
            // while at 8 pixels both kinds are, which is how the loops tell long from short.
            QVERIFY2(darkNear(page, p, int(y - 20)), qPrintable(QString::number(v)));
            // Its number, centred on the tick, left and right of the tick line.
            QVERIFY2(darkPixels(page, QRect(p - 20, textTop, 18, int(y) - textTop - 1)) > 0, qPrintable(QString::number(v)));
            QVERIFY2(darkPixels(page, QRect(p + 3, textTop, 18, int(y) - textTop - 1)) > 0, qPrintable(QString::number(v)));
        }
        // No number over the first numbered tick's left neighbours.
        QCOMPARE(darkPixels(page, QRect(102, textTop, 60, int(y) - textTop - 17)), 0);
        for (int v = 110; v < 4000; v += 110) {
            if (v % 550 == 0)
                continue;
            QVERIFY2(darkNear(page, position(v), int(y - 8)), qPrintable(QString::number(v)));
            QVERIFY2(!dark(page, position(v), int(y - 20)), qPrintable(QString::number(v)));
        }
        // No tick between the short ones.
        QVERIFY(!darkNear(page, position(55), int(y - 3)));
        QVERIFY(!darkNear(page, position(1155), int(y - 3)));
    }

    // Unset bounds draw no ticks (and divide by nothing); an index outside the four scales
    // draws none either.
    void scaleWithoutBounds()
    {
        FykWordOperation operation;
        QImage page = whitePage(400, 300);
        QPainter painter(&page);
        operation.drawScaleRuler(&painter, 0, QRectF(50, 100, 300, 100));
        // Bounds given for an index outside the scales must be ignored as well, and drawing with
        // that index must still come back without reading a scale that is not there.
        operation.setScaleBounds(7, 0, 100);
        operation.drawScaleRuler(&painter, 7, QRectF(50, 100, 300, 100));
        operation.drawFrame(&painter, QRectF(10, 10, 20, 20));
        painter.end();
        // Ticks would rise from y = 100 into rows 40 to 94, which must stay white. The rows start
        // at 40 to leave out the small frame that ends at y = 30. The outline is still expected,
        // as the pixel at (50, 150) on its left edge shows.
        QCOMPARE(darkPixels(page, QRect(0, 40, 400, 55)), 0);
        QVERIFY(darkNear(page, 50, 150));
        QVERIFY(darkNear(page, 10, 20) && darkNear(page, 30, 20));
    }

    void grayRow_data()
    {
        QTest::addColumn<int>("amplitude");
        QTest::addColumn<int>("gray");
        QTest::newRow("0") << 0 << 255;
        QTest::newRow("490") << 490 << 255;
        // The expected grays fit a straight fall of 255 / 1960 per unit from 490 on, truncated.
        // For 1000 that is 255 - 510 * 255 / 1960 = 188.65, so 188. For 905 it is 201, which
        // putGrayPixel turns to white, while 906 gives 200 and is kept.
        QTest::newRow("905") << 905 << 255;
        QTest::newRow("906") << 906 << 200;
        QTest::newRow("1000") << 1000 << 188;
        QTest::newRow("2000") << 2000 << 58;
        QTest::newRow("2449") << 2449 << 0;
        QTest::newRow("3000") << 3000 << 0;
        // The largest 16-bit amplitude must stay black; a gray that went negative and wrapped
        // round would show up light.
        QTest::newRow("65535") << 65535 << 0;
    }

    void grayRow()
    {
        QFETCH(int, amplitude);
        QFETCH(int, gray);
        QImage picture(4, 3, QImage::Format_RGB888);
        // Gray 7 is none of the expected results, so a pixel still at 7 was not written. The row
        // filled is the middle one, which leaves a neighbour above and below to show a wrong row
        // offset.
        picture.fill(QColor(7, 7, 7));
        FykWordOperation operation;
        operation.setGrayPicture(&picture);
        const quint16 values[] = {quint16(amplitude), quint16(amplitude)};
        operation.fillGrayRow(1, values, 2);
        QCOMPARE(picture.pixelColor(0, 1), QColor(gray, gray, gray));
        QCOMPARE(picture.pixelColor(1, 1), QColor(gray, gray, gray));
        QCOMPARE(picture.pixelColor(2, 1), QColor(7, 7, 7));
        QCOMPARE(picture.pixelColor(0, 0), QColor(7, 7, 7));
        QCOMPARE(picture.pixelColor(0, 2), QColor(7, 7, 7));
    }

    // No picture, a row outside it, or more values than the row holds: nothing is written
    // outside the picture (the sanitizer build checks the memory).
    void grayRowGuards()
    {
        FykWordOperation operation;
        // An amplitude of 3000 paints black, so any value written by mistake shows against the
        // white picture. The first call is made before a picture has been set.
        const QVector<quint16> values(64, 3000);
        operation.fillGrayRow(0, values.constData(), values.size());
        QImage picture(8, 2, QImage::Format_RGB888);
        picture.fill(Qt::white);
        operation.setGrayPicture(&picture);
        // Rows -1 and 2 are the nearest ones outside a picture two rows high, where a check that
        // is off by one would let them through.
        operation.fillGrayRow(-1, values.constData(), 8);
        operation.fillGrayRow(2, values.constData(), 8);
        operation.fillGrayRow(0, nullptr, 8);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(picture.pixelColor(x, y), QColor(Qt::white));
        // Sixty-four values meet a row of eight, so only the first eight may be written. Row 1 is
        // the last row, so the surplus would run past the end of the pixel data, not into a row
        // that could be compared.
        operation.fillGrayRow(1, values.constData(), values.size());
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(picture.pixelColor(x, 0), QColor(Qt::white));
            QCOMPARE(picture.pixelColor(x, 1), QColor(Qt::black));
        }
        uchar bytes[6] = {1, 1, 1, 1, 1, 1};
        uchar *pixel = bytes;
        // The pointer is passed by reference and moves on three bytes with each call, so two calls
        // fill the six bytes in turn. Gray 201 is raised to full white and 200 is stored as it is
        // (0xc8), the same border as between 905 and 906 above.
        FykWordOperation::putGrayPixel(201, pixel);
        FykWordOperation::putGrayPixel(200, pixel);
        QCOMPARE(pixel, bytes + 6);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(bytes), 6), QByteArray("\xff\xff\xff\xc8\xc8\xc8"));
    }
};

QTEST_MAIN(TestReportPageParts)
#include "tst_reportpageparts.moc"
