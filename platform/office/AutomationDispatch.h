#pragma once
// Server side of the automation layer: one object of an automation server (the application,
// a document, a table cell ...). AutomationObject wrappers forward the members their callers
// name to these objects; an object answers the members it has and says so for the others.
// Objects live as long as a wrapper or another object holds them (shared ownership), so a
// wrapper kept past an edit never points at freed memory.

#include "platform/office/AutomationMember.h"

#include <QLoggingCategory>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

// Unknown members, refused calls and server details; off by default so the user's log keeps
// only the engines' own lines. Enable with the rule "fyk.automation.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcAutomation)

class AutomationDispatch;
using AutomationDispatchPtr = std::shared_ptr<AutomationDispatch>;

// How an object answered a member.
enum class AutomationAnswer {
    Unknown,  // the object has no such member
    Failed,   // the member exists but could not be carried out
    Done,
};

// An object passed as an argument (AutomationObject::asVariant).
struct AutomationHandle {
    AutomationDispatchPtr object;
};
Q_DECLARE_METATYPE(AutomationHandle)

class AutomationDispatch
{
public:
    virtual ~AutomationDispatch();

    // Short type name for log lines ("Application", "Cell").
    virtual QString kind() const = 0;

    // A member that yields an object: a property holding one ("Documents", "Range") or a
    // method returning one ("Bookmarks(QString)", "AddPicture(const QString&)"). Done with a
    // null object means the member exists but yields nothing (no such bookmark).
    virtual AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                                       AutomationDispatchPtr *object);
    // A method; its value (invalid when it has none) goes to *result.
    virtual AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result);
    // Property read and write.
    virtual AutomationAnswer get(const AutomationMember &member, QVariant *value);
    virtual AutomationAnswer set(const AutomationMember &member, const QVariant &value);

    static QVariant toVariant(const AutomationDispatchPtr &object);
    // The object an argument carries; null when it carries none.
    static AutomationDispatchPtr fromVariant(const QVariant &value);

    // The exception the last member raised (a server's error code and description, as a COM
    // server fills its exception information), taken once; false when it raised none.
    bool takeException(int *code, QString *description);

protected:
    void raise(int code, const QString &description);

private:
    bool m_bException = false;
    int m_nExceptionCode = 0;
    QString m_strException;
};
