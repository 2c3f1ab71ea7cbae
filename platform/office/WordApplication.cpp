#include "platform/office/WordApplication.h"

#include "platform/office/WordDocument.h"
#include "platform/office/WordDocuments.h"

AutomationDispatchPtr WordApplication::create()
{
    return std::make_shared<WordApplication>();
}

WordApplication::WordApplication()
    : m_documents(std::make_shared<WordDocuments>())
{
}

AutomationAnswer WordApplication::subObject(const AutomationMember &member, const QVariantList &,
                                            AutomationDispatchPtr *object)
{
    if (member.is("documents")) {
        *object = m_documents;
        return AutomationAnswer::Done;
    }
    if (member.is("activedocument")) {
        if (auto document = m_documents->active())
            *object = std::make_shared<WordDocument>(document);
        return AutomationAnswer::Done;
    }
    return AutomationAnswer::Unknown;
}

AutomationAnswer WordApplication::call(const AutomationMember &member, const QVariantList &, QVariant *)
{
    if (!member.is("quit"))
        return AutomationAnswer::Unknown;
    m_documents->closeAll();
    return AutomationAnswer::Done;
}

AutomationAnswer WordApplication::get(const AutomationMember &member, QVariant *value)
{
    if (member.is("visible"))
        *value = m_visible;
    else if (member.is("displayalerts"))
        *value = m_displayAlerts;
    else
        return AutomationAnswer::Unknown;
    return AutomationAnswer::Done;
}

AutomationAnswer WordApplication::set(const AutomationMember &member, const QVariant &value)
{
    if (member.is("visible"))
        m_visible = value.toBool();
    else if (member.is("displayalerts"))
        m_displayAlerts = value.toBool();
    else
        return AutomationAnswer::Unknown;
    return AutomationAnswer::Done;
}
