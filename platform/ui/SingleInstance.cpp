#include "platform/ui/SingleInstance.h"

#include <QDebug>

QString SingleInstanceGuard::defaultKey()
{
    return QStringLiteral("DTC_YAMAL_VFOZ_YXZOI_APS_LFVB_ZU_RV");
}

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : m_memory(key)
{
}

bool SingleInstanceGuard::tryAcquire()
{
    if (m_memory.isAttached())
        return true;
#ifdef Q_OS_UNIX
    {
        QSharedMemory stale(m_memory.key());
        if (stale.attach())
            stale.detach(); // removes the segment when no live instance is attached
    }
#endif
    if (m_memory.create(1, QSharedMemory::ReadWrite))
        return true;
    qDebug() << "SingleInstanceGuard: segment not created ..." << m_memory.errorString();
    return false;
}
