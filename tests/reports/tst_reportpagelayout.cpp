// The A4 report page laid out without being shown: its size and millimetre geometry at 300 and
// 600 dpi, the widget tree and the cells' places, the titles of each hole shape, which result
// cells the report options show, reserve or hide (and which rows then take height), the value
// texts, the title rules, the image holders, the fonts, and the largest offsets it writes into
// the header it is given. A trench page is grabbed with its cells outlined for a person to see.
#include "common/ModelFixture.h"
#include "common/UiResources.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/ResultCalculation.h"
#include "core/SysConfig.h"
#include "platform/Gb18030Field.h"
#include "platform/ui/FontSetup.h"
#include "reports/FYKPrintPreivewWidget.h"
#include "tools/synth/Synth.h"

#include <QDir>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

#include <cstring>

using Page = FYKPrintPreivewWidget;

namespace {

// The report options the page reads, set from a short list of names switched off or on.
struct Options {
    // Names from g_listSysConfigKeys to set to 0. Together with on this is an aggregate, so
    // Options{{"bDMax"}, {"bOffsetMax"}} reads as off first, then on, and Options{} leaves the
    // defaults as they are.
    QStringList off;
    QStringList on;
};

// Writes one option byte by name. The key list runs one ahead of the option bytes: the name at
// index 1 owns byte 0, and index 0 is no report option. A misspelt name gives -1 from indexOf, so
// the single test key < 1 rejects both cases, and qFatal ends the run instead of letting a row
// pass with an option it did not set.
void setOption(const QString &name, uint8_t value)
{
    const int key = g_listSysConfigKeys.indexOf(name);
    if (key < 1)
        qFatal("no option %s", qPrintable(name));
    ReportOptions.bytes()[key - 1] = value;
}

// Rebuilds the whole global ReportOptions: defaults first, then off, then on, so nothing set
// earlier survives and a name in both lists ends up on. A test that sets a byte directly has to do
// so after this call, and before it builds the page it checks.
void applyOptions(const Options &o)
{
    for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
        ReportOptions.bytes()[i] = defaultReportOption(i);
    for (const QString &name : o.off)
        setOption(name, 0);
    for (const QString &name : o.on)
        setOption(name, 1);
}

// S shown, R reserved, H hidden.
QString state(QLabel *label)
{
    // The page is never shown, so isVisible() would be false for each label; isHidden() tells the
    // label's own state. It is asked first, so a hidden label reads H even if it also carries the
    // dummyInVisible property.
    if (label->isHidden())
        return QStringLiteral("H");
    // A reserved cell is not hidden: it keeps its place and its row's height in the grid and is
    // marked by this dynamic property alone. Where the property was never set, the invalid
    // QVariant converts to false and the cell reads S.
    return label->property("dummyInVisible").toBool() ? QStringLiteral("R") : QStringLiteral("S");
}

// Reads a title cell and the cell after it, which relies on the enum placing each value right
// behind its title. Two equal states give one letter; unequal ones give both, such as "SH", so a
// pair that comes apart makes the string longer and fails the comparison.
QString pairState(Page &page, Page::Cell title)
{
    const QString a = state(page.cell(title));
    const QString b = state(page.cell(Page::Cell(title + 1)));
    return a == b ? a : a + b;
}

// The result form's cells in groups: row 0's five pairs, row 1 (lead cell, two Y-Y' pairs),
// row 2's five pairs, quality, and the unit, tester and date pairs.
QString resultStates(Page &page)
{
    // The string has five groups parted by single spaces, and its letters follow the order of the
    // lists below, not the position on the page. A square pile with the defaults gives "SSSSS SSS
    // HHHHH S SSS"; the first S of the second group is the lead cell, which has no partner.
    QString s;
    for (Page::Cell c : {Page::MeasuredDepthTitle, Page::SedimentTitle, Page::VerticalityTitle, Page::AverageTitle,
                         Page::MinimumTitle})
        s += pairState(page, c);
    s += QLatin1Char(' ') + state(page.cell(Page::LeadCell)) + pairState(page, Page::YyAverageTitle)
        + pairState(page, Page::YyMinimumTitle) + QLatin1Char(' ');
    for (Page::Cell c : {Page::XOffsetTitle, Page::XDepthTitle, Page::YOffsetTitle, Page::YDepthTitle, Page::MaximumTitle})
        s += pairState(page, c);
    s += QLatin1Char(' ') + pairState(page, Page::QualityTitle) + QLatin1Char(' ');
    for (Page::Cell c : {Page::UnitTitle, Page::TesterTitle, Page::DateTitle})
        s += pairState(page, c);
    return s;
}

// A hand-made hole/trench header with every value the page prints.
FileHeaderPtr makeHeader(int shape)
{
    // The values are chosen so that each printed text shows where it came from: the two
    // verticalities differ, the averages sit at or near a rounding half, and the Y-Y' figures
    // differ from the X-X' ones. Tests change single fields of this header before they build the
    // page from it.
    FileHeaderPtr h = makeFileHeaderInfo();
    _fyk_file_header &f = h->fyk;
    f.nHoleShape = int16_t(shape);
    setProjectName(h, QStringLiteral("滨江大桥工程"));
    setHoleNumber(h, QStringLiteral("ZK-12"));
    // encodeField gets the size of the destination array, so the GB18030 bytes are bounded by the
    // fixed field and not by the length of the text.
    Gb18030::encodeField(QStringLiteral("FYK-4"), f.szDeviceType, sizeof f.szDeviceType);
    Gb18030::encodeField(QStringLiteral("超声波法"), f.szTestMethod, sizeof f.szTestMethod);
    Gb18030::encodeField(QStringLiteral("市检测中心"), f.szUnit, sizeof f.szUnit);
    Gb18030::encodeField(QStringLiteral("张工"), f.szName, sizeof f.szName);
    Gb18030::encodeField(QStringLiteral("2026-12-12 09:30"), f.szTestDate, sizeof f.szTestDate);
    Gb18030::encodeField(QStringLiteral("孔壁完整"), f.strResult, sizeof f.strResult);
    Gb18030::encodeField(QStringLiteral("成孔检测报告"), f.szTitle, sizeof f.szTitle);
    f.fEncoderSpacing = 50.0f;
    // In metres, while the two square sides below are in millimetres: 1.2 prints as "1200mm", and
    // the sides of a pile print as "1200mm * 800mm".
    f.fDesignDiameter = 1.2f;
    f.nSquareSide1 = 1200;
    f.nSquareSide2 = 800;
    f.dDepth = 20.0f;
    f.fBuildDepthAna = 20.5f;
    f.dLevel = -1.25f;
    f.fCZDepth = 0.05f;
    // fKMax prints when bVerticalityByMax is set, otherwise fKBottom. With 0.456 and 0.123 the
    // text tells which was taken: "0.46%" at two decimals, "0.123%" at three.
    f.fKMax = 0.456f;
    f.fKBottom = 0.123f;
    f.bVerticalityByMax = 1;
    // Exactly representable as a float and exactly on a half, so the printed "1200mm" depends on
    // the rounding rule; 1150.4 below goes down to "1150mm".
    f.dAvgDiameter = 1199.5f;
    f.dAvgDiameterMin = 1150.4f;
    f.dAvgDiameterMax = 1260.5f;
    // The Y-Y' pair is printed for a square pile; its cells are the second row of the result form,
    // which is hidden for the other shapes.
    f.dAvgDiameterYy = 801.0f;
    f.dAvgDiameterMinYy = 790.0f;
    f.nCalcStart = 0;
    f.nCalcEnd = -1;
    return h;
}

// Top of widget w in page coordinates.
QRect onPage(Page &page, QWidget *w)
{
    // The cells lie inside a form inside the content widget, and their own geometry() is relative
    // to the form. mapTo adds up the offsets on the way to the page, so rectangles from different
    // forms can be compared and used as pixel positions in a grabbed picture.
    return QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
}

} // namespace

