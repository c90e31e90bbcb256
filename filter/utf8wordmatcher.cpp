#include "utf8wordmatcher.h"

#include "codeunittable.h"
#include "textencoding.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

enum : uchar { Plain = 1, WordUnit = 2 };
// ASCII and the Cyrillic block, whose UTF-8 forms are one byte or two
// bytes led by D0..D3.
constexpr int unitCount = 0x500;

// A character of ASCII or the Cyrillic block, by its UTF-8 bytes: the
// bytes of its folded form.
struct Folded
{
    uchar bytes[2];
    uchar flags;
};

// ASCII by its byte, then the Cyrillic block by the low bits of its two.
using FoldTable = std::array<Folded, 128 + 256>;

bool isAsciiOrCyrillic(ushort u)
{
    return u < 0x80 || (u >= 0x400 && u < unitCount);
}

int indexOf(ushort unit)
{
    return unit < 0x80 ? unit : 128 + (unit & 0xFF);
}

// A character is Plain when it folds (as QString::indexOf folds it) to one of
// these characters that folds to itself, is no word-boundary oddity like
// U+0345, and is a word character exactly when its folded form is.
const FoldTable &foldTable()
{
    static const FoldTable table = [] {
        const CodeUnitTable &codeUnits = CodeUnitTable::instance();
        const ushort *fold = codeUnits.foldMap(Qt::CaseInsensitive);
        const unsigned char *classes = codeUnits.classMap(Qt::CaseInsensitive);
        const auto isWord = [&](ushort u) { return (classes[u] & CodeUnitTable::Word) != 0; };
        FoldTable result{};
        for (ushort u = 0; u < unitCount; ++u) {
            if (!isAsciiOrCyrillic(u))
                continue;
            const ushort f = fold[u];
            const bool odd = classes[u] & (CodeUnitTable::Crossing | CodeUnitTable::FoldsLikeCrossing);
            const bool plain = isAsciiOrCyrillic(f) && fold[f] == f && isWord(u) == isWord(f) && !odd;
            const uchar flags = uchar((plain ? Plain : 0) | (isWord(u) ? WordUnit : 0));
            result[indexOf(u)] = f < 0x80 ? Folded{{uchar(f), 0}, flags}
                                          : Folded{{uchar(0xC0 | (f >> 6)), uchar(0x80 | (f & 0x3F))}, flags};
        }
        return result;
    }();
    return table;
}

// The entry of the character at p, or null for any other.
const Folded *entryAt(const FoldTable &table, const uchar *p, const uchar *end)
{
    if (p[0] < 0x80)
        return &table[p[0]];
    if (uchar(p[0] - 0xD0) > 3 || p + 1 == end || (p[1] & 0xC0) != 0x80)
        return nullptr;
    return &table[128 + (((p[0] & 3) << 6) | (p[1] & 0x3F))];
}

// The character of folded text at `at`, which starts one.
bool isWordAt(const uchar *folded, int at, int size)
{
    return at < size && (entryAt(foldTable(), folded + at, folded + size)->flags & WordUnit);
}

// The character of folded text that ends at `at`.
bool isWordBefore(const uchar *folded, int at)
{
    if (at == 0)
        return false;
    const int start = folded[at - 1] < 0x80 ? at - 1 : at - 2;
    return entryAt(foldTable(), folded + start, folded + at)->flags & WordUnit;
}

// Whether two occurrences can overlap: a proper prefix equals a suffix.
bool overlapsItself(const std::vector<uchar> &word)
{
    const size_t n = word.size();
    for (size_t shift = 1; shift < n; ++shift) {
        if (memcmp(word.data(), word.data() + shift, n - shift) == 0)
            return true;
    }
    return false;
}

