#include "reports/FykWordOperation.h"

#include "core/ConfigIni.h"
#include "core/FykGlobals.h"
#include "platform/DataDirs.h"
#include "platform/Gb18030Field.h"
#include "platform/office/ComThreadScope.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include <cstring>
#include <memory>

namespace {

// A text field's bytes up to its zero equal text exactly.
template <std::size_t N>
bool fieldEquals(const char (&field)[N], const char *text)
{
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
    m_bDraw = true;
}

void FykWordOperation::createFykImageDoWorker()
{
    m_bDraw = true;
}

void FykWordOperation::setFileName(const QString &path, bool setTarget)
{
    const QFileInfo info(path);
    m_strReportDir = info.absolutePath();
    m_strReportBaseName = info.fileName().section(QLatin1Char('.'), 0, 0);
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
    while (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir + QDir::separator() + QStringLiteral("images.jpg");
}

bool FykWordOperation::isEnglishReport(const DocumentSnapshot &snapshot)
{
    return snapshot.lang == QLatin1String(ConfigKey::LANG_EN) || snapshot.reportOptions.bReportLanguage != 0;
}

QString FykWordOperation::templateName(const DocumentSnapshot &snapshot)
{
    QString name = g_strReportTemplate;
    const int shape = snapshot.header ? snapshot.header->fyk.nHoleShape : 0;
    if (shape == 1)
        name = QStringLiteral("report_slot.dotm");
    else if (shape == 2)
        name = QStringLiteral("report_pile.dotm");
    if (isEnglishReport(snapshot)) {
        const QStringList parts = name.split(QLatin1Char('.'));
        name = parts.value(0) + QStringLiteral("_en.") + parts.value(1);
    }
    return name;
}

QList<QPair<QString, QString>> FykWordOperation::bookmarkValues(const DocumentSnapshot &snapshot)
{
    QList<QPair<QString, QString>> values;
    if (!snapshot.header)
        return values;
    // The name helpers take the model's pointer type; the copy is only read.
    const FileHeaderPtr header = qSharedPointerConstCast<_file_header_info>(snapshot.header);
    const _fyk_file_header &h = header->fyk;
    const _report_options &options = snapshot.reportOptions;
    const int d = options.nDepthDecimalPlaces != 0 ? 3 : 2;
    const int v = options.nVerticalityDecimalPlaces != 0 ? 3 : 2;
    const bool english = isEnglishReport(snapshot);
    const bool pile = h.nHoleShape == 2;

    QString title;
    QString method;
    if (fieldEquals(h.szTitle, ConfigKey::DEFAULT_REPORT_TITLE))
        title = english ? QString::fromLatin1(ConfigKey::DEFAULT_REPORT_TITLE) : tr("超声波成孔（成槽）检测报告");
    else
        title = Gb18030::decodeField(h.szTitle);
    if (fieldEquals(h.szTestMethod, ConfigKey::DEFAULT_TEST_METHOD))
        method = english ? QString::fromLatin1(ConfigKey::DEFAULT_TEST_METHOD) : tr("超声波法");
    else
        method = Gb18030::decodeField(h.szTestMethod);
    double sediment = 0;
    if (header->nFileKind == 1) {
        title = tr("沉渣检测报告");
        method = tr("探针检测");
        sediment = header->cz.nCzThickness / 1000.0;
    } else if (header->nFileKind == 0) {
        sediment = h.fCZDepth;
    }
    // The depth of the last record, in single precision as the recorder computes it.
    float testedDepth = 0;
    if (!snapshot.records.isEmpty() && snapshot.records.last())
        testedDepth = float(snapshot.records.last()->nDepthIndex) * h.fEncoderSpacing / 1000.0f;

    values.append({QStringLiteral("szTitle"), title});
    values.append({QStringLiteral("szProject"), getProjectName(header)});
    values.append({QStringLiteral("szNumber"), getHoleNumber(header)});
    values.append({QStringLiteral("szDeviceType"), Gb18030::decodeField(h.szDeviceType)});
    values.append({QStringLiteral("nDiameter"), QString::number(1000 * h.fDesignDiameter, 'g', 6) + QStringLiteral("mm")});
    values.append({QStringLiteral("szTestMethod"), method});
    values.append({QStringLiteral("fBuildDepth"), metres(h.fBuildDepthAna, d)});
    values.append({QStringLiteral("dDepth"), metres(h.dDepth, d)});
    values.append({QStringLiteral("dLevel"), metres(h.dLevel, d)});
    values.append({QStringLiteral("nToIndex"), metres(testedDepth, d)});
    if (options.bCzDepth != 0)
        values.append({QStringLiteral("fCZDepth"), metres(sediment, d)});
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
        edits << remove(rowA) << remove(rowB);
        if (pile)
            edits << remove(6);
        edits << remove(5);
        return edits;
    }
    if (options.bQuality == 0)
        edits << remove(rowA);
    if (options.bOffsetMax == 0)
        edits << remove(rowB);
    else if (options.bDMax == 0)
        edits << merge(rowB, 9);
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

void FykWordOperation::createFykNewWordDoWorker()
{
    // Everything below reads the snapshot taken on the GUI thread, never the live model.
    const QString picture = m_strPicture;
    const QSharedPointer<const _file_header_info> header = m_snapshot.header;
    if (!header) {
        emit progressPrompt(0);
        qDebug() << "fileHeader is null, cant export word";
        return;
    }

    ComThreadScope::initialize();
    const std::shared_ptr<void> comGuard(nullptr, [](void *) { ComThreadScope::uninitialize(); });

    const QString path = QDir::toNativeSeparators(templateDir() + templateName(m_snapshot));
    if (!createNewWord(path, false)) {
        emit progressPrompt(0);
        qDebug() << "打开word模板失败";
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
        setBookMarkText(value.first, value.second);
    emit progressPrompt(40);
    emit progressPrompt(60);

    for (const TableEdit &edit : tableEdits(m_snapshot.reportOptions, header->fyk.nHoleShape)) {
        if (edit.merge)
            clearAndMergeCell(edit.row, edit.column);
        else
            deleteTableRow(edit.row);
    }
    emit progressPrompt(80);
    insertBookMarkPicture(QStringLiteral("Image"), picture);
    emit progressPrompt(90);
    // A report that was not written must not be announced as written.
    if (!saveWord()) {
        qDebug() << "word文件保存失败:" << fileName();
        emit progressPrompt(0);
        return;
    }
    emit progressPrompt(100);
    emit progressPrompt(1);
}
