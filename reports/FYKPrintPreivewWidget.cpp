/*
 * Builds one A4 report page as a tree of widgets and paints it by hand. The constructor creates
 * the cells and image holders, fills them from the header and ReportOptions, shrinks the fonts to
 * fit and activates the layouts without showing anything. renderReportPage then walks the tree and
 * draws texts, rules and images where the layouts put them; the screen, paintSheet and the saved
 * pictures share this routine. Section images and curves come from replaceable painter functions.
 * Whatever changes a size later, as fixImagesHeight does, must lay the page out again before
 * painting.
 */
#include "reports/FYKPrintPreivewWidget.h"

#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/ResultCalculation.h"
#include "core/SysConfig.h"
#include "platform/Gb18030Field.h"
#include "platform/PictureFile.h"
#include "platform/ui/FontSetup.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkOffsetCurveWidget.h"
#include "views/CzWaveWidget.h"
#include "views/ReportDepthScale.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QDebug>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Dynamic property names that tie the tree to its painting: renderReportPage chooses how to draw a
// widget by its kClass text, and kDummy marks a cell that keeps its place but shows only its
// bottom rule.
const char *const kClass = "class";
const char *const kDummy = "dummyInVisible";

// The stored English default of the report title and of the test method.
const char *const kDefaultTitle = "Ultrasonic Drilling Hole (Trench) Testing Report";
const char *const kDefaultMethod = "Ultrasonic Method";

// The grid a cell belongs to. A NoForm cell is put into neither grid, and place() reports it as
// absent.
enum Form { InfoForm, ResultForm, NoForm };

// row and column count from 0 within the form's own grid, and span is the number of columns
// covered. The spans of a row add up to the form's width, 8 columns for the information and 10 for
// the results: the last result row has 1 + 5 + 1 + 3 = 10.
struct CellDef {
    Form form;
    int row;
    int column;
    int span;
    bool title;
    const char *text; // tr() source of a title; nullptr for a value
};

// In the order of the cell enumeration; titles that follow the shape carry the hole's text
// (the construction depth the neutral "施工深度").
const CellDef kCells[FYKPrintPreivewWidget::CellCount] = {
    {InfoForm, 0, 0, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "工程名称")},
    {InfoForm, 0, 1, 3, false, nullptr},
    {InfoForm, 0, 4, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "桩孔编号")},
    {InfoForm, 0, 5, 3, false, nullptr},
    {InfoForm, 1, 0, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设备型号")},
    {InfoForm, 1, 1, 3, false, nullptr},
    {InfoForm, 1, 4, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "检测方法")},
    {InfoForm, 1, 5, 3, false, nullptr},
    {InfoForm, 2, 0, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设计孔径")},
    {InfoForm, 2, 1, 1, false, nullptr},
    {InfoForm, 2, 2, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设计孔深")},
    {InfoForm, 2, 3, 1, false, nullptr},
    {InfoForm, 2, 4, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "施工深度")},
    {InfoForm, 2, 5, 1, false, nullptr},
    {InfoForm, 2, 6, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "顶部标高")},
    {InfoForm, 2, 7, 1, false, nullptr},

    {ResultForm, 0, 0, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "检测孔深")},
    {ResultForm, 0, 1, 1, false, nullptr},
    {ResultForm, 0, 2, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "沉渣厚度")},
    {ResultForm, 0, 3, 1, false, nullptr},
    {ResultForm, 0, 4, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "垂直度")},
    {ResultForm, 0, 5, 1, false, nullptr},
    {ResultForm, 0, 6, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "平均孔径")},
    {ResultForm, 0, 7, 1, false, nullptr},
    {ResultForm, 0, 8, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "最小孔径")},
    {ResultForm, 0, 9, 1, false, nullptr},
    {ResultForm, 1, 0, 6, true, nullptr}, // the lead cell: one blank
    {ResultForm, 1, 6, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "YY'平均长宽")},
    {ResultForm, 1, 7, 1, false, nullptr},
    {ResultForm, 1, 8, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "YY'最小长宽")},
    {ResultForm, 1, 9, 1, false, nullptr},
    {ResultForm, 2, 0, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "XX'最大偏移")},
    {ResultForm, 2, 1, 1, false, nullptr},
    {ResultForm, 2, 2, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "深度位置")},
    {ResultForm, 2, 3, 1, false, nullptr},
    {ResultForm, 2, 4, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "YY'最大偏移")},
    {ResultForm, 2, 5, 1, false, nullptr},
    {ResultForm, 2, 6, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "深度位置")},
    {ResultForm, 2, 7, 1, false, nullptr},
    {ResultForm, 2, 8, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "最大孔径")},
    {ResultForm, 2, 9, 1, false, nullptr},
    {ResultForm, 3, 0, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "质量评价")},
    {ResultForm, 3, 1, 9, false, nullptr},
    {ResultForm, 4, 0, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "检测单位")},
    {ResultForm, 4, 1, 9, false, nullptr},
    {ResultForm, 5, 0, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "检测人员")},
    {ResultForm, 5, 1, 5, false, nullptr},
    {ResultForm, 5, 6, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "检测日期")},
    {ResultForm, 5, 7, 3, false, nullptr},

    {NoForm, -1, -1, 1, true, QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "体积")},
    {NoForm, -1, -1, 1, false, nullptr},
};

// stretch is the holder's share of the width in the images row; visible is its state before
// setHolders has decided by file kind and options.
struct HolderDef {
    const char *className;
    int stretch;
    bool visible;
};

// Indexed by Holder, from left to right. The ruler has no stretch because holder() gives it a
// fixed width; the width beside it is shared in the ratio 4 : 4 : 1 when all the others show.
const HolderDef kHolders[FYKPrintPreivewWidget::HolderCount] = {
    {"grayImage", 4, false},
    {"depthRuler", 0, true},
    {"hdvImage", 4, false},
    {"histogramImage", 1, false},
};

// Titles by shape: hole, trench, square pile.
struct ShapeTitles {
    FYKPrintPreivewWidget::Cell cell;
    const char *text[3];
};

// The cells whose wording depends on the shape. fillPage rewrites just these; the other titles
// keep their text from kCells.
const ShapeTitles kShapeTitles[] = {
    {FYKPrintPreivewWidget::NumberTitle,
     {QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "桩孔编号"), QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "槽段编号"),
      QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "方桩编号")}},
    {FYKPrintPreivewWidget::DesignSizeTitle,
     {QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设计孔径"), QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设计槽宽"),
      QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设计长宽")}},
    {FYKPrintPreivewWidget::DesignDepthTitle,
     {QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设计孔深"), QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设计槽深"),
      QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "设计深度")}},
    {FYKPrintPreivewWidget::BuildDepthTitle,
     {QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "施工孔深"), QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "施工槽深"),
      QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "施工深度")}},
    {FYKPrintPreivewWidget::MeasuredDepthTitle,
     {QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "检测孔深"), QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "检测槽深"),
      QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "检测深度")}},
    {FYKPrintPreivewWidget::AverageTitle,
     {QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "平均孔径"), QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "平均槽宽"),
      QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "平均长宽")}},
    {FYKPrintPreivewWidget::MinimumTitle,
     {QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "最小孔径"), QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "最小槽宽"),
      QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "最小长宽")}},
    // A square pile's maximum keeps the hole's wording.
    {FYKPrintPreivewWidget::MaximumTitle,
     {QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "最大孔径"), QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "最大槽宽"),
      QT_TRANSLATE_NOOP("FYKPrintPreivewWidget", "最大孔径")}},
};

