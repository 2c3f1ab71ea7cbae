/*
 * Reads and writes size, boldness and name for one of two targets: the document's cursor when the
 * object stands for the selection, or the XML of a range. get and set check the member name first,
 * then that the document is open, and then choose the target by m_selection. A cursor change is
 * stored in the cursor without editing XML here, while a range change goes through the static
 * apply, which can also be used without a WordFont object.
 */
#include "platform/office/WordFont.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordPackage.h"

#include <cstring>

WordFont::WordFont(std::shared_ptr<WordPackage> document)
    : WordObject(std::move(document))
    , m_selection(true)
{
}

WordFont::WordFont(std::shared_ptr<WordPackage> document, WordLocation location)
    : WordObject(std::move(document))
    , m_selection(false)
    , m_location(location)
{
}

bool WordFont::apply(WordPackage &document, const WordLocation &location, const QString &name, double size, int bold)
{
    // A range that has left the document gives false, which set turns into the gone answer.
    if (!location.isLive(document))
        return false;
    for (pugi::xml_node paragraph : location.paragraphs(document)) {
        for (pugi::xml_node run : WordXml::descendants(paragraph, "w:r"))
            WordBuilding::applyRunProperties(WordXml::ensureFirstChild(run, "w:rPr"), name, size, bold);
        // A paragraph mark has run properties of its own, kept inside w:pPr. Without this step an
        // empty paragraph would keep its old font, and get, which falls back to the mark when
        // there are no runs, would go on reporting it.
        pugi::xml_node properties = WordXml::ensureFirstChild(paragraph, "w:pPr");
        WordBuilding::applyRunProperties(WordXml::ensureChild(properties, "w:rPr", WordXml::PPR_ORDER), name, size, bold);
    }
    document.touch();
    return true;
}

AutomationAnswer WordFont::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("size") && !member.is("bold") && !member.is("name"))
        return AutomationAnswer::Unknown;
    if (m_document->isClosed())
        return gone(member);
    if (m_selection) {
        const WordCursor &cursor = m_document->cursor();
        if (member.is("size"))
            *value = cursor.fontSize;
        else if (member.is("bold"))
            *value = cursor.bold > 0;
        else
            *value = cursor.fontName;
        return AutomationAnswer::Done;
    }
    if (!m_location.isLive(*m_document))
        return gone(member);
    // What the first run of the range shows (its paragraph mark when it has no run).
    const std::vector<pugi::xml_node> paragraphs = m_location.paragraphs(*m_document);
    pugi::xml_node properties;
    if (!paragraphs.empty()) {
        const std::vector<pugi::xml_node> runs = WordXml::descendants(paragraphs.front(), "w:r");
        properties = runs.empty() ? WordXml::paragraphMarkProperties(paragraphs.front()) : runs.front().child("w:rPr");
    }
    // w:sz counts half-points, so a stored 21 reads as 10.5. A missing element gives 0; sizes
    // inherited from a style are not looked up.
    if (member.is("size")) {
        *value = properties.child("w:sz").attribute("w:val").as_int(0) / 2.0;
    } else if (member.is("bold")) {
        // A w:b element without w:val means bold. pugixml gives an empty string for the missing
        // attribute, which matches neither "0" nor "false", so the bare element reads as true and
        // an absent one as false.
        const pugi::xml_node b = properties.child("w:b");
        const char *v = b.attribute("w:val").value();
        *value = bool(b) && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0;
    } else {
        *value = QString::fromUtf8(properties.child("w:rFonts").attribute("w:eastAsia").value());
    }
    return AutomationAnswer::Done;
}

AutomationAnswer WordFont::set(const AutomationMember &member, const QVariant &value)
{
    // These start values mean "leave as it is". A call fills in just one of them, so the same
    // apply serves all three members.
    QString name;
    double size = 0;
    int bold = -1;
    if (member.is("size")) {
        bool ok = false;
        size = value.toDouble(&ok);
        if (!ok || size < 1 || size > 1638)
            return AutomationAnswer::Failed;
    } else if (member.is("bold")) {
        bold = value.toBool() ? 1 : 0;
    } else if (member.is("name")) {
        name = value.toString().trimmed();
        if (name.isEmpty())
            return AutomationAnswer::Failed;
    } else {
        return AutomationAnswer::Unknown;
    }
    if (m_document->isClosed())
        return gone(member);
    if (!m_selection)
        return apply(*m_document, m_location, name, size, bold) ? AutomationAnswer::Done : gone(member);
    WordCursor &cursor = m_document->cursor();
    if (!name.isEmpty())
        cursor.fontName = name;
    if (size > 0)
        cursor.fontSize = size;
    if (bold >= 0)
        cursor.bold = bold;
    return AutomationAnswer::Done;
}
