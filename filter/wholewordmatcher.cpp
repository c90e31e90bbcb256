#include "wholewordmatcher.h"

#include "codeunittable.h"

#include <algorithm>
#include <numeric>

namespace {

bool isWordChar(const QString &s, int i)
{
    return i >= 0 && i < s.size() && s.at(i).isLetterOrNumber();
}

// The plain search: QString::indexOf from 0, resuming at the end of every
// occurrence whether it counted or not.
template<typename Visit>
void forEachCounted(const QString &line, const QString &word, Qt::CaseSensitivity cs, Visit visit)
{
    if (word.isEmpty())
        return;
    for (int pos = line.indexOf(word, 0, cs); pos >= 0; pos = line.indexOf(word, pos + word.size(), cs)) {
        const int end = pos + word.size();
        if (!isWordChar(line, pos - 1) && !isWordChar(line, end) && !visit(pos))
            return;
    }
}

bool hasCounted(const QString &line, const QString &word, Qt::CaseSensitivity cs)
{
    bool found = false;
    forEachCounted(line, word, cs, [&](int) { found = true; return false; });
    return found;
}

const ushort *unitsOf(const QString &s)
{
    // Not utf16(), which may write to a raw-data string.
    return reinterpret_cast<const ushort *>(s.constData());
}

// Whether two occurrences of the units can overlap: a proper prefix equals
// a suffix (the border of the prefix function).
bool hasBorder(const ushort *units, int length)
{
    std::vector<int> border(length, 0);
    for (int i = 1, k = 0; i < length; ++i) {
        while (k > 0 && units[i] != units[k])
            k = border[k - 1];
        if (units[i] == units[k])
            ++k;
        border[i] = k;
    }
    return border[length - 1] > 0;
}

// Orders values by key, stably: key k owns values[starts[k]] to
// values[starts[k + 1]].
template<typename T>
void groupByKey(const std::vector<std::pair<int, T>> &pairs, int keyCount,
                std::vector<int> &starts, std::vector<T> &values)
{
    starts.assign(keyCount + 1, 0);
    for (const auto &p : pairs)
        ++starts[p.first + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<int> next(starts.begin(), starts.end() - 1);
    values.resize(pairs.size());
    for (const auto &p : pairs)
        values[next[p.first]++] = p.second;
}

} // namespace

WholeWordMatcher::WholeWordMatcher(const QStringList &words, Qt::CaseSensitivity cs)
    : m_words(words), m_cs(cs),
      m_fold(CodeUnitTable::instance().foldMap(cs)),
      m_classes(CodeUnitTable::instance().classMap(cs)),
      m_runs(m_fold), m_isAcross(words.size())
{
    std::vector<std::pair<int, int>> whole;
    std::vector<std::pair<int, Anchored>> anchored;
    for (int i = 0; i < m_words.size(); ++i)
        addWord(i, whole, anchored);
    groupByKey(whole, m_runs.size(), m_wholeStarts, m_wholeWords);
    groupByKey(anchored, m_runs.size(), m_anchoredStarts, m_anchored);
    markUnanchoredStarts();
}

// A word made of word units can only count where it folds like a whole run of
// the line. Any other word is filed under one of its runs, which a counted
// occurrence always places on a whole run of the line (the word's own
// non-word units bound it); the longest run is likely the rarest.
void WholeWordMatcher::addWord(int index, std::vector<std::pair<int, int>> &whole,
                               std::vector<std::pair<int, Anchored>> &anchored)
{
    const QString &word = m_words.at(index);
    const ushort *units = unitsOf(word);
    const int length = word.size();
    if (length == 0)
        return;
    const auto crosses = [&](ushort u) { return (m_classes[u] & CodeUnitTable::Crossing) != 0; };
    const auto foldsLikeCrossing = [&](ushort u) { return (m_classes[u] & CodeUnitTable::FoldsLikeCrossing) != 0; };
    if (std::any_of(units, units + length, foldsLikeCrossing)) {
        m_across.push_back(index);
        m_isAcross[index] = true;
    }
    const std::pair<int, int> run = longestRun(units, length);
    if (run.second == run.first || std::any_of(units, units + length, crosses)) {
        m_unanchored.push_back(index);
        return;
    }
    const int id = m_runs.insert(units + run.first, run.second - run.first);
    if (run.second - run.first == length) {
        whole.emplace_back(id, index);
        return;
    }
    const int folded = int(m_foldedUnits.size());
    for (int i = 0; i < length; ++i)
        m_foldedUnits.push_back(m_fold[units[i]]);
    // Where occurrences can overlap, one can hide the next; surrogates fold
    // in pairs. Both are left to the plain search.
    const bool literal = std::any_of(units, units + length, [](ushort u) { return QChar::isSurrogate(u); })
            || hasBorder(m_foldedUnits.data() + folded, length);
    anchored.emplace_back(id, Anchored{index, run.first, length, folded, literal});
}

// Start and end of the first of the longest runs of word units; empty when
// there is none.
std::pair<int, int> WholeWordMatcher::longestRun(const ushort *units, int length) const
{
    const auto isWord = [&](ushort u) { return (m_classes[u] & CodeUnitTable::Word) != 0; };
    std::pair<int, int> best(0, 0);
    const ushort *end = units + length;
    for (const ushort *start = std::find_if(units, end, isWord); start != end;) {
        const ushort *stop = std::find_if_not(start, end, isWord);
        if (stop - start > best.second - best.first)
            best = {int(start - units), int(stop - units)};
        start = std::find_if(stop, end, isWord);
    }
    return best;
}

// An occurrence of a word without a run starts at a unit that folds like the
// word's first unit: indexOf folds the first unit of a match by itself.
void WholeWordMatcher::markUnanchoredStarts()
{
    m_unanchoredStarts.assign(m_unanchored.empty() ? 0 : 0x10000 / 64, 0);
    for (int word : m_unanchored) {
        const ushort u = m_fold[m_words.at(word).at(0).unicode()];
        m_unanchoredStarts[u / 64] |= quint64(1) << (u % 64);
    }
}

bool WholeWordMatcher::mayHoldUnanchored(const QString &line) const
{
    if (m_unanchored.empty())
        return false;
    const ushort *s = unitsOf(line);
    return std::any_of(s, s + line.size(), [&](ushort unit) {
        const ushort u = m_fold[unit];
        return (m_unanchoredStarts[u / 64] >> (u % 64)) & 1;
    });
}

bool WholeWordMatcher::holdsCrossing(const QString &line) const
{
    if (m_across.empty())
        return false;
    const ushort *s = unitsOf(line);
    return std::any_of(s, s + line.size(), [&](ushort unit) { return m_classes[unit] & CodeUnitTable::Crossing; });
}

bool WholeWordMatcher::leftToPlainSearch(int word, bool crossing) const
{
    return crossing && m_isAcross[word];
}

// Calls visit(start, length, run id) for every maximal run of word units that
// is a key, until it returns true.
template<typename Visit>
bool WholeWordMatcher::scanRuns(const QString &line, Visit visit) const
{
    const ushort *s = unitsOf(line);
    const int n = line.size();
    int i = 0;
    while (i < n) {
        if (!(m_classes[s[i]] & CodeUnitTable::Word)) {
            ++i;
            continue;
        }
        const int start = i;
        while (++i < n && (m_classes[s[i]] & CodeUnitTable::Word)) {
        }
        const int run = m_runs.find(s + start, i - start);
        if (run >= 0 && visit(start, i - start, run))
            return true;
    }
    return false;
}

// In a line with a Crossing unit the words that can match across it are left
// to the plain search.
bool WholeWordMatcher::runMatches(const QString &line, int runStart, int run, bool crossing) const
{
    const auto skipped = [&](int word) { return leftToPlainSearch(word, crossing); };
    for (int i = m_wholeStarts[run]; i < m_wholeStarts[run + 1]; ++i) {
        if (!skipped(m_wholeWords[i]))
            return true;
    }
    for (int i = m_anchoredStarts[run]; i < m_anchoredStarts[run + 1]; ++i) {
        const Anchored &a = m_anchored[i];
        if (!skipped(a.word)
            && (a.literal ? hasCounted(line, m_words.at(a.word), m_cs) : countedAt(line, runStart - a.offset, a)))
            return true;
    }
    return false;
}

bool WholeWordMatcher::countedAt(const QString &line, int start, const Anchored &a) const
{
    const int end = start + a.length;
    if (start < 0 || end > line.size())
        return false;
    const ushort *s = unitsOf(line);
    const ushort *folded = m_foldedUnits.data() + a.folded;
    for (int i = 0; i < a.length; ++i) {
        if (m_fold[s[start + i]] != folded[i])
            return false;
    }
    return (start == 0 || !(m_classes[s[start - 1]] & CodeUnitTable::Word))
            && (end == line.size() || !(m_classes[s[end]] & CodeUnitTable::Word));
}

bool WholeWordMatcher::containsAny(const QString &line) const
{
    const auto counted = [&](int word) { return hasCounted(line, m_words.at(word), m_cs); };
    const bool crossing = holdsCrossing(line);
    return scanRuns(line, [&](int start, int, int run) { return runMatches(line, start, run, crossing); })
            || (crossing && std::any_of(m_across.cbegin(), m_across.cend(), counted))
            || (mayHoldUnanchored(line) && std::any_of(m_unanchored.cbegin(), m_unanchored.cend(), counted));
}

QVector<WholeWordMatcher::Occurrence> WholeWordMatcher::occurrences(const QString &line) const
{
    QVector<Occurrence> result;
    std::vector<int> literal;
    if (mayHoldUnanchored(line))
        literal = m_unanchored;
    const bool crossing = holdsCrossing(line);
    if (crossing)
        literal.insert(literal.end(), m_across.cbegin(), m_across.cend());
    const auto skipped = [&](int word) { return leftToPlainSearch(word, crossing); };
    scanRuns(line, [&](int start, int length, int run) {
        for (int i = m_wholeStarts[run]; i < m_wholeStarts[run + 1]; ++i) {
            if (!skipped(m_wholeWords[i]))
                result.append({m_wholeWords[i], start, length});
        }
        for (int i = m_anchoredStarts[run]; i < m_anchoredStarts[run + 1]; ++i) {
            const Anchored &a = m_anchored[i];
            if (a.literal)
                literal.push_back(a.word);
            else if (!skipped(a.word) && countedAt(line, start - a.offset, a))
                result.append({a.word, start - a.offset, a.length});
        }
        return false;
    });
    appendLiteral(line, literal, result);
    std::sort(result.begin(), result.end(), [](const Occurrence &a, const Occurrence &b) {
        return a.word != b.word ? a.word < b.word : a.start < b.start;
    });
    return result;
}

void WholeWordMatcher::appendLiteral(const QString &line, std::vector<int> &words,
                                     QVector<Occurrence> &result) const
{
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (int word : words) {
        const int length = m_words.at(word).size();
        forEachCounted(line, m_words.at(word), m_cs, [&](int pos) {
            result.append({word, pos, length});
            return true;
        });
    }
}
