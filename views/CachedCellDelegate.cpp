#include "views/CachedCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPaintDevice>
#include <QStyle>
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

QColor CachedCellDelegate::gridColour(const QStyleOptionViewItem &option) const
{
    // The colour a table view takes for its grid, once per look of the view.
    if (!m_bGridColour) {
        const QWidget *view = option.widget;
        const QStyle *style = view ? view->style() : QApplication::style();
        m_gridColour = QColor::fromRgba(QRgb(style->styleHint(QStyle::SH_Table_GridLineColor, &option, view)));
        m_bGridColour = true;
    }
    return m_gridColour;
}

void CachedCellDelegate::drawCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    QStyleOptionViewItem inside = option;
    inside.rect = r.adjusted(0, 0, -kGrid, -kGrid);
    QStyledItemDelegate::paint(painter, inside, index);
    // Both lines, the horizontal one first, each over the corner they share, as a table view
    // draws its grid across the cells.
    const QPen pen = painter->pen();
    painter->setPen(QPen(gridColour(option), 0, Qt::SolidLine));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->setPen(pen);
}

void CachedCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    QStyleOptionViewItem inside = option;
    inside.rect = option.rect.adjusted(0, 0, -kGrid, -kGrid);
    QStyledItemDelegate::updateEditorGeometry(editor, inside, index);
}

void CachedCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Anything but a plain cell is drawn as the style draws it.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (!paintCached(painter, option, index, ratio))
        drawCell(painter, option, index);
}

bool CachedCellDelegate::paintCached(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                     qreal ratio) const
{
    // Only cells of a view on an upright painter.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || option.rect.isEmpty() || painter->transform().type() > QTransform::TxTranslate)
        return false;
    // The look of a cell: what the view passes (its state and size) and what the model holds
    // for it (the other roles of the model are the same for every cell).
    const QBrush background = index.data(Qt::BackgroundRole).value<QBrush>();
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
        drawCell(&cell, at, index);
        cell.end();
        it = m_cells.insert(look, pixmap);
    }
    painter->drawPixmap(option.rect.topLeft(), *it);
    return true;
}
