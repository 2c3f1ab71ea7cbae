#pragma once
// Every modal dialog and file dialog of the program goes through these functions, so that
// one place decides how they are answered: the user normally, a test's handler in tests, or
// the automatic answer of an unattended run (FYK_AUTO_ANSWER_DIALOGS set in the environment:
// each message box is written to standard error and answered with its default button).

#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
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
};
using FileHandler = std::function<QString(const FileRequest &request, QString *selectedFilter)>;
void setFileHandler(FileHandler handler);

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter);
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter, QString *selectedFilter = nullptr);

// The handler of unattended runs: prints each message box and answers it with its default
// button (or its first one); other dialogs are rejected.
int autoAnswer(QDialog *dialog);

} // namespace Modal