// Past eight bytes at a time of ASCII and two-byte sequences, most of any
// text here: each lead C2..DF followed by a continuation byte 80..BF, and
// none of these without the other. Stops at the start of a sequence.
const uchar *skipAsciiAndTwoByteSequences(const uchar *p, const uchar *end)
{
    constexpr quint64 high = 0x8080808080808080ull;
    quint64 carry = 0; // the last word ended in a lead
    for (; end - p >= 8; p += 8) {
        // The first byte lowest, so a lead's bit moves to its follower's by << 8.
        const quint64 word = qFromLittleEndian<quint64>(p);
        const quint64 bit6 = (word << 1) & high;
        const quint64 bit5 = (word << 2) & high;
        const quint64 continuation = word & high & ~bit6;
        const quint64 lead = word & high & bit6 & ~bit5;
        // A lead C0 or C1, whose bits 4..1 are all zero.
        const quint64 overlong = lead & ~(((word & 0x1E1E1E1E1E1E1E1Eull) + 0x7E7E7E7E7E7E7E7Eull) & high);
        if ((word & high & bit6 & bit5) || overlong || ((lead << 8) | carry) != continuation)
            break;
        carry = lead >> 56;
    }
    return carry ? p - 1 : p;
}

qint64 strayBytesIn(const uchar *p, const uchar *end)
{
    qint64 stray = 0;
    for (p = skipAsciiAndTwoByteSequences(p, end); p < end; p = skipAsciiAndTwoByteSequences(p, end)) {
        const int length = *p < 0x80 ? 1 : TextEncoding::sequenceLength(p, end);
        stray += length == 0;
        p += qMax(length, 1);
    }
    return stray;
}

} // namespace

Utf8WordMatcher::Utf8WordMatcher(const QStringList &words)
    : m_exact(words, Qt::CaseInsensitive), m_left(QStringList(), Qt::CaseInsensitive)
{
    QStringList left;
    for (const QString &word : words)
        addWord(word, left);
    m_left = WholeWordMatcher(left, Qt::CaseInsensitive);
}

// A word holding a character that no ASCII or Cyrillic character folds like
// never counts in a line the bytes decide; such lines are its only concern
// of the exact engine's.
void Utf8WordMatcher::addWord(const QString &word, QStringList &left)
{
    if (word.isEmpty())
        return;
    m_empty = false;
    const FoldTable &table = foldTable();
    const CodeUnitTable &codeUnits = CodeUnitTable::instance();
    const ushort *fold = codeUnits.foldMap(Qt::CaseInsensitive);
    const unsigned char *classes = codeUnits.classMap(Qt::CaseInsensitive);
    std::vector<uchar> folded;
    std::vector<bool> isWord;
    for (const QChar c : word) {
        const ushort f = fold[c.unicode()];
        if (!isAsciiOrCyrillic(f) || !(table[indexOf(f)].flags & Plain) || fold[f] != f)
            return;
        const bool wordUnit = table[indexOf(f)].flags & WordUnit;
        m_bytesDecide = m_bytesDecide && wordUnit == bool(classes[c.unicode()] & CodeUnitTable::Word);
        folded.push_back(table[indexOf(f)].bytes[0]);
        if (f >= 0x80)
            folded.push_back(table[indexOf(f)].bytes[1]);
        isWord.resize(folded.size(), wordUnit);
    }
    fileWord(folded, isWord, left, word);
}

// As WholeWordMatcher files its words: a counted occurrence places the
// word's longest run of word characters on a whole run of the line.
void Utf8WordMatcher::fileWord(const std::vector<uchar> &folded, const std::vector<bool> &isWord, QStringList &left,
                               const QString &word)
{
    const int n = int(folded.size());
    int best = 0;
    int bestEnd = 0;
    for (int i = 0; i < n;) {
        const int start = std::find(isWord.begin() + i, isWord.end(), true) - isWord.begin();
        i = std::find(isWord.begin() + start, isWord.end(), false) - isWord.begin();
        if (i - start > bestEnd - best) {
            best = start;
            bestEnd = i;
        }
    }
    if (bestEnd == best) {
        left << word;
        m_leftStarts[folded.front()] = true;
        m_anyLeftStart = true;
        return;
    }
    RunWords &run = runWords(folded, best, bestEnd);
    if (bestEnd - best == n) {
        run.whole = true;
    } else if (overlapsItself(folded)) {
        // One occurrence can hide the next: the plain search decides.
        run.left = true;
        left << word;
    } else {
        run.anchored.push_back({best, n, int(m_foldedWords.size())});
        m_foldedWords.insert(m_foldedWords.end(), folded.begin(), folded.end());
    }
}

