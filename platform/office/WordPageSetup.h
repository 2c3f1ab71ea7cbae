#pragma once
// The page setup of a section of our Word server, in points: "LeftMargin", "TopMargin",
// "RightMargin", "BottomMargin", "PageWidth", "PageHeight", and "Orientation" (portrait or
// landscape; changing it swaps the page's width and height).

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordPageSetup : public WordObject
{
public:
    WordPageSetup(std::shared_ptr<WordPackage> document, pugi::xml_node section);
    QString kind() const override { return QStringLiteral("PageSetup"); }
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

private:
    pugi::xml_node m_section;  // w:sectPr
};
