#pragma once

#include <QStringList>

#include <functional>
#include <vector>

// Which entries of a stop-word list a line holds, as the matching mode in
// use decides. The counts per stop word, the removed lines and the reasons
// the filter gives ask only this, so another mode plugs in through a
// constructor of its own. Const and safe to share between threads once made.
class EntryMatcher
{
public:
    // Fills entries with the indices of the entries the line holds,
    // ascending, each once; clears it when there are none.
    using Matches = std::function<void(const QString &line, std::vector<int> &entries)>;

    EntryMatcher(const QStringList &entries, Matches matches);

    // Whole words, ignoring letter case; empty entries match nothing.
    static EntryMatcher wholeWords(const QStringList &stopWords);

    const QStringList &entries() const { return m_entries; }
    void matches(const QString &line, std::vector<int> &entries) const { m_matches(line, entries); }
    // The entry that removes the line: the first it holds in list order,
    // or -1 when it holds none.
    int firstMatch(const QString &line) const;

private:
    QStringList m_entries;
    Matches m_matches;
};
