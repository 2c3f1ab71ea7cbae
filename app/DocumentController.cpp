#include "app/DocumentController.h"

#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/DocumentLoader.h"
#include "core/DocumentNotifier.h"
#include "core/FykFileConverter.h"
#include "core/FykGlobals.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/SignalProcessWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCzWaveDataWidget.h"
#include "widgets/BusySign.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// What the status bar says while a save writes.
QString savingText()
{
    return MainWindow::tr("正在保存…");
}

// What the status bar says while an open reads a recording and draws it.
QString openingText()
{
    return MainWindow::tr("正在打开…");
}

// Sets a flag for the rest of a block.
struct FlagScope
{
    bool &flag;
    explicit FlagScope(bool &f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

} // namespace

DocumentController::DocumentController(QWidget *window, CurrentFileInfo *model, const WindowPages &pages)
    : QObject(window)
    , m_pWindow(window)
    , m_pModel(model)
    , m_pages(pages)
    , m_pFileHeader(makeFileHeaderInfo())
{
    // A new window starts without a document, whatever the model held before.
    m_pModel->reset();
}

bool DocumentController::isModified() const
{
    return m_pModel->isModified();
}

void DocumentController::clearConvertedFlag()
{
    m_pFileHeader->bConverted = 0;
}

// ---- questions and messages

bool DocumentController::confirmDiscardChanges()
{
    if (m_bDiscardConfirmed || !isModified())
        return true;
    const auto answer = Modal::message(m_pWindow, QMessageBox::Question, MainWindow::tr("提示"),
                                       MainWindow::tr("当前文件未保存，确实要打开新文件吗?"),
                                       QMessageBox::Ok | QMessageBox::Cancel,
                                       {{QMessageBox::Ok, MainWindow::tr("确定")}, {QMessageBox::Cancel, MainWindow::tr("取消")}});
    return answer == QMessageBox::Ok;
}

bool DocumentController::mayLoad(const QString &path)
{
    if (!confirmDiscardChanges() || path.isEmpty())
        return false;
    if (!QFileInfo::exists(path)) {
        showMissingFile(path);
        return false;
    }
    return true;
}

void DocumentController::showMissingFile(const QString &path)
{
    Modal::message(m_pWindow, QMessageBox::Warning, MainWindow::tr("提示"), MainWindow::tr("未检测到文件 ") + path + MainWindow::tr(" ！"),
                   QMessageBox::Yes, {{QMessageBox::Yes, MainWindow::tr("确定")}});
}

void DocumentController::showUnreadableFile()
{
    Modal::message(m_pWindow, QMessageBox::Warning, MainWindow::tr("提示"), MainWindow::tr("文件不完整或者格式不正确！"), QMessageBox::Ok,
                   {{QMessageBox::Ok, MainWindow::tr("确定")}});
}

namespace {

// A size of memory as a message gives it: gigabytes with one decimal from 1 GB on, else whole
// megabytes (binary units, as the system's own tools count memory).
QString memoryText(qint64 bytes)
{
    constexpr double kGB = 1024.0 * 1024.0 * 1024.0;
    if (bytes >= qint64(kGB))
        return QString::number(bytes / kGB, 'f', 1) + QStringLiteral(" GB");
    return QString::number(std::max<qint64>(0, bytes) >> 20) + QStringLiteral(" MB");
}

} // namespace

void DocumentController::showLoadRefused(DocumentLoader::Status status, const QString &path, qint64 needed,
                                         qint64 available)
{
    auto warn = [this](const QString &text) {
        Modal::message(m_pWindow, QMessageBox::Warning, MainWindow::tr("提示"), text, QMessageBox::Ok,
                       {{QMessageBox::Ok, MainWindow::tr("确定")}});
    };
    switch (status) {
    case DocumentLoader::Status::Missing:
        showMissingFile(path);
        break;
    case DocumentLoader::Status::ReadError:
        warn(MainWindow::tr("读取文件 %1 时出错，文件没有打开。").arg(path));
        break;
    case DocumentLoader::Status::NoAccess:
        warn(MainWindow::tr("没有读取文件 %1 的权限。").arg(path));
        break;
    case DocumentLoader::Status::TooLarge:
        if (needed > 0)
            warn(MainWindow::tr("文件 %1 太大，本机现在的内存不够打开它：需要约 %2，现在可用 %3。")
                     .arg(path, memoryText(needed), memoryText(available)));
        else
            warn(MainWindow::tr("文件 %1 太大，本机的内存不够打开它。").arg(path));
        break;
    default:
        showUnreadableFile();
        break;
    }
}

void DocumentController::showIncomplete(int count, int expected)
{
    Modal::message(m_pWindow, QMessageBox::Warning, MainWindow::tr("提示"),
                   MainWindow::tr("文件不完整：只读取了 %1 个测点，共 %2 个。文件本身没有改动。").arg(count).arg(expected),
                   QMessageBox::Ok, {{QMessageBox::Ok, MainWindow::tr("确定")}});
}

void DocumentController::showTooManyPoints(const QString &path, int count)
{
    Modal::message(m_pWindow, QMessageBox::Warning, MainWindow::tr("提示"),
                   MainWindow::tr("文件 %1 中有 %2 个测点，沉渣文件最多只能有 %3 个测点，文件没有打开。")
                       .arg(path)
                       .arg(count)
                       .arg(CZ_MAX_POINT_COUNT),
                   QMessageBox::Ok, {{QMessageBox::Ok, MainWindow::tr("确定")}});
}

void DocumentController::showBeyondCount(int count, int headerCount)
{
    Modal::message(m_pWindow, QMessageBox::Warning, MainWindow::tr("提示"),
                   MainWindow::tr("文件与文件头不符：文件头记录了 %1 个测点，文件中有 %2 个，已全部读取。文件本身没有改动。")
                       .arg(headerCount)
                       .arg(count),
                   QMessageBox::Ok, {{QMessageBox::Ok, MainWindow::tr("确定")}});
}

void DocumentController::showSaveFailed(DocumentWriter::Reason reason, const QString &keptCopy)
{
    // The failure, then what the system said about it, and where a written copy was kept.
    QString text = MainWindow::tr("保存文件失败");
    switch (reason) {
    case DocumentWriter::Reason::DiskFull:
        text += QLatin1Char('\n') + MainWindow::tr("磁盘空间不足。");
        break;
    case DocumentWriter::Reason::FileTooLarge:
        text += QLatin1Char('\n') + MainWindow::tr("文件超过了允许的最大大小。");
        break;
    case DocumentWriter::Reason::ReadOnlyTarget:
        text += QLatin1Char('\n') + MainWindow::tr("文件是只读的。");
        break;
    case DocumentWriter::Reason::NoPermission:
        text += QLatin1Char('\n') + MainWindow::tr("没有写入该位置的权限。");
        break;
    case DocumentWriter::Reason::FolderTakesNoFile:
        // The file itself may be writable: a save writes a new file beside it and renames it.
        text += QLatin1Char('\n') + MainWindow::tr("该文件夹不允许新建文件，保存需要在其中写入新文件。");
        break;
    case DocumentWriter::Reason::LinkLoop:
        text += QLatin1Char('\n') + MainWindow::tr("文件的符号链接构成循环或层数过多。");
        break;
    case DocumentWriter::Reason::UntrustedLink:
        text += QLatin1Char('\n') + MainWindow::tr("文件路径经过共享文件夹中其他用户的符号链接，出于安全未跟随该链接。");
        break;
    case DocumentWriter::Reason::TargetChanged:
        text += QLatin1Char('\n') + MainWindow::tr("保存期间文件被换成了链接或其他用户的文件，未覆盖它。");
        break;
    case DocumentWriter::Reason::TargetInUse:
        text += QLatin1Char('\n') + MainWindow::tr("文件正被另一个程序使用。");
        break;
    case DocumentWriter::Reason::OwnedByOther:
        text += QLatin1Char('\n') + MainWindow::tr("文件属于另一个用户，保存会使其失去对该文件的权限。");
        break;
    case DocumentWriter::Reason::GroupNotHeld:
        text += QLatin1Char('\n') + MainWindow::tr("文件属于您不在其中的用户组，保存会使该组失去对该文件的权限。");
        break;
    default:
        break;
    }
    if (!keptCopy.isEmpty())
        text += QLatin1Char('\n') + MainWindow::tr("格式转换失败，分析 2.0 版本的文件保存在 %1。").arg(keptCopy);
    // The file was left as it is because it is someone else's: a copy of the user's own can be saved.
    const bool othersFile =
        reason == DocumentWriter::Reason::OwnedByOther || reason == DocumentWriter::Reason::GroupNotHeld;
    if (!othersFile) {
        Modal::message(m_pWindow, QMessageBox::Critical, MainWindow::tr("错误"), text, QMessageBox::Ok,
                       {{QMessageBox::Ok, MainWindow::tr("确定")}});
        return;
    }
    text += QLatin1Char('\n') + MainWindow::tr("可以用“另存为”保存为自己的文件。");
    const QMessageBox::StandardButton chosen =
        Modal::message(m_pWindow, QMessageBox::Critical, MainWindow::tr("错误"), text, QMessageBox::Ok | QMessageBox::Save,
                       {{QMessageBox::Ok, MainWindow::tr("确定")}, {QMessageBox::Save, MainWindow::tr("另存为")}});
    if (chosen == QMessageBox::Save)
        saveAs();
}

void DocumentController::showLoadedName(const QString &path)
{
    m_strDocumentName = QFileInfo(path).fileName();
    emit documentNameChanged(m_strDocumentName);
}

// ---- open

void DocumentController::openStartFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // A name given on the command line that leads to no file (a dangling link, say) is said.
    if (!QFileInfo::exists(path)) {
        showMissingFile(path);
        return;
    }
    const QFileInfo info(path);
    writeConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR), info.absolutePath());
    if (path.endsWith(QLatin1String(".fyk"), Qt::CaseInsensitive)) {
        m_pages.ckPage->setFile(path);
        emit folderScanRequested(info.absolutePath(), m_pages.ckPage->fileNames());
        emit pageRequested(0);
    } else if (path.endsWith(QLatin1String(".tcz"), Qt::CaseInsensitive)) {
        m_pages.czPage->setFile(path);
        emit pageRequested(1);
    }
}

