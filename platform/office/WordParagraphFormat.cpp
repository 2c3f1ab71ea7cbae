/*
 * Translates a range's paragraph alignment between Word's constants and the w:jc values in the
 * document, using one table for both directions. Reading reports the first paragraph of the range,
 * while writing changes each paragraph in it. The value is translated before the document is
 * touched, so an unknown alignment changes nothing.
 */
#include "platform/office/WordParagraphFormat.h"

#include "platform/office/WordPackage.h"

#include <cstring>

namespace {

struct Alignment {
    const char *name;
    int number;
    const char *jc;
};
// WordprocessingML calls justified text "both", so the stored value can't be derived from the
// constant's name.
const Alignment ALIGNMENTS[] = {
    {"wdAlignParagraphLeft", 0, "left"},
    {"wdAlignParagraphCenter", 1, "center"},
    {"wdAlignParagraphRight", 2, "right"},
    {"wdAlignParagraphJustify", 3, "both"},
};

}

WordParagraphFormat::WordParagraphFormat(std::shared_ptr<WordPackage> document, WordLocation location)
    : WordObject(std::move(document))
    , m_location(location)
{
}

const char *WordParagraphFormat::justification(const QVariant &alignment)
{
    if (alignment.type() == QVariant::String) {
        const QString name = alignment.toString().trimmed();
        for (const Alignment &a : ALIGNMENTS)
            if (name.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
                return a.jc;
        // A number may arrive as text: "2" is parsed and passed on as an int, which takes the
        // numeric path below and gives "right". The recursion therefore goes one level deep at
        // most.
        bool isNumber = false;
        const int number = name.toInt(&isNumber);
        if (!isNumber)
            return "";
        return justification(number);
    }
    bool ok = false;
    const int number = alignment.toInt(&ok);
    if (ok)
        for (const Alignment &a : ALIGNMENTS)
            if (a.number == number)
                return a.jc;
    return "";
}

AutomationAnswer WordParagraphFormat::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("alignment"))
        return AutomationAnswer::Unknown;
    if (!m_location.isLive(*m_document))
        return gone(member);
    const std::vector<pugi::xml_node> paragraphs = m_location.paragraphs(*m_document);
    // A range without paragraphs, or a first paragraph without w:jc, yields an empty string here,
    // because pugixml's null handles return "" for a value. It matches no table entry, so the 0
    // set next stands, as it does for a w:jc value the table lacks.
    const char *jc = paragraphs.empty() ? "" : paragraphs.front().child("w:pPr").child("w:jc").attribute("w:val").value();
    *value = 0;  // left, as a paragraph without its own alignment shows in the default styles
    for (const Alignment &a : ALIGNMENTS)
        if (std::strcmp(a.jc, jc) == 0)
            *value = a.number;
    return AutomationAnswer::Done;
}

AutomationAnswer WordParagraphFormat::set(const AutomationMember &member, const QVariant &value)
{
    if (!member.is("alignment"))
        return AutomationAnswer::Unknown;
    const char *jc = justification(value);
    // justification() signals failure with an empty string, not a null pointer, so the first
    // character is what has to be tested.
    if (!*jc) {
        qCDebug(lcAutomation) << "unknown paragraph alignment" << value;
        return AutomationAnswer::Failed;
    }
    if (!m_location.isLive(*m_document))
        return gone(member);
    for (pugi::xml_node paragraph : m_location.paragraphs(*m_document)) {
        // The schema wants w:pPr before the paragraph's content and its children in a fixed order,
        // hence the first-child helper and PPR_ORDER.
        pugi::xml_node properties = WordXml::ensureFirstChild(paragraph, "w:pPr");
        WordXml::setAttribute(WordXml::ensureChild(properties, "w:jc", WordXml::PPR_ORDER), "w:val", jc);
    }
    m_document->touch();
    return AutomationAnswer::Done;
}