Utf8WordMatcher::RunWords &Utf8WordMatcher::runWords(const std::vector<uchar> &folded, int start, int end)
{
    const size_t id = size_t(m_runs.insert(folded.data() + start, end - start));
    if (id >= m_byRun.size())
        m_byRun.resize(id + 1);
    return m_byRun[id];
}

bool Utf8WordMatcher::holdsStopWord(const char *utf8, int size, qint64 *strayBytes) const
{
    const auto *line = reinterpret_cast<const uchar *>(utf8);
    if (m_empty) {
        *strayBytes += strayBytesIn(line, line + size);
        return false;
    }
    thread_local std::vector<uchar> folded;
    thread_local std::vector<Hit> hits;
    if (m_bytesDecide) {
        folded.resize(std::max(folded.size(), size_t(size)));
        hits.clear();
        int end = size;
        switch (foldLine(line, &end, folded.data(), hits)) {
        case WholeWord:
            *strayBytes += strayBytesIn(line + end, line + size);
            return true;
        case AllFolded:
            return holdsInFolded(line, folded.data(), size, hits);
        case Undecided:
            break;
        }
    }
    thread_local const TextEncoding text = TextEncoding::utf8();
    return m_exact.containsAny(text.decode(utf8, size, strayBytes));
}

// Folds an ASCII and Cyrillic line into `folded`, its runs of word
// characters that some word is filed under into `hits`. A run that is a
// whole stop word ends it at *end: nothing after it can hide or undo that.
Utf8WordMatcher::Fold Utf8WordMatcher::foldLine(const uchar *line, int *end, uchar *folded, std::vector<Hit> &hits) const
{
    const FoldTable &table = foldTable();
    const uchar *last = line + *end;
    int runStart = -1;
    for (const uchar *p = line; p < last;) {
        const Folded *entry = entryAt(table, p, last);
        if (!entry || !(entry->flags & Plain))
            return Undecided;
        const int at = int(p - line);
        folded[at] = entry->bytes[0];
        if (*p >= 0x80)
            folded[at + 1] = entry->bytes[1];
        p += *p < 0x80 ? 1 : 2;
        if (entry->flags & WordUnit) {
            runStart = runStart < 0 ? at : runStart;
        } else if (runStart >= 0) {
            if (lookUp(folded, runStart, at, hits)) {
                *end = at;
                return WholeWord;
            }
            runStart = -1;
        }
    }
    return runStart >= 0 && lookUp(folded, runStart, *end, hits) ? WholeWord : AllFolded;
}

// True for a run that is a whole stop word.
bool Utf8WordMatcher::lookUp(const uchar *folded, int start, int end, std::vector<Hit> &hits) const
{
    const int run = m_runs.find(folded + start, end - start);
    if (run < 0)
        return false;
    hits.push_back({start, run});
    return m_byRun[size_t(run)].whole;
}

bool Utf8WordMatcher::holdsInFolded(const uchar *line, const uchar *folded, int size, const std::vector<Hit> &hits) const
{
    bool left = false;
    for (const Hit &hit : hits) {
        const RunWords &run = m_byRun[size_t(hit.run)];
        for (const Anchored &a : run.anchored) {
            if (countedAt(folded, size, hit.start - a.offset, a))
                return true;
        }
        left = left || run.left;
    }
    if (!left && !mayHoldLeftWord(folded, size))
        return false;
    return m_left.containsAny(QString::fromUtf8(reinterpret_cast<const char *>(line), size));
}

bool Utf8WordMatcher::countedAt(const uchar *folded, int size, int start, const Anchored &a) const
{
    const int end = start + a.length;
    return start >= 0 && end <= size && memcmp(folded + start, m_foldedWords.data() + a.folded, size_t(a.length)) == 0
            && !isWordBefore(folded, start) && !isWordAt(folded, end, size);
}

bool Utf8WordMatcher::mayHoldLeftWord(const uchar *folded, int size) const
{
    return m_anyLeftStart && std::any_of(folded, folded + size, [&](uchar b) { return m_leftStarts[b]; });
}
