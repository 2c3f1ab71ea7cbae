#pragma once
// The selection of the active document of our Word server, always at the end of the main
// story (WordCursor): "TypeText", "TypeParagraph", "InsertBreak" (page breaks), "EndOf"
// (back to the end; answers 0), "SetRange(start, end)" over the document's text and
// "GetText"/"Text" of that range, "Font" (the formatting of the next typed text),
// "ParagraphFormat" of the paragraph typed into, "PageSetup" of its section, "Range" (that
// paragraph, where tables are added), "Tables(n)" (the document's), and "Cells(n)" of a
// table selected with its "Select()".

#include "platform/office/WordObject.h"

class WordSelection : public WordObject
{
public:
    explicit WordSelection(std::shared_ptr<WordPackage> document);
    QString kind() const override { return QStringLiteral("Selection"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
};
