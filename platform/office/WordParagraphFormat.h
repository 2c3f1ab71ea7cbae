#pragma once
// Paragraph formatting of a range of our Word server: "Alignment" as a Word constant name
// ("wdAlignParagraphLeft", "...Center", "...Right", "...Justify") or its number (0 to 3).

#include "platform/office/WordLocation.h"
#include "platform/office/WordObject.h"

class WordParagraphFormat : public WordObject
{
public:
    WordParagraphFormat(std::shared_ptr<WordPackage> document, WordLocation location);
    QString kind() const override { return QStringLiteral("ParagraphFormat"); }
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

    // The w:jc value for an alignment given by name or number; empty when it is neither.
    static const char *justification(const QVariant &alignment);

private:
    WordLocation m_location;
};
