#pragma once
// The item delegate of a table of short texts that repaints the same cells often (a table that
// follows the focus of other views scrolls its whole viewport at every jump): each cell is drawn
// by the style once into a pixmap kept by its look (text, alignment, background, size and state),
// and painted from it again after. The pixmap is the style's own drawing on the view's
// background, so the cells look the same. The model's other roles must be the same for every
// cell; the kept pixmaps go when the view's font, palette or style changes (clear), and all at
// once past a bound.

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class CachedCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CachedCellDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void clear() { m_cells.clear(); }

private:
    struct Look {
        QString text;
        QSize size;
        int state;
        int alignment;
        QRgb background;
        int backgroundStyle;
        qreal ratio;
        bool operator==(const Look &o) const
        {
            return size == o.size && state == o.state && alignment == o.alignment && background == o.background
                   && backgroundStyle == o.backgroundStyle && ratio == o.ratio && text == o.text;
        }
    };
    friend uint qHash(const Look &look, uint seed);

    mutable QHash<Look, QPixmap> m_cells;
};
