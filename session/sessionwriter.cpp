#include "sessionwriter.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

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
        m_pending.insert(fileName, {lines, ending});
    }
    m_wake.notify_one();
}

void SessionWriter::assumeWritten(const QString &fileName, const QStringList &lines)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written.insert(fileName, lines);
}

void SessionWriter::waitUntilWritten()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pending.isEmpty() && !m_busy; });
}

QList<SessionWriter::Failure> SessionWriter::takeFailures()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<Failure> failures;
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
            const QString fileName = m_pending.firstKey();
            const Job job = m_pending.take(fileName);
            const auto written = m_written.constFind(fileName);
            const bool known = written != m_written.cend();
            const QStringList held = known ? *written : QStringList();
            // Comparing and releasing a long text take a while; the window
            // must not wait for the lock meanwhile.
            lock.unlock();
            if (!known || held != job.lines)
                writeOne(fileName, job);
        }
        lock.lock();
        m_busy = false;
        if (m_pending.isEmpty())
            m_idle.notify_all();
    }
}

void SessionWriter::writeOne(const QString &fileName, const Job &job)
{
    QString error = tr("Не удалось создать папку");
    bool written = false;
    try {
        written = QDir().mkpath(QFileInfo(fileName).absolutePath())
            && LineFile::write(fileName, job.lines, job.ending, &error);
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (written) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written.insert(fileName, job.lines);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written.remove(fileName);
        m_failures.append({fileName, error});
    }
    emit failed();
}
