/*
 * Base behaviour for automation objects, plus two things a caller gets from them: an object
 * wrapped in a QVariant, and a raised exception. The four member hooks answer Unknown until a
 * subclass overrides them. raise() parks one exception in the object, and takeException() hands it
 * out and clears it.
 */
#include "platform/office/AutomationDispatch.h"

Q_LOGGING_CATEGORY(lcAutomation, "fyk.automation", QtInfoMsg)

AutomationDispatch::~AutomationDispatch() = default;

AutomationAnswer AutomationDispatch::subObject(const AutomationMember &, const QVariantList &, AutomationDispatchPtr *)
{
    return AutomationAnswer::Unknown;
}

AutomationAnswer AutomationDispatch::call(const AutomationMember &, const QVariantList &, QVariant *)
{
    return AutomationAnswer::Unknown;
}

AutomationAnswer AutomationDispatch::get(const AutomationMember &, QVariant *)
{
    return AutomationAnswer::Unknown;
}

AutomationAnswer AutomationDispatch::set(const AutomationMember &, const QVariant &)
{
    return AutomationAnswer::Unknown;
}

QVariant AutomationDispatch::toVariant(const AutomationDispatchPtr &object)
{
    if (!object)
        return QVariant();
    return QVariant::fromValue(AutomationHandle{object});
}

AutomationDispatchPtr AutomationDispatch::fromVariant(const QVariant &value)
{
    // The exact type is compared, so a variant of another type gives null and no conversion is
    // tried.
    if (value.userType() != qMetaTypeId<AutomationHandle>())
        return nullptr;
    return value.value<AutomationHandle>().object;
}

bool AutomationDispatch::takeException(int *code, QString *description)
{
    if (!m_bException)
        return false;
    m_bException = false;
    if (code)
        *code = m_nExceptionCode;
    if (description)
        *description = m_strException;
    return true;
}

// A second raise before the first is taken replaces it.
void AutomationDispatch::raise(int code, const QString &description)
{
    m_bException = true;
    m_nExceptionCode = code;
    m_strException = description;
}
