#pragma once
// An Office Open XML package (a zip archive of named parts) held in memory. Loading refuses
// what is not a package or would not fit in memory; saving writes the whole archive to a
// temporary file beside the target and renames it over the target only when every byte was
// written, so a failed save leaves an existing file as it was.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/AtomicFile.h"

class OpcPackage
{
public:
    // Upper bound of the parts' total uncompressed size: a damaged or hostile package must
    // not exhaust memory.
    static constexpr qint64 MAX_TOTAL_SIZE = qint64(256) * 1024 * 1024;
    static const char *const CONTENT_TYPES;  // "[Content_Types].xml"

    bool load(const QString &path);
    bool loadFromData(const QByteArray &zip);
    // The archive's bytes: "[Content_Types].xml" first, then the parts in their order,
    // compressed; an empty array (and errorString()) on failure.
    QByteArray toData() const;
    bool saveAs(const QString &path);
    QString errorString() const { return m_error; }
    // Why the last saveAs could not write its file (None when it wrote it, or failed before).
    platform::WriteFailure writeFailure() const { return m_writeFailure; }

    // Part names are the archive's entry names ("word/document.xml"), in archive order.
    QStringList partNames() const { return m_order; }
    bool contains(const QString &name) const { return m_parts.contains(name); }
    QByteArray part(const QString &name) const { return m_parts.value(name); }
    // Replaces a part, or adds it after the others.
    void setPart(const QString &name, const QByteArray &bytes);
    void removePart(const QString &name);

    // "word/document.xml" -> "word/_rels/document.xml.rels"; "" (the package) -> "_rels/.rels".
    static QString relationshipsPartName(const QString &sourcePart);
    // The part a relationship target names, relative to its source part's folder or, with a
    // leading "/", to the package root; "." and ".." resolved. Empty when it leaves the package.
    static QString resolveTarget(const QString &sourcePart, const QString &target);

private:
    bool fail(const QString &message);

    QStringList m_order;
    QHash<QString, QByteArray> m_parts;
    mutable QString m_error;
    platform::WriteFailure m_writeFailure = platform::WriteFailure::None;
};
