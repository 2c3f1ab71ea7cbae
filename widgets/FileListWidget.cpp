#include "widgets/FileListWidget.h"

#include "core/SysConfig.h"
#include "widgets/ModalSeam.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>

FileListWidget::FileListWidget(QWidget *parent)
    : QWidget(parent)
{
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(2, 2, 2, 2);

    labelCurrentDirName = new QLabel(this);
    labelCurrentDirName->setObjectName(QStringLiteral("labelCurrentDirName"));
    labelCurrentDirName->setText(tr("当前目录"));
    gridLayout->addWidget(labelCurrentDirName, 0, 0);

    editCurrentDir = new QLineEdit(this);
    editCurrentDir->setObjectName(QStringLiteral("editCurrentDir"));
    editCurrentDir->setEnabled(false);
    gridLayout->addWidget(editCurrentDir, 0, 1);

    listWidgetFileName = new QListWidget(this);
    listWidgetFileName->setObjectName(QStringLiteral("listWidgetFileName"));
    gridLayout->addWidget(listWidgetFileName, 1, 0, 1, 2);

    QMetaObject::connectSlotsByName(this);
}

void FileListWidget::setFilter(const QString &filterName, const QString &suffix)
{
    m_strFilterName = filterName;
    m_strSuffix = suffix;
}

void FileListWidget::setFile(const QString &path)
{
    m_strFilePath = path;
    updateDirectory();
    refresh();
    emit selectedFile(m_strDir, m_strFilePath);
}

QStringList FileListWidget::fileNames() const
{
    return m_listFileNames;
}

void FileListWidget::setFileColor(const QString &name, const QColor &color)
{
    // Compare whole names: a name that merely contains an entry's text (ab.fyk and b.fyk)
    // must not colour that entry.
    const QFileInfo info(name);
    const QString fileName = info.fileName();
    if (fileName.isEmpty())
        return;
    // A file named with its folder belongs to this list only while the list shows that folder.
    if (info.isAbsolute() && QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(m_strDir))
        return;
    for (int i = 0; i < listWidgetFileName->count(); ++i) {
        QListWidgetItem *item = listWidgetFileName->item(i);
        if (item->text() == fileName) {
            item->setData(Qt::ForegroundRole, color);
            return;
        }
    }
}

bool FileListWidget::openFileDialog(const QString &directory)
{
    m_strDir = directory;
    m_strFilePath.clear();
    QString startDir = strLastOpenFilePath;
    if (!QDir(startDir).exists()) {
        qDebug("此目录不存在 strPath ... %s", qUtf8Printable(startDir));
        startDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        strLastOpenFilePath = startDir;
        saveSysConfig(0);
    }
    m_strFilePath = Modal::getOpenFileName(this, tr("打开文件"), startDir,
                                           QStringLiteral("%1 (*%2)").arg(m_strFilterName, m_strSuffix));
    if (m_strFilePath.isEmpty() || !QFileInfo::exists(m_strFilePath))
        return false;
    strLastOpenFilePath = QFileInfo(m_strFilePath).absolutePath();
    saveSysConfig(0);
    updateDirectory();
    refresh();
    emit selectedFile(m_strDir, m_strFilePath);
    return true;
}

void FileListWidget::on_listWidgetFileName_itemDoubleClicked(QListWidgetItem *)
{
    QListWidgetItem *item = listWidgetFileName->currentItem();
    if (!item)
        return;
    // The directory joined with a plain "/": a path separator is never a translated text.
    m_strFilePath = m_strDir + QLatin1Char('/') + item->text();
    emit selectedFile(m_strDir, m_strFilePath);
}

void FileListWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        labelCurrentDirName->setText(tr("当前目录"));
        update();
        return;
    }
    QWidget::changeEvent(event);
}

void FileListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showDirectory();
}

void FileListWidget::updateDirectory()
{
    m_strDir = m_strFilePath.isEmpty() ? QString() : QFileInfo(m_strFilePath).absolutePath();
    showDirectory();
}

void FileListWidget::showDirectory()
{
    // A path longer than the field is shortened in its middle, so that both its start and the
    // folder's own name stay in sight; the whole path is the field's tool tip.
    QStyleOptionFrame option;
    option.initFrom(editCurrentDir);
    const QRect contents = editCurrentDir->style()->subElementRect(QStyle::SE_LineEditContents, &option, editCurrentDir);
    const QMargins margins = editCurrentDir->textMargins();
    // The field keeps a little room on both sides of its text (its own margins and the cursor).
    const int room = contents.width() - margins.left() - margins.right() - 12;
    const QFontMetrics metrics(editCurrentDir->font());
    // Until the form is laid out the field has no width of its own yet: the whole path.
    const bool fits = !gridLayout->geometry().isValid() || room <= 0 || metrics.horizontalAdvance(m_strDir) <= room;
    editCurrentDir->setText(fits ? m_strDir : metrics.elidedText(m_strDir, Qt::ElideMiddle, room));
    editCurrentDir->setCursorPosition(0);
    editCurrentDir->setToolTip(m_strDir);
}

void FileListWidget::refresh()
{
    m_listFileNames.clear();
    if (!m_strFilePath.isEmpty()) {
        // The kind follows the selected file; upper-case suffixes are the same kind.
        QStringList filters;
        if (m_strFilePath.endsWith(QLatin1String(".fyk"), Qt::CaseInsensitive))
            filters << QStringLiteral("*.fyk");
        else if (m_strFilePath.endsWith(QLatin1String(".tcz"), Qt::CaseInsensitive))
            filters << QStringLiteral("*.tcz");
        // Sorted by name, as the user sees folders elsewhere; the file system's own order
        // is arbitrary on Linux.
        m_listFileNames = QDir(m_strDir).entryList(filters, QDir::Files | QDir::NoSymLinks,
                                                   QDir::Name | QDir::IgnoreCase);
    }
    listWidgetFileName->clear();
    const QString current = QFileInfo(m_strFilePath).fileName();
    for (const QString &name : qAsConst(m_listFileNames)) {
        auto *item = new QListWidgetItem(name, listWidgetFileName);
        if (name == current)
            listWidgetFileName->setCurrentItem(item);
    }
}
