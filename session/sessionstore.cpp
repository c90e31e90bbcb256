/*
 * Keeps one window's session folder: open() makes the folder and tries its lock, and the resulting
 * State decides where later writes may go. Every file name passes through key() before it reaches
 * the protection set or the SessionWriter, so two spellings of one path share protection,
 * last-written content and pending job. Writes are only queued here; waitUntilWritten() and
 * takeFailures() report on them, and writeFailed() tells when to ask.
 */
#include "sessionstore.h"

#include <QDir>
#include <QFileInfo>

const QString SessionStore::lockFileName = QStringLiteral("session.lock");

SessionStore::SessionStore(QObject *parent)
    : QObject(parent)
{
    // failed() is emitted on the writing thread; the automatic connection carries it to
    // writeFailed() through the event loop of the thread this store lives in.
    connect(&m_writer, SIGNAL(failed()), this, SIGNAL(writeFailed()));
}

// The files are written before the lock goes, so the next window reads them whole.
SessionStore::~SessionStore()
{
    m_writer.waitUntilWritten();
}

SessionStore::State SessionStore::open(const QString &directory)
{
    m_directory = key(directory);
    // mkpath also succeeds when the folder is already there; only a failure to make it ends here
    // as Unavailable, before any lock is tried.
    if (!QDir().mkpath(m_directory)) {
        m_state = Unavailable;
        return m_state;
    }
    m_lock.reset(new SessionLock(filePath(lockFileName)));
    switch (m_lock->tryLock()) {
    case SessionLock::Taken:
        m_state = Owned;
        break;
    // A holder on this same machine, another window, maps to HeldElsewhere, so this window keeps
    // out of the folder.
    case SessionLock::HeldHere:
        m_state = HeldElsewhere;
        break;
    case SessionLock::HeldOnOtherMachine:
        m_state = HeldOnOtherMachine;
        break;
    case SessionLock::Unavailable:
        m_state = Unavailable;
        break;
    }
    return m_state;
}

SessionLock::Holder SessionStore::lockHolder() const
{
    // With no lock made yet, the answer is a default-constructed Holder.
    return m_lock ? m_lock->holder() : SessionLock::Holder();
}

SessionStore::State SessionStore::takeOver()
{
    // Only a folder held by another machine can be taken; in any other state, or when the lock
    // refuses, the state stays as it was.
    if (m_state == HeldOnOtherMachine && m_lock->takeOver())
        m_state = Owned;
    return m_state;
}

SessionStore::State SessionStore::state() const
{
    return m_state;
}

QString SessionStore::directory() const
{
    return m_directory;
}

QString SessionStore::filePath(const QString &name) const
{
    return QDir(m_directory).filePath(name);
}

void SessionStore::protect(const QString &fileName)
{
    m_protected.insert(key(fileName));
}

bool SessionStore::isProtected(const QString &fileName) const
{
    return m_protected.contains(key(fileName));
}

void SessionStore::assumeWritten(const QString &fileName, const QStringList &lines)
{
    m_writer.assumeWritten(key(fileName), lines);
}

void SessionStore::keepUntilChanged(const QString &fileName, const QStringList &lines)
{
    m_writer.assumeWritten(key(fileName), lines);
    m_writer.keepOriginal(key(fileName));
}

bool SessionStore::writeFinal(const QString &fileName, const QStringList &lines, LineFile::Ending ending)
{
    switch (m_writer.changeOf(key(fileName))) {
    case SessionWriter::ChangedElsewhere:
        return false;
    case SessionWriter::Missing:
        // A file that vanished is written again in full: dropping its remembered lines stops the
        // writer from skipping the write as unchanged.
        m_writer.forget(key(fileName));
        break;
    case SessionWriter::Unknown:
    case SessionWriter::Unchanged:
        break;
    }
    // Unknown, a file never read or written here, is written as usual.
    write(fileName, lines, ending);
    return true;
}

void SessionStore::follow(const QString &name, const QStringList &lines, LineFile::Ending ending)
{
    // Nothing is followed into the folder unless this window owns it.
    if (m_state == Owned)
        write(filePath(name), lines, ending);
}

bool SessionStore::write(const QString &fileName, const QStringList &lines, LineFile::Ending ending)
{
    // Only files directly in the held folder are refused: with folder /s, "/s/a.txt" is refused
    // but "/s/sub/a.txt" has another absolutePath and passes.
    const bool othersFolder = (m_state == HeldElsewhere || m_state == HeldOnOtherMachine) && QFileInfo(key(fileName)).absolutePath() == m_directory;
    if (othersFolder || isProtected(fileName))
        return false;
    m_writer.write(key(fileName), lines, ending);
    return true;
}

void SessionStore::waitUntilWritten()
{
    m_writer.waitUntilWritten();
}

QList<SessionWriter::Failure> SessionStore::takeFailures()
{
    return m_writer.takeFailures();
}

// One name for every spelling of a path, so protection and coalescing see
// the same file.
QString SessionStore::key(const QString &fileName)
{
    // Relative names resolve against the current directory and cleanPath folds "." and ".." away,
    // so with /home/u current, "x/../a.txt" becomes "/home/u/a.txt"; symbolic links are not
    // resolved.
    return QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
}
