#pragma once

#include <QFutureWatcher>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

// Runs recounts of a long text off the GUI thread and hands the newest
// result to the GUI thread. One recount runs at a time: a request made
// meanwhile tells the running one it is superseded and waits its turn, and
// only the newest request's result is delivered. Nothing here waits for a
// thread, so a click never blocks on a recount.
class BackgroundRecount : public QObject
{
    Q_OBJECT

public:
    // Called on the GUI thread with the result it carries.
    using Delivery = std::function<void()>;
    // Runs on a thread of the pool; it may give up once superseded turns true.
    using Work = std::function<Delivery(const std::atomic_bool &superseded)>;

    explicit BackgroundRecount(QObject *parent = nullptr);
    ~BackgroundRecount() override;

    void request(Work work);
    // From a request until its result is delivered.
    bool isPending() const;

signals:
    void delivered();

private slots:
    void onFinished();

private:
    void start(Work work);

    QFutureWatcher<Delivery> m_watcher;
    std::shared_ptr<std::atomic_bool> m_superseded;
    Work m_next;
    // Until the finished work is handed over, which may be well after its
    // thread is done.
    bool m_running = false;
};
