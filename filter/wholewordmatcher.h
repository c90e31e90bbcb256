#pragma once

#include "runtable.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// Finds words of a fixed list in lines as whole words: an occurrence counts
// when no letter or digit (QChar::isLetterOrNumber, per UTF-16 code unit)
// stands directly before or after it, and the search for a word resumes at
// the end of every occurrence, counted or not. Empty words never match.
class WholeWordMatcher
{
public:
    struct Occurrence
    {
        int word;   // index into the word list given to the constructor
        int start;
        int length;
    };

    WholeWordMatcher(const QStringList &words, Qt::CaseSensitivity cs);

    // True when any word has a counted occurrence in the line.
    bool containsAny(const QString &line) const;

    // Every counted occurrence, ordered by word index, then by position.
    QVector<Occurrence> occurrences(const QString &line) const;

private:
    // A word that holds other units besides its longest run of word units,
    // filed under that run.
    struct Anchored
    {
        int word;
        int offset;   // of the run within the word
        int length;
        int folded;   // start of the folded word in m_foldedUnits
        bool literal; // checked with the plain search on the whole line
    };

    void addWord(int index, std::vector<std::pair<int, int>> &whole,
                 std::vector<std::pair<int, Anchored>> &anchored);
    std::pair<int, int> longestRun(const ushort *units, int length) const;
    void markUnanchoredStarts();
    bool mayHoldUnanchored(const QString &line) const;
    bool holdsCrossing(const QString &line) const;
    bool leftToPlainSearch(int word, bool crossing) const;
    template<typename Visit>
    bool scanRuns(const QString &line, Visit visit) const;
    bool runMatches(const QString &line, int runStart, int run, bool crossing) const;
    bool countedAt(const QString &line, int start, const Anchored &a) const;
    // The plain search for each of the words, which it sorts and dedupes.
    void appendLiteral(const QString &line, std::vector<int> &words, QVector<Occurrence> &result) const;

    QStringList m_words;
    Qt::CaseSensitivity m_cs;
    const ushort *m_fold;
    const unsigned char *m_classes;
    RunTable<ushort> m_runs;
    // Per run id, the ranges of m_wholeWords and m_anchored filed under it.
    std::vector<int> m_wholeStarts;
    std::vector<int> m_wholeWords;
    std::vector<int> m_anchoredStarts;
    std::vector<Anchored> m_anchored;
    std::vector<ushort> m_foldedUnits;
    // Words without a run to file them under, searched in every line that
    // holds a unit folding like one of their first units (a bit set).
    std::vector<int> m_unanchored;
    std::vector<quint64> m_unanchoredStarts;
    // Words that can match across a Crossing unit of a line (they hold a
    // unit folding like one), searched plainly in lines holding such a unit;
    // runs tell nothing about them there.
    std::vector<int> m_across;
    std::vector<bool> m_isAcross;
};
