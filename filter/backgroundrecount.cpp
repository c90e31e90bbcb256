#include "backgroundrecount.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <sys/resource.h>

#include <utility>

namespace {

// Recounts yield to the GUI thread when both want a core, so a click is
// handled at once however long a recount runs.
constexpr int recountNiceness = 10;

// Threads of their own: their priority is lowered for good, which must not
// reach the work of the global pool.
QThreadPool &recountPool()
{
    static QThreadPool pool;
    return pool;
}

// On Linux the nice value belongs to the calling thread, and the threads it
// starts inherit it.
void lowerThisThreadsPriority()
{
    setpriority(PRIO_PROCESS, 0, recountNiceness);
}

} // namespace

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
    m_watcher.setFuture(QtConcurrent::run(&recountPool(), [work = std::move(work), superseded] {
        lowerThisThreadsPriority();
        return work(*superseded);
    }));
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
