/*
 * Holds a handle to one w:sectPr node together with the shared document, so that a page setup
 * object can be made from both on request.
 */
#pragma once
// A section of our Word server: its "PageSetup".

#include "platform/office/WordObject.h"

#include <pugixml.hpp>

class WordSection : public WordObject
{
public:
    WordSection(std::shared_ptr<WordPackage> document, pugi::xml_node section);
    QString kind() const override { return QStringLiteral("Section"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;

private:
    pugi::xml_node m_section;  // w:sectPr
};
