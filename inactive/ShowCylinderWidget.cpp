/*
 * Wraps the cylinder view and a scroll bar in nested layouts without margins and passes data calls
 * straight on to the view, keeping no copy of the records or header. The one operation with logic
 * of its own is the snapshot, which checks the target, clears the old file, renders and reads the
 * result back.
 */
#include "inactive/ShowCylinderWidget.h"

#include "core/FykGlobals.h"
#include "inactive/CylinderAssistantWidget.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A scaled size past Qt's widget limit is held at the limit (Qt would warn and clamp).
int widgetSize(int px)
{
    // QWIDGETSIZE_MAX is 16777215, so a scaled value of 33554430 comes back as 16777215 while
    // small sizes such as the bar's width pass through.
    return std::min(scaled(px), QWIDGETSIZE_MAX);
}

} // namespace

ShowCylinderWidget::ShowCylinderWidget(QWidget *parent)
    : QWidget(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pInnerWidget = new QWidget(this);
    m_pLayout->addWidget(m_pInnerWidget);

    m_pInnerLayout = new QHBoxLayout(m_pInnerWidget);
    m_pInnerLayout->setContentsMargins(0, 0, 0, 0);
    m_pInnerLayout->setSpacing(0);
    m_pCylinderWidget = new CylinderAssistantWidget(m_pInnerWidget);
    m_pInnerLayout->addWidget(m_pCylinderWidget);

    m_pVerticalScrollBar = new QScrollBar(m_pInnerWidget);
    m_pVerticalScrollBar->setObjectName(QStringLiteral("verticalScrollBar"));
    m_pVerticalScrollBar->setMinimumSize(widgetSize(20), 0);
    m_pVerticalScrollBar->setMaximumSize(widgetSize(20), widgetSize(16777215));
    m_pVerticalScrollBar->setMaximum(scaled(99));
    m_pVerticalScrollBar->setSingleStep(1);
    m_pVerticalScrollBar->setValue(0);
    m_pVerticalScrollBar->setOrientation(Qt::Vertical);
    m_pVerticalScrollBar->setEnabled(false);
    m_pInnerLayout->addWidget(m_pVerticalScrollBar);

    QMetaObject::connectSlotsByName(this);
}

ShowCylinderWidget::~ShowCylinderWidget() = default;

void ShowCylinderWidget::clearData()
{
    m_pCylinderWidget->clearData();
}

bool ShowCylinderWidget::isEmpty() const
{
    return m_pCylinderWidget->isEmpty();
}

int ShowCylinderWidget::waveCount() const
{
    return m_pCylinderWidget->waveCount();
}

AnaDataConstPtr ShowCylinderWidget::waveAt(int i) const
{
    return m_pCylinderWidget->waveAt(i);
}

void ShowCylinderWidget::setFileHeader(FileHeaderPtr header)
{
    m_pCylinderWidget->setFileHeader(std::move(header));
}

void ShowCylinderWidget::appendWave(AnaDataConstPtr record)
{
    m_pCylinderWidget->appendWave(std::move(record));
}

void ShowCylinderWidget::setWaveList(const AnaDataConstList &list)
{
    m_pCylinderWidget->setWaveList(list);
}

void ShowCylinderWidget::refreshModel()
{
    m_pCylinderWidget->refreshModel();
}

void ShowCylinderWidget::resetUpVector(bool flag)
{
    m_pCylinderWidget->resetUpVector(flag);
}

bool ShowCylinderWidget::saveImage(const QString &path)
{
    if (path.isEmpty()) {
        qWarning() << "ShowCylinderWidget: no file name for the snapshot";
        return false;
    }
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    // For a bare file name absolutePath() gives the current directory, so that folder is the one
    // tested.
    if (!folder.isDir() || !folder.isWritable() || target.isDir() || (target.exists() && !target.isWritable())) {
        qWarning() << "ShowCylinderWidget: cannot write the snapshot" << path;
        return false;
    }
    // Tested before the old picture is removed, so a view that cannot render yet leaves the
    // existing file in place.
    if (!m_pCylinderWidget->isValid()) {
        qWarning() << "ShowCylinderWidget: the view has no OpenGL context yet; no snapshot" << path;
        return false;
    }
    // A stale picture under that name must not read back as this snapshot.
    if (target.exists() && !QFile::remove(path)) {
        qWarning() << "ShowCylinderWidget: cannot replace" << path;
        return false;
    }
    // The box is switched back on only if it was on before, so a view whose axis was already
    // hidden stays that way. The setter changes just a flag; the picture without the box comes
    // from the drawing done for the snapshot.
    if (m_pCylinderWidget->isAxisVisible()) {
        m_pCylinderWidget->setAxisVisible(false);
        m_pCylinderWidget->saveSnapshot(path, true);
        m_pCylinderWidget->setAxisVisible(true);
    } else {
        m_pCylinderWidget->saveSnapshot(path, true);
    }
    // saveSnapshot() returns nothing, so success is judged by decoding the file. With the old file
    // gone, a failed write finds nothing to load and gives false.
    QImage image;
    return image.load(path) && !image.isNull();
}