void DocumentController::open()
{
    if (!confirmDiscardChanges())
        return;
    // The answer holds for the load this command starts; the document stays marked modified
    // until another document has really replaced it.
    const FlagScope confirmed(m_bDiscardConfirmed);

    const QString startDir =
        readConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR),
                   QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
            .toString();
    const QString path = Modal::getOpenFileName(
        m_pWindow, MainWindow::tr("打开文件"), startDir,
        QStringLiteral("%1 (*%2 *%3)").arg(MainWindow::tr("成孔成渣数据文件"), QStringLiteral(".fyk"), QStringLiteral(".tcz")));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QString dir = QFileInfo(path).absolutePath();
    writeConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR), dir);
    if (path.endsWith(QLatin1String(".fyk"), Qt::CaseInsensitive)) {
        m_pages.ckPage->setFile(path);
        emit folderScanRequested(dir, m_pages.ckPage->fileNames());
        emit pageRequested(0);
    } else if (path.endsWith(QLatin1String(".tcz"), Qt::CaseInsensitive)) {
        m_pages.czPage->setFile(path);
        emit pageRequested(1);
    }
}

void DocumentController::loadFykFile(const QString &strDir, const QString &strFilePath)
{
    if (!mayLoad(strFilePath))
        return;
    const bool oldVersion = getFykFileVersion(strFilePath) == FykVersionAna10;
    if (oldVersion) {
        const auto answer = Modal::message(
            m_pWindow, QMessageBox::Question, MainWindow::tr("提示"),
            MainWindow::tr("检测到旧版本数据分析文件，系统将自动备份当前文件并升级当前文件，确定要这么做么？"),
            QMessageBox::Ok | QMessageBox::Cancel,
            {{QMessageBox::Ok, MainWindow::tr("确定")}, {QMessageBox::Cancel, MainWindow::tr("取消")}});
        if (answer != QMessageBox::Ok)
            return;
    }
    // A long recording takes seconds to read and draw, on this thread: the sign says the window
    // works until the pages have drawn it, and goes before any message.
    auto busy = std::make_shared<BusySign>(m_pages.statusBar, openingText());
    if (oldVersion) {
        if (fykAna_1_0_File2AnaFile_2_0(strFilePath) < 0) {
            busy.reset();
            Modal::message(m_pWindow, QMessageBox::Information, MainWindow::tr("提示"), MainWindow::tr("文件 %1 转换失败").arg(strFilePath),
                           QMessageBox::Ok, {{QMessageBox::Ok, MainWindow::tr("确定")}});
            return;
        }
    }

    QElapsedTimer opening;
    opening.start();
    // The file is read completely before anything of the open document is replaced.
    WaveGroupList groups;
    const FlagScope loading(m_bLoading);
    // Low display gains are raised inside the load, so the section images are built once; the
    // gain panel finds them raised.
    DocumentLoader::FykOptions options;
    options.raiseLowGains = true;
    const DocumentLoader::FykResult res = DocumentLoader::loadFyk(strFilePath, m_pFileHeader, &groups, options);
    if (res.status != DocumentLoader::Status::Loaded) {
        busy.reset();
        showLoadRefused(res.status, strFilePath, res.neededBytes, res.availableBytes);
        return;
    }
    m_listWaveGroups = groups;
    m_pCzPointsAsRead.reset();
    m_strFilePath = strFilePath;

    CurrentFileInfo *model = m_pModel;
    ShowCkWaveDataWidget *page = m_pages.ckPage;
    GainSettingWidget *gain = m_pages.gain;
    _fyk_file_header &f = m_pFileHeader->fyk;
    // The panel's reset to the first standard must not overwrite what an analysis file stored.
    const int storedStandard = f.nTestStandard;
    page->setFileDir(strDir);
    page->setFilePath(strFilePath);
    page->clearData();
    page->setFileHeader(m_pFileHeader);
    gain->setTestStandard(0);
    if (!res.raw && storedStandard >= 0 && storedStandard <= 3)
        gain->setTestStandard(storedStandard);
    f.nTestStandard = int16_t(res.raw ? 0 : storedStandard);
    page->setWaveList(*model->anaDataList());

    const bool colour = res.colour;
    page->setShowSection(res.sectionDisplay);
    setSectionMode(res.sectionDisplay);
    page->setGrayImageMode(!colour);
    model->setGrayImageMode(!colour);
    page->setViewMode(short(colour ? 2 : 1));
    emit holeFileOpened(colour);
    gain->refreshFromHeader();
    // The model counts a raw recording converted in memory as modified and an analysis file
    // as clean; the Save action follows it.
    showLoadedName(strFilePath);
    logOpening(strFilePath, res.count, opening);
    if (res.truncated || res.beyondCount)
        busy.reset();
    if (res.truncated)
        showIncomplete(res.count, res.expected);
    if (res.beyondCount)
        showBeyondCount(res.count, res.headerCount);
    endWhenDrawn(std::move(busy));
}

