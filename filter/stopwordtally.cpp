/*
 * Counts, for each stop-word entry, the lines it matches and the lines it alone matches, and lists
 * every removed line with one entry. count splits the lines into consecutive slices and tallies
 * each slice into its own StopWordTally on its own thread. It then adds the slices to the first in
 * slice order. A shared stop flag, polled now and then, can end every slice early.
 */
#include "stopwordtally.h"

#include "entrymatcher.h"
#include "lineslices.h"

#include <vector>

namespace {

// Looked at every so many lines: often enough to end soon, seldom enough to cost nothing.
constexpr int linesBetweenStopChecks = 1024;

bool stopped(const std::atomic_bool *stop)
{
    // A null pointer means the count can't be stopped.
    return stop && stop->load(std::memory_order_relaxed);
}

void tallyLine(int line, const std::vector<int> &entries, StopWordTally &tally)
{
    // A line that no entry matches adds nothing; any line with an entry is a removed line.
    if (entries.empty())
        return;
    for (int entry : entries)
        ++tally.matched[entry];
    // A line matched by two entries counts in matched for both and in matchedAlone for neither.
    if (entries.size() == 1)
        ++tally.matchedAlone[entries.front()];
    // The removed line is put down with the first entry that matches reports.
    tally.removed.append({line, entries.front()});
}

void tallySlice(const QStringList &lines, int begin, int end, const EntryMatcher &matcher,
                const std::atomic_bool *stop, StopWordTally &tally)
{
    const int entryCount = matcher.entries().size();
    // Each slice sizes its own arrays to the entry count, so add can sum them index by index.
    tally.matched.fill(0, entryCount);
    tally.matchedAlone.fill(0, entryCount);
    std::vector<int> entries;
    for (int i = begin; i < end; ++i) {
        // Polled at the slice's first line and at every 1024th after it; a stopped slice returns
        // its counts so far with complete still false.
        if ((i - begin) % linesBetweenStopChecks == 0 && stopped(stop))
            return;
        matcher.matches(lines.at(i), entries);
        tallyLine(i, entries, tally);
    }
    // Reached only when every line of the slice was tallied.
    tally.complete = true;
}

// Slices follow each other in source order, so their removed lines do too.
void add(StopWordTally &total, const StopWordTally &slice)
{
    for (int entry = 0; entry < total.matched.size(); ++entry) {
        total.matched[entry] += slice.matched.at(entry);
        total.matchedAlone[entry] += slice.matchedAlone.at(entry);
    }
    total.removed += slice.removed;
    // One incomplete slice makes the whole total incomplete.
    total.complete = total.complete && slice.complete;
}

} // namespace

StopWordTally StopWordTally::count(const QStringList &lines, const EntryMatcher &matcher,
                                   const std::atomic_bool *stop)
{
    // countFor gives at least one slice, so front() exists even for no lines; that lone slice is
    // then empty and complete.
    std::vector<StopWordTally> slices(LineSlices::countFor(lines.size()));
    LineSlices::run(lines.size(), int(slices.size()), [&](int slice, int begin, int end) {
        tallySlice(lines, begin, end, matcher, stop, slices[slice]);
    });
    StopWordTally total = std::move(slices.front());
    for (std::size_t s = 1; s < slices.size(); ++s)
        add(total, slices[s]);
    return total;
}

QString StopWordTally::removedRecord(const QString &entry, const QString &line)
{
    QString reason = entry;
    // Only the entry is cleaned and the line stays as it is, so the first tab of a record ends the
    // reason: the entry a, tab, b is written as a b followed by the tab.
    for (QChar &c : reason) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return reason + QLatin1Char('\t') + line;
}
