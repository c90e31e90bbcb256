#pragma once

#include "codeunittable.h"
#include "lemmalookuppool.h"
#include "runtable.h"

#include <QStringList>

#include <memory>
#include <vector>

// The distinct words of a text, folded for case and ё ("Ёлка" and "елка" are
// one word), each analysed once: its lemmas and its Snowball stem, kept as ids
// shared by all words, with the words that share each lemma and each stem.
// Word ids are dense, in the order the words were added. Reading is safe from
// several threads at once; adding words must not run beside anything else.
class WordTable
{
public:
    struct Ids
    {
        const int *first;
        const int *last;
        const int *begin() const { return first; }
        const int *end() const { return last; }
        bool empty() const { return first == last; }
    };

    // A word the table does not hold: only the lemmas that some word of the
    // table has, and -1 for a stem that none has.
    struct Analysis
    {
        bool known;
        std::vector<int> lemmas;
        int stem;
    };

    explicit WordTable(std::shared_ptr<const LemmaLookupPool> lookups);

    bool isAvailable() const;
    QString errorString() const;

    // Adds the words of the lines that it does not hold yet, analysing them on
    // the other cores while it reads on; returns the id of the first new word.
    // The lines are kept as word ids until the next call.
    int addLines(const QStringList &lines);
    // Whether these are the lines of the last addLines(), the same list.
    bool holdsLines(const QStringList &lines) const;
    // One of those lines, and its words in line order.
    const QString &line(int line) const;
    Ids lineWords(int line) const;
    // Adds one run of word units; returns its id.
    int add(const QString &word);

    int size() const;
    // Any spelling of the word; -1 when absent.
    int find(const ushort *units, int length) const;
    int find(const QString &word) const;
    const QString &word(int id) const; // folded
    Ids lemmas(int id) const;          // none when the dictionary does not know it
    int stem(int id) const;
    Analysis analyseUnlisted(const QString &folded) const;

    const std::vector<int> &wordsWithLemma(int lemma) const;
    const std::vector<int> &wordsWithStem(int stem) const;
    std::vector<int> wordsWithPrefix(const QString &folded);

private:
    int insert(const QString &text, int start, int length);
    void keepAnalyses(int first, const std::vector<LemmaLookup::Analysis> &analyses);
    int intern(RunTable<ushort> &names, std::vector<std::vector<int>> &words, const QString &name, int word);
    void sortIn();

    std::shared_ptr<const LemmaLookupPool> m_lookups;
    RunTable<ushort> m_runs;
    std::vector<QString> m_words;
    std::vector<int> m_lemmaStarts; // per word, plus the end
    std::vector<int> m_lemmaIds;
    std::vector<int> m_stems;
    // Lemmas and stems, folded already, by id.
    RunTable<ushort> m_lemmaNames;
    RunTable<ushort> m_stemNames;
    std::vector<std::vector<int>> m_wordsByLemma;
    std::vector<std::vector<int>> m_wordsByStem;
    QStringList m_lines;
    std::vector<int> m_lineStarts{0}; // per line, plus the end
    std::vector<int> m_lineWords;
    // The ids of the first m_sorted.size() words, ordered by word; the words
    // added since are merged in once there are many of them.
    std::vector<int> m_sorted;
};
