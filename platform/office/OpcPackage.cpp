/*
 * Holds the parts of an Office Open XML package in memory, as bytes by name plus a separate list
 * of their order, and converts them from and to a zip archive with libzip. load() reads a file and
 * hands it to loadFromData(); saveAs() builds the archive with toData() and then writes it through
 * AtomicFile. setPart() and removePart() keep the list and the hash in step, which toData() relies
 * on when it looks up each listed name. Failures leave their text in m_error.
 */
#include "platform/office/OpcPackage.h"

#include "platform/AtomicFile.h"

#include <QFile>

#include <zip.h>

#include <memory>

const char *const OpcPackage::CONTENT_TYPES = "[Content_Types].xml";

namespace {

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Discard instead of close: the archive is just read, so there is nothing to write back, and an
// early return releases it too.
struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// 1980-01-01 00:00, the earliest time the archive format holds: the same document gives
// the same bytes whenever it is saved.
constexpr zip_uint16_t DOS_DATE_1980 = (0 << 9) | (1 << 5) | 1;

}

bool OpcPackage::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool OpcPackage::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    if (file.size() > MAX_TOTAL_SIZE)
        return fail(QStringLiteral("%1 is too large for a document package").arg(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return loadFromData(bytes);
}

bool OpcPackage::loadFromData(const QByteArray &zip)
{
    // Cleared up front, so a load that fails from here on leaves the package empty and not with
    // the parts of an earlier document.
    m_order.clear();
    m_parts.clear();
    m_error.clear();

    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from zip, which has to
    // outlive the archive.
    zip_source_t *source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    if (!source) {
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        return fail(text);
    }
    ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // The archive takes the source over only when opening succeeds, so here it is still ours
        // to free.
        zip_source_free(source);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        return fail(QStringLiteral("not a zip archive: %1").arg(text));
    }
    zip_error_fini(&error);

    // Collected in locals and stored at the end, once the whole archive has passed; a bad last
    // entry leaves no half-filled package.
    QStringList order;
    QHash<QString, QByteArray> parts;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)
            || !(st.valid & ZIP_STAT_SIZE))
            return fail(QStringLiteral("unreadable entry %1").arg(i));
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(QLatin1Char('/')))
            continue;  // folder entry, not a part
        if (parts.contains(name))
            return fail(QStringLiteral("entry %1 appears twice").arg(name));
        total += qint64(st.size);
        // The single size is compared unsigned first, because a value above the qint64 range would
        // turn negative in total and slip under the limit. The check comes before the buffer is
        // allocated.
        if (st.size > zip_uint64_t(MAX_TOTAL_SIZE) || total > MAX_TOTAL_SIZE)
            return fail(QStringLiteral("the package's parts exceed %1 bytes").arg(MAX_TOTAL_SIZE));

        EntryPtr entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!entry)
            return fail(QStringLiteral("cannot open entry %1: %2")
                            .arg(name, zipErrorText(zip_get_error(archive.get()))));
        QByteArray data(int(st.size), Qt::Uninitialized);
        zip_int64_t got = 0;
        // zip_fread may return fewer bytes than asked, so it is repeated; 0 or a negative count
        // ends the loop, and the length test below reports it.
        while (got < zip_int64_t(st.size)) {
            const zip_int64_t n = zip_fread(entry.get(), data.data() + got, st.size - zip_uint64_t(got));
            if (n <= 0)
                break;
            got += n;
        }
        // One byte past the stated size proves the entry ends there (and checks its CRC).
        char extra;
        if (got != zip_int64_t(st.size) || zip_fread(entry.get(), &extra, 1) != 0)
            return fail(QStringLiteral("entry %1 is damaged").arg(name));
        order.append(name);
        parts.insert(name, data);
    }
    if (!parts.contains(QString::fromLatin1(CONTENT_TYPES)))
        return fail(QStringLiteral("the archive has no [Content_Types].xml: not an Office Open XML package"));
    m_order = order;
    m_parts = parts;
    return true;
}