void DocumentController::endWhenDrawn(std::shared_ptr<BusySign> sign)
{
    if (!sign)
        return;
    // A hidden window draws nothing: the sign goes now. A shown one paints its pages once the
    // event loop runs again; the sign goes right after that paint.
    if (!m_pWindow->isVisible())
        return;
    QTimer::singleShot(0, this, [sign]() mutable {
        QCoreApplication::sendPostedEvents();
        sign.reset();
    });
}

void DocumentController::logOpening(const QString &path, int points, const QElapsedTimer &opening)
{
    // The pages paint before a zero timer fires: its time is what the user waited for.
    const qint64 loadedMs = opening.elapsed();
    const QString name = QFileInfo(path).fileName();
    QTimer::singleShot(0, this, [name, points, loadedMs, opening]() {
        qInfo().noquote() << QStringLiteral("Opened %1: %2 depth points, loaded in %3 ms, shown after %4 ms")
                                 .arg(name)
                                 .arg(points)
                                 .arg(loadedMs)
                                 .arg(opening.elapsed());
    });
}

void DocumentController::loadTczFile(const QString &strDir, const QString &strFilePath)
{
    if (!mayLoad(strFilePath))
        return;
    auto busy = std::make_shared<BusySign>(m_pages.statusBar, openingText());
    WaveGroupList groups;
    const FlagScope loading(m_bLoading);
    const DocumentLoader::CzResult res = DocumentLoader::loadTcz(strFilePath, m_pFileHeader, &groups);
    if (res.status == DocumentLoader::Status::TooManyPoints) {
        busy.reset();
        showTooManyPoints(strFilePath, res.expected);
        return;
    }
    if (res.status != DocumentLoader::Status::Loaded) {
        busy.reset();
        showLoadRefused(res.status, strFilePath, res.neededBytes, res.availableBytes);
        return;
    }
    m_listWaveGroups.clear();
    m_pCzPointsAsRead = res.pointsAsRead;
    m_strFilePath = strFilePath;
    ShowCzWaveDataWidget *page = m_pages.czPage;
    m_pages.ckPage->clearData();
    page->setFileDir(strDir);
    page->setFilePath(strFilePath);
    page->clearData();
    page->restorePick();
    m_pages.gain->refreshFromHeader();
    m_pages.gain->setPoleSpeed(m_pFileHeader->cz.fCzStep);
    emit sedimentFileOpened();
    // A freshly loaded recording has no unsaved changes (the model says so), and the title names it.
    showLoadedName(strFilePath);
    if (res.truncated || res.beyondCount)
        busy.reset();
    if (res.truncated)
        showIncomplete(res.pointsAsRead->size(), res.expected);
    if (res.beyondCount)
        showBeyondCount(res.pointsAsRead->size(), res.headerCount);
    endWhenDrawn(std::move(busy));
}