// The options are bytes, and a value other than 1 also counts as set, as long as it is not 0.
bool isOn(uint8_t option)
{
    return option != 0;
}

// "%1m" with the given decimals; a value that is no number shows nothing.
QString metres(double value, int decimals)
{
    // NaN or infinity would otherwise be printed as "nan" or "inf"; with an empty text the
    // painting draws the cell's rule alone.
    if (!std::isfinite(value))
        return QString();
    // For example 12.3456 with 2 decimals gives "12.35m".
    return QStringLiteral("%1m").arg(value, 0, 'f', decimals);
}

// "%1mm" of the nearest whole millimetre, halves upward.
QString millimetres(double value)
{
    if (!std::isfinite(value))
        return QString();
    return QStringLiteral("%1mm").arg(roundHalfUp(value));
}

} // namespace

// Lengths on the page are derived from resolution, which is why it is fixed at construction.
// Without a header the page keeps its default titles and the holders their initial state.
FYKPrintPreivewWidget::FYKPrintPreivewWidget(QSharedPointer<_file_header_info> header, int resolution, QWidget *parent)
    : QWidget(parent)
    , m_nResolution(resolution)
{
    // "黑体" and the program's own family are Windows fonts: make sure they reach the CJK faces.
    installFontSubstitutions();
    // At 300 dpi this is 2480 x 3507 pixels, one row less than a4Pixels gives, because mmToPx cuts
    // fractions off where a4Pixels rounds.
    setFixedSize(mmToPx(210), mmToPx(297));
    setProperty(kClass, QStringLiteral("pageWidget"));
    pageLayout();
    if (header) {
        m_pHeader = header;
        fillPage();
    }
    // Fitting needs the final texts and the final choice of visible cells, and the layout needs
    // the final fonts, so neither step can move up.
    fitTexts();
    layOutPage();
}

FYKPrintPreivewWidget::~FYKPrintPreivewWidget() = default;

// Fractions are cut off: 3.7 mm at 300 dpi are 43.7 and become 43. Parts converted one by one
// therefore never add up to more than their total converted at once.
int FYKPrintPreivewWidget::mmToPx(double mm) const
{
    return int(std::trunc(double(m_nResolution) * mm / 25.4));
}

// The page's resolution relative to 96 dpi; 300 dpi gives 3.125.
double FYKPrintPreivewWidget::printFactor() const
{
    return double(m_nResolution) / 96.0;
}

// ---- children

QLabel *FYKPrintPreivewWidget::makeLabel(const QString &text, Kind kind)
{
    auto *label = new QLabel(text, this);
    QFont font;
    if (kind == TitleKind) {
        label->setProperty(kClass, QStringLiteral("titleLabel"));
        label->setFixedHeight(mmToPx(8.56));
        font.setFamily(QStringLiteral("黑体"));
        // Sizes are set in pixels, not points: points would be converted with the resolution of
        // the paint device, while the page has to follow m_nResolution alone.
        font.setPixelSize(mmToPx(6.76));
        label->setAlignment(Qt::AlignCenter);
    } else {
        label->setProperty(kClass, kind == FormTitleKind ? QStringLiteral("formTitleLabel")
                                                         : QStringLiteral("formValueLabel"));
        // The mark is set explicitly on form cells; the title label and the holders have none, and
        // a missing property reads as false.
        label->setProperty(kDummy, false);
        label->setFixedHeight(mmToPx(5.5));
        font.setFamily(QGuiApplication::font().family());
        font.setPixelSize(mmToPx(3.7));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Half a millimetre on the right keeps the longest text of a column off the rule at its end.
        label->setContentsMargins(mmToPx(2), 0, mmToPx(0.5), 0);
    }
    // Shaping gives the CJK faces' digits and Latin letters alternate glyphs that no character
    // maps to, and a PDF's text layer then loses them: the page's numbers could not be
    // searched or copied. Its texts need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    label->setFont(font);
    return label;
}

// Like the other getters for parts of the page, it creates its part on first use and returns the
// same one afterwards, so the building code may ask for parts in whatever order suits it. The text
// is a default that fillPage replaces.
QLabel *FYKPrintPreivewWidget::titleLabel()
{
    if (!m_pTitleLabel)
        m_pTitleLabel = makeLabel(tr("检测报告"), TitleKind);
    return m_pTitleLabel;
}

// Null for an index outside the enumeration. The table gives the initial text and the kind; a
// value starts empty.
QLabel *FYKPrintPreivewWidget::cell(Cell c)
{
    if (c < 0 || c >= CellCount)
        return nullptr;
    if (!m_pCells[c]) {
        const CellDef &def = kCells[c];
        // The lead cell takes a blank instead of an empty text because renderReportPage draws a
        // title's side rules only when its text is not empty.
        const QString text = def.text ? tr(def.text) : (c == LeadCell ? QStringLiteral(" ") : QString());
        m_pCells[c] = makeLabel(text, def.title ? FormTitleKind : FormValueKind);
    }
    return m_pCells[c];
}

QLabel *FYKPrintPreivewWidget::holder(Holder h)
{
    if (h < 0 || h >= HolderCount)
        return nullptr;
    if (!m_pHolders[h]) {
        // A holder stays a label without content. It only reserves the rectangle in which
        // renderReportPage draws the image, curves or ruler.
        auto *label = new QLabel(this);
        label->setProperty(kClass, QLatin1String(kHolders[h].className));
        if (h == DepthRuler)
            label->setFixedWidth(mmToPx(8));
        label->setVisible(kHolders[h].visible);
        m_pHolders[h] = label;
    }
    return m_pHolders[h];
}

QVBoxLayout *FYKPrintPreivewWidget::pageLayout()
{
    if (!m_pPageLayout) {
        // Passing this installs the layout on the page. Adding the title and the content widget
        // then builds the rest of the tree through their getters.
        m_pPageLayout = new QVBoxLayout(this);
        // fitTexts subtracts the same 19.1 mm on both sides to get the usable width, so the two
        // places have to change together.
        m_pPageLayout->setContentsMargins(mmToPx(19.1), mmToPx(25.4), mmToPx(19.1), mmToPx(25.4));
        m_pPageLayout->setSpacing(0);
        m_pPageLayout->addWidget(titleLabel());
        m_pPageLayout->addWidget(contentWidget());
    }
    return m_pPageLayout;
}

QWidget *FYKPrintPreivewWidget::contentWidget()
{
    if (!m_pContentWidget) {
        m_pContentWidget = new QWidget(this);
        m_pContentWidget->setProperty(kClass, QStringLiteral("contentWidget"));
        m_pContentWidget->setLayout(contentLayout());
        contentLayout()->addWidget(infoFormWidget(), 0);
        contentLayout()->addWidget(imagesWidget(), 0);
        contentLayout()->addWidget(resultFormWidget(), 0);
    }
    return m_pContentWidget;
}

QVBoxLayout *FYKPrintPreivewWidget::contentLayout()
{
    if (!m_pContentLayout) {
        // Created without a parent; setLayout in contentWidget hands it to its owner. The other
        // layouts made without a parent are taken over in the same way.
        m_pContentLayout = new QVBoxLayout;
        m_pContentLayout->setContentsMargins(0, 0, 0, 0);
        m_pContentLayout->setSpacing(0);
    }
    return m_pContentLayout;
}

