/*
 * Sends dialogs, file dialogs and popup menus either to an installed handler or to Qt's own call.
 * Each kind has one handler slot shared by the whole process, and an empty slot means Qt runs.
 * message() goes through exec(), so a dialog handler also answers message boxes. The automatic
 * answers at the end have no effect until they are installed as handlers.
 */
#include "widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <cstdio>

namespace Modal {

namespace {
// Built on first use, so installing a handler from another static initialiser works in whatever
// order those run.
Handler &handlerSlot()
{
    static Handler s_handler;
    return s_handler;
}
FileHandler &fileHandlerSlot()
{
    static FileHandler s_handler;
    return s_handler;
}
MenuHandler &menuHandlerSlot()
{
    static MenuHandler s_handler;
    return s_handler;
}

// Compares pointers depth first. An entry that opens a submenu matches too, which is why
// execMenu() rejects such entries itself.
bool menuHolds(const QMenu *menu, const QAction *action)
{
    for (QAction *entry : menu->actions()) {
        if (entry == action)
            return true;
        if (entry->menu() && menuHolds(entry->menu(), action))
            return true;
    }
    return false;
}
} // namespace

void setHandler(Handler handler)
{
    handlerSlot() = std::move(handler);
}

bool hasHandler()
{
    return bool(handlerSlot());
}

int exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    if (handlerSlot())
        return handlerSlot()(dialog);
    return dialog->exec();
}

QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    const QList<QPair<QMessageBox::StandardButton, QString>> &buttonTexts)
{
    QMessageBox box(icon, title, text, buttons, parent);
    for (const auto &entry : buttonTexts) {
        // button() gives null for a button the box lacks, so a text for it is skipped.
        if (QAbstractButton *button = box.button(entry.first))
            button->setText(entry.second);
    }
    // The handler's number is cast unchecked: QDialog::Rejected (0) arrives as NoButton (0).
    return QMessageBox::StandardButton(exec(&box));
}

void setFileHandler(FileHandler handler)
{
    fileHandlerSlot() = std::move(handler);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    // An open request passes a null selectedFilter, so a handler must test the pointer before
    // writing to it.
    if (fileHandlerSlot())
        return fileHandlerSlot()(FileRequest{false, caption, directory, filter}, nullptr);
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter)
{
    if (fileHandlerSlot())
        return fileHandlerSlot()(FileRequest{true, caption, directory, filter}, selectedFilter);
    return QFileDialog::getSaveFileName(parent, caption, directory, filter, selectedFilter);
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    if (fileHandlerSlot()) {
        FileRequest request{false, caption, directory, QString()};
        // With save false, only this flag tells a folder request from an open request.
        request.folder = true;
        return fileHandlerSlot()(request, nullptr);
    }
    return QFileDialog::getExistingDirectory(parent, caption, directory, QFileDialog::ShowDirsOnly);
}

void setMenuHandler(MenuHandler handler)
{
    menuHandlerSlot() = std::move(handler);
}

QAction *execMenu(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return nullptr;
    if (!menuHandlerSlot())
        return menu->exec(globalPos);
    QAction *chosen = menuHandlerSlot()(menu, globalPos);
    // A handler may only pick what a user could click: an enabled entry of this menu.
    if (!chosen || !chosen->isEnabled() || chosen->isSeparator() || chosen->menu() || !menuHolds(menu, chosen))
        return nullptr;
    // The action fires before the return, so directly connected slots have already run when the
    // caller gets the result.
    chosen->activate(QAction::Trigger);
    return chosen;
}

QAction *findMenuAction(QMenu *menu, const QString &text)
{
    if (!menu)
        return nullptr;
    // Depth first: a match in an earlier submenu wins over a later entry of this menu, and a
    // submenu's own title never matches. text() returns a copy, so "&Open" is compared as "Open"
    // while the action keeps its mnemonic.
    for (QAction *entry : menu->actions()) {
        if (entry->menu()) {
            if (QAction *inner = findMenuAction(entry->menu(), text))
                return inner;
            continue;
        }
        if (!entry->isSeparator() && entry->isEnabled() && entry->text().remove(QLatin1Char('&')) == text)
            return entry;
    }
    return nullptr;
}

QAction *autoAnswerMenu(QMenu *menu, const QPoint &)
{
    std::fprintf(stderr, "menu: %s\n", menu ? menu->title().toUtf8().constData() : "");
    std::fflush(stderr);
    return nullptr;
}

int autoAnswer(QDialog *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        std::fprintf(stderr, "%s: %s\n", box->windowTitle().toUtf8().constData(),
                     box->text().toUtf8().constData());
        std::fflush(stderr);
        // message() sets no default button, so its boxes get the first of buttons(); a box with no
        // buttons yields NoButton.
        QAbstractButton *answer = box->defaultButton();
        if (!answer && !box->buttons().isEmpty())
            answer = box->buttons().first();
        return answer ? int(box->standardButton(answer)) : int(QMessageBox::NoButton);
    }
    return QDialog::Rejected;
}

} // namespace Modal