QByteArray OpcPackage::toData() const
{
    m_error.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        m_error = zipErrorText(&error);
        zip_error_fini(&error);
        return QByteArray();
    }
    zip_source_keep(target);  // kept past zip_close to read the archive back
    zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        m_error = zipErrorText(&error);
        zip_error_fini(&error);
        // Two references exist at this point, one from the creation and one from zip_source_keep,
        // and the failed open took neither.
        zip_source_free(target);
        zip_source_free(target);
        return QByteArray();
    }
    zip_error_fini(&error);

    QStringList order = m_order;
    const QString contentTypes = QString::fromLatin1(CONTENT_TYPES);
    // Content types go first in the archive wherever the part was added; the rest keep their
    // order, so [a, types, b] is written as types, a, b.
    if (order.removeAll(contentTypes) > 0)
        order.prepend(contentTypes);
    bool ok = true;
    for (const QString &name : qAsConst(order)) {
        const QByteArray &data = *m_parts.find(name);  // stays alive until zip_close
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source) {
            ok = false;
            break;
        }
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0
            || zip_file_set_dostime(archive, zip_uint64_t(index), 0, DOS_DATE_1980, 0) != 0) {
            ok = false;
            break;
        }
    }
    // zip_close does the compressing and reads the part buffers. When it fails the archive still
    // exists, so its error text is fetched before zip_discard frees it; the extra reference to
    // target is then dropped separately.
    if (!ok || zip_close(archive) != 0) {
        m_error = QStringLiteral("cannot build the archive: %1").arg(zipErrorText(zip_get_error(archive)));
        zip_discard(archive);
        zip_source_free(target);
        return QByteArray();
    }

    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(target) == 0) {
        bytes.resize(int(st.size));
        zip_int64_t got = 0;
        while (got < zip_int64_t(st.size)) {
            const zip_int64_t n = zip_source_read(target, bytes.data() + got, st.size - zip_uint64_t(got));
            if (n <= 0)
                break;
            got += n;
        }
        zip_source_close(target);
        if (got != zip_int64_t(st.size))
            bytes.clear();
    }
    zip_source_free(target);
    if (bytes.isEmpty())
        m_error = QStringLiteral("cannot read the built archive back");
    return bytes;
}

bool OpcPackage::saveAs(const QString &path)
{
    m_writeFailure = platform::WriteFailure::None;
    const QByteArray bytes = toData();
    // toData() has already set m_error, and the write failure stays None because no file was
    // touched.
    if (bytes.isEmpty())
        return false;
    // The one write road: a temporary beside the target, every write and the sync checked,
    // renamed over the target only when complete.
    platform::AtomicFile file(path);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.commit()) {
        m_writeFailure = file.failure();
        return fail(QStringLiteral("cannot write %1: %2").arg(path, file.detail()));
    }
    return true;
}

void OpcPackage::setPart(const QString &name, const QByteArray &bytes)
{
    // A replaced part keeps its place in the order; listing it again would add the name to the
    // archive twice.
    if (!m_parts.contains(name))
        m_order.append(name);
    m_parts.insert(name, bytes);
}

void OpcPackage::removePart(const QString &name)
{
    if (m_parts.remove(name) > 0)
        m_order.removeAll(name);
}

// "word/document.xml" gives "word/_rels/document.xml.rels", and "a.xml", without a folder, gives
// "_rels/a.xml.rels". An empty name stands for the package itself.
QString OpcPackage::relationshipsPartName(const QString &sourcePart)
{
    if (sourcePart.isEmpty())
        return QStringLiteral("_rels/.rels");
    const int slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? sourcePart.left(slash + 1) : QString();
    return folder + QStringLiteral("_rels/") + sourcePart.mid(slash + 1) + QStringLiteral(".rels");
}

// Works on names alone and does not check that the part exists. From "word/document.xml" the
// target "../media/a.png#x" loses "#x", starts at [word], drops that for ".." and ends as
// "media/a.png". A target with a leading "/" ignores the source's folder.
QString OpcPackage::resolveTarget(const QString &sourcePart, const QString &target)
{
    QString path = target;
    const int cut = path.indexOf(QLatin1Char('#'));
    if (cut >= 0)
        path.truncate(cut);
    QStringList segments;
    if (!path.startsWith(QLatin1Char('/'))) {
        segments = sourcePart.split(QLatin1Char('/'));
        segments.removeLast();  // the source part's own name
    }
    for (const QString &segment : path.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            // A ".." above the package root has no part to name and gives a null string.
            if (segments.isEmpty())
                return QString();
            segments.removeLast();
            continue;
        }
        segments.append(segment);
    }
    return segments.join(QLatin1Char('/'));
}
