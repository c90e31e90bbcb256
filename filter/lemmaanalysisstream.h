#pragma once

#include "lemmalookup.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LemmaLookupPool;

// Words analysed as they come: every core but the caller's takes them in
// batches while the caller goes on finding more, and the caller joins in
// when it has them all, so finding and analysing overlap.
class LemmaAnalysisStream
{
public:
    explicit LemmaAnalysisStream(const LemmaLookupPool &lookups);
    ~LemmaAnalysisStream();
    LemmaAnalysisStream(const LemmaAnalysisStream &) = delete;
    LemmaAnalysisStream &operator=(const LemmaAnalysisStream &) = delete;

    void add(const QString &word);
    // The analysis of every word, in the order they were added.
    std::vector<LemmaLookup::Analysis> finish();

private:
    struct Batch
    {
        QStringList words;
        std::vector<LemmaLookup::Analysis> analyses;
    };

    void queue();
    void help();
    // Analyses the next batch nobody took; false when there is none yet.
    bool analyseNext(std::unique_lock<std::mutex> &lock);

    const LemmaLookupPool &m_lookups;
    QStringList m_filling;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::vector<std::unique_ptr<Batch>> m_batches;
    std::size_t m_taken = 0;
    bool m_finishing = false;
    std::vector<std::thread> m_helpers;
};