QGridLayout *FYKPrintPreivewWidget::infoGrid()
{
    if (!m_pInfoGrid) {
        m_pInfoGrid = new QGridLayout;
        m_pInfoGrid->setContentsMargins(0, 0, 0, 0);
        m_pInfoGrid->setSpacing(0);
    }
    return m_pInfoGrid;
}

QGridLayout *FYKPrintPreivewWidget::resultGrid()
{
    if (!m_pResultGrid) {
        m_pResultGrid = new QGridLayout;
        m_pResultGrid->setContentsMargins(0, 0, 0, 0);
        m_pResultGrid->setSpacing(0);
    }
    return m_pResultGrid;
}

QWidget *FYKPrintPreivewWidget::infoFormWidget()
{
    if (!m_pInfoFormWidget) {
        m_pInfoFormWidget = new QWidget(this);
        m_pInfoFormWidget->setLayout(infoGrid());
        // The cells are picked out of kCells by their form, so a cell added to the table and the
        // enumeration needs no code here.
        for (int c = 0; c < CellCount; ++c)
            if (kCells[c].form == InfoForm)
                infoGrid()->addWidget(cell(Cell(c)), kCells[c].row, kCells[c].column, 1, kCells[c].span);
    }
    return m_pInfoFormWidget;
}

QWidget *FYKPrintPreivewWidget::resultFormWidget()
{
    if (!m_pResultFormWidget) {
        m_pResultFormWidget = new QWidget(this);
        m_pResultFormWidget->setLayout(resultGrid());
        // Hidden and reserved cells are in the grid as well; fillResults changes their state,
        // never their position.
        for (int c = 0; c < CellCount; ++c)
            if (kCells[c].form == ResultForm)
                resultGrid()->addWidget(cell(Cell(c)), kCells[c].row, kCells[c].column, 1, kCells[c].span);
    }
    return m_pResultFormWidget;
}

QWidget *FYKPrintPreivewWidget::imagesWidget()
{
    if (!m_pImagesWidget) {
        m_pImagesWidget = new QWidget(this);
        m_pImagesWidget->setProperty(kClass, QStringLiteral("imagesWidget"));
        // The labels of the title and the forms have fixed heights, so this expanding row takes
        // the height that the sheet leaves between the two forms.
        m_pImagesWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_pImagesWidget->setLayout(imagesLayout());
        for (int h = 0; h < HolderCount; ++h)
            imagesLayout()->addWidget(holder(Holder(h)), kHolders[h].stretch);
    }
    return m_pImagesWidget;
}

QHBoxLayout *FYKPrintPreivewWidget::imagesLayout()
{
    if (!m_pImagesLayout) {
        m_pImagesLayout = new QHBoxLayout;
        m_pImagesLayout->setContentsMargins(mmToPx(1), mmToPx(1.65), mmToPx(1), mmToPx(1.65));
        m_pImagesLayout->setSpacing(0);
    }
    return m_pImagesLayout;
}

// Where a cell sits, for code that needs its grid. An index out of range or a cell without a form
// gives a null grid, -1, -1 and span 0.
FYKPrintPreivewWidget::Place FYKPrintPreivewWidget::place(Cell c)
{
    if (c < 0 || c >= CellCount || kCells[c].form == NoForm)
        return {nullptr, -1, -1, 0};
    const CellDef &def = kCells[c];
    return {def.form == InfoForm ? infoGrid() : resultGrid(), def.row, def.column, def.span};
}

