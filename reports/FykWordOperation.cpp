/*
 * Turns a snapshot of a test file into a Word report, and also holds the parts for image pages and
 * for drawing a page with a painter. For the report, createFykNewWordDoWorker picks a template,
 * writes the bookmark texts, trims the result table, inserts the picture and saves; it reads
 * m_snapshot, so setSnapshot has to come first. The image pages are appended one after another,
 * with m_nTableIndex as the shared count of their tables. The drawing methods share the fonts,
 * blocks and scale factors, which initLayout must have worked out before the information and foot
 * blocks are drawn.
 */
#include "reports/FykWordOperation.h"

#include "core/ConfigIni.h"
#include "core/FykGlobals.h"
#include "platform/DataDirs.h"
#include "platform/Gb18030Field.h"
#include "platform/office/AutomationObject.h"
#include "platform/office/ComThreadScope.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextCodec>

#include <cstring>
#include <memory>

namespace {

// A text field's bytes up to its zero equal text exactly.
template <std::size_t N>
bool fieldEquals(const char (&field)[N], const char *text)
{
    // strnlen stops at N, so a field filled to its last byte without a zero is not read past its
    // end.
    const std::size_t length = strnlen(field, N);
    return length == std::strlen(text) && std::memcmp(field, text, length) == 0;
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString metres(double value, int decimals)
{
    return fixed(value, decimals) + QLatin1Char('m');
}

QString roundedMillimetres(double value)
{
    return QString::number(roundHalfUp(value)) + QStringLiteral("mm");
}

}

FykWordOperation::FykWordOperation(QObject *parent)
    : WordEngineNew(parent)
{
    initDrawing();
    QMetaObject::connectSlotsByName(this);
}

FykWordOperation::~FykWordOperation() = default;

void FykWordOperation::initDrawing()
{
    m_nPageWidth = 2480;  // A4 at 300 dots per inch
    m_nPageHeight = 3508;
    // At 2480 pixels across A4 these come to about 11.81 pixels per millimetre and 4.17 pixels per
    // point.
    m_fPixelsPerMm = 2480 / 210.0f;
    m_fPixelsPerPt = 2480 / 595.33f;
    m_titleFont = QFont(QStringLiteral("宋体"), 15);
    m_textFont = QFont(QStringLiteral("宋体"), 10);
    m_smallFont = QFont();
    m_dMarginLeft = m_dMarginTop = m_dMarginRight = m_dMarginBottom = 0;
    m_infoBlock = m_pictureBlock = m_footBlock = Block();
    // With zero rows drawBlock leaves out the grid and its texts; initLayout sets the real count.
    m_nInfoRows = 0;
    m_pGrayImage = nullptr;
    m_bDraw = true;
}

void FykWordOperation::init()
{
    initDrawing();
    QMetaObject::connectSlotsByName(this);
}

void FykWordOperation::createFykImageDoWorker()
{
    m_bDraw = true;
}

void FykWordOperation::setFileName(const QString &path, bool setTarget)
{
    const QFileInfo info(path);
    m_strReportDir = info.absolutePath();
    // The base name ends at the first dot, not the last: "pile.12.docx" gives "pile".
    m_strReportBaseName = info.fileName().section(QLatin1Char('.'), 0, 0);
    // Without setTarget the engine keeps the save path it had, and just the directory and base
    // name change.
    if (setTarget)
        WordEngineNew::setFileName(path);
}

void FykWordOperation::setSnapshot(const DocumentSnapshot &snapshot)
{
    m_snapshot = snapshot;
    m_strPicture = reportPicturePath(snapshot.fileDir);
}

QString FykWordOperation::reportPicturePath(const QString &fileDir)
{
    QString dir = fileDir.isEmpty() ? QCoreApplication::applicationDirPath() : fileDir;
    // Trailing separators are stripped so that exactly one is put back: "data//" becomes "data",
    // one separator and "images.jpg".
    while (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir + QDir::separator() + QStringLiteral("images.jpg");
}

bool FykWordOperation::isEnglishReport(const DocumentSnapshot &snapshot)
{
    // Either setting is enough: the program language or the report's own language option.
    return snapshot.lang == QLatin1String(ConfigKey::LANG_EN) || snapshot.reportOptions.bReportLanguage != 0;
}

QString FykWordOperation::templateName(const DocumentSnapshot &snapshot)
{
    // The configured template serves every shape but 1 and 2, and also a snapshot without a
    // header.
    QString name = g_strReportTemplate;
    const int shape = snapshot.header ? snapshot.header->fyk.nHoleShape : 0;
    if (shape == 1)
        name = QStringLiteral("report_slot.dotm");
    else if (shape == 2)
        name = QStringLiteral("report_pile.dotm");
    // The suffix goes in before the extension: "report_slot.dotm" becomes "report_slot_en.dotm".
    // The name needs exactly one dot, because parts after the second are dropped.
    if (isEnglishReport(snapshot)) {
        const QStringList parts = name.split(QLatin1Char('.'));
        name = parts.value(0) + QStringLiteral("_en.") + parts.value(1);
    }
    return name;
}

// Pairs each bookmark name of the template with its finished text. The list is empty without a
// header. The sediment depth is left out when its option is off and the Yy diameters when the
// shape is not a pile, so the worker neither looks for those bookmarks nor counts them as missing.
QList<QPair<QString, QString>> FykWordOperation::bookmarkValues(const DocumentSnapshot &snapshot)
{
    QList<QPair<QString, QString>> values;
    if (!snapshot.header)
        return values;
    // The name helpers take the model's pointer type; the copy is only read.
    const FileHeaderPtr header = qSharedPointerConstCast<_file_header_info>(snapshot.header);
    const _fyk_file_header &h = header->fyk;
    const _report_options &options = snapshot.reportOptions;
    // Any value but 0 means three decimals: a depth of 12.3456 prints as "12.35m" with option 0
    // and as "12.346m" otherwise.
    const int d = options.nDepthDecimalPlaces != 0 ? 3 : 2;
    const int v = options.nVerticalityDecimalPlaces != 0 ? 3 : 2;
    const bool english = isEnglishReport(snapshot);
    const bool pile = h.nHoleShape == 2;

    QString title;
    QString method;
    // A field that still holds the default is replaced by the wording for the report's language; a
    // title the user entered is decoded and printed unchanged. The test method below follows the
    // same rule.
    if (fieldEquals(h.szTitle, ConfigKey::DEFAULT_REPORT_TITLE))
        title = english ? QString::fromLatin1(ConfigKey::DEFAULT_REPORT_TITLE) : tr("超声波成孔（成槽）检测报告");
    else
        title = Gb18030::decodeField(h.szTitle);
    if (fieldEquals(h.szTestMethod, ConfigKey::DEFAULT_TEST_METHOD))
        method = english ? QString::fromLatin1(ConfigKey::DEFAULT_TEST_METHOD) : tr("超声波法");
    else
        method = Gb18030::decodeField(h.szTestMethod);
    double sediment = 0;
    // Kind 1 overrides the title and method chosen above, whatever the header holds, and takes its
    // sediment from a thickness in millimetres: 120 becomes 0.12 m. Kind 0 has the depth in metres
    // already, and other kinds keep 0.
    if (header->nFileKind == 1) {
        title = tr("沉渣检测报告");
        method = tr("探针检测");
        sediment = header->cz.nCzThickness / 1000.0;
    } else if (header->nFileKind == 0) {
        sediment = h.fCZDepth;
    }
    // The depth of the last record, in single precision as the recorder computes it.
    float testedDepth = 0;
    // The record index times the encoder spacing gives millimetres: index 2500 at a spacing of 10
    // is 25 m. With no records, or a null last one, the depth stays 0.
    if (!snapshot.records.isEmpty() && snapshot.records.last())
        testedDepth = float(snapshot.records.last()->nDepthIndex) * h.fEncoderSpacing / 1000.0f;

    values.append({QStringLiteral("szTitle"), title});
    values.append({QStringLiteral("szProject"), getProjectName(header)});
    values.append({QStringLiteral("szNumber"), getHoleNumber(header)});
    values.append({QStringLiteral("szDeviceType"), Gb18030::decodeField(h.szDeviceType)});
    // Six significant digits drop trailing zeros and the noise of a float, so 0.8 m prints as
    // "800mm".
    values.append({QStringLiteral("nDiameter"), QString::number(1000 * h.fDesignDiameter, 'g', 6) + QStringLiteral("mm")});
    values.append({QStringLiteral("szTestMethod"), method});
    values.append({QStringLiteral("fBuildDepth"), metres(h.fBuildDepthAna, d)});
    values.append({QStringLiteral("dDepth"), metres(h.dDepth, d)});
    values.append({QStringLiteral("dLevel"), metres(h.dLevel, d)});
    values.append({QStringLiteral("nToIndex"), metres(testedDepth, d)});
    if (options.bCzDepth != 0)
        values.append({QStringLiteral("fCZDepth"), metres(sediment, d)});
    // One bookmark serves both readings of verticality: the largest value or the one at the
    // bottom, as the header's flag says.
    values.append({QStringLiteral("fKBottom"),
                   fixed(h.bVerticalityByMax != 0 ? h.fKMax : h.fKBottom, v) + QLatin1Char('%')});
    values.append({QStringLiteral("dAvgDiameter"), roundedMillimetres(h.dAvgDiameter)});
    values.append({QStringLiteral("dAvgDiameterMin"), roundedMillimetres(h.dAvgDiameterMin)});
    values.append({QStringLiteral("dAvgDiameterMax"), roundedMillimetres(h.dAvgDiameterMax)});
    if (pile) {
        values.append({QStringLiteral("dAvgDiameterYy"), roundedMillimetres(h.dAvgDiameterYy)});
        values.append({QStringLiteral("dAvgDiameterMinYy"), roundedMillimetres(h.dAvgDiameterMinYy)});
    }
    values.append({QStringLiteral("nXoffset"), QString::number(h.nXoffset) + QStringLiteral("mm")});
    values.append({QStringLiteral("nYOffset"), QString::number(h.nYOffset) + QStringLiteral("mm")});
    values.append({QStringLiteral("dXDepth"), metres(h.dXDepth, d)});
    values.append({QStringLiteral("dYDepth"), metres(h.dYDepth, d)});
    values.append({QStringLiteral("fVolume"), fixed(h.fVolume, d) + QStringLiteral("m") + QChar(0x00B3)});
    values.append({QStringLiteral("strResult"), Gb18030::decodeField(h.strResult)});
    values.append({QStringLiteral("szUnit"), Gb18030::decodeField(h.szUnit)});
    values.append({QStringLiteral("szName"), Gb18030::decodeField(h.szName)});
    values.append({QStringLiteral("szTestDate"), Gb18030::decodeField(h.szTestDate)});
    return values;
}

// Works out which rows and cells of the template's result table to take away for the options that
// are off, without touching Word. The list must be carried out in its order. For a hole with just
// bQuality and bDMin off it is: remove row 7, then merge at row 5, column 9.
QList<FykWordOperation::TableEdit> FykWordOperation::tableEdits(const _report_options &options, int holeShape)
{
    const bool pile = holeShape == 2;
    // Quality row A and offsets row B; the pile templates have a second result row before them.
    const int rowA = pile ? 8 : 7;
    const int rowB = pile ? 7 : 6;
    auto remove = [](int row) { return TableEdit{false, row, 0}; };
    auto merge = [](int row, int column) { return TableEdit{true, row, column}; };
    QList<TableEdit> edits;
    // Rows go from the bottom up, so every number names the row as the template has it.
    if (options.bResult == 0) {
        // With the results off the whole block goes, and the return skips the single options,
        // whose rows no longer exist.
        edits << remove(rowA) << remove(rowB);
        if (pile)
            edits << remove(6);
        edits << remove(5);
        return edits;
    }
    if (options.bQuality == 0)
        edits << remove(rowA);
    // Removing the offsets row takes its column 9 along, so bDMax matters only while that row
    // stays.
    if (options.bOffsetMax == 0)
        edits << remove(rowB);
    else if (options.bDMax == 0)
        edits << merge(rowB, 9);
    // From here the merges in a row run from right to left, columns 9, 7, 5 and 3 in row 5. A
    // merge renumbers the cells to its right, and those are already done. A pile has a matching
    // cell in row 6, handled before row 5.
    if (options.bDMin == 0) {
        if (pile)
            edits << merge(6, 4);
        edits << merge(5, 9);
    }
    if (options.bDAvg == 0) {
        if (pile)
            edits << merge(6, 2);
        edits << merge(5, 7);
    }
    if (options.bDRMax == 0)
        edits << merge(5, 5);
    if (options.bCzDepth == 0)
        edits << merge(5, 3);
    return edits;
}

// Runs the export from start to end. Each way of giving up sends progress 0 and returns, and the
// two guards clean up whatever had been opened by then. Without a header or the codec m_failure
// stays None, so the 0 is the sign of failure there. A missing bookmark or picture does not stop
// the report; it is noted for the caller.
void FykWordOperation::createFykNewWordDoWorker()
{
    // Everything below reads the snapshot taken on the GUI thread, never the live model.
    const QString picture = m_strPicture;
    const QSharedPointer<const _file_header_info> header = m_snapshot.header;
    // The results of an earlier run are cleared before the first return, so they cannot be taken
    // for those of this one.
    m_failure = Failure::None;
    m_writeFailure = platform::WriteFailure::None;
    m_missingBookmarks.clear();
    m_bPictureMissing = false;
    if (!header) {
        emit progressPrompt(0);
        qDebug() << "fileHeader is null, cant export word";
        return;
    }

    ComThreadScope::initialize();
    // A shared_ptr calls its deleter even for a null pointer, so COM is released on every return
    // below.
    const std::shared_ptr<void> comGuard(nullptr, [](void *) { ComThreadScope::uninitialize(); });

    const QString templatePath = templateDir() + templateName(m_snapshot);
    const QString path = QDir::toNativeSeparators(templatePath);
    if (!createNewWord(path, false)) {
        // createNewWord tells just success or failure, so the template file's presence decides
        // which cause is reported.
        m_failure = QFileInfo::exists(templatePath) ? Failure::TemplateDamaged : Failure::TemplateMissing;
        qDebug() << "打开word模板失败";
        qDebug().noquote() << "report template" << templatePath
                           << (m_failure == Failure::TemplateMissing ? "missing" : "not a readable template");
        emit progressPrompt(0);
        return;
    }
    // Declared after the first guard: Word is closed (unsaved) before the scope is released.
    const std::shared_ptr<void> wordGuard(nullptr, [this](void *) { closeWord(false); });
    emit progressPrompt(20);

    if (!QTextCodec::codecForName("gb18030")) {
        emit progressPrompt(0);
        qDebug() << "get QTextCodec failed";
        return;
    }
    for (const auto &value : bookmarkValues(m_snapshot))
        if (!setBookMarkText(value.first, value.second))
            m_missingBookmarks << value.first;
    emit progressPrompt(40);
    emit progressPrompt(60);

    // The texts go in before the table is cut: removing a row first would remove the bookmarks in
    // it, and they would then count as missing.
    for (const TableEdit &edit : tableEdits(m_snapshot.reportOptions, header->fyk.nHoleShape)) {
        if (edit.merge)
            clearAndMergeCell(edit.row, edit.column);
        else
            deleteTableRow(edit.row);
    }
    emit progressPrompt(80);
    m_bPictureMissing = !insertBookMarkPicture(QStringLiteral("Image"), picture);
    emit progressPrompt(90);
    // A report that was not written must not be announced as written.
    if (!saveWord()) {
        m_failure = Failure::NotWritten;
        m_writeFailure = platform::WriteFailure(saveFailure());
        qDebug() << "word文件保存失败:" << fileName() << saveFailureDetail();
        emit progressPrompt(0);
        return;
    }
    emit progressPrompt(100);
    emit progressPrompt(1);
}

// ---- image pages

void FykWordOperation::initWordPage()
{
    setPageOrientation(0);
    setViewType(3);
    setPageMargins(1, 10, 10, 10, 10);
    // Tables count from 1, and the value 1 also tells addImagePage that its page is the first.
    // Call this before adding pages.
    m_nTableIndex = 1;
}

// Inserts a table of 5 rows and 3 columns at the selection and shapes it for the image page. It
// returns false at the first object that Word does not give, leaving in the document what was done
// up to there.
bool FykWordOperation::createInfoTable(int tableIndex)
{
    setFontSize(20);
    setParagraphAlignment(1);
    AutomationObject *document = getWorkDocument();
    AutomationObject *tables = document ? document->querySubObject("Tables") : nullptr;
    AutomationObject *selection = tables ? getSelection() : nullptr;
    AutomationObject *range = selection ? selection->querySubObject("Range") : nullptr;
    if (!range)
        return false;
    QList<QVariant> args{range->asVariant(), 5, 3};
    tables->querySubObject("Add(QAxObject*, int, int, QVariant&, QVariant&)", args);
    // The new table is fetched by its number in the document, so tableIndex has to count the
    // tables before it. This holds because pages are added at the end, one table each.
    AutomationObject *table = getTable(tableIndex);
    if (!table)
        return false;
    table->setProperty("Style", tr("网格型"));
    AutomationObject *borders = table->querySubObject("Borders");
    if (!borders)
        return false;
    borders->setProperty("InsideLineStyle", 1);
    borders->setProperty("OutsideLineStyle", 1);
    table->setProperty("LeftPadding", 0);
    table->setProperty("RightPadding", 0);
    table->setProperty("TopPadding", 0);
    table->setProperty("BottomPadding", 0);

    double pageWidth = 0;
    double pageHeight = 0;
    getPageSize(1, pageWidth, pageHeight);
    // A page 210 mm wide leaves 170 mm, about 481.9 points, which the columns below share as
    // 192.8, 192.8 and 96.4.
    const double width = millimetersToPoints(float(pageWidth - 20 - 20));
    const QString points = QStringLiteral("wdPreferredWidthPoints");
    table->setProperty("PreferredWidthType", points);
    table->setProperty("PreferredWidth", width);
    const double columnWidths[] = {width / 2.5, width / 2.5, width / 5};
    for (int column = 1; column <= 3; ++column) {
        AutomationObject *columnObject = table->querySubObject("Columns(int)", column);
        if (!columnObject)
            return false;
        columnObject->setProperty("PreferredWidthType", points);
        columnObject->setProperty("PreferredWidth", columnWidths[column - 1]);
    }
    // Column 3 of rows 1 to 4 becomes one cell, then row 5 becomes one cell.
    const int merges[2][4] = {{1, 3, 4, 3}, {5, 1, 5, 3}};
    // Each entry names the first and the last cell by row and column. The merges come after the
    // column widths because Word refuses access to single columns once the cells of a table differ
    // in width.
    for (const auto &m : merges) {
        AutomationObject *first = table->querySubObject("Cell(int, int)", m[0], m[1]);
        AutomationObject *second = table->querySubObject("Cell(int, int)", m[2], m[3]);
        if (!first || !second)
            return false;
        first->dynamicCall("Merge(QAxObject *)", second->asVariant());
    }
    return true;
}

// Adds one page: the title line, then the information table with the texts in its upper rows and
// the picture in row 5. The cells are addressed as they are numbered after createInfoTable's
// merges, so a change of the merges must be followed here.
void FykWordOperation::addImagePage(const QString &title, const QString &picturePath)
{
    // The first page starts in the empty document; later ones need the cursor at the end and a
    // page break.
    if (m_nTableIndex > 1) {
        moveToEnd();
        insertPageBreak();
    }
    // createInfoTable left font size 20 and paragraph alignment 1 behind on the page before, so
    // the title's format is set anew.
    setFontName(tr("宋体"));
    setParagraphAlignment(0);
    setFontSize(15);
    setFontBold(true);
    typeText(title);
    setFontBold(false);
    typeParagraph();
    createInfoTable(m_nTableIndex);

    const QSharedPointer<const _file_header_info> header = m_snapshot.header;
    if (!header)
        return;
    const FileHeaderPtr h = qSharedPointerConstCast<_file_header_info>(header);
    const _fyk_file_header &fyk = header->fyk;
    const int t = m_nTableIndex;
    const int decimals = m_snapshot.reportOptions.nDepthDecimalPlaces != 0 ? 3 : 2;
    setCellText(t, 1, 1, tr("工程名称：") + getProjectName(h));
    setCellText(t, 1, 2, tr("孔号：") + getHoleNumber(h));
    setCellText(t, 2, 1, tr("检测单位：") + Gb18030::decodeField(fyk.szUnit));
    // The design diameter in millimetres, as the drawn information block shows it.
    setCellText(t, 2, 2, tr("孔径：") + QString::number(fyk.nDiameter) + tr("mm"));
    setCellText(t, 3, 2, tr("孔深：") + QString::number(double(fyk.fDesignDepth), 'f', decimals) + tr("m"));
    // The numbers are not padded: month 3 prints as 3, not 03.
    setCellText(t, 4, 1,
                tr("检测日期：")
                    + QStringLiteral("%1-%2-%3").arg(fyk.nTestTimeCopy[0]).arg(fyk.nTestTimeCopy[1]).arg(fyk.nTestTimeCopy[2]));
    // Just the first side picture is used, so each page shows the same one; without any the cell
    // stays empty.
    if (!m_listSidePictures.isEmpty())
        insertCellPicture(t, 3, 1, m_listSidePictures.first());
    insertCellPicture(t, 5, 1, picturePath);
    // Moves the next call on to its own table and makes it begin with a page break.
    ++m_nTableIndex;
}

void FykWordOperation::addImagePages()
{
    if (!m_snapshot.header)
        return;
    const QString title = getProjectName(qSharedPointerConstCast<_file_header_info>(m_snapshot.header))
                          + QLatin1Char(' ') + tr("影像图");
    for (const QString &picture : m_listPagePictures)
        addImagePage(title, picture);
}

// ---- drawn page parts

int FykWordOperation::setResolution(int dotsPerInch)
{
    // Adding 0.5 before the cut rounds to the nearest pixel: 300 dots per inch give 2480 × 3508,
    // and 96 give 794 × 1123. The fonts follow only at the next initLayout, so set the resolution
    // before it.
    m_nPageWidth = int(dotsPerInch * 21 / 2.54 + 0.5);
    m_nPageHeight = int(dotsPerInch * 29.7 / 2.54 + 0.5);
    m_fPixelsPerMm = m_nPageWidth / 210.0f;
    m_fPixelsPerPt = m_nPageWidth / 595.33f;
    return m_nPageWidth;
}

// The pixels per millimetre and per point stay as they were, unlike in setResolution.
void FykWordOperation::setPageSize(int width, int height)
{
    m_nPageWidth = width;
    m_nPageHeight = height;
}

// Sets the range that drawTicks shows for scale index 0 to 3; any other index is ignored. If upper
// is not above lower, the ruler gets no ticks.
void FykWordOperation::setScaleBounds(int index, float lower, float upper)
{
    if (index < 0 || index > 3)
        return;
    m_fScaleLower[index] = lower;
    m_fScaleUpper[index] = upper;
}

// Works out the fonts, margins and the three blocks. Positions come from the painter's window but
// text sizes from the pixel factors, so both must describe the same page width. The blocks stay as
// they are when the window changes later, until this is called again.
void FykWordOperation::initLayout(QPainter *painter, bool compact)
{
    if (!painter)
        return;
    const QRect window = painter->window();
    const double w = window.width();
    const double h = window.height();
    // One millimetre in window units, taking the window as 210 mm wide: about 11.81 for a width of
    // 2480.
    const double u = w / 210;

    m_titleFont = painter->font();
    m_titleFont.setFamily(tr("宋体"));
    m_titleFont.setWeight(75);
    // 15 points come to 62 pixels at 4.17 pixels per point. The lower limit of 1 is there because
    // Qt does not accept a pixel size of 0.
    m_titleFont.setPixelSize(qMax(1, int(15 * m_fPixelsPerPt)));
    // The text font starts as a copy of the title font and the small font as a copy of the text
    // font, so the family has to be set before the copies are made.
    m_textFont = m_titleFont;
    m_textFont.setWeight(50);
    m_textFont.setPixelSize(qMax(1, int(11 * m_fPixelsPerPt)));
    m_smallFont = m_textFont;
    m_smallFont.setPixelSize(qMax(1, int(9 * m_fPixelsPerPt)));

    const double margin = (compact ? 5 : 20) * u;
    m_dMarginLeft = m_dMarginTop = m_dMarginRight = m_dMarginBottom = margin;

    // Four label rows: the test date and standard row sits inside the frame with the others.
    m_nInfoRows = 4;
    const double textHeight = QFontMetricsF(m_textFont).height();
    // With a title font 70 pixels high, text 50 high and 11.81 pixels per millimetre, the title
    // strip is 129, the information block 423 and the foot block 496 pixels high. The foot is thus
    // taller by one text row with its 2 mm.
    const int titleHeight = int(QFontMetricsF(m_titleFont).height() + 5 * m_fPixelsPerMm);
    const int infoHeight = int(m_nInfoRows * (textHeight + 2 * m_fPixelsPerMm) + titleHeight);
    const int footHeight = int(textHeight + infoHeight + 2 * m_fPixelsPerMm);

    const double width = w - m_dMarginLeft - m_dMarginRight;
    m_infoBlock = {m_dMarginLeft, m_dMarginTop, width, double(infoHeight)};
    m_footBlock = {m_dMarginLeft, h - m_dMarginBottom - footHeight, width, double(footHeight)};
    // The picture area fills what lies between the two, overlapping neither.
    m_pictureBlock = {m_dMarginLeft, m_dMarginTop + infoHeight, width,
                      h - m_dMarginTop - m_dMarginBottom - infoHeight - footHeight};
}

void FykWordOperation::drawInfoBlock(QPainter *painter, const QString &title)
{
    drawBlock(painter, m_infoBlock, title, true);
}

void FykWordOperation::drawFootBlock(QPainter *painter, const QString &title)
{
    drawBlock(painter, m_footBlock, title, false);
}

// Draws a title strip and below it a frame with a grid of label rows, for both the information and
// the foot block. Without withTitle the strip is left blank, but the frame still starts below it.
// The painter's state is restored at the end.
void FykWordOperation::drawBlock(QPainter *painter, const Block &block, const QString &title, bool withTitle)
{
    if (!painter)
        return;
    painter->save();
    painter->setFont(m_titleFont);
    // This must match the title height in initLayout, from which the block's height was built;
    // otherwise the rows no longer fit their texts.
    const double titleHeight = QFontMetricsF(m_titleFont).height() + 5 * m_fPixelsPerMm;
    const double l = block.left;
    const double t = block.top;
    const double w = block.width;
    if (withTitle)
        painter->drawText(QRectF(l, t, w, titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, title);
    painter->setPen(QPen(Qt::black, m_fPixelsPerPt));
    const double frameTop = t + titleHeight;
    const double frameBottom = t + block.height;
    painter->drawRect(QRectF(l, frameTop, w, block.height - titleHeight));
    // Without the layout there are no rows to draw.
    if (m_nInfoRows > 0) {
        // The width is split 2.5 : 2.5 : 1. For a block 600 wide the upright lines stand at 250
        // and 500, and the row lines end at 500, so the last sixth is one undivided cell.
        const double c = w / 6;
        const double r = (block.height - titleHeight) / m_nInfoRows;
        for (const double x : {l + 2.5 * c, l + 5 * c})
            painter->drawLine(int(x), int(frameTop), int(x), int(frameBottom));
        for (int i = 0; i < m_nInfoRows; ++i) {
            const int y = int(frameTop + i * r);
            painter->drawLine(int(l), y, int(l + w - c), y);
        }
        if (m_snapshot.header) {
            const FileHeaderPtr h = qSharedPointerConstCast<_file_header_info>(m_snapshot.header);
            const QString cells[4][2] = {
                {tr("工程名称：") + getProjectName(h), tr("桩号：")},
                {tr("检测单位：") + Gb18030::decodeField(h->fyk.szUnit),
                 tr("桩径：") + QString::number(h->fyk.nDiameter) + tr("mm")},
                {tr("设备型号："), tr("桩长：")},
                {tr("检测日期："), tr("检测标准：")},
            };
            painter->setFont(m_textFont);
            // The limit of 4 keeps the loop inside the cells array should the row count ever grow.
            for (int i = 0; i < m_nInfoRows && i < 4; ++i) {
                const double y = frameTop + i * r;
                painter->drawText(QRectF(l, y, 2.5 * c, r), Qt::AlignLeft | Qt::AlignVCenter, cells[i][0]);
                painter->drawText(QRectF(l + 2.5 * c, y, 2.5 * c, r), Qt::AlignLeft | Qt::AlignVCenter, cells[i][1]);
            }
        }
    }
    painter->restore();
}

// Draws tick marks upwards from the top edge of along, with numbers above the long ones. The
// numbers are measured in the painter's current font, so the caller sets it first.
void FykWordOperation::drawTicks(QPainter *painter, int index, const QRectF &along, bool framed)
{
    if (index < 0 || index > 3)
        return;
    const double lower = m_fScaleLower[index];
    const double upper = m_fScaleUpper[index];
    const double span = upper - lower;
    // Written this way round, the test also stops a NaN bound before it is turned into an integer.
    if (!(span > 0))
        return;
    const QFontMetricsF metrics(painter->font());
    const double x = along.x();
    const double y = along.y();
    const double w = along.width();
    // Widens the spacing for long ranges so that the numbers do not crowd. A span of 399 keeps
    // step 1, with numbers at multiples of 50; a span of 1000 gets step 3, with numbers at
    // multiples of 150 and short ticks at multiples of 30.
    const int step = int(span / 400) + 1;
    for (int v = int(lower + 1); v <= int(upper); ++v) {
        // On a range of 0 to 1000 over a width of 500 starting at x = 20, the value 150 lands at
        // 95.
        const double p = (v - lower) * w / span + x;
        if (v % (50 * step) == 0) {
            painter->drawLine(QPointF(p, y - 25), QPointF(p, y));
            const QString number = QString::asprintf("%d", v);
            const QRectF bounds = metrics.boundingRect(number);
            QRectF box;
            if (framed)
                box = QRectF(p - bounds.width() / 2, y - 10 * m_fPixelsPerMm, bounds.width(), 10 * m_fPixelsPerMm);
            else
                box = QRectF(p - bounds.width() / 2, int(y - bounds.height() - 2 * m_fPixelsPerMm), bounds.width(),
                             bounds.height());
            painter->drawText(box, Qt::AlignTop | Qt::AlignHCenter, number);
        } else if (v % (10 * step) == 0) {
            painter->drawLine(QPointF(p, y - 15), QPointF(p, y));
        }
    }
}

// Draws the rectangle with its scale. The ticks and numbers stand above the rectangle's top edge,
// so the caller has to leave room there.
void FykWordOperation::drawScaleRuler(QPainter *painter, int index, const QRectF &rect)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(rect);
    painter->setFont(m_smallFont);
    drawTicks(painter, index, rect, false);
    painter->restore();
}

// Unlike drawScaleRuler, this keeps the scale inside rect by drawing a smaller frame in it. The
// pen is the caller's.
void FykWordOperation::drawFramedRuler(QPainter *painter, int index, const QRectF &rect)
{
    if (!painter)
        return;
    painter->save();
    painter->setFont(m_smallFont);
    const double scaleHeight = QFontMetricsF(m_smallFont).height() + 5 * m_fPixelsPerMm;
    // Room for the scale plus 10 mm is kept above the frame and 10 mm below it. For a rect 1000
    // high, a font 41 high and 11.81 pixels per millimetre, the frame starts 218 down and is 664
    // high, leaving 118 below.
    const QRectF frame(rect.x(), rect.y() + scaleHeight + 10 * m_fPixelsPerMm, rect.width(),
                       rect.height() - scaleHeight - 20 * m_fPixelsPerMm);
    painter->drawRect(frame);
    drawTicks(painter, index, frame, true);
    painter->restore();
}

void FykWordOperation::drawFrame(QPainter *painter, const QRectF &rect)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    // Without a brush the inside stays unpainted, so a picture already drawn there remains
    // visible.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

void FykWordOperation::fillGrayRow(int row, const quint16 *values, int count)
{
    // Nothing creates the gray picture: without one, or outside it, nothing is written.
    QImage *image = m_pGrayImage;
    // The depth must be 24 because putGrayPixel writes three bytes per pixel; another format would
    // be filled wrongly or overrun.
    if (!image || image->isNull() || image->depth() != 24 || !values || row < 0 || row >= image->height())
        return;
    // A negative count writes nothing, and values beyond the image's width are dropped.
    count = qBound(0, count, image->width());
    uchar *pixel = image->scanLine(row);
    for (int i = 0; i < count; ++i) {
        const int b = values[i];
        // A falling line: 490 gives 255, 1500 gives 123 and 2450 gives 0. Results above 200 turn
        // white, which covers readings up to 905, and larger readings than 2450 are held at 0.
        int gray = (624750 - 255 * b) / 1960;
        if (b <= 490 || gray > 200)
            gray = 255;
        else if (gray < 0)
            gray = 0;
        putGrayPixel(gray, pixel);
    }
}

// Writes one pixel and moves the caller's pointer to the next, so a row is filled by calling it
// once per pixel in order. The three bytes are equal, so the order of the colour channels does not
// matter. The value must not be negative, as it would wrap round in the cast; fillGrayRow sees to
// that.
void FykWordOperation::putGrayPixel(int value, uchar *&pixel)
{
    const uchar gray = uchar(value > 200 ? 255 : value);
    pixel[0] = gray;
    pixel[1] = gray;
    pixel[2] = gray;
    pixel += 3;
}
