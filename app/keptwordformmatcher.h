#pragma once

#include "stopwordtally.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

class LemmaLookupPool;
class WordFormMatcher;

// A word-form matcher of the recounts' own, kept from one recount to the
// next: made anew for another source, another dictionary or another round,
// and otherwise brought in step with the entries, so a changed stop word
// costs a count without a new analysis of the source. The GUI thread's
// matcher changes under clicks and is never read here. Calls take turns.
class KeptWordFormMatcher
{
public:
    struct Basis
    {
        std::shared_ptr<const LemmaLookupPool> lookups;
        // A new round makes the matcher anew, as when the mode is switched
        // on again after any number of changes.
        quint64 round = 0;
        QStringList lines;
        QStringList entries;
    };

    // What each entry does to the lines in word-form mode; once *stop turns
    // true it ends early, incomplete.
    StopWordTally tally(const Basis &basis, const std::atomic_bool *stop = nullptr);
    // Lets the matcher and the source it holds go, as in exact mode.
    void release();
    // Whether the last tally made the matcher anew rather than updating it.
    bool madeAnew() const;

private:
    bool fits(const Basis &basis);
    void make(const Basis &basis);

    mutable std::mutex m_mutex;
    std::shared_ptr<WordFormMatcher> m_matcher;
    std::shared_ptr<const LemmaLookupPool> m_lookups;
    quint64 m_round = 0;
    QStringList m_lines;
    bool m_madeAnew = false;
};
