/*
 * Joins a side panel and the wave views in a horizontal splitter and keeps them in step with the
 * open document. The model's announcements arrive through DocumentNotifier; their handlers return
 * unless holeDocumentOpen() holds, and where a header or record list has changed they hand it over
 * before asking for a redraw. Calls from outside go down to the child widgets, whose signals are
 * relayed up, while sigZoomScaleChanged runs downward. The page keeps the header pointer and the
 * paths itself but reads records back from the wave list. isFileCorrect stands apart and checks a
 * file on disk without touching the widgets.
 */
#include "views/ShowCkWaveDataWidget.h"

#include "core/DocumentNotifier.h"
#include "core/FykGlobals.h"
#include "views/CkFocusedWaveWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkFileInfoWidget.h"
#include "views/ShowCkInfoWidget.h"
#include "views/ShowCkWaveWidget.h"
#include "widgets/FileListWidget.h"
#include "widgets/MiniSplitter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>
#include <QVBoxLayout>
#include <QtDebug>

#include <cstring>

namespace {

constexpr int kHeaderBytes = 10240;
// The 64-bit type carries into the size arithmetic of isFileCorrect; where the value is logged
// with %d it is cast to int.
constexpr qint64 kAnalysisRecordBytes = 33868;
// Byte positions inside the file header, both well within kHeaderBytes, so a complete header
// always covers them.
constexpr int kSampleLenOffset = 124;
constexpr int kGroupCountOffset = 164;

} // namespace

// The folder starts as the application's own directory, so openFileDialog() has a starting value
// before setFileDir() is called.
ShowCkWaveDataWidget::ShowCkWaveDataWidget(QWidget *parent)
    : QWidget(parent)
    , m_strFileDir(QCoreApplication::applicationDirPath())
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setSpacing(scaled(2));
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pSplitter = new MiniSplitter(this);
    m_pSplitter->setOrientation(Qt::Horizontal);
    m_pSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pInfoWidget = new ShowCkInfoWidget(this);
    m_pInfoWidget->setMinimumWidth(scaled(50));
    // No fixed minimum: the wave views are as narrow as their sections (and a shown table
    // beside them) allow.
    m_pWaveWidget = new ShowCkWaveWidget(m_pSplitter);
    // The order of these two calls gives the side panel index 0 and the wave views index 1, the
    // indexes the stretch factors below refer to.
    m_pSplitter->addWidget(m_pInfoWidget);
    m_pSplitter->addWidget(m_pWaveWidget);
    // All extra width goes to the wave views.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pLayout->addWidget(m_pSplitter);

    // A string-based connect is matched at run time, so a wrong signature would show up only in
    // its result. The call stands outside Q_ASSERT because release builds drop the assertion's
    // expression.
    bool connected = connect(m_pInfoWidget, SIGNAL(selectedFile(QString, QString)), this,
                             SLOT(onSelectedFile(QString, QString)));
    Q_ASSERT(connected);
    Q_UNUSED(connected);
    // Direct relays run inside the child's emit, so the page's receivers are called before the
    // child continues.
    connect(m_pWaveWidget, &ShowCkWaveWidget::sigWaveInfoTip, this, &ShowCkWaveDataWidget::sigWaveInfoTip,
            Qt::DirectConnection);
    connect(m_pWaveWidget, &ShowCkWaveWidget::sigManualAdjustedWaveData, this,
            &ShowCkWaveDataWidget::sigManualAdjustedWaveData, Qt::DirectConnection);
    connect(m_pWaveWidget, &ShowCkWaveWidget::sigManualAdjustedDistance, this,
            &ShowCkWaveDataWidget::sigManualAdjustedDistance, Qt::DirectConnection);
    connect(m_pWaveWidget, &ShowCkWaveWidget::focusSectionIndexChanged, this,
            &ShowCkWaveDataWidget::focusSectionIndexChanged, Qt::DirectConnection);
    // The opposite direction to the relays above: the page's signal triggers the signal of the
    // wave views.
    connect(this, &ShowCkWaveDataWidget::sigZoomScaleChanged, m_pWaveWidget,
            &ShowCkWaveWidget::sigZoomScaleChanged, Qt::DirectConnection);

    DocumentNotifier *notifier = CurrentFileInfo::notifier();
    connect(notifier, &DocumentNotifier::documentReplaced, this, &ShowCkWaveDataWidget::onDocumentReplaced);
    connect(notifier, &DocumentNotifier::recordsChanged, this, &ShowCkWaveDataWidget::onRecordsChanged);
    connect(notifier, &DocumentNotifier::headerChanged, this, &ShowCkWaveDataWidget::onHeaderChanged);
    connect(notifier, &DocumentNotifier::imagesRebuilt, this, &ShowCkWaveDataWidget::onImagesRebuilt);
}

