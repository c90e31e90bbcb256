/*
 * Pairs a stop-word list with two callables: one lists every entry a line holds, and the other,
 * optional, gives only the first. The two factories build these callables around a shared matcher,
 * captured by shared_ptr, so every copy of the EntryMatcher uses the same matcher.
 */
#include "entrymatcher.h"

#include "wholewordmatcher.h"
#include "wordformmatcher.h"

#include <QHash>

#include <algorithm>
#include <utility>

EntryMatcher::EntryMatcher(const QStringList &entries, Matches matches, First first)
    : m_entries(entries), m_matches(std::move(matches)), m_first(std::move(first))
{
}

// Most lines hold no stop word, and containsAny tells that far sooner than
// the list of occurrences would. Occurrences come in word order, so the
// first is the reason.
EntryMatcher EntryMatcher::wholeWords(const QStringList &stopWords)
{
    const auto matcher = std::make_shared<const WholeWordMatcher>(stopWords, Qt::CaseInsensitive);
    const auto matches = [matcher](const QString &line, std::vector<int> &entries) {
        entries.clear();
        if (!matcher->containsAny(line))
            return;
        for (const WholeWordMatcher::Occurrence &occurrence : matcher->occurrences(line)) {
            if (entries.empty() || entries.back() != occurrence.word)
                entries.push_back(occurrence.word);
        }
    };
    const auto first = [matcher](const QString &line) {
        const QVector<WholeWordMatcher::Occurrence> found = matcher->occurrences(line);
        return found.isEmpty() ? -1 : found.front().word;
    };
    return EntryMatcher(stopWords, matches, first);
}

EntryMatcher EntryMatcher::wordForms(const QStringList &stopWords, std::shared_ptr<const WordFormMatcher> matcher)
{
    // Maps entry text to every list index that holds it, so duplicates in the list all match; e.g.
    // the list {"а", "б", "а"} maps "а" to {0, 2}.
    auto indices = std::make_shared<QHash<QString, std::vector<int>>>();
    for (int i = 0; i < stopWords.size(); ++i)
        (*indices)[stopWords.at(i)].push_back(i);
    return EntryMatcher(stopWords, [matcher, indices](const QString &line, std::vector<int> &entries) {
        entries.clear();
        if (!matcher->containsAny(line))
            return;
        for (const WordFormMatcher::Occurrence &occurrence : matcher->occurrences(line)) {
            // The matcher numbers entries its own way; looking up the entry's text turns that
            // number back into list indices.
            const auto found = indices->constFind(matcher->entry(occurrence.entry));
            if (found != indices->cend())
                entries.insert(entries.end(), found->cbegin(), found->cend());
        }
        // Several occurrences and duplicate texts can yield an index more than once and out of
        // order; sort and unique meet the ascending, each-once rule of Matches.
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    });
}

int EntryMatcher::firstMatch(const QString &line) const
{
    // Only wholeWords supplies a first callable; for wordForms this falls back to the full list
    // and takes its lowest index.
    if (m_first)
        return m_first(line);
    std::vector<int> entries;
    m_matches(line, entries);
    return entries.empty() ? -1 : entries.front();
}
