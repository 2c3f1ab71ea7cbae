#pragma once
// The application object of our Word server, registered as "word.Application": "Visible"
// and "DisplayAlerts" (kept; nothing is ever shown), "Documents", "ActiveDocument",
// "Selection" and "ActiveWindow" of the active document, the unit conversions between
// points, millimetres, inches and pixels (96 per inch), and "Quit()", which closes every
// document without saving.

#include "platform/office/AutomationDispatch.h"

#include <memory>

class WordDocuments;

class WordApplication : public AutomationDispatch
{
public:
    static constexpr const char *PROG_ID = "word.Application";
    static AutomationDispatchPtr create();

    WordApplication();
    QString kind() const override { return QStringLiteral("Application"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

private:
    std::shared_ptr<WordDocuments> m_documents;
    bool m_visible = false;
    bool m_displayAlerts = true;
};
