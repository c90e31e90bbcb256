/*
 * Queues whole-file writes and performs them on one background thread. write() puts the newest
 * lines for a file in m_pending; run() takes one job at a time, skips it when m_written already
 * holds the same lines, and writeOne() writes it and records its lines and Stamp. assumeWritten()
 * seeds those records from a read, changeOf() compares the recorded Stamp with the disk, and
 * forget() drops the recorded lines. The shared maps are guarded by m_mutex, with m_wake for new
 * work and m_idle for waitUntilWritten().
 */
#include "sessionwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

#include <sys/stat.h>

SessionWriter::SessionWriter(QObject *parent)
    : QObject(parent), m_thread([this] { run(); })
{
}

SessionWriter::~SessionWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SessionWriter::write(const QString &fileName, const QStringList &lines, LineFile::Ending ending)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A later write for the same file replaces its pending job: two writes before the thread
        // wakes leave only the second one's lines.
        m_pending.insert(fileName, {lines, ending});
    }
    m_wake.notify_one();
}

void SessionWriter::assumeWritten(const QString &fileName, const QStringList &lines)
{
    // The file's status is read before the mutex is taken, so a slow disk does not hold up the
    // writing thread.
    const Stamp stamp = stampOf(fileName);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written.insert(fileName, lines);
    m_stamps.insert(fileName, stamp);
}

void SessionWriter::keepOriginal(const QString &fileName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keepOriginal.insert(fileName);
}

SessionWriter::Change SessionWriter::changeOf(const QString &fileName)
{
    const Stamp now = stampOf(fileName);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto known = m_stamps.constFind(fileName);
    if (known == m_stamps.cend())
        return Unknown;
    if (!now.exists)
        return Missing;
    // A file replaced by another with the same size and time but a new inode still counts as
    // changed.
    return now == *known ? Unchanged : ChangedElsewhere;
}

void SessionWriter::forget(const QString &fileName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the lines go; the stamp stays, so changeOf() still knows the file.
    m_written.remove(fileName);
}

bool SessionWriter::Stamp::operator==(const Stamp &other) const
{
    return exists == other.exists && size == other.size && modified == other.modified && inode == other.inode;
}

SessionWriter::Stamp SessionWriter::stampOf(const QString &fileName)
{
    Stamp stamp;
    struct stat status;
    // A file that cannot be stat'ed yields a stamp with exists false.
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = status.st_size;
    // Seconds and nanoseconds combine into one count of nanoseconds: 1 s and 500 ns give
    // 1000000500.
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.inode = status.st_ino;
    return stamp;
}

// The original goes before anything is written over it; a file that cannot
// keep it is not written.
bool SessionWriter::copyOriginal(const QString &fileName, QString *error)
{
    const QString original = fileName + QStringLiteral(".orig");
    // An .orig already there is left as it is, so the oldest original survives later rewrites and
    // runs.
    if (QFile::exists(original) || QFile::copy(fileName, original))
        return true;
    *error = tr("Не удалось сохранить прежний файл как «%1»").arg(original);
    return false;
}

void SessionWriter::waitUntilWritten()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue alone is not enough: the job just taken is still being written while m_busy
    // is set.
    m_idle.wait(lock, [this] { return m_pending.isEmpty() && !m_busy; });
}

QList<SessionWriter::Failure> SessionWriter::takeFailures()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<Failure> failures;
    // Swapping empties the list under the lock, so each failure is handed out once.
    failures.swap(m_failures);
    return failures;
}

// Pending files are written even when stopping, so the last state reaches
// the disk.
void SessionWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_pending.isEmpty() || m_stopping; });
        if (m_pending.isEmpty())
            return;
        m_busy = true;
        {
            // QMap keeps its keys sorted, so pending files are written in order of name, not of
            // arrival.
            const QString fileName = m_pending.firstKey();
            const Job job = m_pending.take(fileName);
            const auto written = m_written.constFind(fileName);
            const bool known = written != m_written.cend();
            const QStringList held = known ? *written : QStringList();
            // Comparing and releasing a long text take a while; the window
            // must not wait for the lock meanwhile.
            lock.unlock();
            // No write when the file is known to hold these lines already.
            if (!known || held != job.lines)
                writeOne(fileName, job);
        }
        // The inner block has ended, so the job and the copied lines were released while the mutex
        // was free.
        lock.lock();
        m_busy = false;
        if (m_pending.isEmpty())
            m_idle.notify_all();
    }
}

void SessionWriter::writeOne(const QString &fileName, const Job &job)
{
    // mkpath gives no reason of its own, so this text stands when the folder step fails; the later
    // steps put their own reason into error.
    QString error = tr("Не удалось создать папку");
    bool keepOriginal = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        keepOriginal = m_keepOriginal.contains(fileName);
    }
    bool written = false;
    try {
        // The chain stops at the first step that fails, so a file whose original cannot be kept is
        // never written.
        written = QDir().mkpath(QFileInfo(fileName).absolutePath())
            && (!keepOriginal || copyOriginal(fileName, &error))
            && LineFile::write(fileName, job.lines, job.ending, &error, LineFile::ReplaceOnly);
    } catch (const std::exception &e) {
        // Any std::exception, such as a failed allocation, becomes the failure's reason instead of
        // leaving the thread.
        error = QString::fromLocal8Bit(e.what());
    }
    if (written) {
        const Stamp stamp = stampOf(fileName);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written.insert(fileName, job.lines);
        m_stamps.insert(fileName, stamp);
        // The original is copied only before the first successful write.
        m_keepOriginal.remove(fileName);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Forgetting the lines makes the next write of the same content try again rather than be
        // skipped.
        m_written.remove(fileName);
        m_failures.append({fileName, error});
    }
    // Emitted after the mutex is released.
    emit failed();
}