// ---- the dialogs' and views' announcements

// A dialog that wrote the header in place announces it with one of these signals, and only when it
// changed something: the document is marked modified here. (A dialog that writes through
// CurrentFileInfo::editFileHeader is marked by the model.) The pages follow the model's
// announcements themselves.

void DocumentController::onHeaderInfoChanged()
{
    CurrentFileInfo *model = m_pModel;
    m_pages.signalPanel->updateChannelGroups();
    m_pages.ckPage->setShowSection(sectionMode());
    // One announcement of the header and the images it shows.
    CurrentFileInfo::Edit edit;
    model->markHeaderModified();
    model->buildAllImages();
}

void DocumentController::onSectionDistanceChanged(int sectionIdx)
{
    qDebug("onSectionDistanceChanged: 设置文件头信息");
    CurrentFileInfo *model = m_pModel;
    // One undo step and one announcement of the header and the first waves that follow it.
    CurrentFileInfo::Edit edit(true);
    model->markHeaderModified();
    model->applyWallDistance(sectionIdx);
}

void DocumentController::onTestStandardChanged(int index)
{
    if (m_bLoading)
        return;
    CurrentFileInfo *model = m_pModel;
    const FileHeaderPtr header = model->fileHeader();
    if (!header || header->nFileKind != 0)
        return;
    model->editFileHeader([index](_file_header_info &h) { h.fyk.nTestStandard = int16_t(index); });
}