namespace {

// Parents first: each layout is set to the geometry its parent's layout just gave its widget.
void activateTree(QWidget *widget)
{
    if (QLayout *layout = widget->layout()) {
        // Drops the cached size hints, which may date from before a change of font or visibility.
        layout->invalidate();
        layout->activate();
    }
    // Child windows are left out, since the layout above does not place them.
    for (QObject *child : widget->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            activateTree(w);
}

// Lays out a widget that is never shown, as showing (or grabbing) it would, without painting it:
// polished first, so that style sheets have set the fonts the sizes come from.
void layOutUnshown(QWidget *widget)
{
    widget->ensurePolished();
    activateTree(widget);
}

} // namespace

void FYKPrintPreivewWidget::layOutPage()
{
    layOutUnshown(this);
}

// A shape other than 1 and 2 gets the hole's wording. A cell that is not in kShapeTitles gives an
// empty text.
QString FYKPrintPreivewWidget::shapeTitle(Cell c, int holeShape)
{
    const int column = holeShape == 1 ? 1 : holeShape == 2 ? 2 : 0;
    for (const ShapeTitles &t : kShapeTitles)
        if (t.cell == c)
            return tr(t.text[column]);
    return QString();
}

// ---- cell states

void FYKPrintPreivewWidget::showCell(Cell c)
{
    cell(c)->setVisible(true);
    // Takes back an earlier reserveCell, after which the text is painted again.
    cell(c)->setProperty(kDummy, false);
}

void FYKPrintPreivewWidget::reserveCell(Cell c)
{
    // Visibility is left alone on purpose: a visible label keeps its width and height in the grid,
    // so the neighbouring cells do not move, while painting reduces it to its bottom rule.
    cell(c)->setProperty(kDummy, true);
}

// A hidden cell gives up its room in the grid and is not painted at all, so its bottom rule is
// missing too.
void FYKPrintPreivewWidget::hideCell(Cell c)
{
    cell(c)->setVisible(false);
}

// A title's value is the next entry of the cell enumeration. LeadCell has no value of its own and
// must not be passed here; it is handled through hideCell.
void FYKPrintPreivewWidget::showPair(Cell title)
{
    showCell(title);
    showCell(Cell(title + 1));
}

void FYKPrintPreivewWidget::reservePair(Cell title)
{
    reserveCell(title);
    reserveCell(Cell(title + 1));
}

void FYKPrintPreivewWidget::hidePair(Cell title)
{
    hideCell(title);
    hideCell(Cell(title + 1));
}

// ---- filling from the header

void FYKPrintPreivewWidget::fillPage()
{
    const _file_header_info &h = *m_pHeader;
    const _fyk_file_header &f = h.fyk;
    const int depthDecimals = isOn(ReportOptions.nDepthDecimalPlaces) ? 3 : 2;
    const int verticalityDecimals = isOn(ReportOptions.nVerticalityDecimalPlaces) ? 3 : 2;

    for (const ShapeTitles &t : kShapeTitles)
        cell(t.cell)->setText(shapeTitle(t.cell, f.nHoleShape));

    // Only the stored English default is replaced by the translated title; other stored titles are
    // printed as they are.
    const QString title = Gb18030::decodeField(f.szTitle);
    titleLabel()->setText(title == QLatin1String(kDefaultTitle) ? tr("超声波成孔（成槽）检测报告") : title);

    if (!isOn(ReportOptions.bHeader)) {
        infoFormWidget()->hide();
    } else {
        fillInformation(h, depthDecimals);
        // A sediment thickness above 0 turns the page into a sediment report. This has to follow
        // fillInformation, which sets the method cell, and it happens only while the header form
        // is switched on.
        if (h.cz.nCzThickness > 0) {
            titleLabel()->setText(tr("沉渣检测报告"));
            cell(MethodValue)->setText(tr("探针检测"));
        }
        infoFormWidget()->show();
    }

    if (!isOn(ReportOptions.bFooter))
        resultFormWidget()->hide();
    else
        fillResults(h, depthDecimals, verticalityDecimals);

    setHolders(h);
}

void FYKPrintPreivewWidget::fitTexts()
{
    // The page's width less its margins: the forms and the title have no more.
    const int width = mmToPx(210) - 2 * mmToPx(19.1);
    // Style sheets may set fonts, so they have to be applied before widths are measured.
    ensurePolished();
    // With every result shown, three depth decimals and four-figure values the result form's
    // columns need more than the width. Both forms then take a smaller font, the same for both,
    // down to two thirds of their own size, instead of running texts over the cells' rules and
    // the sheet's edge; a text still too long is shortened where it is painted.
    QVector<QLabel *> cells;
    for (int c = 0; c < CellCount; ++c)
        if (kCells[c].form != NoForm)
            cells << cell(Cell(c));
    const auto fits = [&] {
        // The cached minimum still belongs to the previous font and is dropped before it is asked
        // for. A hidden form cannot run over and does not force a smaller font on the other one.
        for (QGridLayout *grid : {infoGrid(), resultGrid()}) {
            grid->invalidate();
            if (!grid->parentWidget()->isHidden() && grid->minimumSize().width() > width)
                return false;
        }
        return true;
    };
    const int own = mmToPx(3.7);
    // At 300 dpi own is 43 and the limit 43 * 2 / 3 = 28. Each round tests the current size and
    // sets the next smaller one if the forms are too wide, so 28 is the last size set, whether it
    // fits or not.
    for (int pixels = own; pixels > own * 2 / 3 && !fits(); --pixels) {
        for (QLabel *label : cells) {
            QFont font = label->font();
            font.setPixelSize(pixels - 1);
            label->setFont(font);
        }
    }
    QLabel *title = titleLabel();
    QFont font = title->font();
    const int titleOwn = font.pixelSize();
    // The title shrinks by itself, independent of the forms: from the 79 pixels that makeLabel
    // sets at 300 dpi down to 79 * 2 / 3 = 52 at the least. What is still too wide then is
    // shortened in renderReportPage.
    while (font.pixelSize() > titleOwn * 2 / 3 && QFontMetricsF(font).horizontalAdvance(title->text()) > width)
        font.setPixelSize(font.pixelSize() - 1);
    title->setFont(font);
}

void FYKPrintPreivewWidget::fillInformation(const _file_header_info &h, int depthDecimals)
{
    const _fyk_file_header &f = h.fyk;
    cell(ProjectValue)->setText(getProjectName(m_pHeader));
    cell(NumberValue)->setText(getHoleNumber(m_pHeader));
    cell(DeviceValue)->setText(Gb18030::decodeField(f.szDeviceType));
    const QString method = Gb18030::decodeField(f.szTestMethod);
    // As with the page title, only the stored English default is translated.
    cell(MethodValue)->setText(method == QLatin1String(kDefaultMethod) ? tr("超声波法") : method);
    // A square pile prints its two sides, which are kept in millimetres. The other shapes have one
    // size in metres: 0.8 becomes 800.00001 through the float's rounding, and six significant
    // digits print it as "800mm". A size that is no number leaves the cell empty.
    if (f.nHoleShape == 2)
        cell(DesignSizeValue)->setText(QStringLiteral("%1mm * %2mm").arg(f.nSquareSide1).arg(f.nSquareSide2));
    else if (std::isfinite(f.fDesignDiameter))
        cell(DesignSizeValue)->setText(QStringLiteral("%1mm").arg(double(f.fDesignDiameter) * 1000.0, 0, 'g', 6));
    cell(DesignDepthValue)->setText(metres(f.dDepth, depthDecimals));
    cell(BuildDepthValue)->setText(metres(f.fBuildDepthAna, depthDecimals));
    cell(LevelValue)->setText(metres(f.dLevel, depthDecimals));
}

// Each pair of result cells ends up shown, reserved (its place kept, only the rule drawn) or
// hidden (its place given up). Pairs of the first row are reserved when their option is off, so
// that the columns of the form keep their positions.
void FYKPrintPreivewWidget::fillResults(const _file_header_info &h, int depthDecimals, int verticalityDecimals)
{
    const _fyk_file_header &f = h.fyk;
    const bool pile = f.nHoleShape == 2;
    const _report_options &o = ReportOptions;

    if (!isOn(o.bResult)) {
        // Relies on the order of the enumeration: from MeasuredDepthTitle to MaximumValue lie the
        // first three rows of the form, the lead cell included. The rows for unit, tester and date
        // stay.
        for (int c = MeasuredDepthTitle; c <= MaximumValue; ++c)
            hideCell(Cell(c));
        hidePair(QualityTitle);
    } else {
        const AnaDataConstList *records = CurrentFileInfo::instance()->anaDataList();

        // The index of the last record times the encoder spacing in millimetres, turned into
        // metres: index 4000 at 10 mm gives 40 m. Without records the depth is 0.
        double measured = 0.0;
        if (records && !records->isEmpty())
            measured = double(records->last()->nDepthIndex) * double(f.fEncoderSpacing) / 1000.0;
        cell(MeasuredDepthValue)->setText(metres(measured, depthDecimals));
        showPair(MeasuredDepthTitle);

        // The sediment file keeps whole millimetres: 1234 mm is 1.23 m, never a truncated 1 m.
        double sediment = 0.0;
        // Kind 0 keeps its value in metres and needs no conversion; a kind other than 0 and 1
        // prints 0.
        if (h.nFileKind == 1)
            sediment = double(h.cz.nCzThickness) / 1000.0;
        else if (h.nFileKind == 0)
            sediment = double(f.fCZDepth);
        cell(SedimentValue)->setText(metres(sediment, depthDecimals));
        if (isOn(o.bCzDepth))
            showPair(SedimentTitle);
        else
            reservePair(SedimentTitle);

        // One of two stored figures is printed, chosen by a flag in the file itself and not by the
        // report options.
        const double verticality = isOn(f.bVerticalityByMax) ? double(f.fKMax) : double(f.fKBottom);
        if (std::isfinite(verticality))
            cell(VerticalityValue)->setText(QStringLiteral("%1%").arg(verticality, 0, 'f', verticalityDecimals));
        if (isOn(o.bDRMax))
            showPair(VerticalityTitle);
        else
            reservePair(VerticalityTitle);

        cell(AverageValue)->setText(millimetres(f.dAvgDiameter));
        cell(YyAverageValue)->setText(millimetres(f.dAvgDiameterYy));
        if (isOn(o.bDAvg))
            showPair(AverageTitle);
        else
            reservePair(AverageTitle);
        // The YY' cells stand in the second row beside the lead cell and are shown for a square
        // pile only. They are hidden, not reserved: once both YY' pairs and the lead cell are
        // hidden, the row has no height left and folds away.
        if (isOn(o.bDAvg) && pile)
            showPair(YyAverageTitle);
        else
            hidePair(YyAverageTitle);
        if (!isOn(o.bDAvg) && !isOn(o.bDMin))
            hideCell(LeadCell);

        cell(MinimumValue)->setText(millimetres(f.dAvgDiameterMin));
        cell(YyMinimumValue)->setText(millimetres(f.dAvgDiameterMinYy));
        if (isOn(o.bDMin))
            showPair(MinimumTitle);
        else
            reservePair(MinimumTitle);
        // For a shape other than the square pile this always takes the second branch, which
        // removes the lead cell together with the last YY' pair.
        if (isOn(o.bDMin) && pile) {
            showPair(YyMinimumTitle);
        } else {
            hidePair(YyMinimumTitle);
            hideCell(LeadCell);
        }

        // The maximum shares the third row with the offsets. Without the offsets the whole row
        // goes, whatever bDMax says.
        if (!isOn(o.bOffsetMax)) {
            for (Cell c : {XOffsetTitle, XDepthTitle, YOffsetTitle, YDepthTitle, MaximumTitle})
                hidePair(c);
        } else {
            // Computed as the calculation computes them; the page shows, it never stores.
            const CentreOffsets offsets = centreOffsets(m_pHeader, records);
            cell(XOffsetValue)->setText(millimetres(offsets.x));
            cell(XDepthValue)->setText(metres(offsets.xDepth, depthDecimals));
            cell(YOffsetValue)->setText(millimetres(offsets.y));
            cell(YDepthValue)->setText(metres(offsets.yDepth, depthDecimals));
            for (Cell c : {XOffsetTitle, XDepthTitle, YOffsetTitle, YDepthTitle})
                showPair(c);
            cell(MaximumValue)->setText(millimetres(f.dAvgDiameterMax));
            // Here the row stays because of the offsets, so an unwanted maximum only has its place
            // reserved at the row's end.
            if (isOn(o.bDMax))
                showPair(MaximumTitle);
            else
                reservePair(MaximumTitle);
            if (!(pile && isOn(o.bDMax)))
                hideCell(LeadCell);
        }

        if (isOn(o.bQuality)) {
            cell(QualityValue)->setText(Gb18030::decodeField(f.strResult));
            showPair(QualityTitle);
        } else {
            hidePair(QualityTitle);
        }
    }

    // These three rows belong to the footer, not to the results: they are filled and shown even
    // with bResult off.
    cell(UnitValue)->setText(Gb18030::decodeField(f.szUnit));
    cell(TesterValue)->setText(Gb18030::decodeField(f.szName));
    cell(DateValue)->setText(Gb18030::decodeField(f.szTestDate));
    showPair(UnitTitle);
    showPair(TesterTitle);
    showPair(DateTitle);
    resultFormWidget()->show();
}

// Chooses the columns of the images row by file kind; the width of a hidden holder goes to the
// ones that remain. Another kind leaves the holders as holder() made them. The ruler's column
// stays for both kinds, although only kind 0 draws a ruler in it.
void FYKPrintPreivewWidget::setHolders(const _file_header_info &h)
{
    if (h.nFileKind == 0) {
        holder(GrayImage)->setVisible(isOn(ReportOptions.bGray));
        holder(HdvImage)->setVisible(isOn(ReportOptions.bPYLines));
        holder(HistogramImage)->setVisible(isOn(ReportOptions.bPnt3D));
    } else if (h.nFileKind == 1) {
        // The sediment chart takes the curve holder; no section image, no 3D picture.
        holder(GrayImage)->setVisible(false);
        holder(HdvImage)->setVisible(true);
        holder(HistogramImage)->setVisible(false);
    }
}

// ---- painting

namespace {

// The ruler and the 3D picture take their lengths from here, so that their fonts and offsets agree
// with each other.
int s(int px)
{
    return scaled(px, true);
}

// The widget's rectangle in page coordinates, however deeply it is nested. It is meaningful only
// after the page has been laid out.
QRect pageRect(const QWidget *w, const QWidget *page)
{
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

// A text longer than its cell even in the smallest form font is shortened: it never runs over
// the next cell or off the sheet.
void drawLabelText(QPainter *painter, const QLabel *label, const QWidget *page)
{
    // contentsRect leaves out the margins set in makeLabel, which keeps the text away from the
    // rules.
    const QRect r = label->contentsRect().translated(label->mapTo(page, QPoint(0, 0)));
    painter->setFont(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    // Measured for the device painted on, whose metrics may differ from those of the label on
    // screen.
    const QFontMetricsF metrics(label->font(), painter->device());
    const QString text = metrics.horizontalAdvance(label->text()) > r.width() && !label->wordWrap()
        ? metrics.elidedText(label->text(), Qt::ElideRight, r.width())
        : label->text();
    painter->drawText(r, flags, text);
}

// Draws section 0 on the left and section 1 on the right when the file has both. A single section
// gets the full width, and without either the column stays empty.
void drawSections(QPainter &painter, const QRect &r, const FileHeaderPtr &header, bool curves, bool pnt3D)
{
    const auto &paint = FYKPrintPreivewWidget::painters().section;
    if (!paint)
        return;
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    const int w = r.width();
    // With x1 = 0 and w = 1000 the left image covers columns 0 to 498 and the right one 500 to
    // 998, which leaves one column free between them.
    const int h = w / 2;
    const QRect a(QPoint(x1, y1), QPoint(x1 + h - 2, y2));
    QRect b(QPoint(x1 + h, y1), QPoint(x1 + 2 * h - 2, y2));
    const int mode = sectionMode();
    // With the sections alone on the page the ruler is drawn between them, and the right image
    // moves aside for it, by 1000 / 20 + 5 = 55 pixels at a width of 1000. drawDepthRuler tests
    // the same condition; the two have to stay alike.
    if (!curves && !pnt3D && mode != 1 && mode != 2)
        b.translate(w / 20 + 5, 0);
    const bool gray = header->fyk.bColorImage == 0;
    bool hasXX = true, hasYY = true;
    CurrentFileInfo::instance()->getSectionFlags(&hasXX, &hasYY);
    const QRect whole(QPoint(x1, y1), QPoint(x2 - 1, y2));
    if (hasXX && hasYY) {
        paint(painter, a, 0, gray, header);
        paint(painter, b, 1, gray, header);
    } else if (hasXX) {
        paint(painter, whole, 0, gray, header);
    } else if (hasYY) {
        paint(painter, whole, 1, gray, header);
    }
}

// rowBottom: the images row's bottom rule, which the end label must stay above.
void drawDepthRuler(QPainter &painter, const QRect &r, const FileHeaderPtr &header, bool curves, bool pnt3D, int rowBottom)
{
    // The 3D picture is placed with the same offset s(48) and the same s(30), so that equal depths
    // lie on equal rows in both columns.
    const FYKPrintPreivewWidget::DepthScale scale = FYKPrintPreivewWidget::depthScale(
        FYKPrintPreivewWidget::recordedDepth(header), r.top() + s(48), r.bottom(), s(30));
    if (!scale.valid)
        return;
    const QStringList texts = FYKPrintPreivewWidget::rulerTexts(scale, isOn(ReportOptions.nDepthDecimalPlaces));
    const int x1 = r.left(), x2 = r.right(), w = r.width();
    const int tickLength = s(4), t = s(3);
    painter.save();
    QFont font = painter.font();
    // A pixel size has to be above 0, which a small scale could otherwise miss.
    font.setPixelSize(qMax(1, s(10)));
    painter.setFont(font);

    const int mode = sectionMode();
    int left, right;
    if (curves || pnt3D || mode == 1 || mode == 2) {
        // The tick marks start at left - t, which makes x1 - s(2) here: the left marks begin just
        // outside the column and run inwards, and the right ones run inwards from its right edge.
        left = x1 + t - s(2);
        right = x2;
        if (mode == 1) {
            left += s(1) + t / 2;
            right = x2 + t / 2;
        }
    } else {
        // Only the two section images: the ruler stands between them.
        left = x1 - 10 * w - t;
        right = x2 - 10 * w - t;
    }

    // The end label hangs under the end marks, clear of them, where the images row leaves room
    // for its figures; otherwise it stands on them and the last tick's label, where it would
    // meet it, gives way. A depth wider than the ruler (a deep hole's "200.64") takes a smaller
    // font instead of running over the ends of the marks and the neighbouring columns.
    const QString endText = texts.last();
    QFont endFont = font;
    const double room = w - 2 * s(1);
    const double endWidth = QFontMetricsF(font, painter.device()).horizontalAdvance(endText);
    // Shrinks in proportion: a label 90 wide with room for 72 takes a 30-pixel font down to 24.
    if (endWidth > room)
        endFont.setPixelSize(qMax(1, int(font.pixelSize() * room / endWidth)));
    const QFontMetricsF endMetrics(endFont, painter.device());
    const QRectF endInk = endMetrics.tightBoundingRect(endText);
    const bool below = scale.yEnd + s(2) + endInk.height() + s(1) < rowBottom;
    // The ink rectangle is measured from the baseline and its top is negative, so subtracting it
    // puts the upper edge of the figures s(2) under the end mark. In the other case the lower edge
    // of the figures stands s(2) above it.
    const double endBaseline = below ? scale.yEnd + s(2) - endInk.top() : scale.yEnd - s(2) - endInk.bottom();
    const QFontMetricsF metrics(font, painter.device());
    // The tick labels are centred on their marks, so half the height of the figures tells how far
    // the last one reaches down towards the end label.
    const double figureHalf = metrics.tightBoundingRect(QStringLiteral("0123456789")).height() / 2.0;

    for (int i = 0; i < scale.ticks; ++i) {
        // Computed from i each time instead of adding up rounded steps, so that the rounding does
        // not grow towards the lower end.
        const int y = int(i * scale.pitch + scale.top);
        painter.drawLine(left - t, y, left - t + tickLength, y);
        painter.drawLine(right, y, right - tickLength, y);
        // Only the last tick can come too close to the end label. Its text may already be empty
        // from rulerTexts, and it is also left out where the two would touch.
        if (i < scale.ticks - 1) {
            painter.drawText(QRect(left - s(2), y - s(10), w + 2, s(20)), Qt::AlignCenter, texts.at(i));
        } else if (!texts.at(i).isEmpty()
                   && (below || y + figureHalf + s(2) < endBaseline + endInk.top())) {
            painter.drawText(QRect(left - s(2), y - s(10), w, s(20)), Qt::AlignCenter, texts.at(i));
        }
    }
    painter.setFont(endFont);
    const double centre = left - s(2) + (w + 2) / 2.0;
    painter.drawText(QPointF(centre - endMetrics.horizontalAdvance(endText) / 2.0, endBaseline), endText);
    painter.drawLine(x1 - t, scale.yEnd, x1 - t + tickLength, scale.yEnd);
    painter.drawLine(x2, scale.yEnd, x2 - tickLength, scale.yEnd);
    painter.restore();
}

// The 3D picture stretched into target (the depth scale's rows) and its labels in the page's
// ruler font. Labels that would leave the holder narrow the picture instead: the labels beside
// the model keep their places next to it.
void drawHistogram(QPainter &painter, const QRect &holder, const QRect &target, const QImage &image,
                   const QVector<SnapshotLabels::Label> &labels)
{
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(qMax(1, s(10)));
    const QFontMetricsF metrics(font, painter.device());
    // Each label's left end at x = left + a × k (a its anchor, k the horizontal scale) must lie
    // in the holder, and so must its right end and the picture's two edges (advance 0). The
    // widest k for which one left fits all, at most the plain stretch:
    struct Span { double a; double advance; };
    QVector<Span> spans{{0.0, 0.0}, {double(image.width()), 0.0}};
    for (const SnapshotLabels::Label &label : labels)
        spans.push_back({label.anchor.x(), metrics.horizontalAdvance(label.text)});
    const double room = holder.width() - 1;
    double k = double(target.width()) / image.width();
    // Each pair asks that item i starts inside the holder while item j still ends inside it. With
    // an image 400 wide, a target of 200 and a room of 200, k starts at 0.5. A label at anchor 380
    // with an advance of 30 allows only (200 - 30) / 380 = 0.447 against the left edge, so the
    // picture becomes 179 wide and the label ends exactly at 200.
    for (const Span &i : spans)
        for (const Span &j : spans)
            if (j.a > i.a)
                k = std::min(k, (room - j.advance) / (j.a - i.a));
    // A label wider than the room would make k negative and turn the picture inside out.
    k = std::max(k, 0.0);
    double left = holder.left();
    // Moves the picture right until no label starts before the holder: an anchor of -20 at k = 0.5
    // needs 10 pixels.
    for (const Span &i : spans)
        left = std::max(left, holder.left() - i.a * k);
    const QRectF picture(left, target.top(), image.width() * k, target.height());
    painter.drawImage(picture, image);
    // The vertical scale does not follow k, because the picture's rows have to match the depth
    // scale even when its width is reduced.
    const double ky = double(target.height()) / image.height();
    painter.setFont(font);
    for (const SnapshotLabels::Label &label : labels)
        painter.drawText(QPointF(left + label.anchor.x() * k, target.top() + label.anchor.y() * ky), label.text);
    painter.restore();
}

// One set of painters for the whole program, filled with the defaults on first use; setPainters
// writes through this reference.
FYKPrintPreivewWidget::Painters &currentPainters()
{
    static FYKPrintPreivewWidget::Painters painters = FYKPrintPreivewWidget::defaultPainters();
    return painters;
}

} // namespace

FYKPrintPreivewWidget::Painters FYKPrintPreivewWidget::defaultPainters()
{
    Painters p;
    p.section = [](QPainter &painter, const QRect &rect, int section, bool gray, const FileHeaderPtr &header) {
        CkGrayDataHelperWidget::drawAllItems(painter, rect, section, gray, header, true);
    };
    p.sedimentChart = [](QPainter &painter, const QRect &rect, const FileHeaderPtr &header) {
        // A temporary chart of the holder's size, without a parent and never shown. It is laid out
        // only to give its parts their places for drawCzChart and is gone when the call ends.
        CzWaveWidget chart(true, nullptr);
        chart.resize(rect.size());
        layOutUnshown(&chart); // the chart's placeholders at this size
        CzWaveWidget::drawCzChart(&painter, rect.left(), rect.top(), &chart, header);
    };
    p.offsetCurves = [](QPainter &painter, const QRect &rect, const FileHeaderPtr &header) {
        // The same approach as for the sediment chart: the widget lends its layout, and the
        // drawing goes to the page's painter.
        CkOffsetCurveWidget curves(true, nullptr);
        curves.resize(rect.size());
        layOutUnshown(&curves); // the three columns at this size
        CkOffsetCurveWidget::drawOffsetCurves(&painter, rect.left(), rect.top(), &curves, header);
    };
    return p;
}

// Affects the painting of all pages from now on. A function left empty leaves its column blank,
// since each one is tested before it is called.
void FYKPrintPreivewWidget::setPainters(const Painters &painters)
{
    currentPainters() = painters;
}

const FYKPrintPreivewWidget::Painters &FYKPrintPreivewWidget::painters()
{
    return currentPainters();
}

// Works out the ticks for a depth in metres over the rows top to y2. The callers must test valid
// first, because on an early return only depth, top and height have been set here.
FYKPrintPreivewWidget::DepthScale FYKPrintPreivewWidget::depthScale(double depth, int top, int y2, int s30)
{
    DepthScale d;
    d.depth = depth;
    d.top = top;
    // y2 is itself the last row, hence the + 1: rows 100 to 1099 make 1000.
    d.height = y2 - top + 1;
    // The scale the section images and the offset curves put their depths on.
    const ReportDepthScale scale(depth, top, d.height, s30);
    if (!scale.isValid())
        return d;
    // More ticks than rows cannot be told apart.
    if (scale.stepCount() > d.height) {
        qDebug().noquote() << "report page: no depth ruler for" << depth << "m over" << d.height << "rows";
        return d;
    }
    d.step = scale.stepMetres();
    d.ticks = scale.stepCount();
    d.pitch = scale.pitch();
    d.yEnd = scale.endY();
    d.valid = true;
    return d;
}

// For a valid scale the list has one text per tick and the end label last, ticks + 1 in all. A
// label that is left out stays in the list as an empty text, so that the indexes still match the
// ticks.
QStringList FYKPrintPreivewWidget::rulerTexts(const DepthScale &scale, bool threeDecimals)
{
    QStringList texts;
    if (!scale.valid)
        return texts;
    for (int i = 0; i < scale.ticks; ++i) {
        const int label = int(i * scale.step);
        // The last tick keeps its label only when the end label lies far enough below it.
        const bool shown = i < scale.ticks - 1 || scale.depth - label > scale.step / 4;
        // With a step of 4 the last tick may be 40. At a depth of 40.6 it lies 0.6 above the end,
        // less than a quarter step, and loses its label; at 41.5 it keeps it.
        texts << (shown ? QString::number(label) : QString());
    }
    texts << QString::number(scale.depth, 'f', threeDecimals ? 3 : 2);
    return texts;
}

// Takes the depth from the last record of the current file, so header has to belong to that same
// file. Without a header or a record the depth is 0.
double FYKPrintPreivewWidget::recordedDepth(const FileHeaderPtr &header)
{
    const AnaDataConstList *records = CurrentFileInfo::instance()->anaDataList();
    if (!header || !records || records->isEmpty() || !records->last())
        return 0.0;
    return ReportDepthScale::recordDepth(header->fyk, *records->last());
}

// Paints in the page's own pixels and does no scaling; paintSheet sets the transformation
// beforehand. A null painter or a widget of another class is ignored. The labels come first, then
// the frame lines of the content.
void FYKPrintPreivewWidget::renderReportPage(QSharedPointer<_file_header_info> header, QPainter *painter, QWidget *pageWidget)
{
    auto *page = qobject_cast<FYKPrintPreivewWidget *>(pageWidget);
    if (!painter || !page)
        return;
    painter->save();
    const bool curves = isOn(ReportOptions.bPYLines);
    const bool pnt3D = isOn(ReportOptions.bPnt3D);
    // -1 matches no file kind; without a header the texts and rules are still drawn, but nothing
    // in the holders.
    const int kind = header ? header->nFileKind : -1;

    const QList<QLabel *> labels = page->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // The page is often never shown, and isVisible() would then be false throughout. This asks
        // whether the label would appear together with the page.
        if (!label->isVisibleTo(page))
            continue;
        const QRect r = pageRect(label, page);
        const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
        // A reserved cell draws the line below it and nothing else, so the rule under the row runs
        // on without a gap.
        if (label->property(kDummy).toBool()) {
            painter->drawLine(x1, y2, x2, y2);
            continue;
        }
        const QString cls = label->property(kClass).toString();
        if (cls == QLatin1String("formTitleLabel")) {
            if (!label->text().isEmpty()) {
                drawLabelText(painter, label, page);
                painter->drawLine(x1, y1, x1, y2);
                // Two pixels past the title, which is already inside the value cell; that cell's
                // text starts only after its 2 mm margin.
                painter->drawLine(x2 + 2, y1, x2 + 2, y2);
            }
            painter->drawLine(x1, y2, x2, y2);
            // Hidden cells in the row above leave no rule under them, so the offsets row draws its
            // own upper line from here to the form's right edge. The title is recognised by its
            // text, in Chinese or English, and a change of wording has to be repeated here.
            if (label->text() == QStringLiteral("XX'最大偏移") || label->text() == QStringLiteral("XX'MaxO")) {
                const QRect form = pageRect(label->parentWidget(), page);
                painter->drawLine(x1, y1, form.right(), y1);
            }
        } else if (cls == QLatin1String("formValueLabel")) {
            if (!label->text().isEmpty())
                drawLabelText(painter, label, page);
            painter->drawLine(x1, y2, x2, y2);
        } else if (cls == QLatin1String("titleLabel")) {
            // The title's glyphs are centred in its row: the CJK face's line is taller than the
            // row, and centring the line would cut the descenders of an English title ("g", "p").
            painter->setFont(label->font());
            const QFontMetricsF metrics(label->font(), painter->device());
            const QString text = metrics.horizontalAdvance(label->text()) > r.width()
                ? metrics.elidedText(label->text(), Qt::ElideRight, r.width())
                : label->text();
            const QRectF ink = metrics.tightBoundingRect(text);
            // In a row 100 high with ink from 60 above the baseline to 20 below, the baseline
            // falls at 10 + 60 = 70, and the ink fills rows 10 to 90.
            const double baseline = r.top() + (r.height() - ink.height()) / 2.0 - ink.top();
            const double left = r.left() + (r.width() - metrics.horizontalAdvance(text)) / 2.0;
            painter->drawText(QPointF(left, baseline), text);
        } else if (!header) {
            continue;
        } else if (cls == QLatin1String("grayImage")) {
            drawSections(*painter, r, header, curves, pnt3D);
        } else if (cls == QLatin1String("histogramImage")) {
            // The same scale as the ruler's, so the picture begins at the ruler's first tick and
            // ends at its end mark. Without a valid scale or a loaded picture the column stays
            // empty.
            const DepthScale scale = depthScale(recordedDepth(header), y1 + s(48), y2, s(30));
            const std::shared_ptr<QImage> image = page->histogramImage();
            if (scale.valid && image && !image->isNull())
                drawHistogram(*painter, r, QRect(x1, scale.top, r.width(), scale.yEnd - scale.top + 1), *image,
                              page->histogramLabels());
        } else if (cls == QLatin1String("hdvImage")) {
            const Painters &p = painters();
            if (kind == 0 && p.offsetCurves)
                p.offsetCurves(*painter, r, header);
            else if (kind == 1 && p.sedimentChart)
                p.sedimentChart(*painter, r, header);
        } else if (cls == QLatin1String("depthRuler")) {
            if (kind == 0)
                drawDepthRuler(*painter, r, header, curves, pnt3D, imagesRect(page).bottom());
        }
    }

    // Closes the frame: the content gives the top and right lines, the images row the left and
    // bottom ones. Beside and below the forms the cells have drawn their own rules already.
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const QString cls = w->property(kClass).toString();
        const QRect r = pageRect(w, page);
        if (cls == QLatin1String("contentWidget")) {
            painter->drawLine(r.left(), r.top(), r.right(), r.top());
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        } else if (cls == QLatin1String("imagesWidget")) {
            painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
    }
    painter->restore();
}

// Maps a page built at kLayoutResolution onto a device of another resolution, so that the line
// breaks and sizes are the same everywhere. A 300 dpi layout on a 600 dpi printer is scaled by 2;
// at equal resolutions the factor is 1.
void FYKPrintPreivewWidget::paintSheet(const FileHeaderPtr &header, QPainter *painter, QWidget *page, int resolution,
                                       const QPointF &origin)
{
    if (!painter || resolution <= 0)
        return;
    painter->save();
    // Moved before scaling, so origin counts in device pixels and is not enlarged with the page.
    painter->translate(origin);
    const double scale = double(resolution) / kLayoutResolution;
    painter->scale(scale, scale);
    renderReportPage(header, painter, page);
    painter->restore();
}

QPointF FYKPrintPreivewWidget::sheetOrigin(const QPaintDevice *device, int resolution)
{
    // A full-page printer has no margins in its layout: its origin is the sheet's corner.
    const auto *paged = dynamic_cast<const QPagedPaintDevice *>(device);
    if (!paged)
        return QPointF();
    // The painter starts at the corner of the printable area. With margins of 50 and 40 pixels the
    // result is (-50, -40), which moves the page back to the corner of the sheet.
    return -QPointF(paged->pageLayout().paintRectPixels(resolution).topLeft());
}

void FYKPrintPreivewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    renderReportPage(m_pHeader, &painter, this);
}

// Loads the snapshot, cuts off its white border and keeps the labels stored with it. A file that
// cannot be loaded is logged and leaves the previous picture in place.
void FYKPrintPreivewWidget::setHistogramImage(const QString &path)
{
    QImage image;
    if (!image.load(path)) {
        qDebug().noquote() << "report page: no 3D picture in" << path;
        return;
    }
    const QRect content = contentRect(image);
    // A blank picture has no content rectangle and is kept whole. The shift below is then (0, 0),
    // the corner of a null rectangle.
    auto cut = std::make_shared<QImage>(content.isNull() ? image.copy() : image.copy(content));
    QVector<SnapshotLabels::Label> labels = SnapshotLabels::read(image);
    // The anchors refer to the uncut picture: with content starting at (40, 25) an anchor at (100,
    // 60) becomes (60, 35).
    for (SnapshotLabels::Label &label : labels)
        label.anchor -= QPointF(content.topLeft());
    // Loading and cutting are finished before the lock is taken, so a reader waits only for the
    // two moves.
    std::lock_guard<std::mutex> lock(m_mutexHistogram);
    m_pHistogramImage = std::move(cut);
    m_histogramLabels = std::move(labels);
}

// The caller's shared pointer keeps this picture alive while it is drawn, even when
// setHistogramImage puts another in its place meanwhile.
std::shared_ptr<QImage> FYKPrintPreivewWidget::histogramImage()
{
    std::lock_guard<std::mutex> lock(m_mutexHistogram);
    return m_pHistogramImage;
}

// Returned by value, so that the caller can go through the labels after the lock is released.
QVector<SnapshotLabels::Label> FYKPrintPreivewWidget::histogramLabels()
{
    std::lock_guard<std::mutex> lock(m_mutexHistogram);
    return m_histogramLabels;
}

// The smallest rectangle around the pixels that are not pure white; a gray value of 254 already
// counts as content. A blank picture gives a null rectangle.
QRect FYKPrintPreivewWidget::contentRect(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The bounds start inside out, so the first content pixel sets all four. If right is still -1
    // at the end, there was none.
    int left = gray.width(), top = gray.height(), right = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            if (line[x] == 255)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Returns a copy in either case; a blank picture comes back at its full size.
QImage FYKPrintPreivewWidget::cropToContent(const QImage &image)
{
    const QRect content = contentRect(image);
    return content.isNull() ? image.copy() : image.copy(content);
}

void FYKPrintPreivewWidget::fixImagesHeight()
{
    QWidget *images = imagesWidget();
    // Ties the row's height to the width the last layout gave it: 2000 pixels wide becomes 2000 *
    // 7016 / 7323 = 1916 high. The 64-bit product cannot overflow, which an int would do from a
    // width of about 306000.
    images->setFixedHeight(int(qint64(images->width()) * 7016 / 7323));
    layOutPage();
}

// In page coordinates, as the ruler needs it for the bottom rule and paintPicture for cutting out
// the images. A widget of another class gives a null rectangle.
QRect FYKPrintPreivewWidget::imagesRect(QWidget *pageWidget)
{
    auto *page = qobject_cast<FYKPrintPreivewWidget *>(pageWidget);
    if (!page)
        return QRect();
    return pageRect(page->imagesWidget(), page);
}

QSize FYKPrintPreivewWidget::a4Pixels(int resolution)
{
    // From the sheet's millimetres: the printer's own paper rectangle goes through whole points
    // (595 pt) and is a pixel narrower than the 2480-pixel page at 300 dpi.
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // At 300 dpi 2480.3 and 3507.9 are rounded to 2480 x 3508.
    return QSize(qRound(mm.width() * resolution / 25.4), qRound(mm.height() * resolution / 25.4));
}

namespace {

// The page of header at 300 dpi painted onto a white A4 picture, its 3D column from the
// snapshot file given (none when empty); the images row when imagesOnly.
QImage paintPicture(const FileHeaderPtr &header, bool imagesOnly, const QString &histogram)
{
    // Builds a QWidget below, so this belongs in the GUI thread even though nothing appears on
    // screen.
    const int resolution = FYKPrintPreivewWidget::kLayoutResolution;
    QImage image(FYKPrintPreivewWidget::a4Pixels(resolution), QImage::Format_RGB888);
    // A new QImage starts with undefined pixels, and the page paints no background of its own.
    image.fill(Qt::white);
    // 300 / 96 = 3.125, set before the page is built and drawn.
    setPrintScaleFactor(resolution / 96.0);
    FYKPrintPreivewWidget page(header, resolution);
    if (imagesOnly)
        qDebug("saveImages: histogramImage ... %s", qPrintable(histogram));
    if (!histogram.isEmpty())
        page.setHistogramImage(histogram);
    // The constructor laid the page out; painting it into a pixmap first would only cost time.
    if (imagesOnly)
        page.fixImagesHeight();
    QPainter painter(&image);
    FYKPrintPreivewWidget::paintSheet(header, &painter, &page, resolution);
    // The painter has to let go of the picture before its pixels are copied or returned.
    painter.end();
    return imagesOnly ? image.copy(FYKPrintPreivewWidget::imagesRect(&page)) : image;
}

} // namespace

// False without a header or when the writing fails; in the second case writePicture is given
// failure for the details.
bool FYKPrintPreivewWidget::saveReportImage(QSharedPointer<_file_header_info> header, const QString &path,
                                            platform::WriteFailure *failure, const QString &histogram)
{
    if (!header) {
        qDebug() << "saveReportImage: no header";
        return false;
    }
    return platform::writePicture(paintPicture(header, false, histogram), path, failure);
}

// Like saveReportImage, but writes only the images row, brought to its fixed proportions first,
// and passes no failure details on.
bool FYKPrintPreivewWidget::saveImages(QSharedPointer<_file_header_info> header, const QString &path,
                                       const QString &histogram)
{
    if (!header) {
        qDebug() << "saveImages: no header";
        return false;
    }
    return platform::writePicture(paintPicture(header, true, histogram), path);
}
