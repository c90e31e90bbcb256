#pragma once

#include "runtable.h"
#include "wordformentry.h"
#include "wordtable.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class WholeWordMatcher;

// Finds stop words in lines in all their word forms. Every word of the source
// text is analysed once in its WordTable; each entry is expanded to the words
// of the table it covers, so a line costs one table lookup per word. A word
// the table lacks is analysed when met, which is slower but gives the same
// answer. Entries that are no expression are matched as in exact mode.
//
// A word form of an entry word: when both words are known to the dictionary,
// a word that shares a lemma with it; when either is unknown, a word with the
// same Snowball stem. Entries are told apart by their text, exactly.
//
// The const functions are safe from several threads at once; the others must
// not run beside anything else.
class WordFormMatcher
{
public:
    struct Occurrence
    {
        int entry; // id, see entry()
        int start;
        int length; // from the first word to the last of a side-by-side group
    };

    explicit WordFormMatcher(WordTable table);
    // Over the words of these lines, analysed now, holding these entries.
    static WordFormMatcher forLines(const QStringList &lines, const QStringList &entries,
                                    std::shared_ptr<const LemmaLookupPool> lookups);
    WordFormMatcher(WordFormMatcher &&other) noexcept;
    WordFormMatcher &operator=(WordFormMatcher &&other) noexcept;
    ~WordFormMatcher();

    bool isAvailable() const;
    QString errorString() const;
    const WordTable &table() const;

    // Replaces the entries: ids start again from 0 in list order, without
    // duplicates or empty entries.
    void setEntries(const QStringList &entries);
    // Brings the entries to these: the few that changed one by one, which
    // keeps a click's update short, or all anew when many did.
    void followEntries(const QStringList &entries);
    // The id of the entry, added unless it is there; -1 for an empty text.
    int addEntry(const QString &text);
    // False when there is no such entry.
    bool removeEntry(const QString &text);
    // The entry's text; empty once it is removed.
    QString entry(int id) const;
    // Adds the words of further source lines to the table.
    void addSourceLines(const QStringList &lines);

    bool containsAny(const QString &line) const;
    // The same for a line of the table's last addLines(), by its index there:
    // its words are not looked up again.
    bool tableLineHoldsAny(int line) const;
    // Every matched word or group of words, ordered by start, then entry id.
    QVector<Occurrence> occurrences(const QString &line) const;
    // The entries that cover the word alone (entries of one word, or matched
    // as in exact mode), in the order they were added.
    QStringList coveringEntries(const QString &word) const;

private:
    struct Pattern
    {
        int entry;
        WordFormEntry::Kind kind;
        int word; // the entry word's id in the table
    };

    struct Entry
    {
        QString text;
        bool literal = false;
        // Pattern ids of each sequence; a single pattern covers a line alone.
        std::vector<std::vector<int>> sequences;
        bool single() const { return sequences.size() == 1 && sequences[0].size() == 1; }
    };

    struct Run
    {
        int start;
        int length;
        std::vector<int> patterns;
    };

    void clear();
    int addPattern(int entry, const WordFormEntry::Word &word);
    void removePattern(int pattern);
    void coverNewWords(int first);
    void rebuildLiteral();
    template<typename Change>
    void forEachIndex(int pattern, Change change);
    std::vector<int> wordsCoveredBy(int pattern);
    void patternsCovering(bool known, WordTable::Ids lemmas, int stem, const QString &folded,
                          std::vector<int> &found) const;
    std::vector<int> unlistedPatterns(const QString &word) const;
    template<typename Visit>
    bool forEachRun(const QString &line, Visit visit) const;
    template<typename ForEachRun>
    std::vector<Run> runsOf(ForEachRun forEachRun) const;
    template<typename ForEachRun>
    bool holdsEntry(ForEachRun forEachRun) const;
    bool holdsSequence(const std::vector<Run> &runs, int at, const std::vector<int> &sequence) const;
    void appendTogether(const std::vector<Run> &runs, QVector<Occurrence> &found) const;
    void appendLiteral(const QString &line, QVector<Occurrence> &found) const;

    WordTable m_table;
    std::vector<Entry> m_entries;
    QHash<QString, int> m_entryIds;
    std::vector<Pattern> m_patterns;
    // Per table word, the patterns covering it.
    std::vector<std::vector<int>> m_coverage;
    // The patterns of each kind by what a word must have to be covered:
    // a lemma (of a known entry word), a stem, its own id, a beginning.
    std::vector<std::vector<int>> m_byLemma;
    std::vector<std::vector<int>> m_byStem;
    std::vector<std::vector<int>> m_byWord;
    RunTable<ushort> m_prefixes;
    std::vector<std::vector<int>> m_byPrefix;
    int m_longestPrefix = 0;
    // Entries matched as in exact mode: their texts and ids in one matcher.
    QStringList m_literalTexts;
    std::vector<int> m_literalEntries;
    std::unique_ptr<WholeWordMatcher> m_literal;
};
