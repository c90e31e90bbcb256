/*
 * Keeps the distinct words of a text, folded, under dense ids given by m_runs, along with each
 * word's analysis. A word's lemma ids sit in m_lemmaIds between its m_lemmaStarts offsets, its
 * stem id sits in m_stems, and m_wordsByLemma and m_wordsByStem map those ids back to words.
 * addLines streams each new word to a LemmaAnalysisStream and stores the results with keepAnalyses
 * once it has read all the lines. add analyses one word on the spot. The last lines are kept as
 * one flat array of word ids with per-line offsets. Prefix search runs over m_sorted, which sortIn
 * extends lazily.
 */
#include "wordtable.h"

#include "codeunittable.h"
#include "lemmaanalysisstream.h"
#include "wordruns.h"

#include <algorithm>

namespace {

// Words added one at a time, as entries bring them, are searched one by one
// until there are this many; then they are sorted in.
constexpr int unsortedWords = 4096;

// The fold m_runs compares runs through, so spellings that differ only by it share one id.
const ushort *fold()
{
    return CodeUnitTable::instance().wordFormFoldMap();
}

} // namespace

// m_lemmaStarts begins as {0}, so lemmas(id) can always read the range [starts[id], starts[id +
// 1]).
WordTable::WordTable(std::shared_ptr<const LemmaLookupPool> lookups)
    : m_lookups(std::move(lookups)), m_runs(fold()), m_lemmaStarts(1, 0),
      m_lemmaNames(CodeUnitTable::instance().foldMap(Qt::CaseSensitive)),
      m_stemNames(CodeUnitTable::instance().foldMap(Qt::CaseSensitive))
{
}

bool WordTable::isAvailable() const
{
    return m_lookups->isAvailable();
}

QString WordTable::errorString() const
{
    return m_lookups->errorString();
}

// The new words go to the other cores for analysis as they are found.
int WordTable::addLines(const QStringList &lines)
{
    // Ids below this were there before; the call returns it, and analyses are stored from it on.
    const int first = size();
    LemmaAnalysisStream analyses(*m_lookups);
    m_lines = lines;
    // Offsets restart at {0}, and the word ids of earlier lines are dropped, so only these lines
    // can be read back.
    m_lineStarts.assign(1, 0);
    m_lineWords.clear();
    for (const QString &line : lines) {
        WordRuns::forEach(line, [&](int start, int length) {
            const int known = size();
            m_lineWords.push_back(insert(line, start, length));
            // size() grows only when the run is new, so each word goes to analysis once;
            // m_words.back() is its folded form.
            if (size() > known)
                analyses.add(m_words.back());
            return false;
        });
        // The end of this line's ids: lines of 2 and 3 words give offsets {0, 2, 5}.
        m_lineStarts.push_back(int(m_lineWords.size()));
    }
    // keepAnalyses pairs the i-th result with id first + i, so the results must follow the order
    // in which words were added.
    keepAnalyses(first, analyses.finish());
    return first;
}

bool WordTable::holdsLines(const QStringList &lines) const
{
    // Sharing the same list data, and holding one offset per line plus the end, tells that the
    // line ids stored belong to this list.
    return lines.isSharedWith(m_lines) && lines.size() == int(m_lineStarts.size()) - 1;
}

const QString &WordTable::line(int line) const
{
    return m_lines.at(line);
}

WordTable::Ids WordTable::lineWords(int line) const
{
    return {m_lineWords.data() + m_lineStarts[line], m_lineWords.data() + m_lineStarts[line + 1]};
}

int WordTable::add(const QString &word)
{
    const int first = size();
    const int id = insert(word, 0, word.size());
    if (size() > first)
        keepAnalyses(first, {m_lookups->analyse(m_words.back())});
    return id;
}

int WordTable::insert(const QString &text, int start, int length)
{
    const int id = m_runs.insert(WordRuns::unitsOf(text) + start, length);
    // A new id is always the next one, so m_words stays indexed by id.
    if (id == size())
        m_words.push_back(CodeUnitTable::instance().wordFormFolded(text.mid(start, length)));
    return id;
}

void WordTable::keepAnalyses(int first, const std::vector<LemmaLookup::Analysis> &analyses)
{
    for (int i = 0; i < int(analyses.size()); ++i) {
        const int id = first + i;
        // A word the dictionary does not know adds no lemma ids, and its range is left empty.
        for (const QString &lemma : analyses[i].lemmas)
            m_lemmaIds.push_back(intern(m_lemmaNames, m_wordsByLemma, lemma, id));
        m_lemmaStarts.push_back(int(m_lemmaIds.size()));
        // Every word gets exactly one stem id, even when it has no lemmas.
        m_stems.push_back(intern(m_stemNames, m_wordsByStem, analyses[i].stem, id));
    }
}

