#pragma once
// The item delegate of a table of short texts that repaints the same cells often (a table that
// follows the focus of other views scrolls its whole viewport at every jump): each cell is drawn
// by the style once into a pixmap kept by its look (text, alignment, background, size and state),
// and painted from it again after. The pixmap is the style's own drawing on the view's
// background, so the cells look the same. The model shows no decorations or check marks, and
// its other roles must be the same for every cell; the kept pixmaps go when the view's font,
// palette or style changes (clear), and all at once past a bound.
//
// It also draws the view's grid: the view shows none of its own (setShowGrid(false)) and each
// cell carries its right and bottom line in the grid colour, where a table view draws them (a
// view's grid, drawn line by line through the clip of a few changed cells, cost as much as the
// cells themselves).

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class CachedCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CachedCellDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Paints a cell of a view on an upright painter from its pixmap, which covers option.rect
    // whole (opaque where the view's background is); false, with nothing painted, otherwise.
    // ratio: the device pixel ratio of the painter's device.
    bool paintCached(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, qreal ratio) const;
    // An editor covers the cell within its grid lines, as in a view that draws its grid.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void clear()
    {
        m_cells.clear();
        m_bGridColour = false;
    }
    // The width and height of a cell's grid lines.
    static constexpr int kGrid = 1;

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

    // Draws a cell of option.rect: its content as the style draws it, then its grid lines.
    void drawCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    QColor gridColour(const QStyleOptionViewItem &option) const;

    mutable QHash<Look, QPixmap> m_cells;
    mutable QColor m_gridColour;
    mutable bool m_bGridColour = false;
};
