#pragma once
// Every modal dialog, file dialog and popup menu of the program goes through these functions, so
// that one place decides how they are answered: the user normally, a test's handler in tests, or
// the automatic answer of an unattended run (FYK_AUTO_ANSWER_DIALOGS set in the environment:
// each message box is written to standard error and answered with its default button).

#include <QMessageBox>
#include <QString>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace Modal {

// Receives a dialog that is about to run modally and returns its result code instead of
// exec(). For a QMessageBox the result is the standard button that answers it.
using Handler = std::function<int(QDialog *dialog)>;
// Installs a handler (an empty one restores the normal exec()).
void setHandler(Handler handler);
bool hasHandler();

// Runs dialog modally (or hands it to the installed handler) and returns its result.
int exec(QDialog *dialog);

// A message box with the given icon, title, text and buttons (their texts optionally replaced),
// run through exec(); returns the standard button chosen.
QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    const QList<QPair<QMessageBox::StandardButton, QString>> &buttonTexts = {});

// What a file dialog was asked for; a file handler gets it and returns the chosen path
// (empty = cancelled).
struct FileRequest
{
    bool save = false;
    QString caption;
    QString directory;
    QString filter;
    bool folder = false;  // a folder is asked for (getExistingDirectory)
};
using FileHandler = std::function<QString(const FileRequest &request, QString *selectedFilter)>;
void setFileHandler(FileHandler handler);

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter);
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter = nullptr);
// An existing folder (directories only); empty when cancelled.
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory);

// A popup menu shown at a global position; a menu handler gets the menu (filled, with its
// actions' enabled and checked states as the caller left them) and returns the action chosen,
// or nullptr for a menu closed without a choice.
using MenuHandler = std::function<QAction *(QMenu *menu, const QPoint &globalPos)>;
void setMenuHandler(MenuHandler handler);
// Runs menu at globalPos (QMenu::exec) or hands it to the installed handler. A handler's answer
// counts only when it is an enabled action of the menu (or of one of its submenus); the chosen
// action is triggered as QMenu::exec would trigger it. Unattended runs close every menu unchosen.
QAction *execMenu(QMenu *menu, const QPoint &globalPos);
// The enabled action whose text (with any '&' removed) is text, searched through the menu and
// its submenus; nullptr when there is none. For tests that choose an entry by its text.
QAction *findMenuAction(QMenu *menu, const QString &text);

// The handler of unattended runs: prints each message box and answers it with its default
// button (or its first one); other dialogs are rejected.
int autoAnswer(QDialog *dialog);
// The menu handler of unattended runs: writes the menu's title to standard error and chooses nothing.
QAction *autoAnswerMenu(QMenu *menu, const QPoint &globalPos);

} // namespace Modal
