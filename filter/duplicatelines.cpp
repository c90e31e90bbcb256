#include "duplicatelines.h"

#include "codeunittable.h"
#include "lineslices.h"
#include "wordruns.h"

#include <algorithm>
#include <vector>

namespace {

struct Span
{
    int start;
    int length;
};

const ushort *unitsOf(const QString &s)
{
    return reinterpret_cast<const ushort *>(s.constData());
}

const ushort *foldMap(DuplicateLines::Folding folding)
{
    const CodeUnitTable &table = CodeUnitTable::instance();
    return folding == DuplicateLines::CaseAndYo ? table.wordFormFoldMap() : table.foldMap(Qt::CaseInsensitive);
}

void collectWords(const QString &line, std::vector<Span> &words)
{
    words.clear();
    WordRuns::forEach(line, [&](int start, int length) { words.push_back({start, length}); });
}

// The finaliser of SplitMix64: spreads every input bit over the whole word.
quint64 mixed(quint64 x)
{
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

quint64 foldedWordHash(const ushort *units, const Span &word, const ushort *fold)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (int i = word.start; i < word.start + word.length; ++i)
        hash = (hash ^ fold[units[i]]) * 0x100000001b3ULL;
    return mixed(hash);
}

// Lines that say the same hash alike: in order, a chain over the words; in
// any order, a sum, which the order of its terms does not change.
quint64 hashOf(const QString &line, DuplicateLines::Order order, const ushort *fold)
{
    const ushort *units = unitsOf(line);
    quint64 hash = 0;
    WordRuns::forEach(line, [&](int start, int length) {
        const quint64 word = foldedWordHash(units, {start, length}, fold);
        hash = order == DuplicateLines::SameOrder ? mixed(hash + word) : hash + word;
    });
    return hash;
}

// Folded units compared the way QString orders units.
int compareWords(const ushort *a, const Span &wa, const ushort *b, const Span &wb, const ushort *fold)
{
    const int common = std::min(wa.length, wb.length);
    for (int i = 0; i < common; ++i) {
        const ushort ua = fold[a[wa.start + i]];
        const ushort ub = fold[b[wb.start + i]];
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return wa.length - wb.length;
}

void sortWords(const ushort *units, std::vector<Span> &words, const ushort *fold)
{
    std::sort(words.begin(), words.end(),
              [&](const Span &x, const Span &y) { return compareWords(units, x, units, y, fold) < 0; });
}

// The check behind every hash that matched, without a key: words land in
// buffers the caller keeps, so this allocates next to nothing.
class Comparer
{
public:
    Comparer(DuplicateLines::Order order, const ushort *fold) : m_order(order), m_fold(fold) {}

    bool same(const QString &a, const QString &b)
    {
        collectWords(a, m_a);
        collectWords(b, m_b);
        if (m_a.size() != m_b.size())
            return false;
        if (m_order == DuplicateLines::AnyOrder) {
            sortWords(unitsOf(a), m_a, m_fold);
            sortWords(unitsOf(b), m_b, m_fold);
        }
        for (std::size_t i = 0; i < m_a.size(); ++i) {
            if (compareWords(unitsOf(a), m_a[i], unitsOf(b), m_b[i], m_fold) != 0)
                return false;
        }
        return true;
    }

private:
    DuplicateLines::Order m_order;
    const ushort *m_fold;
    std::vector<Span> m_a;
    std::vector<Span> m_b;
};

// Open addressing over the hashes, each slot holding the first line met with
// its hash; a hash shared by lines that differ takes a slot per kind.
class FirstLines
{
public:
    explicit FirstLines(int lines)
    {
        int capacity = 16;
        while (capacity < 2 * lines)
            capacity *= 2;
        m_slots.assign(capacity, Slot{0, -1});
    }

    // True when an earlier line says the same; the line is taken in otherwise.
    bool repeats(const QStringList &lines, int line, quint64 hash, Comparer &comparer)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = std::size_t(hash) & mask;; slot = (slot + 1) & mask) {
            Slot &s = m_slots[slot];
            if (s.line < 0) {
                s = Slot{hash, line};
                return false;
            }
            if (s.hash == hash && comparer.same(lines.at(s.line), lines.at(line)))
                return true;
        }
    }

private:
    struct Slot
    {
        quint64 hash;
        int line;
    };

    std::vector<Slot> m_slots;
};

// Each core takes the lines whose hashes fall in its share, in source order,
// so every group of lines that say the same is met by one core, first line first.
std::vector<unsigned char> repeatedLines(const QStringList &lines, DuplicateLines::Order order,
                                         DuplicateLines::Folding folding)
{
    const ushort *fold = foldMap(folding);
    const int count = lines.size();
    std::vector<quint64> hashes(count);
    const int cores = LineSlices::countFor(count);
    LineSlices::run(count, cores, [&](int, int begin, int end) {
        for (int i = begin; i < end; ++i)
            hashes[i] = hashOf(lines.at(i), order, fold);
    });
    std::vector<unsigned char> repeat(count, 0);
    LineSlices::run(cores, cores, [&](int share, int, int) {
        FirstLines firstLines(count / cores + 1);
        Comparer comparer(order, fold);
        for (int i = 0; i < count; ++i) {
            if (int((hashes[i] >> 40) % quint64(cores)) == share)
                repeat[i] = firstLines.repeats(lines, i, hashes[i], comparer);
        }
    });
    return repeat;
}

} // namespace

QString DuplicateLines::key(const QString &line, Order order, Folding folding)
{
    const ushort *fold = foldMap(folding);
    std::vector<Span> words;
    collectWords(line, words);
    if (order == AnyOrder)
        sortWords(unitsOf(line), words, fold);
    QString key;
    key.reserve(line.size());
    for (const Span &word : words) {
        if (!key.isEmpty())
            key += QLatin1Char(' ');
        for (int i = word.start; i < word.start + word.length; ++i)
            key += QChar(fold[line.at(i).unicode()]);
    }
    return key;
}

QStringList DuplicateLines::withoutRepeats(const QStringList &lines, Order order, Folding folding, int *removed)
{
    const std::vector<unsigned char> repeat = repeatedLines(lines, order, folding);
    QStringList kept;
    kept.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (!repeat[i])
            kept.append(lines.at(i));
    }
    if (removed)
        *removed = lines.size() - kept.size();
    return kept;
}
