#pragma once
// Automation servers by ProgID (compared case-insensitively), the stand-in for the system's
// registry of installed servers. "word.Application" is our own Word server and is there
// from the start; nothing else is, so a start of "kwps.Application" or "Excel.Application"
// fails as on a machine without those programs. Tests register their own servers.
// Safe to use from any thread.

#include "platform/office/AutomationDispatch.h"

#include <QString>

#include <functional>

class AutomationRegistry
{
public:
    // Makes the application object of a new server instance; null when it cannot start.
    using Factory = std::function<AutomationDispatchPtr()>;

    static void registerServer(const QString &progId, Factory factory);
    static void unregisterServer(const QString &progId);
    static bool isRegistered(const QString &progId);
    // A new instance of the server, or null when none is registered or it failed to start.
    static AutomationDispatchPtr create(const QString &progId);
};
