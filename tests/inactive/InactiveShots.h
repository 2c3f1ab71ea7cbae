#pragma once
// Grabs a shown widget to a picture: always checked to be non-empty, and written to
// $FYK_SHOT_DIR/inactive-<name>.png when that variable is set, so a person can look at it.

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <QtGlobal>

namespace inactiveshots {

inline bool grab(QWidget *widget, const QString &name)
{
    const QPixmap pixmap = widget->grab();
    if (pixmap.isNull() || pixmap.width() <= 0 || pixmap.height() <= 0)
        return false;
    const QString dir = qEnvironmentVariable("FYK_SHOT_DIR");
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    return pixmap.save(dir + QStringLiteral("/inactive-") + name + QStringLiteral(".png"), "PNG");
}

} // namespace inactiveshots
