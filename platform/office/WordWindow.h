#pragma once
// The window of a document of our Word server (nothing is shown): its "View", whose "Type"
// (1 normal .. 8 conflict, or Word's names for them) is kept and read back.

#include "platform/office/WordObject.h"

class WordWindow : public WordObject
{
public:
    WordWindow(std::shared_ptr<WordPackage> document, bool view);
    QString kind() const override { return m_view ? QStringLiteral("View") : QStringLiteral("Window"); }
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override;
    AutomationAnswer get(const AutomationMember &member, QVariant *value) override;
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override;

private:
    bool m_view;  // the window's view rather than the window
};