// ---- following the open document

bool ShowCkWaveDataWidget::holeDocumentOpen()
{
    // No open document counts as no hole document, so the handlers leave the views as they are in
    // both cases.
    const FileHeaderPtr header = CurrentFileInfo::instance()->fileHeader();
    return header && header->nFileKind == 0;
}

void ShowCkWaveDataWidget::onDocumentReplaced()
{
    // The header and records go in first, then the row refresh over everything, and last the view
    // refresh, which puts the focus back on record 0.
    if (!holeDocumentOpen())
        return;
    CurrentFileInfo *model = CurrentFileInfo::instance();
    setFileHeader(model->fileHeader());
    setWaveList(*model->anaDataList());
    m_pWaveWidget->refreshRows(-1, -1);
    refreshViews(true);
}

void ShowCkWaveDataWidget::onRecordsChanged(int first, int last)
{
    if (!holeDocumentOpen())
        return;
    // The history hands out a new list on every edit: the page takes it whatever the range. An
    // edit of some records that keeps their number redraws only what shows them; any other
    // redraws everything.
    const AnaDataConstList &list = *CurrentFileInfo::instance()->anaDataList();
    // Must be worked out before setWaveList(), while waveList() still returns the old list. With
    // 100 records before and after, a change of 5 to 7 refreshes those rows alone; if one was
    // deleted, 99 against 100 leads to the full redraw. A negative first also means everything.
    const bool sameRows = first >= 0 && last >= first && list.size() == waveList().size();
    setWaveList(list);
    if (sameRows) {
        m_pWaveWidget->refreshRows(first, last);
    } else {
        m_pWaveWidget->refreshRows(-1, -1);
        refreshViews(false);
    }
}

void ShowCkWaveDataWidget::onHeaderChanged()
{
    if (!holeDocumentOpen())
        return;
    setFileHeader(CurrentFileInfo::instance()->fileHeader());
    // The records are unchanged, so the focus stays where it is.
    refreshViews(false);
}

void ShowCkWaveDataWidget::onImagesRebuilt(int)
{
    if (!holeDocumentOpen())
        return;
    // Only the section view draws the images.
    waveWidget()->sectionView()->refreshViews(false);
}

ShowCkWaveDataWidget::~ShowCkWaveDataWidget() = default;

CkWaveWidget *ShowCkWaveDataWidget::waveWidget() const
{
    return m_pWaveWidget->waveWidget();
}

void ShowCkWaveDataWidget::onSelectedFile(QString strDir, QString strFileName)
{
    emit selectedFile(strDir, strFileName);
}

// ---- folder list

void ShowCkWaveDataWidget::setFile(const QString &path)
{
    m_pInfoWidget->fileList()->setFile(path);
}

bool ShowCkWaveDataWidget::openFileDialog()
{
    return m_pInfoWidget->fileList()->openFileDialog(m_strFileDir);
}

QStringList ShowCkWaveDataWidget::fileNames() const
{
    return m_pInfoWidget->fileList()->fileNames();
}

void ShowCkWaveDataWidget::setFileItemColor(const QString &name, const QColor &color)
{
    m_pInfoWidget->fileList()->setFileColor(name, color);
}

// ---- data

