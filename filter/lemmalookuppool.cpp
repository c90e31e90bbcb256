/*
 * Keeps a stack of LemmaLookup handles, one per ideal thread, lent out under a mutex. borrow waits
 * on m_returned until a handle is idle, and giveBack pushes it back and wakes one waiter.
 */
#include "lemmalookuppool.h"

#include <QThread>

LemmaLookupPool::LemmaLookupPool(const QString &dictionary)
{
    const int handles = std::max(1, QThread::idealThreadCount());
    // Stops making handles at the first one that fails, since every handle opens the same
    // dictionary. m_error keeps the last handle's message, which is empty when all of them opened.
    for (int i = 0; i < handles && m_available; ++i) {
        auto lookup = std::make_unique<LemmaLookup>(dictionary);
        m_available = lookup->isAvailable();
        m_error = lookup->errorString();
        m_idle.push_back(std::move(lookup));
    }
}

bool LemmaLookupPool::isAvailable() const
{
    return m_available;
}

QString LemmaLookupPool::errorString() const
{
    return m_error;
}

LemmaLookup::Analysis LemmaLookupPool::analyse(const QString &word) const
{
    std::unique_ptr<LemmaLookup> lookup = borrow();
    LemmaLookup::Analysis analysis = lookup->analyse(word);
    giveBack(std::move(lookup));
    return analysis;
}

std::vector<LemmaLookup::Analysis> LemmaLookupPool::analyseHere(const QStringList &words) const
{
    std::unique_ptr<LemmaLookup> lookup = borrow();
    std::vector<LemmaLookup::Analysis> analyses;
    analyses.reserve(words.size());
    for (const QString &word : words)
        analyses.push_back(lookup->analyse(word));
    giveBack(std::move(lookup));
    return analyses;
}

std::unique_ptr<LemmaLookup> LemmaLookupPool::borrow() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_idle.empty(); });
    std::unique_ptr<LemmaLookup> lookup = std::move(m_idle.back());
    m_idle.pop_back();
    return lookup;
}

void LemmaLookupPool::giveBack(std::unique_ptr<LemmaLookup> lookup) const
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(std::move(lookup));
    }
    // Notified after the lock is released, so the woken borrower does not have to wait for it.
    m_returned.notify_one();
}
