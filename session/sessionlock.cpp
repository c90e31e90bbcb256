/*
 * Wraps a QLockFile that never waits. tryLock tells a lock held on this machine from one whose
 * host names another, and takeOver removes the lock and takes it.
 */
#include "sessionlock.h"

#include <QSysInfo>

SessionLock::SessionLock(const QString &fileName)
    : m_lock(fileName)
{
    // Only a lock whose process is gone is stale, however old it is.
    m_lock.setStaleLockTime(0);
}

SessionLock::State SessionLock::tryLock()
{
    // A wait of 0 tries once and returns at once.
    if (m_lock.tryLock(0))
        return Taken;
    // Any failure other than a held lock, such as no permission, makes the folder unusable.
    if (m_lock.error() != QLockFile::LockFailedError)
        return Unavailable;
    const QString host = holder().host;
    // A lock with no host name counts as held here.
    return !host.isEmpty() && host != QSysInfo::machineHostName() ? HeldOnOtherMachine : HeldHere;
}

SessionLock::Holder SessionLock::holder() const
{
    Holder holder;
    QString application;
    m_lock.getLockInfo(&holder.pid, &holder.host, &application);
    return holder;
}

bool SessionLock::takeOver()
{
    // Takes the lock only if the removal succeeded.
    return m_lock.removeStaleLockFile() && m_lock.tryLock(0);
}
