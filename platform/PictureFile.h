#pragma once
// The program's pictures (report images, the Word report's picture, the 3D snapshot, the
// orientation picture) written like every other file: through AtomicFile, so that a failure
// leaves an earlier picture of that name as it was and says why.

#include "platform/AtomicFile.h"

#include <QString>

class QImage;

namespace platform {

// Writes image to path in the format its suffix names, at the format's default quality. False,
// with the cause and the system's words, when the picture is not complete on the disk.
bool writePicture(const QImage &image, const QString &path, WriteFailure *failure = nullptr,
                  QString *detail = nullptr);

}
