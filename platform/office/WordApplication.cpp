/*
 * Serves an automation client by member name: child objects, calls, property reads and property
 * writes each have their own handler. A name the handler does not know is answered with Unknown,
 * while Failed is kept for a known call with an unusable argument. The document collection is made
 * once with the application and shared with callers, whereas objects for the active document are
 * built anew on each request, around whichever document is active then.
 */
#include "platform/office/WordApplication.h"

#include "platform/office/WordDocument.h"
#include "platform/office/WordDocuments.h"
#include "platform/office/WordSelection.h"
#include "platform/office/WordWindow.h"

namespace {

// Conversions by name: the factor from the argument's unit to the result's.
struct Conversion {
    const char *member;
    double factor;
};
// All factors rest on 72 points, 96 pixels and 25.4 millimetres to the inch: 96 pixels * 72 / 96
// gives 72 points.
const Conversion CONVERSIONS[] = {
    {"pixelstopoints", 72.0 / 96}, {"pointstopixels", 96.0 / 72},  {"millimeterstopoints", 72 / 25.4},
    {"pointstomillimeters", 25.4 / 72}, {"inchestopoints", 72},    {"pointstoinches", 1.0 / 72},
};

}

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
    // Without an active document the answer is still Done and *object stays as the caller passed
    // it: the name is known, there is just nothing to return.
    if (member.is("activedocument")) {
        if (auto document = m_documents->active())
            *object = std::make_shared<WordDocument>(document);
        return AutomationAnswer::Done;
    }
    if (member.is("selection")) {
        if (auto document = m_documents->active())
            *object = std::make_shared<WordSelection>(document);
        return AutomationAnswer::Done;
    }
    if (member.is("activewindow")) {
        if (auto document = m_documents->active())
            *object = std::make_shared<WordWindow>(document, false);
        return AutomationAnswer::Done;
    }
    return AutomationAnswer::Unknown;
}

AutomationAnswer WordApplication::call(const AutomationMember &member, const QVariantList &args, QVariant *result)
{
    for (const Conversion &c : CONVERSIONS) {
        if (!member.is(c.member))
            continue;
        bool ok = false;
        // A missing argument reads as an invalid QVariant, whose conversion fails just like text
        // that is no number, so both end in Failed.
        const double value = args.value(0).toDouble(&ok);
        if (!ok)
            return AutomationAnswer::Failed;
        *result = float(value * c.factor);
        return AutomationAnswer::Done;
    }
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