void DocumentController::onPoleSpeedChanged(float poleSpeed)
{
    CurrentFileInfo *model = m_pModel;
    const FileHeaderPtr header = model->fileHeader();
    if (!header || header->nFileKind != 1)
        return;
    if (!model->editFileHeader([poleSpeed](_file_header_info &h) { h.cz.fCzStep = poleSpeed; }))
        return;
    model->setFileHeader(header, true);
}

// ---- save

DocumentWriter::Document DocumentController::currentDocument() const
{
    DocumentWriter::Document doc;
    CurrentFileInfo *model = m_pModel;
    doc.header = model->fileHeader();
    if (!doc.header)
        return doc;
    if (doc.header->nFileKind == 0) {
        doc.records = model->anaDataList();
        doc.groups = model->waveGroupList();
    } else if (doc.header->nFileKind == 1) {
        doc.points = m_pCzPointsAsRead ? m_pCzPointsAsRead : model->czData();
    }
    return doc;
}

void DocumentController::save()
{
    const DocumentWriter::Document doc = currentDocument();
    if (!doc.header)
        return;
    const QString target = m_strFilePath;
    if (target.isEmpty())
        return;
    DocumentWriter::Reason reason = DocumentWriter::Reason::None;
    DocumentWriter::Status status = DocumentWriter::Status::Saved;
    {
        // A long recording takes seconds to write, on this thread: the sign says the window works.
        const BusySign busy(m_pages.statusBar, savingText());
        status = DocumentWriter::write(target, doc, &reason);
    }
    if (status != DocumentWriter::Status::Saved) {
        showSaveFailed(reason);
        return;
    }
    if (doc.header->nFileKind == 0)
        m_pages.ckPage->setFileItemColor(target, Qt::blue);
    m_pModel->markSaved();
}

