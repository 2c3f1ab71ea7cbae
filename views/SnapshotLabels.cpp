/*
 * Packs labels into one text entry of an image and unpacks them again. Both directions share the
 * key and the separators, so a change to the format must be made in attach and read together.
 */
#include "SnapshotLabels.h"

#include <QImage>
#include <QStringList>

namespace {

// One label per entry: "x,y,text"; the texts are the direction names, without ',' or ';'.
const QString kKey = QStringLiteral("FykLabels");

} // namespace

void SnapshotLabels::attach(QImage &image, const QVector<Label> &labels)
{
    QStringList entries;
    // A label N at (12.5, 40) becomes "12.50,40.00,N".
    for (const Label &label : labels)
        entries << QStringLiteral("%1,%2,%3").arg(label.anchor.x(), 0, 'f', 2).arg(label.anchor.y(), 0, 'f', 2).arg(label.text);
    image.setText(kKey, entries.join(QLatin1Char(';')));
}

QVector<SnapshotLabels::Label> SnapshotLabels::read(const QImage &image)
{
    QVector<Label> labels;
    const QString value = image.text(kKey);
    for (const QString &entry : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char(','));
        bool xOk = false, yOk = false;
        const double x = f.value(0).toDouble(&xOk), y = f.value(1).toDouble(&yOk);
        // One malformed entry discards the whole list, including labels already read. A comma
        // inside a text gives four fields and fails here.
        if (f.size() != 3 || !xOk || !yOk || f[2].trimmed().isEmpty())
            return {};
        labels.push_back({f[2].trimmed(), QPointF(x, y)});
    }
    return labels;
}
