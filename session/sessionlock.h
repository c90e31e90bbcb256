#pragma once

#include <QLockFile>
#include <QString>

// One window at a time in a session folder. A lock left by a process of
// this machine that is gone is taken over at once; one that names another
// machine (a home folder on a network share, a copied folder) cannot be
// checked from here, so it is taken over only when the user says so.
class SessionLock
{
public:
    enum State { Taken, HeldHere, HeldOnOtherMachine, Unavailable };

    struct Holder
    {
        qint64 pid = 0;
        QString host;
    };

    explicit SessionLock(const QString &fileName);

    State tryLock();
    Holder holder() const;
    // Removes the other machine's lock and takes it.
    bool takeOver();

private:
    QLockFile m_lock;
};
