/*
 * Measures how much slower a whole-word matcher checks lines holding U+0345 than the same lines
 * without it, as a ratio held to at most 3. Phrases and stop words come from a generator with a
 * fixed seed. A second comparison replaces ten stop words with words that begin with ι.
 */
#include "crossingbench.h"

#include "benchtable.h"
#include "keyworddatagenerator.h"
#include "wholewordmatcher.h"

#include <QElapsedTimer>
#include <QStringList>

namespace {

constexpr quint64 seed = 20261213;
constexpr int lineCount = 10000;
constexpr int stopWordCount = 100000;

// The matcher's answers are dropped; only the time to check every line counts.
double millisecondsToCheck(const WholeWordMatcher &matcher, const QStringList &lines)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &line : lines)
        matcher.containsAny(line);
    return timer.nsecsElapsed() / 1e6;
}

QStringList withYpogegrammeni(QStringList lines)
{
    // The unit goes in the middle of each line: a line of 20 units gets it at index 10.
    for (QString &line : lines)
        line.insert(line.size() / 2, QChar(0x0345));
    return lines;
}

void compare(BenchTable &table, const QString &words, const QStringList &stopWords, const QStringList &lines)
{
    const WholeWordMatcher matcher(stopWords, Qt::CaseInsensitive);
    const QStringList crossingLines = withYpogegrammeni(lines);
    // Once untimed, so neither figure pays for a cold cache.
    millisecondsToCheck(matcher, lines);
    // Both timings use the same matcher, and the only difference between their inputs is the
    // inserted unit.
    const double plain = millisecondsToCheck(matcher, lines);
    const double crossing = millisecondsToCheck(matcher, crossingLines);
    table.atMost(QStringLiteral("10k lines, U+0345 / none (%1 / %2 ms), 100k stop words%3")
                     .arg(crossing, 0, 'f', 1)
                     .arg(plain, 0, 'f', 1)
                     .arg(words),
                 plain > 0 ? crossing / plain : 0, 3, QStringLiteral("x"));
}

} // namespace

void benchCrossingLines(BenchTable &table)
{
    KeywordDataGenerator generator(seed);
    QStringList stopWords = generator.stopWords(stopWordCount);
    const QStringList lines = generator.phrases(lineCount);
    compare(table, QString(), stopWords, lines);
    // Words that can match across the unit are searched plainly in such lines.
    for (int i = 0; i < 10; ++i)
        stopWords[i * (stopWordCount / 10)] = QStringLiteral("ιστος%1").arg(i);
    compare(table, QStringLiteral(", 10 with ι"), stopWords, lines);
}