// Needed for QTest::addColumn<Options> and QFETCH, which carry the value in a QVariant. It has to
// stand at global scope, after the type is complete and before the first use as a column.
Q_DECLARE_METATYPE(Options)

class TstReportPageLayout : public QObject
{
    Q_OBJECT

    _report_options m_savedOptions{};

    // A generated recording of the given shape in the model, its results calculated into the
    // model's header.
    void loadCalculated(synth::Shape shape)
    {
        // Both inclinations are non-zero and of opposite sign, so that the calculation yields an
        // offset on each axis; offsetsShownNeverStored requires both to differ from 0.
        synth::HolePlan plan = synth::smallPlan(60, 400);
        plan.shape = shape;
        plan.inclinationX = 0.01;
        plan.inclinationY = -0.004;
        plan.storeTrueFirstWave = true;
        modelfixture::load(plan);
        // A shared pointer to the model's own header, not a copy: what calculateResults stores
        // through it is what later calls to CurrentFileInfo::fileHeader() return. The load above
        // must come first, since it supplies this header and the records.
        const FileHeaderPtr h = CurrentFileInfo::instance()->fileHeader();
        ResultInputs in;
        in.holeShape = int(shape);
        // Taken from the loaded header, so the results are calculated with the sound speed the
        // recording itself carries.
        in.soundSpeed = h->fyk.fSoundSpeed;
        in.buildDepth = 4.0f;
        // Agrees with the last record: depth index 79 at 50 mm is 3950 mm, or 3.95 m.
        in.testDepth = 3.95f;
        calculateResults(h, CurrentFileInfo::instance()->anaDataList(), in);
    }

private slots:
    void initTestCase()
    {
        initUiResources();
        // QtTest runs initTestCase once before the first init(), so this keeps the options as they
        // were before applyOptions first overwrites them.
        m_savedOptions = ReportOptions;
    }
    // Runs before each test function and again before each data row, so every row starts from the
    // default options whatever the row before it changed.
    void init() { applyOptions({}); }
    // Runs after each row, also after a failed one, which is why the language is put back here and
    // not at the end of the tests that switch to English: a failing QCOMPARE returns from the test
    // at once.
    void cleanup()
    {
        ReportOptions = m_savedOptions;
        uitest::setLanguage(QStringLiteral("zh_CN"));
    }

