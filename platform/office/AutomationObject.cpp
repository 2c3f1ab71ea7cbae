/*
 * Forwards named members to the server object the wrapper holds and turns the answers into plain
 * Qt values. The query, call and property functions parse the member name, ask the dispatch
 * object, log an Unknown or Failed answer at debug level and return a null, invalid or false
 * result for it. An empty wrapper gives the same results without asking. Both forms of
 * querySubObject end in subObject() and both forms of dynamicCall in invoke(), which also passes
 * on a raised exception as a signal.
 */
#include "platform/office/AutomationObject.h"

#include "platform/office/AutomationRegistry.h"

namespace {

// Stops at the first invalid value, so a gap drops what follows: (5, invalid, 7) passes just 5. An
// empty wrapper's asVariant() is invalid too and ends the list the same way.
QVariantList leadingValid(std::initializer_list<const QVariant *> values)
{
    QVariantList args;
    for (const QVariant *v : values) {
        if (!v->isValid())
            break;
        args.append(*v);
    }
    return args;
}

}

AutomationObject::AutomationObject(QObject *parent)
    : QObject(parent)
{
}

AutomationObject::AutomationObject(const QString &progId, QObject *parent)
    : QObject(parent)
{
    setControl(progId);
}

AutomationObject::AutomationObject(AutomationDispatchPtr dispatch, QObject *parent)
    : QObject(parent)
    , m_dispatch(std::move(dispatch))
{
}

AutomationObject::~AutomationObject() = default;

bool AutomationObject::setControl(const QString &progId)
{
    // Naming the server already held keeps that instance and its state. A wrapper made around a
    // sub-object has an empty control name, so a real ProgID replaces its object.
    if (m_dispatch && progId.compare(m_control, Qt::CaseInsensitive) == 0)
        return true;
    // The old object is let go before the new server starts, so a failed start leaves the wrapper
    // empty.
    clear();
    m_dispatch = AutomationRegistry::create(progId);
    if (!m_dispatch)
        return false;
    m_control = progId;
    return true;
}

QString AutomationObject::control() const
{
    return m_control;
}

void AutomationObject::clear()
{
    // Drops this wrapper's share only; child wrappers hold their own and keep their objects.
    m_dispatch.reset();
    m_control.clear();
}

bool AutomationObject::isNull() const
{
    return !m_dispatch;
}

AutomationObject *AutomationObject::querySubObject(const char *member, const QVariant &a1, const QVariant &a2,
                                                   const QVariant &a3, const QVariant &a4, const QVariant &a5,
                                                   const QVariant &a6, const QVariant &a7, const QVariant &a8)
{
    return subObject(member, leadingValid({&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8}));
}

AutomationObject *AutomationObject::querySubObject(const char *member, QList<QVariant> &args)
{
    return subObject(member, args);
}

QVariant AutomationObject::dynamicCall(const char *member, const QVariant &a1, const QVariant &a2, const QVariant &a3,
                                       const QVariant &a4, const QVariant &a5, const QVariant &a6, const QVariant &a7,
                                       const QVariant &a8)
{
    return invoke(member, leadingValid({&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8}));
}

QVariant AutomationObject::dynamicCall(const char *member, QList<QVariant> &args)
{
    return invoke(member, args);
}

QVariant AutomationObject::property(const char *name) const
{
    const AutomationMember m = AutomationMember::parse(name);
    if (!m_dispatch) {
        qCDebug(lcAutomation) << "property read on an empty wrapper:" << m.signature;
        return QVariant();
    }
    QVariant value;
    const AutomationAnswer answer = m_dispatch->get(m, &value);
    logAnswer(answer, "property read", m);
    return answer == AutomationAnswer::Done ? value : QVariant();
}

bool AutomationObject::setProperty(const char *name, const QVariant &value)
{
    const AutomationMember m = AutomationMember::parse(name);
    if (!m_dispatch) {
        qCDebug(lcAutomation) << "property write on an empty wrapper:" << m.signature;
        return false;
    }
    const AutomationAnswer answer = m_dispatch->set(m, value);
    logAnswer(answer, "property write", m);
    return answer == AutomationAnswer::Done;
}

QVariant AutomationObject::asVariant() const
{
    return AutomationDispatch::toVariant(m_dispatch);
}

AutomationObject *AutomationObject::subObject(const char *member, const QVariantList &args)
{
    const AutomationMember m = AutomationMember::parse(member);
    if (!m_dispatch) {
        qCDebug(lcAutomation) << "sub-object query on an empty wrapper:" << m.signature;
        return nullptr;
    }
    AutomationDispatchPtr object;
    const AutomationAnswer answer = m_dispatch->subObject(m, args, &object);
    logAnswer(answer, "sub-object", m);
    if (answer != AutomationAnswer::Done || !object)
        return nullptr;
    // The new wrapper is a child of this one; a caller that queries in a loop can delete each one
    // early, otherwise they pile up until this wrapper goes.
    return new AutomationObject(std::move(object), this);
}

QVariant AutomationObject::invoke(const char *member, const QVariantList &args)
{
    const AutomationMember m = AutomationMember::parse(member);
    if (!m_dispatch) {
        qCDebug(lcAutomation) << "call on an empty wrapper:" << m.signature;
        return QVariant();
    }
    QVariant result;
    AutomationAnswer answer = AutomationAnswer::Unknown;
    const char *what = "call";
    // A bare name is tried as a property first: "Visible" with one argument goes to set(), with
    // none to get(). Two or more arguments leave the answer Unknown and go straight to call().
    if (!m.hasParameterList && args.size() == 1) {
        answer = m_dispatch->set(m, args.first());
        what = "property write";
    } else if (!m.hasParameterList && args.isEmpty()) {
        answer = m_dispatch->get(m, &result);
        what = "property read";
    }
    // Just Unknown moves on to the next attempt. Failed means the member was found, and trying it
    // again as a method would hide that.
    if (answer == AutomationAnswer::Unknown) {
        answer = m_dispatch->call(m, args, &result);
        what = "call";
    }
    // "Value()" style: a property read written as a call without arguments.
    if (answer == AutomationAnswer::Unknown && m.hasParameterList && args.isEmpty()) {
        answer = m_dispatch->get(m, &result);
        what = "call";
    }
    logAnswer(answer, what, m);
    int code = 0;
    QString description;
    // Asked whatever the answer was, since an exception stays in the object until taken and would
    // otherwise surface after a later call.
    if (m_dispatch->takeException(&code, &description))
        emit exception(code, m_dispatch->kind(), description, QString());
    return answer == AutomationAnswer::Done ? result : QVariant();
}

void AutomationObject::logAnswer(AutomationAnswer answer, const char *what, const AutomationMember &member) const
{
    if (answer == AutomationAnswer::Unknown)
        qCDebug(lcAutomation).noquote() << "unknown member" << member.signature << "(" << what << ") on"
                                        << m_dispatch->kind();
    else if (answer == AutomationAnswer::Failed)
        qCDebug(lcAutomation).noquote() << what << member.signature << "failed on" << m_dispatch->kind();
}
