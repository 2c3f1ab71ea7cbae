/*
 * Runs modal dialogs, message boxes and file choosers through replaceable handlers. While a
 * handler is installed it supplies the answer; with an empty slot the Qt dialog runs. Message
 * boxes pass through exec(), so the dialog handler covers them too, while file choosers consult a
 * separate handler.
 */
#include "app/ModalSeam.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QDialog>
#include <QFileDialog>
#include <cstdio>

namespace Modal {

namespace {
Handler &handlerSlot()
{
    // Built on first use, so a handler can be set even during static initialisation elsewhere.
    static Handler s_handler;
    return s_handler;
}
FileHandler &fileHandlerSlot()
{
    static FileHandler s_handler;
    return s_handler;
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
        // button() gives null for a button the box lacks, so its text entry is skipped.
        if (QAbstractButton *button = box.button(entry.first))
            button->setText(entry.second);
    }
    // The cast checks nothing: for a message box a handler must return a StandardButton value, not
    // QDialog::Accepted.
    return QMessageBox::StandardButton(exec(&box));
}

void setFileHandler(FileHandler handler)
{
    fileHandlerSlot() = std::move(handler);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    // Opening reports no chosen filter, so the handler must accept a null second argument.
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

int autoAnswer(QDialog *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        std::fprintf(stderr, "%s: %s\n", box->windowTitle().toUtf8().constData(),
                     box->text().toUtf8().constData());
        std::fflush(stderr);
        // message() sets no default button, so its boxes fall through to the first one listed.
        QAbstractButton *answer = box->defaultButton();
        if (!answer && !box->buttons().isEmpty())
            answer = box->buttons().first();
        return answer ? int(box->standardButton(answer)) : int(QMessageBox::NoButton);
    }
    return QDialog::Rejected;
}

} // namespace Modal