int WordTable::intern(RunTable<ushort> &names, std::vector<std::vector<int>> &words, const QString &name, int word)
{
    // Lemma and stem names are folded already, so the table only compares them as they are; a new
    // name gets the next id and an empty word list.
    const int id = names.insert(WordRuns::unitsOf(name), name.size());
    if (id == int(words.size()))
        words.emplace_back();
    words[id].push_back(word);
    return id;
}

int WordTable::size() const
{
    return int(m_words.size());
}

int WordTable::find(const ushort *units, int length) const
{
    return m_runs.find(units, length);
}

int WordTable::find(const QString &word) const
{
    return find(WordRuns::unitsOf(word), word.size());
}

const QString &WordTable::word(int id) const
{
    return m_words[id];
}

WordTable::Ids WordTable::lemmas(int id) const
{
    return {m_lemmaIds.data() + m_lemmaStarts[id], m_lemmaIds.data() + m_lemmaStarts[id + 1]};
}

int WordTable::stem(int id) const
{
    return m_stems[id];
}

WordTable::Analysis WordTable::analyseUnlisted(const QString &folded) const
{
    const LemmaLookup::Analysis analysis = m_lookups->analyse(folded);
    const auto idOf = [](const RunTable<ushort> &names, const QString &name) {
        return names.find(WordRuns::unitsOf(name), name.size());
    };
    // known is true only when the dictionary gave lemmas; the stem is -1 when no word of the table
    // has it.
    Analysis result{!analysis.lemmas.isEmpty(), {}, idOf(m_stemNames, analysis.stem)};
    for (const QString &lemma : analysis.lemmas) {
        const int id = idOf(m_lemmaNames, lemma);
        // Lemmas that no word of the table has are left out.
        if (id >= 0)
            result.lemmas.push_back(id);
    }
    return result;
}

const std::vector<int> &WordTable::wordsWithLemma(int lemma) const
{
    return m_wordsByLemma[lemma];
}

const std::vector<int> &WordTable::wordsWithStem(int stem) const
{
    return m_wordsByStem[stem];
}

std::vector<int> WordTable::wordsWithPrefix(const QString &folded)
{
    // Once more than unsortedWords words are unsorted, they are sorted in before the search.
    if (size() - int(m_sorted.size()) > unsortedWords)
        sortIn();
    // Words that start with the prefix follow one another in the sorted order, from the first word
    // not less than it.
    auto it = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), folded,
                               [&](int id, const QString &prefix) { return m_words[id] < prefix; });
    std::vector<int> found;
    for (; it != m_sorted.cend() && m_words[*it].startsWith(folded); ++it)
        found.push_back(*it);
    // Words added since the last sortIn are checked one by one and come after the sorted matches.
    for (int id = int(m_sorted.size()); id < size(); ++id) {
        if (m_words[id].startsWith(folded))
            found.push_back(id);
    }
    return found;
}

// The first eight units of each word, packed so that numbers order like
// the words, settle nearly every comparison without reaching the words.
void WordTable::sortIn()
{
    using Key = std::pair<std::pair<quint64, quint64>, int>;
    // Packs four UTF-16 units into 64 bits, 16 each, padding a short word with 0: "ab" from 0
    // gives 0x0061006200000000, which sorts before "abc".
    const auto packed = [&](int id, int from) {
        const QString &word = m_words[id];
        quint64 key = 0;
        for (int i = from; i < from + 4; ++i)
            key = key << 16 | (i < word.size() ? word.at(i).unicode() : 0);
        return key;
    };
    const int sorted = int(m_sorted.size());
    std::vector<Key> keys;
    for (int id = sorted; id < size(); ++id)
        keys.push_back({{packed(id, 0), packed(id, 4)}, id});
    const auto byWord = [&](int a, int b) { return m_words[a] < m_words[b]; };
    std::sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
        // When both keys tie, the first eight units match, and the whole words decide.
        return a.first != b.first ? a.first < b.first : byWord(a.second, b.second);
    });
    for (const Key &key : keys)
        m_sorted.push_back(key.second);
    // The new ids, sorted among themselves, are merged with the sorted part so that all of
    // m_sorted is ordered by word.
    std::inplace_merge(m_sorted.begin(), m_sorted.begin() + sorted, m_sorted.end(), byWord);
}
