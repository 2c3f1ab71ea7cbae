#pragma once
// A wrapper around one object of an automation server, with the call surface the report
// engines use: create the application object by ProgID, query sub-objects, call members,
// read and write properties, pass an object as an argument, tell whether it holds an object.
// A queried sub-object is a Qt child of the wrapper it came from, so deleting a wrapper
// deletes every wrapper queried from it. Members are dispatched by name (AutomationMember).
// A wrapper belongs to the thread that made it; it takes no locks.

#include "platform/office/AutomationDispatch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class AutomationObject : public QObject
{
    Q_OBJECT

public:
    explicit AutomationObject(QObject *parent = nullptr);
    explicit AutomationObject(const QString &progId, QObject *parent = nullptr);
    ~AutomationObject() override;

    // Starts a new instance of the server registered as progId; false when there is none.
    bool setControl(const QString &progId);
    QString control() const;
    // Releases the server object (the wrapper then holds nothing).
    void clear();
    // True when the wrapper holds no server object.
    bool isNull() const;

    // The object a member yields, as a new child wrapper; nullptr when it yields none. The
    // arguments are the leading valid values; the list form passes every value of the list.
    AutomationObject *querySubObject(const char *member, const QVariant &a1 = QVariant(),
                                     const QVariant &a2 = QVariant(), const QVariant &a3 = QVariant(),
                                     const QVariant &a4 = QVariant(), const QVariant &a5 = QVariant(),
                                     const QVariant &a6 = QVariant(), const QVariant &a7 = QVariant(),
                                     const QVariant &a8 = QVariant());
    AutomationObject *querySubObject(const char *member, QList<QVariant> &args);

    // Calls a method and returns its value. A bare name (no parameter list) with one
    // argument writes that property, without arguments reads it.
    QVariant dynamicCall(const char *member, const QVariant &a1 = QVariant(),
                         const QVariant &a2 = QVariant(), const QVariant &a3 = QVariant(),
                         const QVariant &a4 = QVariant(), const QVariant &a5 = QVariant(),
                         const QVariant &a6 = QVariant(), const QVariant &a7 = QVariant(),
                         const QVariant &a8 = QVariant());
    QVariant dynamicCall(const char *member, QList<QVariant> &args);

    // Server properties (these hide QObject's own property functions).
    QVariant property(const char *name) const;
    bool setProperty(const char *name, const QVariant &value);

    // This wrapper's object as an argument for another object's member.
    QVariant asVariant() const;

    AutomationDispatchPtr dispatch() const { return m_dispatch; }

signals:
    // A member the server could not carry out raised an exception: its code, the object kind,
    // the server's description (as QAxBase::exception).
    void exception(int code, const QString &source, const QString &description, const QString &help);

private:
    AutomationObject(AutomationDispatchPtr dispatch, QObject *parent);
    AutomationObject *subObject(const char *member, const QVariantList &args);
    QVariant invoke(const char *member, const QVariantList &args);
    void logAnswer(AutomationAnswer answer, const char *what, const AutomationMember &member) const;

    AutomationDispatchPtr m_dispatch;
    QString m_control;
};
