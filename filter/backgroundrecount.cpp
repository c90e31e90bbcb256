#include "backgroundrecount.h"

#include <QtConcurrent>

#include <utility>

BackgroundRecount::BackgroundRecount(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, SIGNAL(finished()), this, SLOT(onFinished()));
}

// The running work is left to end on its own; it holds copies of all it reads.
BackgroundRecount::~BackgroundRecount()
{
    if (m_superseded)
        m_superseded->store(true);
}

void BackgroundRecount::request(Work work)
{
    if (m_running) {
        m_superseded->store(true);
        m_next = std::move(work);
        return;
    }
    start(std::move(work));
}

bool BackgroundRecount::isPending() const
{
    return m_running;
}

void BackgroundRecount::start(Work work)
{
    m_running = true;
    m_superseded = std::make_shared<std::atomic_bool>(false);
    const std::shared_ptr<std::atomic_bool> superseded = m_superseded;
    m_watcher.setFuture(QtConcurrent::run([work = std::move(work), superseded] { return work(*superseded); }));
}

void BackgroundRecount::onFinished()
{
    if (m_next) {
        start(std::exchange(m_next, Work()));
        return;
    }
    m_running = false;
    const Delivery delivery = m_watcher.result();
    if (delivery)
        delivery();
    emit delivered();
}