void DocumentController::saveAs()
{
    const DocumentWriter::Document doc = currentDocument();
    if (!doc.header)
        return;
    const bool sediment = doc.header->nFileKind == 1;
    const QString source = m_strFilePath;
    const QString suffix = sediment ? QStringLiteral("tcz") : QStringLiteral("fyk");
    const QString filter =
        sediment ? MainWindow::tr("保存tcz沉渣文件(*.tcz)")
                 : MainWindow::tr("保存fyk新版成孔分析文件2.0(*.fyk);;保存fyk旧版成孔分析文件1.0(*.fyk);;保存fyk原始数据文件0.0(*.fyk)");
    const QString startDir =
        readConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR), QString()).toString();
    const QString proposed = DocumentWriter::proposedName(source, suffix);
    QString selectedFilter;
    QString target = Modal::getSaveFileName(nullptr, QString(),
                                            startDir.isEmpty() ? proposed : startDir + QLatin1Char('/') + proposed,
                                            filter, &selectedFilter);
    if (target.isEmpty())
        return;
    if (QFileInfo(target).suffix().isEmpty())
        target += QLatin1Char('.') + suffix;

    // The version follows the position of the chosen entry, whatever the interface language.
    DocumentWriter::Version version = DocumentWriter::Version::Ana20;
    if (!sediment) {
        const int index = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts).indexOf(selectedFilter);
        if (index == 1)
            version = DocumentWriter::Version::Ana10;
        else if (index == 2)
            version = DocumentWriter::Version::Raw;
    }
    // A failed down-conversion keeps the analysis 2.0 copy beside the target: the message names it.
    QString keptCopy;
    DocumentWriter::Reason reason = DocumentWriter::Reason::None;
    DocumentWriter::Status status = DocumentWriter::Status::Saved;
    {
        const BusySign busy(m_pages.statusBar, savingText());
        status = DocumentWriter::saveAs(target, version, doc, &keptCopy, &reason);
    }
    if (status != DocumentWriter::Status::Saved)
        showSaveFailed(reason, keptCopy);
}

void DocumentController::fixupFirstDepth()
{
    const QString startDir =
        readConfig(QLatin1String(ConfigKey::GROUP_APP), QLatin1String(ConfigKey::FILE_DIR),
                   QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
            .toString();
    const QString path = Modal::getOpenFileName(m_pWindow, MainWindow::tr("打开需修复文件"), startDir,
                                                QStringLiteral("%1 (*%2)").arg(MainWindow::tr("成孔数据文件"), QStringLiteral(".fyk")));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    auto critical = [this](const QString &text) {
        Modal::message(m_pWindow, QMessageBox::Critical, MainWindow::tr("错误"), text, QMessageBox::Ok);
    };
    auto information = [this](const QString &text) {
        Modal::message(m_pWindow, QMessageBox::Information, MainWindow::tr("提示"), text, QMessageBox::Ok);
    };
    switch (DocumentWriter::fixupFirstDepth(path)) {
    case DocumentWriter::Fixup::Repaired:
        information(MainWindow::tr("成功修复文件：") + QFileInfo(path).baseName() + QStringLiteral(".fyk"));
        break;
    case DocumentWriter::Fixup::Unreadable:
        showUnreadableFile();
        break;
    case DocumentWriter::Fixup::NotRaw:
        critical(MainWindow::tr("检测到该文件是分析后的数据，请先保存为原始数据再执行本操作!"));
        break;
    case DocumentWriter::Fixup::NotWritable:
    case DocumentWriter::Fixup::WriteFailed:
        critical(MainWindow::tr("文件打开失败，请检查文件是否只读，是则需去掉！"));
        break;
    case DocumentWriter::Fixup::AlreadyNormal:
        information(MainWindow::tr("首测点正常无需处理！"));
        break;
    case DocumentWriter::Fixup::BackupFailed:
        critical(MainWindow::tr("备份文件失败！"));
        break;
    }
}
