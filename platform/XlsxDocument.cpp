#include "platform/XlsxDocument.h"

#include "platform/AtomicFile.h"
#include "platform/DataDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

void XlsxDocument::addSheet(const QString &name)
{
    m_sheets.append(Sheet{name, {}});
}

void XlsxDocument::write(int row, int column, const QString &text)
{
    if (m_sheets.isEmpty())
        addSheet(QStringLiteral("Sheet1"));
    m_sheets.last().cells.append(Cell{row, column, text});
}

namespace {

// Writes every sheet into a workbook at fileName; false with a reason on the first failure.
// *systemError: the system's error number when the library's close failed on the file (0 else).
bool writeWorkbook(const QByteArray &fileName, const QVector<QString> &names,
                   const std::function<bool(int, lxw_worksheet *, QString &)> &fill, QString &error,
                   int *systemError)
{
    *systemError = 0;
    lxw_workbook *book = workbook_new(fileName.constData());
    if (!book) {
        error = QStringLiteral("cannot start the workbook");
        return false;
    }
    bool ok = true;
    for (int i = 0; ok && i < names.size(); ++i) {
        const QByteArray name = names.at(i).toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
        if (!sheet) {
            error = QStringLiteral("invalid sheet name %1").arg(names.at(i));
            ok = false;
        } else {
            ok = fill(i, sheet, error);
        }
    }
    // Close in every case: it frees the workbook; after a failure its file is discarded anyway.
    // The library reports a failed write of its file only as its own code; the system's error
    // number it leaves says why (the disk full ...).
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int err = errno;
    if (ok && closed != LXW_NO_ERROR) {
        error = QString::fromUtf8(lxw_strerror(closed));
        if (err != 0)
            error += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
        *systemError = err;
        ok = false;
    }
    return ok;
}

} // namespace

bool XlsxDocument::saveAs(const QString &path) const
{
    m_error.clear();
    m_writeFailure = platform::WriteFailure::None;
    if (path.isEmpty()) {
        m_error = QStringLiteral("no file name");
        return false;
    }
    // libxlsxwriter writes its file by name: it writes into a private folder of the user's
    // (0700: no one else can put anything under that name), and the write road copies the
    // finished workbook into its own temporary, which replaces the target only once it is
    // whole on the disk. The road's temporary is never opened again by name.
    platform::AtomicFile file(path);
    if (!file.open()) {
        m_writeFailure = file.failure();
        m_error = file.detail();
        return false;
    }
    const QTemporaryDir scratch(cacheDir() + QStringLiteral("xlsx-XXXXXX"));
    if (!scratch.isValid()) {
        m_error = QStringLiteral("cannot make a private folder for the workbook: %1").arg(scratch.errorString());
        return false;
    }
    const QString workbookName = scratch.filePath(QStringLiteral("book.xlsx"));

    QVector<QString> names;
    if (m_sheets.isEmpty())
        names.append(QStringLiteral("Sheet1"));
    for (const Sheet &s : m_sheets)
        names.append(s.name);
    const auto fill = [this](int index, lxw_worksheet *sheet, QString &error) {
        if (index >= m_sheets.size())
            return true;
        for (const Cell &c : m_sheets.at(index).cells) {
            if (c.row < 1 || c.column < 1) {
                error = QStringLiteral("cell %1,%2 out of range").arg(c.row).arg(c.column);
                return false;
            }
            const QByteArray text = c.text.toUtf8();
            const lxw_error e = worksheet_write_string(sheet, lxw_row_t(c.row - 1), lxw_col_t(c.column - 1),
                                                       text.constData(), nullptr);
            if (e != LXW_NO_ERROR) {
                error = QStringLiteral("cell %1,%2: %3").arg(c.row).arg(c.column).arg(QString::fromUtf8(lxw_strerror(e)));
                return false;
            }
        }
        return true;
    };
    int systemError = 0;
    if (!writeWorkbook(QFile::encodeName(workbookName), names, fill, m_error, &systemError)) {
        // Only a cause the disk gave: the library may leave the number of an earlier, harmless
        // call behind; the target's place tells the other causes.
        const platform::WriteFailure cause = platform::AtomicFile::failureOf(systemError);
        if (cause == platform::WriteFailure::DiskFull || cause == platform::WriteFailure::FileTooLarge)
            m_writeFailure = cause;
        return false; // the temporary is removed with the file object
    }
    QFile workbook(workbookName);
    if (!workbook.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read the workbook written in %1: %2").arg(scratch.path(), workbook.errorString());
        return false;
    }
    if (!file.copyFrom(workbook) || !file.commit()) {
        m_writeFailure = file.failure();
        m_error = file.detail();
        return false;
    }
    return true;
}
