/*
 * Carries out typing, breaks and range selection at the document's cursor. The object keeps no
 * position of its own: range and selected table live in the document's WordCursor, so several
 * selection objects of one document share them. call() changes the cursor or has WordBuilding
 * write text, get() cuts the selected range out of the body's text, and subObject() builds helpers
 * around the current paragraph, its section or the selected table. Unknown members are turned away
 * before the closed check.
 */
#include "platform/office/WordSelection.h"

#include "platform/office/WordBuilding.h"
#include "platform/office/WordCell.h"
#include "platform/office/WordDocumentTables.h"
#include "platform/office/WordFont.h"
#include "platform/office/WordLocation.h"
#include "platform/office/WordPackage.h"
#include "platform/office/WordPageSetup.h"
#include "platform/office/WordParagraphFormat.h"
#include "platform/office/WordRange.h"
#include "platform/office/WordTables.h"

namespace {

// Accepts the name in any letter case, the string "7" or the number 7. Other values that are not
// numbers convert to 0 and so do not match.
bool isPageBreak(const QVariant &value)
{
    if (value.type() == QVariant::String)
        return value.toString().trimmed().compare(QLatin1String("wdPageBreak"), Qt::CaseInsensitive) == 0
               || value.toString().trimmed() == QLatin1String("7");
    return value.toInt() == 7;
}

}

WordSelection::WordSelection(std::shared_ptr<WordPackage> document)
    : WordObject(std::move(document))
{
}

AutomationAnswer WordSelection::subObject(const AutomationMember &member, const QVariantList &args,
                                          AutomationDispatchPtr *object)
{
    const bool known = member.is("font") || member.is("paragraphformat") || member.is("pagesetup") || member.is("range")
                       || member.is("tables") || member.is("cells");
    if (!known)
        return AutomationAnswer::Unknown;
    if (m_document->isClosed())
        return gone(member);
    WordPackage &document = *m_document;
    // The font object gets no location, unlike the paragraph format below, which is tied to the
    // paragraph current at this moment and does not follow later typing.
    if (member.is("font")) {
        *object = std::make_shared<WordFont>(m_document);
    } else if (member.is("paragraphformat")) {
        *object = std::make_shared<WordParagraphFormat>(
            m_document, WordLocation::paragraph(WordBuilding::currentParagraph(document)));
    } else if (member.is("pagesetup")) {
        *object = std::make_shared<WordPageSetup>(
            m_document, WordBuilding::sectionOf(document, WordBuilding::currentParagraph(document)));
    } else if (member.is("range")) {
        *object = std::make_shared<WordRange>(m_document, WordLocation::paragraph(WordBuilding::currentParagraph(document)));
    } else {
        // "Tables" and "Cells" are both served by number only; without one the request fails.
        int number = 0;
        if (!intArgument(args, 0, &number))
            return AutomationAnswer::Failed;
        if (member.is("tables")) {
            *object = WordDocumentTables::item(m_document, number);
        } else {
            // Cells of the selected table in reading order, covered cells of merges included.
            const pugi::xml_node table = document.cursor().selectedTable;
            // The selected table may have been deleted since its "Select()". Then, as with a
            // number outside the cells, the answer is Done with no object set.
            if (document.isLive(table)) {
                const std::vector<pugi::xml_node> cells = WordXml::descendants(table, "w:tc");
                if (number >= 1 && number <= int(cells.size()))
                    *object = std::make_shared<WordCell>(m_document, cells[size_t(number - 1)]);
            }
        }
    }
    return AutomationAnswer::Done;
}

AutomationAnswer WordSelection::call(const AutomationMember &member, const QVariantList &args, QVariant *result)
{
    const bool known = member.is("typetext") || member.is("typeparagraph") || member.is("insertbreak")
                       || member.is("endof") || member.is("setrange") || member.is("gettext");
    if (!known)
        return AutomationAnswer::Unknown;
    // Passed to get() before the closed check here, as get() makes that check itself.
    if (member.is("gettext"))
        return get(AutomationMember::parse("Text"), result);
    if (m_document->isClosed())
        return gone(member);
    WordPackage &document = *m_document;
    if (member.is("typetext")) {
        QString text;
        if (!textArgument(args, 0, &text))
            return AutomationAnswer::Failed;
        WordBuilding::typeText(document, text);
    } else if (member.is("typeparagraph")) {
        WordBuilding::typeParagraph(document);
    } else if (member.is("insertbreak")) {
        // Page breaks only (also the default kind when none is named).
        if (!args.isEmpty() && !isPageBreak(args.first()))
            return AutomationAnswer::Failed;
        WordBuilding::insertPageBreak(document);
    } else if (member.is("endof")) {
        // "EndOf" drops the selection and reports 0 in the result; it leaves the text alone.
        document.cursor().collapse();
        *result = 0;
    } else {
        int start = 0;
        int end = 0;
        if (!intArgument(args, 0, &start) || !intArgument(args, 1, &end))
            return AutomationAnswer::Failed;
        // Offsets count QString characters of the body's extracted text, the same text that get()
        // cuts from, so both must go on using WordXml::text.
        const int length = WordXml::text(document.body()).size();
        // Allowed is 0 <= start <= end <= length. Equal offsets give an empty range, and end may
        // equal length because it is exclusive.
        if (start < 0 || end < start || end > length) {
            qCDebug(lcAutomation) << "SetRange outside the document's text:" << start << end << "of" << length;
            return AutomationAnswer::Failed;
        }
        // The new offsets are stored after collapse(), so that they replace whatever state it
        // leaves.
        document.cursor().collapse();
        document.cursor().rangeStart = start;
        document.cursor().rangeEnd = end;
    }
    return AutomationAnswer::Done;
}

AutomationAnswer WordSelection::get(const AutomationMember &member, QVariant *value)
{
    if (!member.is("text"))
        return AutomationAnswer::Unknown;
    if (m_document->isClosed())
        return gone(member);
    // A negative rangeStart stands for no range and reads as an empty string. With "Hello world"
    // and SetRange(6, 11), five characters from position 6 are taken: "world". The text is
    // extracted again here, so after an edit the same offsets may cover other characters.
    const WordCursor &cursor = m_document->cursor();
    const QString text = WordXml::text(m_document->body());
    *value = cursor.rangeStart >= 0 ? text.mid(cursor.rangeStart, cursor.rangeEnd - cursor.rangeStart) : QString();
    return AutomationAnswer::Done;
}
