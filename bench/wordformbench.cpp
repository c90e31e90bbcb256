/*
 * Times the word-form engine without the window, on a million generated phrases. It covers opening
 * the dictionary pool, the first analysis of every form into a WordTable, and expanding the stop
 * words in a WordFormMatcher. It also compares a process with the exact mode's LineFilter, and
 * times the slowest click that adds or removes one entry and marks a page. Wall time is paired
 * with processor time where the work spreads over threads, and each result is reported through the
 * Row callback. Data comes from WordFormDataGenerator with a fixed seed, so every run sees the
 * same lines.
 */
#include "wordformbench.h"

#include "lemmalookuppool.h"
#include "linefilter.h"
#include "wordformdatagenerator.h"
#include "wordformfilter.h"
#include "wordformmatcher.h"

#include <QElapsedTimer>

#include <algorithm>
#include <ctime>

namespace {

constexpr quint64 seed = 20261214;
constexpr int lineCount = 1000000;
constexpr int stopWordCount = 10000;
constexpr int vocabularySize = 250000;
constexpr int pageLines = 200; // the loaded window of the source editor
constexpr int clicks = 20;
constexpr double analysisTarget = 1500;
constexpr double clickTarget = 50;

// Wall time, and the processor time of all threads beside it: on a machine
// that others share the second tells what the work itself costs.
struct Timing
{
    double wall;
    double processor;
};

template<typename Work>
Timing timingOf(Work work)
{
    QElapsedTimer timer;
    timer.start();
    const std::clock_t start = std::clock();
    work();
    // Both differences are in milliseconds: clock ticks times 1000 over CLOCKS_PER_SEC, so 1 500
    // 000 ticks at a million per second give 1500 ms.
    return {timer.nsecsElapsed() / 1e6, (std::clock() - start) * 1000.0 / CLOCKS_PER_SEC};
}

template<typename Work>
double millisecondsOf(Work work)
{
    return timingOf(work).wall;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

QString cpu(const Timing &timing)
{
    return QStringLiteral("cpu %1").arg(ms(timing.processor));
}

QString target(const QString &text, bool met)
{
    return met ? text : text + QStringLiteral("  MISSED");
}

int unknownWords(const WordTable &table)
{
    int unknown = 0;
    // A form the dictionary gave no lemma for counts as unknown.
    for (int id = 0; id < table.size(); ++id)
        unknown += table.lemmas(id).empty() ? 1 : 0;
    return unknown;
}

// The matcher grows by one entry, the visible page is marked anew; then the
// same click once more takes the entry out. The slowest of several words.
double slowestClick(WordFormMatcher &matcher, const QStringList &lines)
{
    // The page is the 200 lines starting at the middle of the source.
    const QStringList page = lines.mid(lines.size() / 2, pageLines);
    double slowest = 0;
    for (int i = 0; i < clicks; ++i) {
        const QString word = lines.at(i * 997).section(QLatin1Char(' '), 0, 0);
        // A word already covered is skipped, so the add and the remove below leave the matcher as
        // it was.
        if (word.isEmpty() || !matcher.coveringEntries(word).isEmpty())
            continue;
        for (bool adding : {true, false}) {
            slowest = std::max(slowest, millisecondsOf([&] {
                if (adding)
                    matcher.addEntry(word);
                else
                    matcher.removeEntry(word);
                // Marking the page is timed with each change, so the figure is the entry change
                // plus the remarking.
                for (const QString &line : page)
                    matcher.occurrences(line);
            }));
        }
    }
    return slowest;
}

} // namespace

void WordFormBench::run(const Row &row)
{
    std::shared_ptr<const LemmaLookupPool> lookups;
    const double opening = millisecondsOf([&] { lookups = std::make_shared<const LemmaLookupPool>(); });
    // Without a dictionary the pool is unusable; one row says why and nothing more is measured.
    if (!lookups->isAvailable()) {
        row(QStringLiteral("word forms"), QStringLiteral("no dictionary"), target(lookups->errorString(), false));
        return;
    }
    row(QStringLiteral("word forms: dictionary opened, a handle per core"), ms(opening), QString());
    WordFormDataGenerator generator(seed, LemmaLookup::defaultDictionary(), vocabularySize);
    if (!generator.errorString().isEmpty()) {
        row(QStringLiteral("word forms"), QStringLiteral("no data"), target(generator.errorString(), false));
        return;
    }
    const QStringList lines = generator.phrases(lineCount);
    const QStringList stopWords = generator.stopWords(stopWordCount);

    WordTable table(lookups);
    const Timing analysis = timingOf([&] { table.addLines(lines); });
    row(QStringLiteral("word forms: first analysis, %1 forms, %2 unknown").arg(table.size()).arg(unknownWords(table)),
        ms(analysis.wall),
        target(QStringLiteral("within %1 ms (%2)").arg(analysisTarget).arg(cpu(analysis)),
               analysis.wall <= analysisTarget));

    // The table moves into the matcher and is not used again here.
    WordFormMatcher matcher(std::move(table));
    const Timing setUp = timingOf([&] { matcher.setEntries(stopWords); });
    row(QStringLiteral("word forms: %1 stop words expanded, once").arg(stopWords.size()), ms(setUp.wall),
        QStringLiteral("(%1)").arg(cpu(setUp)));
    int exactKept = 0;
    const Timing exact = timingOf([&] { exactKept = LineFilter::linesWithoutStopWords(lines, stopWords).size(); });
    row(QStringLiteral("exact mode process, same lines (%1 kept)").arg(exactKept), ms(exact.wall),
        QStringLiteral("(%1)").arg(cpu(exact)));
    int formsKept = 0;
    const Timing forms = timingOf([&] { formsKept = WordFormFilter::linesWithoutStopWords(lines, matcher).size(); });
    row(QStringLiteral("word-form process (%1 kept)").arg(formsKept), ms(forms.wall),
        target(QStringLiteral("within 2x exact: %1x (%2)").arg(forms.wall / exact.wall, 0, 'f', 2).arg(cpu(forms)),
               forms.wall <= 2 * exact.wall && formsKept <= exactKept));

    const double click = slowestClick(matcher, lines);
    row(QStringLiteral("word forms: click, entry in or out, %1 lines marked").arg(pageLines), ms(click),
        target(QStringLiteral("within %1 ms (slowest of %2)").arg(clickTarget).arg(clicks), click <= clickTarget));
}
