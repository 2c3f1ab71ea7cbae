#pragma once
// A Word document held by our Word server: its package, its main part parsed for editing and
// the package-level work the edits need (media parts, relationships, content types, drawing
// ids). Saving always writes a macro-free WordprocessingML document (.docx), whatever the
// document was made from.

#include "platform/office/OpcPackage.h"
#include "platform/office/WordCursor.h"
#include "platform/office/XmlPart.h"

#include <QString>

#include <map>
#include <memory>

class WordPackage
{
public:
    enum class Origin {
        Template,  // made from a template: new, saved under a name given later
        Opened,    // an existing document
        Blank,     // a new empty document
    };

    // The document in a package file; null (and a reason) when the file is missing,
    // unreadable, not a package or not WordprocessingML.
    static std::shared_ptr<WordPackage> load(const QString &path, Origin origin, QString *error = nullptr);
    static std::shared_ptr<WordPackage> loadFromData(const QByteArray &zip, Origin origin, QString *error = nullptr);
    // A new empty A4 document.
    static std::shared_ptr<WordPackage> blank();

    WordPackage(const WordPackage &) = delete;
    WordPackage &operator=(const WordPackage &) = delete;

    Origin origin() const { return m_origin; }
    // The file it was opened from or last saved to; empty for a new document not yet saved.
    QString path() const { return m_path; }
    QString mainPartName() const { return m_mainPart; }
    XmlPart &main() { return *m_main; }
    pugi::xml_node body() const;

    // Closing ends editing: every object of the document then refuses its edits.
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }
    // True for a node of the open document's main part (not detached).
    bool isLive(pugi::xml_node node) const { return !m_closed && m_main->isAttached(node); }
    void detach(pugi::xml_node node) { m_main->detach(node); }
    void touch() { m_main->setModified(); }

    // Stores the bytes as a new media part related to the main part; the relationship id,
    // empty on failure.
    QString addImage(const QByteArray &bytes, const QString &extension, const QString &contentType);
    // A drawing object id not yet used in the document.
    unsigned nextDrawingId();

    // The styles part, created (empty, related to the main part) when asked to and missing;
    // null when it cannot be read.
    XmlPart *styles(bool create);
    // Where typing goes and with what formatting.
    WordCursor &cursor() { return m_cursor; }

    // failure, when given, says why the file could not be written (None when it was not the disk).
    bool saveAs(const QString &path, QString *error = nullptr, platform::WriteFailure *failure = nullptr);
    // The package as it would be saved (for checks).
    OpcPackage savedPackage();

private:
    WordPackage() = default;
    bool open(Origin origin, QString *error);
    XmlPart *xmlPart(const QString &name);
    void writeBackParts();
    void convertToDocument();

    QString contentType(const QString &partName);
    void setOverride(const QString &partName, const QString &type);
    void removeOverride(const QString &partName);
    void ensureDefault(const QString &extension, const QString &type, const QString &partName);
    QString addRelationship(const QString &sourcePart, const char *type, const QString &target);
    QString relatedPart(const QString &sourcePart, const char *type);

    OpcPackage m_package;
    std::map<QString, std::unique_ptr<XmlPart>> m_xml;  // parsed parts by name
    XmlPart *m_main = nullptr;
    QString m_mainPart;
    QString m_path;
    Origin m_origin = Origin::Blank;
    bool m_closed = false;
    unsigned m_lastDrawingId = 0;
    bool m_drawingIdsScanned = false;
    WordCursor m_cursor;
};
