#pragma once

#include "linefile.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>

// Writes line files on a thread of its own, so the window never waits for
// the disk. Only the newest pending content of each file is written, and a
// file is not written again with what it already holds. A file is always
// replaced whole, never rewritten in place, so a kill leaves it old or new.
class SessionWriter : public QObject
{
    Q_OBJECT

public:
    // (file name, reason)
    using Failure = QPair<QString, QString>;

    explicit SessionWriter(QObject *parent = nullptr);
    // Writes what is pending before it returns.
    ~SessionWriter() override;

    // Whether a file changed on the disk since it was last read or written here.
    enum Change { Unknown, Unchanged, Missing, ChangedElsewhere };

    void write(const QString &fileName, const QStringList &lines, LineFile::Ending ending);
    // The file holds these lines already, as read from it.
    void assumeWritten(const QString &fileName, const QStringList &lines);
    // Before the file is first written, its bytes are copied to
    // fileName.orig, unless that is there already.
    void keepOriginal(const QString &fileName);
    Change changeOf(const QString &fileName);
    // The file is written at the next write, whatever it was thought to hold.
    void forget(const QString &fileName);
    void waitUntilWritten();
    QList<Failure> takeFailures();

signals:
    // Sent from the writing thread; takeFailures() says which.
    void failed();

private:
    struct Job
    {
        QStringList lines;
        LineFile::Ending ending;
    };

    // What identifies a file's content on the disk without reading it.
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        qint64 modified = 0;
        quint64 inode = 0;
        bool operator==(const Stamp &other) const;
    };

    static Stamp stampOf(const QString &fileName);
    void run();
    void writeOne(const QString &fileName, const Job &job);
    bool copyOriginal(const QString &fileName, QString *error);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QMap<QString, Job> m_pending;
    QHash<QString, QStringList> m_written;
    QHash<QString, Stamp> m_stamps;
    QSet<QString> m_keepOriginal;
    QList<Failure> m_failures;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
