/*
 * Counts, for each word of the text, how many lines hold it, with words matched ignoring case. The
 * lines are cut into slices by LineSlices, and each slice fills its own Tally, so no two slices
 * write to the same state. merge then feeds every slice's words, in slice order, into one Tally,
 * adding up the slices' line counts. count finally sorts the entries by that count.
 */
#include "wordfrequencies.h"

#include "codeunittable.h"
#include "lineslices.h"
#include "runtable.h"
#include "wordruns.h"

#include <algorithm>
#include <vector>

namespace {

// One distinct word of a Tally: where it was first seen, so that its spelling can be read back
// from the text, and how many lines hold it.
struct Word
{
    int lines = 0;
    int lastLine = -1; // so that a line counts once however often it holds the word
    // Line, offset and length of the first occurrence; merge re-reads the word's units from here.
    int firstLine = 0;
    int firstStart = 0;
    int length = 0;
};

// The words of one slice of lines; ids are those of its own run table.
struct Tally
{
    RunTable<ushort> runs{CodeUnitTable::instance().foldMap(Qt::CaseInsensitive)};
    std::vector<Word> words;

    void add(const ushort *units, int line, int start, int length, int lineCount)
    {
        // The run table folds case, so "Cat" and "cat" get one id; an id equal to the current size
        // is a word not seen before.
        const int id = runs.insert(units + start, length);
        if (id == int(words.size()))
            words.push_back(Word{0, -1, line, start, length});
        Word &word = words[id];
        if (word.lastLine != line) {
            word.lastLine = line;
            // lineCount is 1 while a slice is tallied. In merge it is the slice's whole count:
            // "Cat" on 3 lines of slice 0 and "cat" on 2 lines of slice 1 start on different
            // lines, so they add up to 5.
            word.lines += lineCount;
        }
    }
};

void tally(const QStringList &lines, int begin, int end, Tally &tally)
{
    for (int i = begin; i < end; ++i) {
        const QString &line = lines.at(i);
        WordRuns::forEach(line, [&](int start, int length) {
            // Returning false lets the walk go on through every run of the line.
            tally.add(WordRuns::unitsOf(line), i, start, length, 1);
            return false;
        });
    }
}

// Slices are merged in text order, so a word keeps the spelling met first.
QVector<WordFrequencies::Entry> merge(const QStringList &lines, std::vector<Tally> &slices)
{
    Tally all;
    for (const Tally &slice : slices) {
        // Slices hold disjoint lines, and each folded word appears once per slice, so every add
        // here counts once toward the total.
        for (const Word &word : slice.words)
            all.add(lines.at(word.firstLine).utf16(), word.firstLine, word.firstStart, word.length, word.lines);
    }
    QVector<WordFrequencies::Entry> entries;
    entries.reserve(int(all.words.size()));
    for (const Word &word : all.words)
        entries.append({lines.at(word.firstLine).mid(word.firstStart, word.length).toLower(), word.lines});
    return entries;
}

} // namespace

QVector<WordFrequencies::Entry> WordFrequencies::count(const QStringList &lines)
{
    // One Tally per slice; each callback writes only slices[slice].
    std::vector<Tally> slices(LineSlices::countFor(lines.size()));
    LineSlices::run(lines.size(), int(slices.size()), [&](int slice, int begin, int end) {
        tally(lines, begin, end, slices[slice]);
    });
    QVector<Entry> entries = merge(lines, slices);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        // Higher count first; equal counts go by word, so "apple" and "bear" at 4 lines each come
        // out in that order.
        return a.lines != b.lines ? a.lines > b.lines : a.word < b.word;
    });
    return entries;
}
