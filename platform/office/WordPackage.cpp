/*
 * Loads a Word file or builds a blank one, keeps its parts editable and saves the result as a
 * plain document. Bytes live in m_package; xmlPart parses a part on first use and caches the tree
 * in m_xml, which from then on holds the current state. Changed trees are marked modified, and
 * writeBackParts copies them into m_package before a save. load, loadFromData and blank all go
 * through open, which sets the main part that later methods rely on. Content types and
 * relationships are edited together with the parts they describe.
 */
#include "platform/office/WordPackage.h"

#include "platform/office/WordXml.h"

#include <QRegularExpression>
#include <QSet>

#include <cstring>

namespace {

const char *const CT_DOCUMENT = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
const char *const CT_MAIN_TYPES[] = {
    CT_DOCUMENT,
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
    "application/vnd.ms-word.document.macroEnabled.main+xml",
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
};
// Parts only a macro-enabled document may hold.
const char *const CT_MACRO_PARTS[] = {
    "application/vnd.ms-office.vbaProject",
    "application/vnd.ms-word.vbaData+xml",
    "application/vnd.ms-word.keyMapCustomizations+xml",
    "application/vnd.ms-word.attachedToolbars",
};
const char *const CT_STYLES = "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
const char *const REL_STYLES = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char *const CT_RELATIONSHIPS = "application/vnd.openxmlformats-package.relationships+xml";
const char *const NS_RELATIONSHIPS = "http://schemas.openxmlformats.org/package/2006/relationships";

bool isMacroType(const QString &type)
{
    for (const char *t : CT_MACRO_PARTS)
        if (type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString extensionOf(const QString &partName)
{
    const int slash = partName.lastIndexOf(QLatin1Char('/'));
    const int dot = partName.lastIndexOf(QLatin1Char('.'));
    // The dot has to follow the last slash, so "word/a.b/c" has no extension, while "_rels/.rels"
    // has "rels". With neither character both positions are -1 and the result is empty.
    return dot > slash ? partName.mid(dot + 1) : QString();
}

QString attr(pugi::xml_node node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

// The part a relationships part describes ("word/_rels/document.xml.rels" -> "word/document.xml").
QString sourceOfRelationships(const QString &relsPart)
{
    const int marker = relsPart.lastIndexOf(QLatin1String("_rels/"));
    if (marker < 0 || !relsPart.endsWith(QLatin1String(".rels")))
        return QString();
    // 6 and 5 are the lengths of "_rels/" and ".rels". In "word/_rels/document.xml.rels" the
    // marker is at 5 and the size is 28, so 12 characters are taken from position 11. For
    // "_rels/.rels" both halves are empty, and the empty name stands for the package itself, as in
    // open.
    return relsPart.left(marker) + relsPart.mid(marker + 6, relsPart.size() - marker - 6 - 5);
}

QByteArray blankPart(const char *root, const char *ns)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<") + root + " xmlns=\"" + ns
           + "\"/>";
}

}

std::shared_ptr<WordPackage> WordPackage::load(const QString &path, Origin origin, QString *error)
{
    std::shared_ptr<WordPackage> document(new WordPackage);
    if (!document->m_package.load(path)) {
        if (error)
            *error = document->m_package.errorString();
        return nullptr;
    }
    if (!document->open(origin, error))
        return nullptr;
    // A document made from a template gets no path here, so the template's file is not taken for
    // the document's own; saveAs sets the path later.
    if (origin == Origin::Opened)
        document->m_path = path;
    return document;
}

std::shared_ptr<WordPackage> WordPackage::loadFromData(const QByteArray &zip, Origin origin, QString *error)
{
    std::shared_ptr<WordPackage> document(new WordPackage);
    if (!document->m_package.loadFromData(zip)) {
        if (error)
            *error = document->m_package.errorString();
        return nullptr;
    }
    if (!document->open(origin, error))
        return nullptr;
    return document;
}

std::shared_ptr<WordPackage> WordPackage::blank()
{
    // The blank document is written as raw parts and then sent through open like a loaded file, so
    // it meets the same checks and has its main part set the same way.
    std::shared_ptr<WordPackage> document(new WordPackage);
    OpcPackage &p = document->m_package;
    const QByteArray declaration("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
    p.setPart(QString::fromLatin1(OpcPackage::CONTENT_TYPES),
              declaration
                  + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/word/document.xml\" ContentType=\""
                  + CT_DOCUMENT + "\"/></Types>");
    p.setPart(QStringLiteral("_rels/.rels"),
              declaration + "<Relationships xmlns=\"" + NS_RELATIONSHIPS + "\"><Relationship Id=\"rId1\" Type=\""
                  + WordXml::REL_OFFICE_DOCUMENT + "\" Target=\"word/document.xml\"/></Relationships>");
    // A4 with Word's default margins for Chinese documents.
    p.setPart(QStringLiteral("word/document.xml"),
              declaration + "<w:document xmlns:w=\"" + WordXml::NS_W + "\" xmlns:r=\"" + WordXml::NS_R
                  + "\"><w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                    "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" "
                    "w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>");
    QString error;
    const bool ok = document->open(Origin::Blank, &error);
    // The parts above are fixed text, so a failure means that text was edited wrongly. Release
    // builds drop the assert, and Q_UNUSED then keeps ok from causing a warning.
    Q_ASSERT(ok);
    Q_UNUSED(ok);
    return document;
}

bool WordPackage::open(Origin origin, QString *error)
{
    auto failWith = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    m_origin = origin;
    XmlPart *types = xmlPart(QString::fromLatin1(OpcPackage::CONTENT_TYPES));
    if (!types || std::strcmp(types->root().name(), "Types") != 0)
        return failWith(QStringLiteral("unreadable [Content_Types].xml"));
    // An empty source part means the package itself, so the main part is found by its relationship
    // and may have another name than word/document.xml.
    m_mainPart = relatedPart(QString(), WordXml::REL_OFFICE_DOCUMENT);
    if (m_mainPart.isEmpty() || !m_package.contains(m_mainPart))
        return failWith(QStringLiteral("the package has no main document part"));
    const QString type = contentType(m_mainPart);
    bool wordprocessing = false;
    // Templates and macro-enabled files are accepted as well as plain documents; convertToDocument
    // changes the type when the document is saved.
    for (const char *t : CT_MAIN_TYPES)
        wordprocessing = wordprocessing || type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
    if (!wordprocessing)
        return failWith(QStringLiteral("the main part is %1, not a Word document").arg(type));
    // m_main refers to a tree owned by m_xml, so that cache entry has to stay for as long as the
    // document is used.
    m_main = xmlPart(m_mainPart);
    if (!m_main)
        return failWith(QStringLiteral("the main part is not well-formed XML"));
    const pugi::xml_node root = m_main->root();
    // The prefix itself is checked, not just the namespace. Elements are looked up by literal
    // names such as "w:body", so a file that binds the same namespace to another prefix would
    // parse but match nothing.
    if (std::strcmp(root.name(), "w:document") != 0 || std::strcmp(root.attribute("xmlns:w").value(), WordXml::NS_W) != 0
        || !root.child("w:body"))
        return failWith(QStringLiteral("the main part is not WordprocessingML"));
    return true;
}

pugi::xml_node WordPackage::body() const
{
    return m_main->root().child("w:body");
}

XmlPart *WordPackage::xmlPart(const QString &name)
{
    // The cache is asked before the package, so callers see edits that have not been written back
    // yet. A part that fails to parse is not cached, and the next call tries it again.
    auto found = m_xml.find(name);
    if (found != m_xml.end())
        return found->second.get();
    if (!m_package.contains(name))
        return nullptr;
    auto part = std::make_unique<XmlPart>();
    if (!part->parse(m_package.part(name)))
        return nullptr;
    // The pointer is taken before ownership moves into the map. The part keeps its heap address as
    // the map grows, so pointers handed out earlier hold until their entry is erased.
    XmlPart *raw = part.get();
    m_xml.emplace(name, std::move(part));
    return raw;
}

QString WordPackage::contentType(const QString &partName)
{
    XmlPart *types = xmlPart(QString::fromLatin1(OpcPackage::CONTENT_TYPES));
    if (!types)
        return QString();
    const QString slashed = QLatin1Char('/') + partName;
    // An override names one part and wins over the default for its extension. In a blank document
    // "word/document.xml" gets the main document type from its override, though the default for
    // "xml" says application/xml. Names in this list start with a slash and package names do not,
    // hence slashed.
    for (pugi::xml_node o : types->root().children("Override"))
        if (attr(o, "PartName").compare(slashed, Qt::CaseInsensitive) == 0)
            return attr(o, "ContentType");
    const QString extension = extensionOf(partName);
    for (pugi::xml_node d : types->root().children("Default"))
        if (attr(d, "Extension").compare(extension, Qt::CaseInsensitive) == 0)
            return attr(d, "ContentType");
    return QString();
}

void WordPackage::setOverride(const QString &partName, const QString &type)
{
    // open has already parsed and cached this part, so the tree is used without a null test; a
    // call before open has succeeded would break that.
    XmlPart *types = xmlPart(QString::fromLatin1(OpcPackage::CONTENT_TYPES));
    const QString slashed = QLatin1Char('/') + partName;
    for (pugi::xml_node o : types->root().children("Override")) {
        if (attr(o, "PartName").compare(slashed, Qt::CaseInsensitive) == 0) {
            // An equal type leaves the tree unmarked, so the part is not rewritten for nothing.
            if (attr(o, "ContentType") != type) {
                o.attribute("ContentType").set_value(type.toUtf8().constData());
                types->setModified();
            }
            return;
        }
    }
    pugi::xml_node o = types->root().append_child("Override");
    o.append_attribute("PartName") = slashed.toUtf8().constData();
    o.append_attribute("ContentType") = type.toUtf8().constData();
    types->setModified();
}

void WordPackage::removeOverride(const QString &partName)
{
    XmlPart *types = xmlPart(QString::fromLatin1(OpcPackage::CONTENT_TYPES));
    const QString slashed = QLatin1Char('/') + partName;
    for (pugi::xml_node o = types->root().child("Override"); o;) {
        // Fetched first because remove_child destroys o together with its sibling link.
        pugi::xml_node next = o.next_sibling("Override");
        if (attr(o, "PartName").compare(slashed, Qt::CaseInsensitive) == 0) {
            types->root().remove_child(o);
            types->setModified();
        }
        o = next;
    }
}

void WordPackage::ensureDefault(const QString &extension, const QString &type, const QString &partName)
{
    XmlPart *types = xmlPart(QString::fromLatin1(OpcPackage::CONTENT_TYPES));
    pugi::xml_node lastDefault;
    for (pugi::xml_node d : types->root().children("Default")) {
        lastDefault = d;
        if (attr(d, "Extension").compare(extension, Qt::CaseInsensitive) == 0) {
            // Changing the existing default would change the type of the other parts with this
            // extension, so the new part gets an override of its own.
            if (attr(d, "ContentType") != type)
                setOverride(partName, type);  // the extension means something else here
            return;
        }
    }
    // Defaults come before the overrides, as Word writes them.
    pugi::xml_node d = lastDefault ? types->root().insert_child_after("Default", lastDefault)
                                   : types->root().prepend_child("Default");
    d.append_attribute("Extension") = extension.toUtf8().constData();
    d.append_attribute("ContentType") = type.toUtf8().constData();
    types->setModified();
}

QString WordPackage::relatedPart(const QString &sourcePart, const char *type)
{
    XmlPart *rels = xmlPart(OpcPackage::relationshipsPartName(sourcePart));
    if (!rels)
        return QString();
    // The first internal match wins. An external target is not a part of the package, and a
    // missing TargetMode reads as an empty string, which counts as internal. Targets are relative
    // to the source part: "styles.xml" named by "word/document.xml" becomes "word/styles.xml".
    for (pugi::xml_node r : rels->root().children("Relationship"))
        if (std::strcmp(r.attribute("Type").value(), type) == 0
            && QString::fromUtf8(r.attribute("TargetMode").value()) != QLatin1String("External"))
            return OpcPackage::resolveTarget(sourcePart, attr(r, "Target"));
    return QString();
}

QString WordPackage::addRelationship(const QString &sourcePart, const char *type, const QString &target)
{
    const QString relsName = OpcPackage::relationshipsPartName(sourcePart);
    // The empty relationships part has to be in the package before xmlPart can parse it below. If
    // one exists but cannot be parsed, the method returns an empty id, which addImage and styles
    // treat as failure.
    if (!m_package.contains(relsName)) {
        m_package.setPart(relsName, blankPart("Relationships", NS_RELATIONSHIPS));
        ensureDefault(QStringLiteral("rels"), QString::fromLatin1(CT_RELATIONSHIPS), relsName);
    }
    XmlPart *rels = xmlPart(relsName);
    if (!rels)
        return QString();
    QSet<QString> ids;
    int highest = 0;
    for (pugi::xml_node r : rels->root().children("Relationship")) {
        const QString id = attr(r, "Id");
        ids.insert(id);
        // The next id follows the highest number and gaps are not filled: rId1 and rId7 lead to
        // rId8. A tail that is not an int, as in "rIdx", converts to 0 and has no effect.
        if (id.startsWith(QLatin1String("rId")))
            highest = qMax(highest, id.mid(3).toInt());
    }
    QString id;
    do {
        id = QStringLiteral("rId%1").arg(++highest);
    } while (ids.contains(id));
    pugi::xml_node r = rels->root().append_child("Relationship");
    r.append_attribute("Id") = id.toUtf8().constData();
    r.append_attribute("Type") = type;
    r.append_attribute("Target") = target.toUtf8().constData();
    rels->setModified();
    return id;
}

QString WordPackage::addImage(const QByteArray &bytes, const QString &extension, const QString &contentType)
{
    const int slash = m_mainPart.lastIndexOf(QLatin1Char('/'));
    // With the main part at the package root slash is -1, so the folder is empty and names still
    // join correctly.
    const QString folder = m_mainPart.left(slash + 1);
    // Numbered across kinds, as Word numbers them: image1.png, image2.jpeg.
    QString name;
    for (int n = 1; name.isEmpty(); ++n) {
        // The extension is left out, so image1.png also takes the number 1 from a JPEG. The
        // closing dot matters: without it "image1" would match image10.png and make the number 1
        // look used.
        const QString stem = folder + QStringLiteral("media/image%1.").arg(n);
        bool used = false;
        for (const QString &part : m_package.partNames())
            used = used || part.startsWith(stem, Qt::CaseInsensitive);
        if (!used)
            name = QStringLiteral("media/image%1.%2").arg(n).arg(extension);
    }
    m_package.setPart(folder + name, bytes);
    ensureDefault(extension, contentType, folder + name);
    // The relationship takes the name relative to the main part's folder, "media/image1.png",
    // while the package needs the full one, "word/media/image1.png".
    const QString id = addRelationship(m_mainPart, WordXml::REL_IMAGE, name);
    // Without a relationship the document has no id to show the image by, so its bytes are taken
    // out again and the caller gets the empty id.
    if (id.isEmpty())
        m_package.removePart(folder + name);
    return id;
}

XmlPart *WordPackage::styles(bool create)
{
    QString name = relatedPart(m_mainPart, REL_STYLES);
    // The relationship decides which part holds the styles, whatever its name. One that points to
    // a part not in the package is treated like none at all.
    if (name.isEmpty() || !m_package.contains(name)) {
        if (!create)
            return nullptr;
        const int slash = m_mainPart.lastIndexOf(QLatin1Char('/'));
        name = m_mainPart.left(slash + 1) + QStringLiteral("styles.xml");
        if (m_package.contains(name))
            return nullptr;  // a part of that name that is something else
        m_package.setPart(name, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                           "<w:styles xmlns:w=\"") + WordXml::NS_W + "\"/>");
        setOverride(name, QString::fromLatin1(CT_STYLES));
        // A styles part needs its bytes, a content type and a relationship. When the last cannot
        // be added the first two are undone; a part left behind would make the next call stop at
        // the name check above.
        if (addRelationship(m_mainPart, REL_STYLES, name.mid(slash + 1)).isEmpty()) {
            m_package.removePart(name);
            removeOverride(name);
            return nullptr;
        }
    }
    XmlPart *part = xmlPart(name);
    if (!part || std::strcmp(part->root().name(), "w:styles") != 0)
        return nullptr;
    return part;
}

unsigned WordPackage::nextDrawingId()
{
    // Existing ids are collected once, on the first request, and later calls just count on. A
    // drawing added afterwards with an id from elsewhere is not noticed, so new drawings should
    // take their ids from here.
    if (!m_drawingIdsScanned) {
        m_drawingIdsScanned = true;
        for (pugi::xml_node d : WordXml::descendants(m_main->root(), "wp:docPr"))
            m_lastDrawingId = qMax(m_lastDrawingId, d.attribute("id").as_uint());
        // Headers, footers and notes share the document's drawing ids.
        static const QRegularExpression docPrId(QStringLiteral("<wp:docPr\\b[^>]*\\sid=\"(\\d+)\""));
        // These parts are searched as text, which avoids parsing and caching them for one number.
        // The main part is left out because its tree was read above and its bytes may lag behind
        // the edits.
        for (const QString &name : m_package.partNames()) {
            if (name == m_mainPart || !name.endsWith(QLatin1String(".xml")) || name.contains(QLatin1String("_rels/")))
                continue;
            const QString text = QString::fromUtf8(m_package.part(name));
            // The pattern wants white space right before id, so an attribute such as r:id is not
            // mistaken for the drawing's number.
            auto it = docPrId.globalMatch(text);
            while (it.hasNext())
                m_lastDrawingId = qMax(m_lastDrawingId, it.next().captured(1).toUInt());
        }
    }
    return ++m_lastDrawingId;
}

void WordPackage::convertToDocument()
{
    // Whatever main type open accepted becomes the plain document type. Repeating this on a later
    // save changes nothing, as setOverride skips an equal type.
    setOverride(m_mainPart, QString::fromLatin1(CT_DOCUMENT));

    // Macro parts go, with their own relationships and every relationship that names them.
    QSet<QString> removed;
    for (const QString &name : m_package.partNames()) {
        // The type is looked up while the part's override still exists; once that is removed, the
        // default for the extension would answer instead.
        if (isMacroType(contentType(name))) {
            removed.insert(name);
            removeOverride(name);
            m_package.removePart(name);
            // The cached tree has to go too, since xmlPart looks there first and would still
            // return a part that has left the package.
            m_xml.erase(name);
            const QString rels = OpcPackage::relationshipsPartName(name);
            if (m_package.contains(rels)) {
                m_package.removePart(rels);
                m_xml.erase(rels);
            }
        }
    }
    if (!removed.isEmpty()) {
        for (const QString &name : m_package.partNames()) {
            if (!name.endsWith(QLatin1String(".rels")) || !name.contains(QLatin1String("_rels/")))
                continue;
            // Targets are relative to the part that owns the relationships, so each is resolved
            // against it before the comparison. "vbaProject.bin" listed for "word/document.xml" is
            // compared as "word/vbaProject.bin".
            const QString source = sourceOfRelationships(name);
            XmlPart *rels = xmlPart(name);
            if (!rels)
                continue;
            for (pugi::xml_node r = rels->root().child("Relationship"); r;) {
                pugi::xml_node next = r.next_sibling("Relationship");
                if (QString::fromUtf8(r.attribute("TargetMode").value()) != QLatin1String("External")
                    && removed.contains(OpcPackage::resolveTarget(source, attr(r, "Target")))) {
                    rels->root().remove_child(r);
                    rels->setModified();
                }
                r = next;
            }
        }
        // A default for macro parts ("bin") that no part uses any more.
        XmlPart *types = xmlPart(QString::fromLatin1(OpcPackage::CONTENT_TYPES));
        for (pugi::xml_node d = types->root().child("Default"); d;) {
            pugi::xml_node next = d.next_sibling("Default");
            const QString extension = attr(d, "Extension");
            bool used = false;
            for (const QString &name : m_package.partNames())
                used = used || extensionOf(name).compare(extension, Qt::CaseInsensitive) == 0;
            // Both conditions are needed: a default of another type is left alone, and one whose
            // extension still occurs is kept for the remaining parts.
            if (isMacroType(attr(d, "ContentType")) && !used) {
                types->root().remove_child(d);
                types->setModified();
            }
            d = next;
        }
    }

    // The reference to the template the document was made from.
    const QString settingsName = relatedPart(m_mainPart, WordXml::REL_SETTINGS);
    XmlPart *settings = settingsName.isEmpty() ? nullptr : xmlPart(settingsName);
    if (settings) {
        if (pugi::xml_node attached = settings->root().child("w:attachedTemplate")) {
            // The id is copied before the element goes, because its attributes go with it; it is
            // needed to find the matching relationship of the settings part.
            const QString id = attr(attached, "r:id");
            settings->root().remove_child(attached);
            settings->setModified();
            XmlPart *rels = xmlPart(OpcPackage::relationshipsPartName(settingsName));
            if (rels && !id.isEmpty()) {
                for (pugi::xml_node r : rels->root().children("Relationship")) {
                    if (attr(r, "Id") == id) {
                        rels->root().remove_child(r);
                        rels->setModified();
                        // The loop has to stop here, as stepping on would read the node just
                        // removed.
                        break;
                    }
                }
            }
        }
    }
}

void WordPackage::writeBackParts()
{
    for (auto &entry : m_xml) {
        // Parts that were not changed keep their original bytes. The contains test skips trees
        // whose part was removed, which setPart would otherwise put back.
        if (entry.second->isModified() && m_package.contains(entry.first))
            m_package.setPart(entry.first, entry.second->bytes());
    }
}

OpcPackage WordPackage::savedPackage()
{
    // Conversion comes first because it edits cached trees, such as content types and settings,
    // that the next step copies into the package.
    convertToDocument();
    writeBackParts();
    return m_package;
}

bool WordPackage::saveAs(const QString &path, QString *error, platform::WriteFailure *failure)
{
    // Reset at the start, so that false together with None tells the caller the save stopped
    // before any writing, as for a closed document.
    if (failure)
        *failure = platform::WriteFailure::None;
    if (m_closed) {
        if (error)
            *error = QStringLiteral("the document is closed");
        return false;
    }
    // This converts the open document itself, not a copy, so the change stays even when the write
    // below fails.
    convertToDocument();
    writeBackParts();
    if (!m_package.saveAs(path)) {
        if (error)
            *error = m_package.errorString();
        if (failure)
            *failure = m_package.writeFailure();
        return false;
    }
    // Set after the write has succeeded; a failed save leaves the earlier path in place.
    m_path = path;
    return true;
}
