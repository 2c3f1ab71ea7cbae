#pragma once
// A range of our Word server: the content of a bookmark, a table cell or row, the paragraph
// the selection types into, or the whole main story. "Text" replaces the content (keeping the
// run formatting of what it replaces), "Rows" are the table rows within or holding it,
// "Columns" those of its first table, "Row"/"Column" the position of its first cell,
// "ParagraphFormat", "Font", "SetBold" and "InlineShapes" act on it; "Select" changes nothing.

#include "platform/office/WordLocation.h"
#include "platform/office/WordObject.h"

class WordRange : public WordObject
{
public:
    WordRange(std::shared_ptr<WordPackage> document, WordLocation location);
    QString kind() const override { return QStringLiteral("Range"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

    const WordLocation &location() const { return m_location; }

private:
    WordLocation m_location;
};
