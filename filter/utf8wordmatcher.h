#pragma once

#include "linematcher.h"
#include "runtable.h"
#include "wholewordmatcher.h"

#include <QStringList>

#include <array>
#include <vector>

// The window's whole-word rule (WholeWordMatcher, case-insensitive) on UTF-8
// lines without decoding them where the bytes decide it exactly: a line of
// ASCII and Cyrillic (U+0400..U+04FF) characters is case-folded byte by byte
// and its runs of word characters looked up among the stop words' runs. Any
// other line (other scripts, stray bytes) is decoded and left to
// WholeWordMatcher, and so is the rare stop word whose occurrences can
// overlap or that holds no word character at all.
class Utf8WordMatcher : public LineMatcher
{
public:
    explicit Utf8WordMatcher(const QStringList &words);

    bool holdsStopWord(const char *utf8, int size, qint64 *strayBytes) const override;
    bool holdsStopWord(const QString &line) const override { return m_exact.containsAny(line); }

private:
    // A word with other characters besides its longest run of word
    // characters, filed under that run; in bytes of folded UTF-8.
    struct Anchored
    {
        int offset; // of the run within the word
        int length;
        int folded; // start of the folded word in m_foldedWords
    };

    // The words filed under one run of word characters.
    struct RunWords
    {
        bool whole = false; // a word that is this run alone
        bool left = false;  // a word left to the exact engine
        std::vector<Anchored> anchored;
    };

    struct Hit
    {
        int start;
        int run;
    };

    void addWord(const QString &word, QStringList &left);
    void fileWord(const std::vector<uchar> &folded, const std::vector<bool> &isWord, QStringList &left,
                  const QString &word);
    RunWords &runWords(const std::vector<uchar> &folded, int start, int end);
    enum Fold { Undecided, AllFolded, WholeWord };

    Fold foldLine(const uchar *line, int *end, uchar *folded, std::vector<Hit> &hits) const;
    bool lookUp(const uchar *folded, int start, int end, std::vector<Hit> &hits) const;
    bool holdsInFolded(const uchar *line, const uchar *folded, int size, const std::vector<Hit> &hits) const;
    bool countedAt(const uchar *folded, int size, int start, const Anchored &a) const;
    bool mayHoldLeftWord(const uchar *folded, int size) const;

    WholeWordMatcher m_exact;
    WholeWordMatcher m_left;
    bool m_empty = true;
    // False when a word folds like an ASCII or Cyrillic character without
    // being a word character as that one is (none in today's Unicode data),
    // which the runs could not tell apart: then every line is decoded.
    bool m_bytesDecide = true;
    RunTable<uchar> m_runs;
    std::vector<RunWords> m_byRun;
    std::vector<uchar> m_foldedWords;
    // First folded bytes of the left words that have no run to be filed
    // under.
    std::array<bool, 256> m_leftStarts{};
    bool m_anyLeftStart = false;
};
