#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class WordFormMatcher;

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

    // The entry that removes a line, or -1; given when it is found faster
    // than all the entries a line holds.
    using First = std::function<int(const QString &line)>;

    EntryMatcher(const QStringList &entries, Matches matches, First first = First());

    // Whole words, ignoring letter case; empty entries match nothing.
    static EntryMatcher wholeWords(const QStringList &stopWords);
    // Every word form, as the matcher finds them. It must hold these entries
    // and stay as it is while this is in use; entries are told apart by
    // their text, so each copy of an entry in the list matches.
    static EntryMatcher wordForms(const QStringList &stopWords, std::shared_ptr<const WordFormMatcher> matcher);

    const QStringList &entries() const { return m_entries; }
    void matches(const QString &line, std::vector<int> &entries) const { m_matches(line, entries); }
    // The entry that removes the line: the first it holds in list order,
    // or -1 when it holds none.
    int firstMatch(const QString &line) const;

private:
    QStringList m_entries;
    Matches m_matches;
    First m_first;
};
