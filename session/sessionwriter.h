#pragma once

#include "linefile.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>

// Writes line files on a thread of its own, so the window never waits for
// the disk. Only the newest pending content of each file is written, and a
// file is not written again with what it already holds.
class SessionWriter : public QObject
{
    Q_OBJECT

public:
    // (file name, reason)
    using Failure = QPair<QString, QString>;

    explicit SessionWriter(QObject *parent = nullptr);
    // Writes what is pending before it returns.
    ~SessionWriter() override;

    void write(const QString &fileName, const QStringList &lines, LineFile::Ending ending);
    // The file holds these lines already, as read from it.
    void assumeWritten(const QString &fileName, const QStringList &lines);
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

    void run();
    void writeOne(const QString &fileName, const Job &job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QMap<QString, Job> m_pending;
    QHash<QString, QStringList> m_written;
    QList<Failure> m_failures;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
