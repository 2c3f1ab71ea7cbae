/*
 * Maps normalised ProgIDs to factories in one process-wide table guarded by its own mutex. The
 * table is built on first use with the Word server already in it. create() looks a factory up and
 * runs it to make a new instance.
 */
#include "platform/office/AutomationRegistry.h"

#include "platform/office/WordApplication.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Servers {
    QMutex mutex;
    QHash<QString, AutomationRegistry::Factory> factories;

    Servers() { registerBuiltIn(); }
    void registerBuiltIn();
};

Servers &servers()
{
    static Servers instance;
    return instance;
}

// Registering, removing and looking up share this form, so " Word.Application" and
// "word.application" are one entry.
QString key(const QString &progId)
{
    return progId.trimmed().toLower();
}

// Our own Word server is always there; no other program is.
void Servers::registerBuiltIn()
{
    factories.insert(key(QString::fromLatin1(WordApplication::PROG_ID)), &WordApplication::create);
}

}

void AutomationRegistry::registerServer(const QString &progId, Factory factory)
{
    Servers &s = servers();
    QMutexLocker lock(&s.mutex);
    s.factories.insert(key(progId), std::move(factory));
}

void AutomationRegistry::unregisterServer(const QString &progId)
{
    Servers &s = servers();
    QMutexLocker lock(&s.mutex);
    s.factories.remove(key(progId));
}

bool AutomationRegistry::isRegistered(const QString &progId)
{
    Servers &s = servers();
    QMutexLocker lock(&s.mutex);
    return s.factories.contains(key(progId));
}

AutomationDispatchPtr AutomationRegistry::create(const QString &progId)
{
    // Copied out under the lock and run after it is released: the mutex is not recursive, so a
    // factory that used the registry itself would otherwise deadlock.
    Factory factory;
    {
        Servers &s = servers();
        QMutexLocker lock(&s.mutex);
        factory = s.factories.value(key(progId));
    }
    if (!factory) {
        qCDebug(lcAutomation) << "no automation server registered as" << progId;
        return nullptr;
    }
    return factory();
}
