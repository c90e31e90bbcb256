#include "entrymatcher.h"

#include "wholewordmatcher.h"

#include <memory>
#include <utility>

EntryMatcher::EntryMatcher(const QStringList &entries, Matches matches)
    : m_entries(entries), m_matches(std::move(matches))
{
}

// Most lines hold no stop word, and containsAny tells that far sooner than
// the list of occurrences would.
EntryMatcher EntryMatcher::wholeWords(const QStringList &stopWords)
{
    const auto matcher = std::make_shared<const WholeWordMatcher>(stopWords, Qt::CaseInsensitive);
    return EntryMatcher(stopWords, [matcher](const QString &line, std::vector<int> &entries) {
        entries.clear();
        if (!matcher->containsAny(line))
            return;
        for (const WholeWordMatcher::Occurrence &occurrence : matcher->occurrences(line)) {
            if (entries.empty() || entries.back() != occurrence.word)
                entries.push_back(occurrence.word);
        }
    });
}

int EntryMatcher::firstMatch(const QString &line) const
{
    std::vector<int> entries;
    m_matches(line, entries);
    return entries.empty() ? -1 : entries.front();
}
