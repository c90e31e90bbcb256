/*
 * Runs a producer-consumer queue. The caller fills batches of 256 words, and queue() moves each
 * full batch into a shared list under the mutex. Helper threads, one fewer than the ideal thread
 * count, take batches in order by advancing m_taken. finish() queues the last partial batch, sets
 * m_finishing, and analyses what is left on the caller's thread. It then joins the helpers and
 * joins the results in batch order, so word order holds whichever thread analysed a batch.
 */
#include "lemmaanalysisstream.h"

#include "lemmalookuppool.h"

#include <QThread>

namespace {
// Small enough to keep the helpers busy early, large enough that the lock is rare.
constexpr int batchSize = 256;
}

LemmaAnalysisStream::LemmaAnalysisStream(const LemmaLookupPool &lookups)
    : m_lookups(lookups)
{
    for (int i = 1; i < QThread::idealThreadCount(); ++i)
        m_helpers.emplace_back([this] { help(); });
}

LemmaAnalysisStream::~LemmaAnalysisStream()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finishing = true;
    }
    m_queued.notify_all();
    for (std::thread &helper : m_helpers) {
        if (helper.joinable())
            helper.join();
    }
}

void LemmaAnalysisStream::add(const QString &word)
{
    m_filling.append(word);
    if (m_filling.size() == batchSize)
        queue();
}

void LemmaAnalysisStream::queue()
{
    auto batch = std::make_unique<Batch>();
    batch->words.swap(m_filling);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_batches.push_back(std::move(batch));
    }
    m_queued.notify_one();
}

void LemmaAnalysisStream::help()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_taken < m_batches.size() || m_finishing; });
        if (!analyseNext(lock))
            return;
    }
}

bool LemmaAnalysisStream::analyseNext(std::unique_lock<std::mutex> &lock)
{
    if (m_taken == m_batches.size())
        return false;
    Batch &batch = *m_batches[m_taken++];
    // The lock is released during analysis so that other threads can take batches. The Batch
    // reference stays valid because each batch is held by unique_ptr, so growth of m_batches does
    // not move it.
    lock.unlock();
    batch.analyses = m_lookups.analyseHere(batch.words);
    lock.lock();
    return true;
}

std::vector<LemmaLookup::Analysis> LemmaAnalysisStream::finish()
{
    if (!m_filling.isEmpty())
        queue();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finishing = true;
        m_queued.notify_all();
        while (analyseNext(lock)) {
        }
    }
    for (std::thread &helper : m_helpers)
        helper.join();
    std::vector<LemmaLookup::Analysis> analyses;
    for (const std::unique_ptr<Batch> &batch : m_batches) {
        analyses.insert(analyses.end(), std::make_move_iterator(batch->analyses.begin()),
                        std::make_move_iterator(batch->analyses.end()));
    }
    return analyses;
}
