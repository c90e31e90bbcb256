#pragma once

#include "lemmalookup.h"

#include <condition_variable>
#include <mutex>
#include <vector>

// Lemma lookups shared between threads: one handle per core, opened at once
// so that all of them read the same files; a call borrows an idle one, waiting
// while all are busy, so no two threads ever use one handle.
class LemmaLookupPool
{
public:
    explicit LemmaLookupPool(const QString &dictionary = LemmaLookup::defaultDictionary());

    bool isAvailable() const;
    QString errorString() const;

    LemmaLookup::Analysis analyse(const QString &word) const;
    // On the calling thread, with one handle; results in word order.
    std::vector<LemmaLookup::Analysis> analyseHere(const QStringList &words) const;

private:
    std::unique_ptr<LemmaLookup> borrow() const;
    void giveBack(std::unique_ptr<LemmaLookup> lookup) const;

    bool m_available = true;
    QString m_error;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_returned;
    mutable std::vector<std::unique_ptr<LemmaLookup>> m_idle;
};