void ShowCkWaveDataWidget::setFileHeader(QSharedPointer<_file_header_info> header)
{
    // Past this check the page, the result panel and the wave views are given the same shared
    // header object, so fileHeader() matches what the views were handed.
    if (!header)
        return;
    m_pFileHeader = header;
    m_pInfoWidget->fileInfo()->setFileHeader(header);
    m_pWaveWidget->setFileHeader(header);
}

void ShowCkWaveDataWidget::clearData()
{
    // The page's own header pointer is not reset here, so fileHeader() still returns the last
    // header set.
    m_pWaveWidget->clearData();
    m_pInfoWidget->fileInfo()->clearData();
}

void ShowCkWaveDataWidget::appendWave(AnaDataConstPtr record)
{
    m_pWaveWidget->appendWave(record);
}

void ShowCkWaveDataWidget::setWaveList(const AnaDataConstList &list)
{
    m_pWaveWidget->setWaveList(list);
}

AnaDataConstPtr ShowCkWaveDataWidget::wave(int index) const
{
    return waveWidget()->waveListView()->wave(index);
}

int ShowCkWaveDataWidget::waveCount() const
{
    return waveWidget()->waveListView()->waveCount();
}

bool ShowCkWaveDataWidget::isWaveListEmpty() const
{
    return waveWidget()->waveListView()->isWaveListEmpty();
}

AnaDataConstList ShowCkWaveDataWidget::waveList() const
{
    return waveWidget()->waveListView()->waveList();
}

// ---- views

void ShowCkWaveDataWidget::setShowSection(int mask)
{
    m_pWaveWidget->setShowSection(mask);
}

void ShowCkWaveDataWidget::refreshViews(bool resetFocus)
{
    m_pWaveWidget->refreshViews(resetFocus);
}

void ShowCkWaveDataWidget::refresh3DModel()
{
    waveWidget()->refresh3DModel();
}

int ShowCkWaveDataWidget::viewMode() const
{
    return m_pWaveWidget->viewMode();
}

void ShowCkWaveDataWidget::setViewMode(short mode)
{
    // The cast turns negative modes into large ones: -1 becomes 65535, which is above the limit of
    // 4 and therefore ignored.
    m_pWaveWidget->setViewMode(quint16(mode));
}

bool ShowCkWaveDataWidget::grayImageMode() const
{
    return waveWidget()->grayImageMode();
}

void ShowCkWaveDataWidget::setGrayImageMode(bool gray)
{
    waveWidget()->setGrayImageMode(gray);
}

qint64 ShowCkWaveDataWidget::focusWaveIndex() const
{
    return m_pWaveWidget->focusWaveIndex();
}

void ShowCkWaveDataWidget::setFocusSectionIndex(int sectionIdx)
{
    // Reaches the side panel alone. The relayed focusSectionIndexChanged does not call this, so
    // whoever receives that signal has to pass the index back for the sketch to follow.
    m_pInfoWidget->fileInfo()->setFocusSectionIndex(sectionIdx);
}

void ShowCkWaveDataWidget::showDataTable()
{
    m_pWaveWidget->showDataTable();
}

void ShowCkWaveDataWidget::prepareDataTable()
{
    m_pWaveWidget->prepareDataTable();
}

QStringList ShowCkWaveDataWidget::dataTableHeaders() const
{
    return m_pWaveWidget->dataTableHeaders();
}

QVector<QStringList> ShowCkWaveDataWidget::dataTableRows() const
{
    return m_pWaveWidget->dataTableRows();
}

bool ShowCkWaveDataWidget::save3DImage(const QString &path)
{
    return waveWidget()->save3DImage(path);
}

void ShowCkWaveDataWidget::setFocusWaveVisible(bool visible)
{
    waveWidget()->focusedWaves()->setVisible(visible);
}

bool ShowCkWaveDataWidget::isFocusWaveVisible() const
{
    // isHidden() reflects the widget's own switch, whereas isVisible() would also be false while a
    // parent window is not shown.
    return !waveWidget()->focusedWaves()->isHidden();
}

// ---- geometry for placing the signal panel

int ShowCkWaveDataWidget::waveViewWidth() const
{
    return waveWidget()->frameGeometry().width();
}