    // Millimetres at the device's resolution: the page, its margins, the title and form rows,
    // the fonts and the ruler strip; the forms sit at the top and bottom margins and the images
    // row takes the height between them.
    void geometry_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("titleHeight");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("titleFont");
        QTest::addColumn<int>("formFont");
        QTest::addColumn<int>("indent");
        QTest::addColumn<int>("ruler");
        // Pixels are millimetres times dpi / 25.4, cut off and not rounded: A4 is 2480.3 by
        // 3507.9, giving 2480 x 3507; a 5.5 mm row is 64.96, giving 64; the 8 mm ruler is 94.5,
        // giving 94.
        QTest::newRow("300 dpi") << 300 << QSize(2480, 3507) << 225 << 300 << 101 << 64 << 79 << 43 << 23 << 94;
        // Not simply the 300-dpi row doubled: 5.5 mm is 129.9 and gives 129, where doubling 64
        // would give 128. The row therefore fails if lengths are cut to whole pixels at one
        // resolution and scaled afterwards.
        QTest::newRow("600 dpi") << 600 << QSize(4960, 7015) << 451 << 600 << 202 << 129 << 159 << 87 << 47 << 188;
    }
    void geometry()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        QFETCH(int, side);
        QFETCH(int, top);
        QFETCH(int, titleHeight);
        QFETCH(int, rowHeight);
        QFETCH(int, titleFont);
        QFETCH(int, formFont);
        QFETCH(int, indent);
        QFETCH(int, ruler);
        Page page(makeHeader(0), dpi);
        // The size, minimum and maximum are all equal, so the page has a fixed size from its
        // constructor on and no layout or caller can stretch it.
        QCOMPARE(page.size(), size);
        QCOMPARE(page.minimumSize(), size);
        QCOMPARE(page.maximumSize(), size);
        QCOMPARE(page.mmToPx(210), size.width());
        QCOMPARE(page.printFactor(), dpi / 96.0);
        QCOMPARE(page.pageLayout()->contentsMargins(), QMargins(side, top, side, top));

        const QRect title = onPage(page, page.titleLabel());
        // At 300 dpi the title is 2480 - 2 * 225 = 2030 pixels wide and starts exactly at the
        // margins.
        QCOMPARE(title, QRect(side, top, size.width() - 2 * side, titleHeight));
        QCOMPARE(page.titleLabel()->font().pixelSize(), titleFont);

        const QRect info = onPage(page, page.infoFormWidget());
        QCOMPARE(info.top(), top + titleHeight);
        QCOMPARE(info.height(), 3 * rowHeight);
        const QRect result = onPage(page, page.resultFormWidget());
        // QRect::bottom() is the last row inside the rectangle, hence the - 1: 3507 - 300 - 1 =
        // 3206 at 300 dpi.
        QCOMPARE(result.bottom(), size.height() - top - 1);
        QCOMPARE(result.height(), 4 * rowHeight); // the defaults: rows 0, 3, 4 and 5
        const QRect images = onPage(page, page.imagesWidget());
        // The three parts meet without a gap or an overlap. At 300 dpi the information form ends
        // at row 592, the images run from 593 to 2950, and the four result rows of 64 pixels start
        // at 2951.
        QCOMPARE(images.top(), info.bottom() + 1);
        QCOMPARE(images.bottom(), result.top() - 1);
        QCOMPARE(images.left(), side);
        QCOMPARE(images.width(), size.width() - 2 * side);

        // The volume pair comes after the cells of both forms in the enum and is in no layout, so
        // the loop stops before it. Hidden cells are checked too; a layout skips those, so their
        // height has to be set on the label itself.
        for (int c = 0; c < Page::VolumeTitle; ++c) {
            QLabel *cell = page.cell(Page::Cell(c));
            QCOMPARE(cell->height(), rowHeight);
            QCOMPARE(cell->font().pixelSize(), formFont);
            // Half a millimetre on the right, off the rule at the column's end.
            QCOMPARE(cell->contentsMargins(), QMargins(indent, 0, page.mmToPx(0.5), 0));
        }
        QCOMPARE(page.holder(Page::DepthRuler)->width(), ruler);
        // The images row has its own top margin: 1.65 mm is 19.49 pixels at 300 dpi, cut to 19,
        // the same 19 that treeAndPlaces finds in the layout's margins.
        QCOMPARE(onPage(page, page.holder(Page::DepthRuler)).top(), images.top() + page.mmToPx(1.65));
    }

    // The tree, the kinds of the cells and every cell's place in its grid.
    void treeAndPlaces()
    {
        // Built with a null header on purpose: the tree and the places of the cells must be
        // complete before there is any recording to show.
        Page page(FileHeaderPtr(), 300);
        QCOMPARE(page.property("class").toString(), QStringLiteral("pageWidget"));
        QCOMPARE(page.layout(), page.pageLayout());
        QCOMPARE(page.pageLayout()->count(), 2);
        QCOMPARE(page.pageLayout()->itemAt(0)->widget(), page.titleLabel());
        QCOMPARE(page.pageLayout()->itemAt(1)->widget(), page.contentWidget());
        QCOMPARE(page.pageLayout()->spacing(), 0);
        QCOMPARE(page.contentWidget()->property("class").toString(), QStringLiteral("contentWidget"));
        QCOMPARE(page.contentWidget()->layout(), page.contentLayout());
        QCOMPARE(page.contentLayout()->contentsMargins(), QMargins());
        QCOMPARE(page.contentLayout()->spacing(), 0);
        const QList<QWidget *> rows{page.infoFormWidget(), page.imagesWidget(), page.resultFormWidget()};
        QCOMPARE(page.contentLayout()->count(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(page.contentLayout()->itemAt(i)->widget(), rows.at(i));
            // No row has a stretch factor. The images row still takes the spare height because its
            // size policy is Expanding, as checked below.
            QCOMPARE(page.contentLayout()->stretch(i), 0);
        }
        for (QGridLayout *grid : {page.infoGrid(), page.resultGrid()}) {
            QCOMPARE(grid->contentsMargins(), QMargins());
            QCOMPARE(grid->horizontalSpacing(), 0);
            QCOMPARE(grid->verticalSpacing(), 0);
        }
        QCOMPARE(page.infoFormWidget()->layout(), page.infoGrid());
        QCOMPARE(page.resultFormWidget()->layout(), page.resultGrid());
        QCOMPARE(page.imagesWidget()->property("class").toString(), QStringLiteral("imagesWidget"));
        QCOMPARE(page.imagesWidget()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(page.imagesWidget()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(page.imagesLayout()->contentsMargins(), QMargins(11, 19, 11, 19));
        QCOMPARE(page.imagesLayout()->spacing(), 0);

        QCOMPARE(page.titleLabel()->property("class").toString(), QStringLiteral("titleLabel"));
        QCOMPARE(page.titleLabel()->alignment(), Qt::AlignCenter);

        // Every cell of the two forms sits where its grid says.
        for (int c = 0; c < Page::VolumeTitle; ++c) {
            QLabel *cell = page.cell(Page::Cell(c));
            const Page::Place p = page.place(Page::Cell(c));
            QVERIFY(p.grid);
            // indexOf gives -1 for a widget the grid does not hold. The check has to come before
            // getItemPosition, which sets the four variables only for a valid index.
            const int index = p.grid->indexOf(cell);
            QVERIFY2(index >= 0, qPrintable(QString::number(c)));
            int row, column, rowSpan, columnSpan;
            p.grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(row, p.row);
            QCOMPARE(column, p.column);
            QCOMPARE(rowSpan, 1);
            QCOMPARE(columnSpan, p.span);
            QCOMPARE(cell->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Eight title and value pairs. The 33 of the result form are ten cells in row 0, five in
        // row 1 (the lead cell and two pairs), ten in row 2, two each for quality and unit, and
        // four for tester and date.
        QCOMPARE(page.infoGrid()->count(), 16);
        QCOMPARE(page.resultGrid()->count(), 33);
        QCOMPARE(page.infoGrid()->rowCount(), 3);
        QCOMPARE(page.infoGrid()->columnCount(), 8);
        // All six rows exist in the grid whatever the options say; a row whose cells are all
        // hidden merely collapses to no height.
        QCOMPARE(page.resultGrid()->rowCount(), 6);
        // The spans below fill these ten columns: lead cell 6 plus four single cells, quality and
        // unit 1 + 9 each, and tester 1 + 5 beside date 1 + 3.
        QCOMPARE(page.resultGrid()->columnCount(), 10);
        // Spans of the cells that cover several columns.
        const QPair<Page::Cell, int> spans[] = {{Page::ProjectValue, 3}, {Page::NumberValue, 3}, {Page::DeviceValue, 3},
                                               {Page::MethodValue, 3}, {Page::LeadCell, 6}, {Page::QualityValue, 9},
                                               {Page::UnitValue, 9}, {Page::TesterValue, 5}, {Page::DateValue, 3}};
        for (const auto &s : spans)
            QCOMPARE(page.place(s.first).span, s.second);
        QCOMPARE(page.cell(Page::LeadCell)->text(), QStringLiteral(" "));
        QCOMPARE(page.cell(Page::ProjectTitle)->property("class").toString(), QStringLiteral("formTitleLabel"));
        QCOMPARE(page.cell(Page::ProjectValue)->property("class").toString(), QStringLiteral("formValueLabel"));
        QCOMPARE(page.cell(Page::LeadCell)->property("class").toString(), QStringLiteral("formTitleLabel"));

        // The images row: gray 4, ruler 0, curves 4, 3D 1.
        const char *classes[] = {"grayImage", "depthRuler", "hdvImage", "histogramImage"};
        // The ruler has stretch 0 because its width is fixed in millimetres; the other holders
        // share what is left in the ratio 4 : 4 : 1, or without the hidden ones.
        const int stretches[] = {4, 0, 4, 1};
        QCOMPARE(page.imagesLayout()->count(), 4);
        for (int h = 0; h < Page::HolderCount; ++h) {
            QCOMPARE(page.imagesLayout()->itemAt(h)->widget(), page.holder(Page::Holder(h)));
            QCOMPARE(page.imagesLayout()->stretch(h), stretches[h]);
            QCOMPARE(page.holder(Page::Holder(h))->property("class").toString(), QLatin1String(classes[h]));
            QVERIFY(page.holder(Page::Holder(h))->text().isEmpty());
        }

        // The volume pair stands in no layout.
        QVERIFY(!page.place(Page::VolumeTitle).grid);
        QCOMPARE(page.cell(Page::VolumeTitle)->text(), QStringLiteral("体积"));
        QCOMPARE(page.cell(Page::VolumeTitle)->parentWidget(), &page);
        // CellCount is one past the last cell, and cell() answers a null pointer for it.
        QCOMPARE(page.cell(Page::CellCount), nullptr);
    }

    // A page without a header: initial texts, the ruler the only holder shown.
    void withoutHeader()
    {
        Page page(FileHeaderPtr(), 300);
        QVERIFY(!page.header());
        QCOMPARE(page.titleLabel()->text(), QStringLiteral("检测报告"));
        QCOMPARE(page.cell(Page::NumberTitle)->text(), QStringLiteral("桩孔编号"));
        // The wording tells that no shape was applied: a header of shape 0 would turn this title
        // into "施工孔深".
        QCOMPARE(page.cell(Page::BuildDepthTitle)->text(), QStringLiteral("施工深度"));
        QCOMPARE(page.cell(Page::MaximumTitle)->text(), QStringLiteral("最大孔径"));
        for (int c = 0; c < Page::VolumeTitle; ++c) {
            QLabel *cell = page.cell(Page::Cell(c));
            if (cell->property("class").toString() == QLatin1String("formValueLabel"))
                QVERIFY2(cell->text().isEmpty(), qPrintable(cell->text()));
        }
        // The options are at their defaults here, and with those a hole shows both the section and
        // the curves. Without a header the two stay hidden all the same.
        QVERIFY(page.holder(Page::GrayImage)->isHidden());
        QVERIFY(!page.holder(Page::DepthRuler)->isHidden());
        QVERIFY(page.holder(Page::HdvImage)->isHidden());
        QVERIFY(page.holder(Page::HistogramImage)->isHidden());
        QVERIFY(!page.infoFormWidget()->isHidden());
        QVERIFY(!page.resultFormWidget()->isHidden());
    }

    // Titles by the header's shape.
    void shapeTitles_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("lang");
        // The order has to match the list of cells in shapeTitles(), since the two lists are
        // compared as a whole.
        QTest::addColumn<QStringList>("titles"); // number, size, depth, build, measured, average, min, max
        QTest::newRow("hole") << 0 << "zh_CN"
                              << QStringList{"桩孔编号", "设计孔径", "设计孔深", "施工孔深", "检测孔深", "平均孔径", "最小孔径", "最大孔径"};
        QTest::newRow("trench") << 1 << "zh_CN"
                                << QStringList{"槽段编号", "设计槽宽", "设计槽深", "施工槽深", "检测槽深", "平均槽宽", "最小槽宽", "最大槽宽"};
        // The pile has its own words for the first seven titles, but the maximum keeps the hole's
        // "最大孔径", and "MaxD" in English.
        QTest::newRow("square pile") << 2 << "zh_CN"
                                     << QStringList{"方桩编号", "设计长宽", "设计深度", "施工深度", "检测深度", "平均长宽", "最小长宽", "最大孔径"};
        // A shape number with no wording of its own falls back to the titles of a hole.
        QTest::newRow("shape 5") << 5 << "zh_CN"
                                 << QStringList{"桩孔编号", "设计孔径", "设计孔深", "施工孔深", "检测孔深", "平均孔径", "最小孔径", "最大孔径"};
        QTest::newRow("hole, English") << 0 << "en_US"
                                       << QStringList{"Hole Number", "DesignD", "DesignH", "DrillingH", "TestingH", "AverageD", "MinD", "MaxD"};
        QTest::newRow("trench, English") << 1 << "en_US"
                                         << QStringList{"Groove Number", "DesignW", "DesignH", "DrillingH", "TestingH", "AverageW", "MinW", "MaxW"};
        QTest::newRow("pile, English") << 2 << "en_US"
                                       << QStringList{"Pile Number", "DesignLW", "DesignH", "DrillingH", "TestingH", "AverageLW", "MinLW", "MaxD"};
    }
    void shapeTitles()
    {
        QFETCH(int, shape);
        QFETCH(QString, lang);
        QFETCH(QStringList, titles);
        // The language is switched before the page is built, because the titles are read straight
        // after construction with nothing in between to translate them again.
        uitest::setLanguage(lang);
        Page page(makeHeader(shape), 300);
        QStringList shown;
        for (Page::Cell c : {Page::NumberTitle, Page::DesignSizeTitle, Page::DesignDepthTitle, Page::BuildDepthTitle,
                             Page::MeasuredDepthTitle, Page::AverageTitle, Page::MinimumTitle, Page::MaximumTitle})
            shown << page.cell(c)->text();
        QCOMPARE(shown, titles);
    }

    // Which result cells the options show (S), reserve (R) or hide (H), and how many rows of
    // the result form then take height. Groups: the five pairs of row 0; the lead cell and the
    // two Y-Y' pairs of row 1; the five pairs of row 2; quality; unit, tester, date.
    void optionMatrix_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QString>("states");
        // How many of the grid's six rows take height, not how many exist. With the defaults a
        // hole has row 0 and rows 3 to 5, so 4.
        QTest::addColumn<int>("rows");
        const QStringList all{"bOffsetMax"};
        // With bOffsetMax off the whole of row 2 is hidden, the maximum pair included, although
        // bDMax is on.
        QTest::newRow("hole, defaults") << 0 << Options{} << "SSSSS HHH HHHHH S SSS" << 4;
        QTest::newRow("hole, offsets on") << 0 << Options{{}, all} << "SSSSS HHH SSSSS S SSS" << 5;
        QTest::newRow("trench, offsets on") << 1 << Options{{}, all} << "SSSSS HHH SSSSS S SSS" << 5;
        // bResult outranks the single options: the offsets are switched on here and still hidden.
        // Quality goes as well, leaving only the unit row and the tester and date row.
        QTest::newRow("results off") << 0 << Options{{"bResult"}, all} << "HHHHH HHH HHHHH H SSS" << 2;
        // An option for one pair inside a row reserves the pair and does not hide it, so the
        // neighbours stay in their columns and the row count remains 4.
        QTest::newRow("sediment off: reserved") << 0 << Options{{"bCzDepth"}, {}} << "SRSSS HHH HHHHH S SSS" << 4;
        QTest::newRow("verticality off: reserved") << 1 << Options{{"bDRMax"}, {}} << "SSRSS HHH HHHHH S SSS" << 4;
        QTest::newRow("average and minimum off") << 0 << Options{{"bDAvg", "bDMin"}, {}} << "SSSRR HHH HHHHH S SSS" << 4;
        QTest::newRow("maximum off, offsets on") << 0 << Options{{"bDMax"}, all} << "SSSSS HHH SSSSR S SSS" << 5;
        // Quality fills a row alone, so it is hidden outright and its row collapses: 3 rows, not
        // 4.
        QTest::newRow("quality off") << 0 << Options{{"bQuality"}, {}} << "SSSSS HHH HHHHH H SSS" << 3;
        // Only the square pile uses row 1, for its Y-Y' values, which makes 5 rows where a hole
        // has 4.
        QTest::newRow("pile, defaults") << 2 << Options{} << "SSSSS SSS HHHHH S SSS" << 5;
        QTest::newRow("pile, offsets and maximum on") << 2 << Options{{}, all} << "SSSSS SSS SSSSS S SSS" << 6;
        // The lead cell fills the space before the Y-Y' pairs. In these pile rows it shows when
        // both bDMin and bDMax are on, and is hidden here, where the maximum is off, although its
        // row stays.
        QTest::newRow("pile, maximum off") << 2 << Options{{"bDMax"}, all} << "SSSSS HSS SSSSR S SSS" << 6;
        // One option works differently in two rows: the X-X' average in row 0 is reserved, the
        // Y-Y' average in row 1 is hidden.
        QTest::newRow("pile, average off") << 2 << Options{{"bDAvg"}, {}} << "SSSRS SHS HHHHH S SSS" << 5;
        QTest::newRow("pile, minimum off") << 2 << Options{{"bDMin"}, {}} << "SSSSR HSH HHHHH S SSS" << 5;
        // With both Y-Y' pairs off, row 1 has nothing left to show and collapses, so the pile has
        // rows 0, 2, 3, 4 and 5.
        QTest::newRow("pile, average and minimum off") << 2 << Options{{"bDAvg", "bDMin"}, all} << "SSSRR HHH SSSSS S SSS" << 5;
        // The states text is a filler here: optionMatrix() returns at rows == 0 before it compares
        // any states.
        QTest::newRow("footer off") << 0 << Options{{"bFooter"}, all} << "-" << 0;
    }
    void optionMatrix()
    {
        QFETCH(int, shape);
        QFETCH(Options, options);
        QFETCH(QString, states);
        QFETCH(int, rows);
        applyOptions(options);
        Page page(makeHeader(shape), 300);
        // The height of one form row, 64 pixels at 300 dpi, so five visible rows make a form of
        // 320.
        const int row = page.mmToPx(5.5);
        if (rows == 0) {
            QVERIFY(page.resultFormWidget()->isHidden());
            // geometry() is relative to the content widget, so the images must reach that widget's
            // last row, height - 1, once the form below them is gone.
            QCOMPARE(page.imagesWidget()->geometry().bottom(), page.contentWidget()->height() - 1);
            return;
        }
        QVERIFY(!page.resultFormWidget()->isHidden());
        QCOMPARE(resultStates(page), states);
        QCOMPARE(page.resultFormWidget()->height(), rows * row);
        // Rows follow one another without gaps; a row takes height when one of its cells shows.
        int y = 0;
        // y is where the next visible row has to start, measured from the top of the result form.
        // It moves on only after a row with at least one cell not hidden, and a reserved cell
        // counts. For a hole with offsets, row 0 is at 0, row 1 is skipped, and row 2 is at 64.
        for (int r = 0; r < 6; ++r) {
            bool any = false;
            // The cells of the result form lie together in the enum from the measured depth to the
            // date, so this range covers all 33 and no cell of the information form.
            for (int c = Page::MeasuredDepthTitle; c <= Page::DateValue; ++c) {
                QLabel *cell = page.cell(Page::Cell(c));
                if (page.place(Page::Cell(c)).row == r && !cell->isHidden()) {
                    any = true;
                    QCOMPARE(cell->y(), y);
                }
            }
            if (any)
                y += row;
        }
        QCOMPARE(y, rows * row);
        // Cells of one column line up in every row.
        for (int c = Page::MeasuredDepthTitle; c <= Page::DateValue; ++c) {
            QLabel *a = page.cell(Page::Cell(c));
            for (int d = c + 1; d <= Page::DateValue; ++d) {
                QLabel *b = page.cell(Page::Cell(d));
                // Hidden cells are left out because the layout does not position them, so their x
                // says nothing. Cells with different spans are still compared, as only the
                // starting column counts.
                if (!a->isHidden() && !b->isHidden() && page.place(Page::Cell(c)).column == page.place(Page::Cell(d)).column)
                    QCOMPARE(a->x(), b->x());
            }
        }
    }

    // The information form follows the header option; the title and its sediment wording.
    void headerOptionAndTitle_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<int>("czThickness");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("method");
        const QString english = QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report");
        QTest::newRow("stored text") << true << "成孔检测报告" << 0 << "zh_CN" << "成孔检测报告" << "超声波法";
        // The stored English default works as a marker for "no title of its own" and appears in
        // the language of the interface. The method text is stored in Chinese here and is printed
        // as it stands.
        QTest::newRow("English default, Chinese UI") << true << english << 0 << "zh_CN" << "超声波成孔（成槽）检测报告" << "超声波法";
        QTest::newRow("English default, English UI") << true << english << 0 << "en_US" << english << "Ultrasonic Method";
        // A thickness of 1 is enough: any non-zero value in these rows replaces both the stored
        // title and the stored method with the sediment wording.
        QTest::newRow("sediment thickness") << true << "成孔检测报告" << 1 << "zh_CN" << "沉渣检测报告" << "探针检测";
        QTest::newRow("sediment, English") << true << english << 30 << "en_US" << "Sediment Test Report" << "Probe Method";
        // The sediment wording depends on the information form being on. With bHeader off the
        // stored title is printed despite a thickness of 30, and the method cell stays empty.
        QTest::newRow("sediment without header") << false << "成孔检测报告" << 30 << "zh_CN" << "成孔检测报告" << "";
        // The default title, unlike the sediment wording, is still translated when the information
        // form is off.
        QTest::newRow("default without header") << false << english << 0 << "zh_CN" << "超声波成孔（成槽）检测报告" << "";
    }
    void headerOptionAndTitle()
    {
        QFETCH(bool, header);
        QFETCH(QString, storedTitle);
        QFETCH(int, czThickness);
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QFETCH(QString, method);
        uitest::setLanguage(lang);
        applyOptions(header ? Options{} : Options{{"bHeader"}, {}});
        FileHeaderPtr h = makeHeader(0);
        // Clears what makeHeader wrote, so that no bytes of the earlier title can remain behind
        // the new one.
        std::memset(h->fyk.szTitle, 0, sizeof h->fyk.szTitle);
        Gb18030::encodeField(storedTitle, h->fyk.szTitle, sizeof h->fyk.szTitle);
        // Rows that expect an English method need the English default in the file as well. The
        // "Probe Method" row also stores "Ultrasonic Method", which shows that the sediment
        // wording replaces the stored text.
        if (method == QLatin1String("Ultrasonic Method") || method == QLatin1String("Probe Method"))
            Gb18030::encodeField(QStringLiteral("Ultrasonic Method"), h->fyk.szTestMethod, sizeof h->fyk.szTestMethod);
        h->cz.nCzThickness = czThickness;
        Page page(h, 300);
        QCOMPARE(page.titleLabel()->text(), title);
        QCOMPARE(page.infoFormWidget()->isHidden(), !header);
        QCOMPARE(page.cell(Page::MethodValue)->text(), method);
        if (!header) {
            // The images row takes the form's height.
            QCOMPARE(page.imagesWidget()->y(), 0);
        }
    }

    // Value texts: decimals, rounding halves upward, the pile's sides, the sediment file's
    // millimetres, the verticality the header chose.
    void values_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("depthDP");
        QTest::addColumn<int>("vertDP");
        QTest::addColumn<bool>("byMax");
        QTest::addColumn<QStringList>("texts"); // size, design depth, build, level, sediment, verticality, avg, min
        // The two decimal-place bytes are switches, not counts: 0 prints two decimals and any
        // other value prints three, so 0.456 becomes "0.46%" here.
        QTest::newRow("hole, 2 decimals") << 0 << 0 << 0 << 0 << true
                                          << QStringList{"1200mm", "20.00m", "20.50m", "-1.25m", "0.05m", "0.46%", "1200mm", "1150mm"};
        // byMax is false, so the verticality is fKBottom, 0.123, and not fKMax.
        QTest::newRow("hole, 3 decimals") << 0 << 0 << 1 << 1 << false
                                          << QStringList{"1200mm", "20.000m", "20.500m", "-1.250m", "0.050m", "0.123%", "1200mm", "1150mm"};
        QTest::newRow("any non-zero byte") << 0 << 1 << 255 << 2 << true
                                           << QStringList{"1200mm", "20.000m", "20.500m", "-1.250m", "0.050m", "0.456%", "1200mm", "1150mm"};
        QTest::newRow("square pile") << 0 << 2 << 0 << 0 << true
                                     << QStringList{"1200mm * 800mm", "20.00m", "20.50m", "-1.25m", "0.05m", "0.46%", "1200mm", "1150mm"};
        // For file kind 1 the sediment comes from nCzThickness in millimetres and not from
        // fCZDepth in metres: 1234 mm is 1.234 m, cut to "1.23m" by two decimals.
        QTest::newRow("sediment file") << 1 << 0 << 0 << 0 << true
                                       << QStringList{"1200mm", "20.00m", "20.50m", "-1.25m", "1.23m", "0.46%", "1200mm", "1150mm"};
        QTest::newRow("sediment file, 3 decimals") << 1 << 0 << 1 << 0 << true
                                                   << QStringList{"1200mm", "20.000m", "20.500m", "-1.250m", "1.234m", "0.46%", "1200mm", "1150mm"};
        // A kind other than 0 and 1 prints zero sediment, although fCZDepth still holds 0.05; the
        // other values print as for a hole.
        QTest::newRow("no file kind") << 2 << 0 << 0 << 0 << true
                                      << QStringList{"1200mm", "20.00m", "20.50m", "-1.25m", "0.00m", "0.46%", "1200mm", "1150mm"};
    }
    void values()
    {
        QFETCH(int, kind);
        QFETCH(int, shape);
        QFETCH(int, depthDP);
        QFETCH(int, vertDP);
        QFETCH(bool, byMax);
        QFETCH(QStringList, texts);
        ReportOptions.nDepthDecimalPlaces = uint8_t(depthDP);
        ReportOptions.nVerticalityDecimalPlaces = uint8_t(vertDP);
        FileHeaderPtr h = makeHeader(shape);
        // makeHeader set the project name and hole number before the kind changes here. For kind 1
        // the page then finds both empty, which the check after the texts expects.
        h->nFileKind = kind;
        h->fyk.bVerticalityByMax = byMax ? 1 : 0;
        h->cz.nCzThickness = kind == 1 ? 1234 : 0;
        Page page(h, 300);
        QStringList shown;
        // The same order as the texts column; a value missing from the page would show up as an
        // empty entry at its position.
        for (Page::Cell c : {Page::DesignSizeValue, Page::DesignDepthValue, Page::BuildDepthValue, Page::LevelValue,
                             Page::SedimentValue, Page::VerticalityValue, Page::AverageValue, Page::MinimumValue})
            shown << page.cell(c)->text();
        QCOMPARE(shown, texts);
        if (kind != 2) {
            QCOMPARE(page.cell(Page::ProjectValue)->text(), kind == 0 ? QStringLiteral("滨江大桥工程") : QString());
            QCOMPARE(page.cell(Page::NumberValue)->text(), kind == 0 ? QStringLiteral("ZK-12") : QString());
        }
        QCOMPARE(page.cell(Page::DeviceValue)->text(), QStringLiteral("FYK-4"));
        QCOMPARE(page.cell(Page::QualityValue)->text(), QStringLiteral("孔壁完整"));
        QCOMPARE(page.cell(Page::UnitValue)->text(), QStringLiteral("市检测中心"));
        QCOMPARE(page.cell(Page::TesterValue)->text(), QStringLiteral("张工"));
        QCOMPARE(page.cell(Page::DateValue)->text(), QStringLiteral("2026-12-12 09:30"));
        // Only the pile is checked for these, because the Y-Y' pairs are hidden for the other
        // shapes.
        if (shape == 2) {
            QCOMPARE(page.cell(Page::YyAverageValue)->text(), QStringLiteral("801mm"));
            QCOMPARE(page.cell(Page::YyMinimumValue)->text(), QStringLiteral("790mm"));
        }
    }

    // Millimetres rounded with halves going upward.
    void roundedMillimetres_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1199.5") << 1199.5f << "1200mm";
        QTest::newRow("1199.49") << 1199.49f << "1199mm";
        // Halves go towards plus infinity, as floor(x + 0.5) does: -2.5 gives -2, while -2.6 gives
        // floor(-2.1) = -3. Rounding halves away from zero would print "-3mm" for both.
        QTest::newRow("-2.5") << -2.5f << "-2mm";
        QTest::newRow("-2.6") << -2.6f << "-3mm";
        QTest::newRow("0") << 0.0f << "0mm";
    }
    void roundedMillimetres()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        FileHeaderPtr h = makeHeader(0);
        // The average serves as the probe, since its cell prints the field as whole millimetres
        // without any other conversion.
        h->fyk.dAvgDiameter = value;
        Page page(h, 300);
        QCOMPARE(page.cell(Page::AverageValue)->text(), text);
    }

    // The image holders: a hole or trench by its options, a sediment file always the chart
    // and never the section or 3D picture, any other kind as built; the ruler always.
    void holders_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QString>("shown"); // gray, ruler, curves, 3D: 1 shown, 0 hidden
        // The digits follow the Holder enum: section, ruler, curves, 3D. The 3D holder is off by
        // default.
        QTest::newRow("hole, defaults") << 0 << Options{} << "1110";
        QTest::newRow("hole, 3D on") << 0 << Options{{}, {"bPnt3D"}} << "1111";
        QTest::newRow("hole, all off") << 0 << Options{{"bGray", "bPYLines"}, {}} << "0100";
        // bPYLines is off and the chart shows all the same: for a sediment file that option has no
        // say.
        QTest::newRow("sediment, all off") << 1 << Options{{"bGray", "bPYLines"}, {}} << "0110";
        QTest::newRow("sediment, all on") << 1 << Options{{}, {"bPnt3D"}} << "0110";
        // For a kind that is neither 0 nor 1 the options are not applied, so the holders stay as a
        // page without a header has them, with the ruler alone.
        QTest::newRow("other kind") << 3 << Options{{}, {"bPnt3D"}} << "0100";
    }
    void holders()
    {
        QFETCH(int, kind);
        QFETCH(Options, options);
        QFETCH(QString, shown);
        applyOptions(options);
        FileHeaderPtr h = makeHeader(0);
        h->nFileKind = kind;
        Page page(h, 300);
        QString s;
        for (int i = 0; i < Page::HolderCount; ++i)
            s += page.holder(Page::Holder(i))->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        QCOMPARE(s, shown);
        // Visible holders share the row by their stretch: gray and curves alike, 3D a quarter.
        const int gray = page.holder(Page::GrayImage)->width();
        const int curves = page.holder(Page::HdvImage)->width();
        if (shown == QLatin1String("1111")) {
            QVERIFY(std::abs(gray - curves) <= 1);
            // The 3D holder's width is a whole number of pixels, so being one pixel off its share
            // becomes four after the multiplication; the tolerance allows just that.
            QVERIFY(std::abs(page.holder(Page::HistogramImage)->width() * 4 - gray) <= 4);
        }
        QCOMPARE(page.holder(Page::DepthRuler)->width(), page.mmToPx(8));
    }

    // "黑体" and the program's family reach the installed CJK font.
    void fontsReachTheCjkFace()
    {
        // Substitutions act when a font is resolved, so they are installed before the page creates
        // its labels.
        installFontSubstitutions();
        Page page(makeHeader(0), 300);
        // font() returns the family that was asked for, whatever is installed; QFontInfo below
        // returns the face the system really chose, and that one must be among the substitutes.
        QCOMPARE(page.titleLabel()->font().family(), QStringLiteral("黑体"));
        const QString title = QFontInfo(page.titleLabel()->font()).family();
        const QString form = QFontInfo(page.cell(Page::ProjectTitle)->font()).family();
        QVERIFY2(cjkSubstitutes().contains(title), qPrintable(title));
        // A matching family name does not prove that the face has Chinese glyphs, so one character
        // of each wording is looked up in the font itself.
        QVERIFY2(QFontMetrics(page.titleLabel()->font()).inFont(QChar(0x68C0)), qPrintable(title)); // 检
        QVERIFY2(QFontMetrics(page.cell(Page::ProjectTitle)->font()).inFont(QChar(0x5DE5)), qPrintable(form)); // 工
    }

    // The page shows the largest offsets over the calculation range as "计算" computes them,
    // also for a square pile, and never writes the header it is given: a header whose stored
    // offsets are stale comes back byte for byte, with or without the option.
    void offsetsShownNeverStored_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("offsets");
        QTest::newRow("hole") << 0 << true;
        QTest::newRow("square pile") << 2 << true;
        QTest::newRow("option off") << 0 << false;
    }
    void offsetsShownNeverStored()
    {
        QFETCH(int, shape);
        QFETCH(bool, offsets);
        loadCalculated(synth::Shape(shape));
        // The model's own header, holding the fresh results. It supplies the expected texts below,
        // while the page is given a copy.
        const FileHeaderPtr calculated = CurrentFileInfo::instance()->fileHeader();
        // Preconditions: the copy gets zeros in these fields, so a calculated 0 would make a page
        // that printed the stale values look right.
        QVERIFY(calculated->fyk.nXoffset != 0);
        QVERIFY(calculated->fyk.nYOffset != 0);
        QVERIFY(calculated->fyk.dXDepth > 0.0f);

        FileHeaderPtr copy = makeFileHeaderInfo();
        *copy = *calculated;
        copy->fyk.nXoffset = 0;
        copy->fyk.nYOffset = 0;
        copy->fyk.dXDepth = 0.0f;
        // A depth no calculation over the recording gives, so a page that printed the stored field
        // would be noticed.
        copy->fyk.dYDepth = -1.0f;
        // A snapshot by value, taken after the fields were made stale and before the page exists;
        // any write by the constructor would make it differ.
        const _file_header_info before = *copy;
        applyOptions(offsets ? Options{{}, {"bOffsetMax"}} : Options{});
        // Has to follow applyOptions, which would set it back to the default. A non-zero value
        // prints the depths with three decimals, as the expected texts do.
        ReportOptions.nDepthDecimalPlaces = 1;
        Page page(copy, 300);
        // The page holds the very same object and no copy of its own, so comparing copy with the
        // snapshot does test what the page did to its header.
        QCOMPARE(page.header(), copy);
        QVERIFY(std::memcmp(&before, copy.data(), sizeof before) == 0);
        // With the option off the five pairs of row 2 are hidden, so there are no offset texts to
        // compare.
        if (!offsets)
            return;

        const _fyk_file_header &f = calculated->fyk;
        QCOMPARE(page.cell(Page::XOffsetValue)->text(), QStringLiteral("%1mm").arg(f.nXoffset));
        QCOMPARE(page.cell(Page::YOffsetValue)->text(), QStringLiteral("%1mm").arg(f.nYOffset));
        // Formatted from the calculated header, not from copy, whose depths were overwritten
        // above: the page must have worked them out from the records again.
        QCOMPARE(page.cell(Page::XDepthValue)->text(), QStringLiteral("%1m").arg(double(f.dXDepth), 0, 'f', 3));
        QCOMPARE(page.cell(Page::YDepthValue)->text(), QStringLiteral("%1m").arg(double(f.dYDepth), 0, 'f', 3));
        // The measured depth is the last record's: depth index 79 at 50 mm.
        QCOMPARE(page.cell(Page::MeasuredDepthValue)->text(), QStringLiteral("3.950m"));
        QCOMPARE(page.cell(Page::MaximumValue)->text(),
                 QStringLiteral("%1mm").arg(qRound(double(f.dAvgDiameterMax))));
    }

    // A generated trench at 300 dpi grabbed into the page's picture: the title, the trench
    // wording and the values are drawn; with FYK_SHOTS_DIR set the picture is written there
    // with every cell outlined (shown red, reserved blue) and the holders in green.
    void pictureOfATrenchPage()
    {
        loadCalculated(synth::Shape::Trench);
        // A header of its own, so that the texts and options tried here do not change the model's
        // header.
        FileHeaderPtr h = makeFileHeaderInfo();
        *h = *CurrentFileInfo::instance()->fileHeader();
        const FileHeaderPtr hand = makeHeader(1);
        // Both sides are the same array of the same struct, so whole fields are copied, encoded
        // bytes and padding alike, without decoding the text in between.
        std::memcpy(h->fyk.szDeviceType, hand->fyk.szDeviceType, sizeof h->fyk.szDeviceType);
        std::memcpy(h->fyk.szUnit, hand->fyk.szUnit, sizeof h->fyk.szUnit);
        std::memcpy(h->fyk.szName, hand->fyk.szName, sizeof h->fyk.szName);
        std::memcpy(h->fyk.szTestDate, hand->fyk.szTestDate, sizeof h->fyk.szTestDate);
        std::memcpy(h->fyk.strResult, hand->fyk.strResult, sizeof h->fyk.strResult);
        Gb18030::encodeField(QStringLiteral("Ultrasonic Drilling Hole (Trench) Testing Report"), h->fyk.szTitle,
                             sizeof h->fyk.szTitle);
        Gb18030::encodeField(QStringLiteral("Ultrasonic Method"), h->fyk.szTestMethod, sizeof h->fyk.szTestMethod);
        h->fyk.dDepth = 4.0f;
        // Chosen to get each kind of cell and holder into one picture: the sediment pair is
        // reserved, the offsets row is shown and the 3D holder is present.
        applyOptions({{"bCzDepth"}, {"bOffsetMax", "bPnt3D"}});
        Page page(h, 300);
        QCOMPARE(page.cell(Page::NumberTitle)->text(), QStringLiteral("槽段编号"));
        QCOMPARE(page.cell(Page::DesignSizeTitle)->text(), QStringLiteral("设计槽宽"));
        QCOMPARE(page.cell(Page::MaximumTitle)->text(), QStringLiteral("最大槽宽"));
        QCOMPARE(page.titleLabel()->text(), QStringLiteral("超声波成孔（成槽）检测报告"));

        // grab() lays out and renders the widget without showing it.
        QImage picture = page.grab().toImage();
        // One pixel of the picture for each unit of the page; the ink test and the outlines below
        // use page coordinates as pixel positions and depend on it.
        QCOMPARE(picture.size(), QSize(2480, 3507));
        // Every cell showing a text has ink inside it (a reserved one too: the page's painter, not
        // the label, leaves it empty).
        auto inked = [&](QWidget *w) {
            // Looks at every second pixel in both directions, a quarter of them all, and stops at
            // the first dark one; the strokes of a 43-pixel font are wide enough to be hit. It
            // reads picture by reference, so it has to run before the outlines are drawn: pure red
            // has a gray value of 87 and would count as ink.
            const QRect r = onPage(page, w);
            for (int y = r.top(); y <= r.bottom(); y += 2)
                for (int x = r.left(); x <= r.right(); x += 2)
                    if (qGray(picture.pixel(x, y)) < 128)
                        return true;
            return false;
        };
        QVERIFY(inked(page.titleLabel()));
        for (int c = 0; c < Page::VolumeTitle; ++c) {
            QLabel *cell = page.cell(Page::Cell(c));
            // A cell without a visible text has nothing to find; trimmed() also drops the lead
            // cell, whose text is a single space.
            if (cell->isHidden() || cell->text().trimmed().isEmpty())
                continue;
            QVERIFY2(inked(cell), qPrintable(cell->text()));
        }

        const QString dir = qEnvironmentVariable("FYK_SHOTS_DIR");
        // Without the variable the test ends here as passed; the rest only serves the picture for
        // a person.
        if (dir.isEmpty())
            return;
        QPainter painter(&picture);
        for (int c = 0; c < Page::VolumeTitle; ++c) {
            QLabel *cell = page.cell(Page::Cell(c));
            if (cell->isHidden())
                continue;
            // The property separates the two colours here, since hidden cells were skipped just
            // above.
            painter.setPen(QPen(cell->property("dummyInVisible").toBool() ? Qt::blue : Qt::red, 3));
            // Keeps the 3-pixel outline inside the cell. drawRect puts its right line one pixel
            // past the rectangle, hence -2 against 1: the left line covers the first three columns
            // of the cell and the right line the last three, so neighbouring cells do not paint
            // over each other.
            painter.drawRect(onPage(page, cell).adjusted(1, 1, -2, -2));
        }
        painter.setPen(QPen(Qt::darkGreen, 5));
        for (int i = 0; i < Page::HolderCount; ++i)
            if (!page.holder(Page::Holder(i))->isHidden())
                painter.drawRect(onPage(page, page.holder(Page::Holder(i))).adjusted(2, 2, -3, -3));
        painter.setPen(QPen(Qt::magenta, 3));
        painter.drawRect(onPage(page, page.titleLabel()).adjusted(1, 1, -2, -2));
        // The painter must let go of the image before the image is saved.
        painter.end();
        QDir().mkpath(dir);
        QVERIFY(picture.save(dir + QStringLiteral("/report-page-trench.png")));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated .moc has to be included
// after it, or the slots QtTest looks up would not link.
QTEST_MAIN(TstReportPageLayout)
#include "tst_reportpagelayout.moc"
