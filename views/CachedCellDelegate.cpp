#include "views/CachedCellDelegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPaintDevice>
#include <QTransform>

namespace {

// Pixmaps of a few screens of cells (some 10 MB).
constexpr int kMaxCells = 1500;

} // namespace

uint qHash(const CachedCellDelegate::Look &look, uint seed)
{
    return qHash(look.text, seed) ^ uint(look.state) ^ (uint(look.size.width()) << 8) ^ (uint(look.size.height()) << 20)
           ^ look.background;
}

CachedCellDelegate::CachedCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void CachedCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QTransform &transform = painter->transform();
    // Only plain cells of a view on an upright painter: anything else is drawn as the style
    // draws it.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || option.rect.isEmpty() || transform.type() > QTransform::TxTranslate
        || index.data(Qt::DecorationRole).isValid() || index.data(Qt::CheckStateRole).isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The look of a cell: what the view passes (its state and size) and what the model holds
    // for it (the other roles of the model are the same for every cell).
    const QBrush background = index.data(Qt::BackgroundRole).value<QBrush>();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const Look look{index.data(Qt::DisplayRole).toString(), option.rect.size(), int(option.state),
                    index.data(Qt::TextAlignmentRole).toInt(), background.color().rgba(), int(background.style()), ratio};
    auto it = m_cells.constFind(look);
    if (it == m_cells.constEnd()) {
        if (m_cells.size() >= kMaxCells)
            m_cells.clear();
        QPixmap pixmap(option.rect.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        // Drawn on what the cell is drawn on in the view: its viewport's background.
        const QWidget *ground = view->viewport();
        pixmap.fill(ground->palette().color(ground->backgroundRole()));
        QPainter cell(&pixmap);
        QStyleOptionViewItem at = option;
        at.rect = QRect(QPoint(0, 0), option.rect.size());
        QStyledItemDelegate::paint(&cell, at, index);
        cell.end();
        it = m_cells.insert(look, pixmap);
    }
    painter->drawPixmap(option.rect.topLeft(), *it);
}
