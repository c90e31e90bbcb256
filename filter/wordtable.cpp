#include "wordtable.h"

#include "codeunittable.h"
#include "lineslices.h"
#include "wordruns.h"

#include <algorithm>
#include <numeric>

namespace {

// Words added one at a time, as entries bring them, are searched one by one
// until there are this many; then they are sorted in.
constexpr int unsortedWords = 4096;

const ushort *fold()
{
    return CodeUnitTable::instance().wordFormFoldMap();
}

} // namespace

WordTable::WordTable(std::shared_ptr<const LemmaLookupPool> lookups)
    : m_lookups(std::move(lookups)), m_runs(fold()), m_lemmaStarts(1, 0)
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

// Each core gathers the words of its slice that the table lacks; the slices
// are merged in line order, and the new words analysed on every core.
int WordTable::addLines(const QStringList &lines)
{
    const int first = size();
    std::vector<std::vector<Spelling>> slices(LineSlices::countFor(lines.size()));
    LineSlices::run(lines.size(), int(slices.size()), [&](int slice, int begin, int end) {
        slices[slice] = newWords(lines, begin, end);
    });
    for (const std::vector<Spelling> &slice : slices) {
        for (const Spelling &s : slice) {
            if (find(WordRuns::unitsOf(lines.at(s.line)) + s.start, s.length) < 0)
                insert(CodeUnitTable::instance().wordFormFolded(lines.at(s.line).mid(s.start, s.length)));
        }
    }
    addAnalyses(first);
    return first;
}

std::vector<WordTable::Spelling> WordTable::newWords(const QStringList &lines, int begin, int end) const
{
    RunTable seen(fold());
    std::vector<Spelling> found;
    for (int i = begin; i < end; ++i) {
        const QString &line = lines.at(i);
        WordRuns::forEach(line, [&](int start, int length) {
            const ushort *units = WordRuns::unitsOf(line) + start;
            if (find(units, length) < 0 && seen.insert(units, length) == int(found.size()))
                found.push_back({i, start, length});
            return false;
        });
    }
    return found;
}

int WordTable::add(const QString &word)
{
    const int id = find(word);
    if (id >= 0)
        return id;
    addAnalyses(insert(CodeUnitTable::instance().wordFormFolded(word)));
    return size() - 1;
}

int WordTable::insert(const QString &folded)
{
    m_words.push_back(folded);
    return m_runs.insert(WordRuns::unitsOf(folded), folded.size());
}

void WordTable::addAnalyses(int first)
{
    QStringList words;
    for (int id = first; id < size(); ++id)
        words.append(m_words[id]);
    const std::vector<LemmaLookup::Analysis> analyses = m_lookups->analyseAll(words);
    for (int i = 0; i < int(analyses.size()); ++i) {
        const int id = first + i;
        for (const QString &lemma : analyses[i].lemmas)
            m_lemmaIds.push_back(intern(m_lemmaIdsByName, m_wordsByLemma, lemma, id));
        m_lemmaStarts.push_back(int(m_lemmaIds.size()));
        m_stems.push_back(intern(m_stemIdsByName, m_wordsByStem, analyses[i].stem, id));
    }
}

int WordTable::intern(QHash<QString, int> &ids, std::vector<std::vector<int>> &words, const QString &key, int word)
{
    const auto it = ids.constFind(key);
    const int id = it != ids.cend() ? it.value() : int(words.size());
    if (id == int(words.size())) {
        ids.insert(key, id);
        words.emplace_back();
    }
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
    Analysis result{!analysis.lemmas.isEmpty(), {}, m_stemIdsByName.value(analysis.stem, -1)};
    for (const QString &lemma : analysis.lemmas) {
        const auto it = m_lemmaIdsByName.constFind(lemma);
        if (it != m_lemmaIdsByName.cend())
            result.lemmas.push_back(it.value());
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
    const auto byWord = [&](int a, int b) { return m_words[a] < m_words[b]; };
    const int sorted = int(m_sorted.size());
    if (size() - sorted > unsortedWords) {
        m_sorted.resize(size());
        std::iota(m_sorted.begin() + sorted, m_sorted.end(), sorted);
        std::sort(m_sorted.begin() + sorted, m_sorted.end(), byWord);
        std::inplace_merge(m_sorted.begin(), m_sorted.begin() + sorted, m_sorted.end(), byWord);
    }
    auto it = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), folded,
                               [&](int id, const QString &prefix) { return m_words[id] < prefix; });
    std::vector<int> found;
    for (; it != m_sorted.cend() && m_words[*it].startsWith(folded); ++it)
        found.push_back(*it);
    for (int id = int(m_sorted.size()); id < size(); ++id) {
        if (m_words[id].startsWith(folded))
            found.push_back(id);
    }
    return found;
}
