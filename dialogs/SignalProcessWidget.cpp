#include "dialogs/SignalProcessWidget.h"

#include "core/FykGlobals.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {
// Grid columns left to right: X, X', Y, Y'.
constexpr int kColumnChannels[4] = {1, 3, 2, 0};
}

SignalProcessWidget::SignalProcessWidget(const QString &title, QWidget *parent)
    : QDockWidget(title, parent)
{
    // Digits and minus signs in any order; what is no number reads as a step of 0.
    auto *validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]+$")), this);
    auto *container = new QWidget(this);
    auto *grid = new QGridLayout(container);
    m_pGrid = grid;
    // Tight margins: the window fixes the panel 70 pixels high, and on X11 the floating title bar
    // is drawn inside that height.
    grid->setContentsMargins(scaled(2), scaled(2), scaled(2), scaled(2));

    for (int column = 0; column < 4; ++column) {
        const int channel = kColumnChannels[column];

        auto *group = new QGroupBox(container);
        group->setObjectName(QStringLiteral("group_") + QString::number(channel));
        auto *row = new QHBoxLayout(group);
        row->setContentsMargins(scaled(4), scaled(2), scaled(4), scaled(2));

        auto *left = new QPushButton(group);
        left->setObjectName(QStringLiteral("shiftLeft_") + QString::number(channel));
        left->setIcon(QIcon(QStringLiteral(":/images/Resources/png/undo.png")));
        left->setIconSize(QSize(32, 32));
        left->setFixedSize(scaled(40), scaled(30));

        auto *edit = new QLineEdit(QStringLiteral("200"), group);
        edit->setObjectName(QStringLiteral("shiftEdit_") + QString::number(channel));
        edit->setFixedSize(scaled(40), scaled(30));
        edit->setValidator(validator);

        auto *right = new QPushButton(group);
        right->setObjectName(QStringLiteral("shiftRight_") + QString::number(channel));
        right->setIcon(QIcon(QStringLiteral(":/images/Resources/png/redo.png")));
        right->setIconSize(QSize(32, 32));
        right->setFixedSize(scaled(50), scaled(30));

        auto *action = new QPushButton(tr("后端清零"), group);
        action->setObjectName(QStringLiteral("action_") + QString::number(channel));
        fitActionButton(action);

        row->addWidget(left);
        row->addWidget(edit);
        row->addWidget(right);
        row->addWidget(action);

        connect(left, &QPushButton::clicked, this, [this, channel] { onOffsetFirstWavePosLeft(channel); });
        connect(right, &QPushButton::clicked, this, [this, channel] { onOffsetFirstWavePosRight(channel); });
        connect(action, &QPushButton::clicked, this, [this, channel] { onConfirm(channel); });

        m_pGroup[channel] = group;
        m_pShiftEdit[channel] = edit;
        m_pActionButton[channel] = action;
    }
    arrangeGroups(1);
    connect(this, &QDockWidget::visibilityChanged, this, &SignalProcessWidget::onClose);

    setWidget(container);
    setFloating(true);
}

int SignalProcessWidget::shiftValue(int channel) const
{
    if (channel < 0 || channel >= 4)
        return 0;
    return m_pShiftEdit[channel]->text().toInt();
}

void SignalProcessWidget::updateChannelGroups()
{
    const int mode = sectionMode();
    const bool showX = mode != 2;
    const bool showY = mode != 1;
    m_pGroup[1]->setVisible(showX);
    m_pGroup[3]->setVisible(showX);
    m_pGroup[2]->setVisible(showY);
    m_pGroup[0]->setVisible(showY);
}

void SignalProcessWidget::setZeroingMode(bool zeroing)
{
    m_bZeroing = zeroing;
    setWindowTitle(zeroing ? tr("平移后端清零") : tr("剖面信号平移"));
    const QString text = zeroing ? tr("后端清零") : tr("信号平移");
    for (QPushButton *button : m_pActionButton) {
        button->setText(text);
        fitActionButton(button);
    }
}

void SignalProcessWidget::arrangeGroups(int rows)
{
    m_nRows = rows;
    const int perRow = 4 / rows;
    for (int column = 0; column < 4; ++column) {
        QGroupBox *group = m_pGroup[kColumnChannels[column]];
        m_pGrid->removeWidget(group);
        m_pGrid->addWidget(group, column / perRow, column % perRow);
    }
    m_pGrid->invalidate();
}

void SignalProcessWidget::placeWithin(const QRect &wanted, const QRect &room)
{
    // What the groups need now: the texts and groups just set reach the panel's own layout only
    // through posted layout requests, and a dock widget's hint never passes its fixed size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const auto needed = [this] {
        widget()->updateGeometry();
        return minimumSizeHint();
    };
    // One row as the window asks where it fits; two rows where one is wider than the room, one
    // group a row where two are; and where even that is wider, the room's width (a room this
    // narrow squeezes them). Where the system frames the panel, the frame takes room as well (a
    // move places the frame).
    const QSize frame = frameGeometry().size() - geometry().size();
    QSize need;
    for (int rows : {1, 2, 4}) {
        arrangeGroups(rows);
        need = needed();
        if (need.width() + frame.width() <= room.width())
            break;
    }
    const QSize size(std::min(std::max(wanted.width(), need.width()), room.width() - frame.width()),
                     std::max(wanted.height(), need.height()));
    // Moved left and up only as far as it takes to stay inside the window.
    const int x = std::max(room.left(), std::min(wanted.left(), room.left() + room.width() - size.width() - frame.width()));
    const int y = std::max(room.top(), std::min(wanted.top(), room.top() + room.height() - size.height() - frame.height()));
    setFixedSize(size);
    move(x, y);
}

void SignalProcessWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setZeroingMode(m_bZeroing);
        // Texts of another width: whoever placed the panel places it again.
        emit retranslated();
    }
    QDockWidget::changeEvent(event);
}

void SignalProcessWidget::fitActionButton(QPushButton *button)
{
    // 70 x 30, wider only when the text needs it (the English texts do).
    const int textWidth = button->fontMetrics().horizontalAdvance(button->text()) + scaled(12);
    button->setFixedSize(qMax(scaled(70), textWidth), scaled(30));
}

void SignalProcessWidget::onOffsetFirstWavePosLeft(int sectionIdx)
{
    emit offsetFirstWavePosLeft(sectionIdx);
}

void SignalProcessWidget::onOffsetFirstWavePosRight(int sectionIdx)
{
    emit offsetFirstWavePosRight(sectionIdx);
}

void SignalProcessWidget::onConfirm(int sectionIdx)
{
    emit startSignalProcessing(sectionIdx);
}

void SignalProcessWidget::onClose(bool visible)
{
    if (visible)
        return;
    hide();
    emit closeWidget();
}
