/*
 * Encodes an image straight into an AtomicFile and commits it only after the encoder succeeded; a
 * failed step abandons the file, logs the reason and fills the outputs the caller passed.
 */
#include "platform/PictureFile.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

namespace platform {

bool writePicture(const QImage &image, const QString &path, WriteFailure *failure, QString *detail)
{
    AtomicFile file(path);
    bool ok = !image.isNull() && file.open();
    QString why = image.isNull() ? QStringLiteral("no picture") : file.detail();
    if (ok) {
        QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
        ok = writer.write(image);
        if (!ok)
            why = file.failure() != WriteFailure::None ? file.detail() : writer.errorString();
        ok = ok && file.commit();
        if (!ok && why.isEmpty())
            why = file.detail();
    }
    if (ok)
        return true;
    // Where the file recorded no cause, as with a null image for which it was never opened, the
    // caller gets Other.
    const WriteFailure cause = file.failure() != WriteFailure::None ? file.failure() : WriteFailure::Other;
    file.abandon();
    qWarning().noquote() << "picture not written:" << path << why;
    if (failure)
        *failure = cause;
    if (detail)
        *detail = why;
    return false;
}

}