int ShowCkWaveDataWidget::waveViewHeight() const
{
    return waveWidget()->frameGeometry().height();
}

QPoint ShowCkWaveDataWidget::waveViewPos() const
{
    // Relative to the parent of the wave widget, unlike waveViewScreenRect(), which gives global
    // coordinates.
    return waveWidget()->pos();
}

QRect ShowCkWaveDataWidget::waveViewScreenRect() const
{
    return QRect(waveWidget()->mapToGlobal(QPoint(0, 0)), waveWidget()->size());
}

int ShowCkWaveDataWidget::infoPanelWidth() const
{
    return m_pInfoWidget->fileInfo()->width();
}

QPoint ShowCkWaveDataWidget::infoPanelBottomRight() const
{
    // In the coordinates of the holder's parent inside the scroll area. QRect counts the last
    // pixel as inside: a panel at x 0 with width 200 gives x 199.
    return m_pInfoWidget->fileInfo()->geometry().bottomRight();
}

// ---- file check

bool ShowCkWaveDataWidget::isFileCorrect(const QString &path)
{
    // A file that cannot be opened leaves head empty, so the length check below rejects missing,
    // unreadable and too short files alike.
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly) && file.seek(0))
        head = file.read(kHeaderBytes);
    if (head.size() < kHeaderBytes) {
        qDebug("%s", "isFileCorrect: 读取文件头失败!");
        return false;
    }
    // The text ends at the first zero byte, or fills all 24 bytes when there is none.
    const int textEnd = head.left(24).indexOf('\0');
    const QByteArray versionBytes = head.left(textEnd < 0 ? 24 : textEnd);
    QTextCodec *codec = QTextCodec::codecForName("gb18030");
    // Without the codec Latin-1 is enough, since the marks searched for below are plain ASCII.
    const QString version = codec ? codec->toUnicode(versionBytes) : QString::fromLatin1(versionBytes);
    qint16 sampleLen = 0;
    // Copied bytewise, as the character buffer is not an object of the target type; the value is
    // taken in the machine's own byte order.
    std::memcpy(&sampleLen, head.constData() + kSampleLenOffset, sizeof sampleLen);
    qint32 groupCount = 0;
    std::memcpy(&groupCount, head.constData() + kGroupCountOffset, sizeof groupCount);
    const int groupBytes = 8 * sampleLen + 4;

    // Stays 0 for a raw file, so the raw groups are then expected directly after the header.
    qint64 recordBytes = 0;
    if (version.contains(QLatin1String("ORG"), Qt::CaseInsensitive)
        || version.contains(QLatin1String("A14"), Qt::CaseInsensitive)) {
        qDebug("isFileCorrect: 原始文件 ver ... %s", qUtf8Printable(version));
    } else {
        qDebug("isFileCorrect: 非原始文件 ver ... %s", qUtf8Printable(version));
        // 64-bit: the product leaves the 32-bit range for large counts.
        recordBytes = qint64(groupCount) * kAnalysisRecordBytes;
    }
    // Example: a sample length of 1024 gives groups of 8196 bytes. With 100 analysis records
    // (3,386,800 bytes) and 100 groups (819,600 bytes) the file has 4,216,640 bytes and the
    // remainder is 0; one extra byte leaves 1 and the file is rejected. The number of raw groups
    // is not compared with the header's count.
    const qint64 size = file.size();
    qDebug("文件信息 ... %d, %d, %d, %d, %lld", kHeaderBytes, groupBytes, int(kAnalysisRecordBytes),
           groupBytes + int(kAnalysisRecordBytes), size);
    // The group size is never 0 (8 S + 4 with S a 16-bit value).
    const bool correct = (size - kHeaderBytes - recordBytes) % groupBytes == 0;
    if (!correct)
        qDebug("文件格式错 ... %d, %d, %d, %d, %lld", kHeaderBytes, groupBytes, int(kAnalysisRecordBytes),
               groupBytes + int(kAnalysisRecordBytes), size);
    return correct;
}
