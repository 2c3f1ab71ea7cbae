/*
 * Both the window and its view are this one class, told apart by m_view. A window answers only
 * "view", by handing out a second object on the same document. A view answers only "type", kept in
 * the document's cursor, so views of one document share it.
 */
#include "platform/office/WordWindow.h"

#include "platform/office/WordPackage.h"

namespace {

// The position in this list plus one is the number Word uses, so the order must stay.
const char *const VIEW_TYPES[] = {"wdNormalView", "wdOutlineView", "wdPrintView", "wdPrintPreview",
                                  "wdMasterView", "wdWebView", "wdReadingView", "wdConflictView"};

// Gives 1 to 8, or 0 for a value that is no view type. "wdPrintView" stands at index 2 and gives
// 3; the string "3" matches no name and reaches the same 3 through the number path.
int viewType(const QVariant &value)
{
    if (value.type() == QVariant::String) {
        const QString name = value.toString().trimmed();
        for (int i = 0; i < 8; ++i)
            if (name.compare(QLatin1String(VIEW_TYPES[i]), Qt::CaseInsensitive) == 0)
                return i + 1;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && number >= 1 && number <= 8 ? number : 0;
}

}

WordWindow::WordWindow(std::shared_ptr<WordPackage> document, bool view)
    : WordObject(std::move(document))
    , m_view(view)
{
}

AutomationAnswer WordWindow::subObject(const AutomationMember &member, const QVariantList &, AutomationDispatchPtr *object)
{
    if (m_view || !member.is("view"))
        return AutomationAnswer::Unknown;
    if (m_document->isClosed())
        return gone(member);
    *object = std::make_shared<WordWindow>(m_document, true);
    return AutomationAnswer::Done;
}

AutomationAnswer WordWindow::get(const AutomationMember &member, QVariant *value)
{
    if (!m_view || !member.is("type"))
        return AutomationAnswer::Unknown;
    *value = m_document->cursor().viewType;
    return AutomationAnswer::Done;
}

AutomationAnswer WordWindow::set(const AutomationMember &member, const QVariant &value)
{
    if (!m_view || !member.is("type"))
        return AutomationAnswer::Unknown;
    const int type = viewType(value);
    if (type == 0)
        return AutomationAnswer::Failed;
    if (m_document->isClosed())
        return gone(member);
    m_document->cursor().viewType = type;
    return AutomationAnswer::Done;
}
