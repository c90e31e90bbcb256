#include "keptwordformmatcher.h"

#include "entrymatcher.h"
#include "listsharing.h"
#include "wordformmatcher.h"

// The lock is held through the count: the count reads the matcher that the
// next call would change.
StopWordTally KeptWordFormMatcher::tally(const Basis &basis, const std::atomic_bool *stop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_madeAnew = false;
    // A superseded count would analyse a source that may be gone already.
    if (stop && stop->load())
        return {};
    if (fits(basis))
        m_matcher->followEntries(basis.entries);
    else
        make(basis);
    return StopWordTally::count(basis.lines, EntryMatcher::wordForms(basis.entries, m_matcher), stop);
}

bool KeptWordFormMatcher::fits(const Basis &basis)
{
    return m_matcher && basis.lookups == m_lookups && basis.round == m_round
           && ListSharing::sameAndShared(m_lines, basis.lines);
}

// The old matcher goes first, so the two never take memory together.
void KeptWordFormMatcher::make(const Basis &basis)
{
    m_matcher.reset();
    m_matcher = std::make_shared<WordFormMatcher>(WordFormMatcher::forLines(basis.lines, basis.entries, basis.lookups));
    m_lookups = basis.lookups;
    m_round = basis.round;
    m_lines = basis.lines;
    m_madeAnew = true;
}

void KeptWordFormMatcher::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_matcher.reset();
    m_lookups.reset();
    m_lines.clear();
}

bool KeptWordFormMatcher::madeAnew() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_madeAnew;
}
