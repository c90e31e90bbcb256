/*
 * Measures what stop words cost. Off the window, it times the per-stop-word counts on the thread
 * pool, the word-form recounts of StopWordEffects built from the window's own pieces, and
 * duplicate removal. Through the main window on a saved session, it times clicks, the
 * removed-lines window and the duplicates command. Every figure goes out through the Row callback
 * as measure, figure and target, with "MISSED" appended to the target when it is not met. Recounts
 * are awaited in local event loops that quit on a signal, and the GUI thread's responsiveness is
 * taken from the gaps between ticks of a short timer.
 */
#include "stopwordeffectsbench.h"

#include "backgroundrecount.h"
#include "duplicatelines.h"
#include "entrymatcher.h"
#include "groupednumber.h"
#include "sessionbench.h"
#include "stopwordeffects.h"
#include "stopwordmatching.h"
#include "stopwordtally.h"
#include "stringlisttextedit.h"
#include "widgetclearlineswithunneededwords.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QSet>
#include <QStringListModel>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

double millisecondsSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The figure beside its target, marked when it misses.
void timed(StopWordEffectsBench::Row row, const QString &measure, double ms, double targetMs)
{
    // Example: 42.3 ms against 50 gives "within 50 ms"; 61.0 ms gives "within 50 ms  MISSED".
    const QString target = QStringLiteral("within %1 ms").arg(targetMs);
    row(measure, QString::number(ms, 'f', 1) + QStringLiteral(" ms"),
        ms <= targetMs ? target : target + QStringLiteral("  MISSED"));
}

// Asked for on the GUI thread, counted on the pool; the figure runs from the
// request to the counts in hand on the GUI thread.
void benchCounts(const QStringList &lines, const QStringList &stopWords, StopWordEffectsBench::Row row)
{
    BackgroundRecount recount;
    QEventLoop loop;
    QObject::connect(&recount, &BackgroundRecount::delivered, &loop, &QEventLoop::quit);
    // Starts at -1 so that a count the delivery never set stays visible in the row.
    int unused = -1;
    int removed = 0;
    QElapsedTimer timer;
    timer.start();
    // The work gets the superseded flag so the tally can stop early; it returns the delivery that
    // sets the figures on the GUI thread.
    recount.request([&](const std::atomic_bool &superseded) -> BackgroundRecount::Delivery {
        const StopWordTally tally = StopWordTally::count(lines, EntryMatcher::wholeWords(stopWords), &superseded);
        // The tally is captured by value; unused and removed are captured by reference and outlive
        // the delivery because loop.exec below waits for delivered.
        return [&, tally] {
            // The number of stop words whose match count is zero.
            unused = int(std::count(tally.matched.cbegin(), tally.matched.cend(), 0));
            removed = tally.removed.size();
        };
    });
    // Read right after request returns, so it covers only handing the work over.
    const double onGuiThread = millisecondsSince(timer);
    loop.exec();
    const double total = millisecondsSince(timer);
    timed(row, QStringLiteral("counts per stop word, %1 x %2 (%3 removed, %4 unused)")
                   .arg(lines.size()).arg(stopWords.size()).arg(removed).arg(unused),
          total, 1000);
    timed(row, QStringLiteral("  of which on the GUI thread"), onGuiThread, 50);
}

// From a change made on the GUI thread to the recount's counts in hand there.
struct Recount
{
    double onGuiThread = 0;
    double total = 0;
    bool delivered = false;
};

Recount timedRecount(StopWordEffects &effects, const std::function<void()> &change)
{
    // A recount that never comes ends the wait after a minute with delivered still false.
    constexpr int giveUpMs = 60000;
    Recount measured;
    QEventLoop loop;
    QObject::connect(&effects, &StopWordEffects::recounted, &loop, [&] {
        measured.delivered = true;
        loop.quit();
    });
    QTimer::singleShot(giveUpMs, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    change();
    // The change's own cost; total below adds the wait for the recounted signal.
    measured.onGuiThread = millisecondsSince(timer);
    loop.exec();
    measured.total = millisecondsSince(timer);
    return measured;
}

void timedRecountRows(StopWordEffectsBench::Row row, const QString &measure, const Recount &recount, double targetMs)
{
    // Without a delivery there is no total to judge, so one row says so and the GUI-thread row is
    // left out.
    if (!recount.delivered)
        return row(measure, QStringLiteral("none"), QStringLiteral("delivered  MISSED"));
    timed(row, measure, recount.total, targetMs);
    timed(row, QStringLiteral("  of which on the GUI thread"), recount.onGuiThread, 50);
}

// A word of the source that is no stop word yet.
QString unlistedWord(const QStringList &lines, const QStringList &stopWords)
{
    const QSet<QString> listed(stopWords.cbegin(), stopWords.cend());
    for (const QString &line : lines) {
        // The first space-separated token; an empty line, or one starting with a space, gives an
        // empty word and is skipped.
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        if (!word.isEmpty() && !listed.contains(word))
            return word;
    }
    // Reached only when the first word of every line is empty or already listed.
    return QStringLiteral("слово");
}

// What the removed-lines window says it removes: "N из M".
QString removedShown(StopWordEffects &effects, QWidget *parent)
{
    effects.showRemovedLines(parent);
    const QString text = parent->findChild<QLabel *>(QStringLiteral("lblRemovedLinesCount"))->text();
    parent->findChild<QWidget *>(QStringLiteral("RemovedLinesWindow"))->close();
    // Keeps what lies between ": " and the first comma: a label "x: 12 из 40, y" gives "12 из 40".
    return text.section(QStringLiteral(": "), 1, 1).section(QLatin1Char(','), 0, 0);
}

// The window's recounts in word-form mode, with the window's own pieces:
// the source, the list, the table and the matching the click goes through.
void benchWordFormCounts(const QStringList &lines, const QStringList &stopWords, StopWordEffectsBench::Row row)
{
    StringListTextEdit source;
    source.setLines(lines);
    QStringListModel model(stopWords);
    QTableView table;
    table.setModel(&model);
    StopWordMatching matching;
    matching.setSource(lines);
    matching.setStopWords(stopWords);
    StopWordEffects effects(&source, &model, &table, &matching);
    // An empty change: it only waits for the next recounted signal, or the give-up, so the timed
    // changes below start after it.
    timedRecount(effects, [] {});

    // The switch's own click, which opens the dictionary, is timed with the window's word-form figures.
    const Recount on = timedRecount(effects, [&] { matching.setWordForms(true); });
    // Switching on can fail when no dictionary opens; the reason goes into the row and the
    // remaining word-form rows are skipped.
    if (!matching.wordForms())
        return row(QStringLiteral("word-form counts"), QStringLiteral("no dictionary"),
                   matching.unavailableReason() + QStringLiteral("  MISSED"));
    timed(row, QStringLiteral("word forms: counts once the mode is switched on"), on.total, 2000);

    // One word more, taken from the source so the recount has lines to match.
    const QStringList words = stopWords + QStringList{unlistedWord(lines, stopWords)};
    const Recount oneWord = timedRecount(effects, [&] {
        // The matching and the model change together, so both hold the same list when the recount
        // runs.
        matching.setStopWords(words);
        model.setStringList(words);
    });
    timedRecountRows(row, QStringLiteral("word forms: recount after one stop word changes"), oneWord, 1000);

    QStringList changed = lines;
    changed.append(QStringLiteral("новая строка"));
    const Recount newSource = timedRecount(effects, [&] {
        // The editor and the matching get the same changed list, so the recount and the processing
        // see one source.
        source.setLines(changed);
        matching.setSource(changed);
    });
    timedRecountRows(row, QStringLiteral("word forms: recount after the source changes"), newSource, 2000);

    // The processing path's count, formatted like the window's label so that the two strings can
    // be compared.
    const int kept = matching.linesWithoutStopWords(changed, words).size();
    const QString processed = QStringLiteral("%1 из %2").arg(GroupedNumber::text(changed.size() - kept),
                                                            GroupedNumber::text(changed.size()));
    const QString shown = removedShown(effects, &table);
    row(QStringLiteral("  lines removed by the recount and by processing: %1").arg(processed),
        shown == processed ? QStringLiteral("the same") : shown,
        shown == processed ? QStringLiteral("the same") : QStringLiteral("the same  MISSED"));
}

void benchDuplicates(const QStringList &lines, StopWordEffectsBench::Row row)
{
    for (const DuplicateLines::Order order : {DuplicateLines::SameOrder, DuplicateLines::AnyOrder}) {
        int removed = 0;
        QElapsedTimer timer;
        timer.start();
        // The resulting list is discarded; only the time and the removed count are used.
        DuplicateLines::withoutRepeats(lines, order, DuplicateLines::Case, &removed);
        timed(row, QStringLiteral("duplicates of %1 lines, %2 (%3 removed)")
                       .arg(lines.size())
                       .arg(order == DuplicateLines::SameOrder ? QStringLiteral("same order")
                                                               : QStringLiteral("any order"))
                       .arg(removed),
              millisecondsSince(timer), 500);
    }
}

// Runs the event loop for a while and returns the longest the GUI thread was
// held up meanwhile: the largest gap between ticks of a 5 ms timer, less 5 ms.
double longestStall(int forMs)
{
    QEventLoop loop;
    QTimer tick;
    QElapsedTimer sinceTick;
    double longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // The gap less the 5 ms period is the delay past schedule: ticks 5, 5 and 37 ms apart give
        // 32. Early ticks give negatives, which the max against the starting 0 drops.
        longest = std::max(longest, millisecondsSince(sinceTick) - 5);
        sinceTick.restart();
    });
    QTimer::singleShot(forMs, &loop, &QEventLoop::quit);
    sinceTick.start();
    tick.start(5);
    loop.exec();
    return longest;
}

void clickButton(WidgetClearLinesWithUnneededWords &window, const char *name)
{
    // The button is found by object name, so the name must exist in the window.
    window.findChild<QAbstractButton *>(QLatin1String(name))->click();
}

// Each word clicked twice, on and off, as SessionBench does without the
// frequency window; between clicks the recounts run to their end.
void benchClicks(WidgetClearLinesWithUnneededWords &window, StopWordEffectsBench::Row row)
{
    constexpr int clicks = 6;
    auto *source = window.findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"));
    double slowestClick = 0;
    double longestAfter = 0;
    for (int i = 0; i < clicks; ++i) {
        QElapsedTimer timer;
        timer.start();
        // i / 2 clicks blocks 0, 0, 1, 1, 2, 2, so each word is toggled on and then off.
        SessionBench::clickFirstWord(source, source->document()->findBlockByNumber(i / 2));
        QCoreApplication::processEvents();
        slowestClick = std::max(slowestClick, millisecondsSince(timer));
        // 1.5 s of event loop after each click lets its recounts finish, and the worst stall in
        // that time is kept.
        longestAfter = std::max(longestAfter, longestStall(1500));
    }
    timed(row, QStringLiteral("stop-word click, frequency window open, slowest of %1").arg(clicks), slowestClick, 50);
    timed(row, QStringLiteral("  GUI thread held while the recounts end, longest"), longestAfter, 50);
}

void benchRemovedLinesWindow(WidgetClearLinesWithUnneededWords &window, StopWordEffectsBench::Row row)
{
    QElapsedTimer timer;
    timer.start();
    clickButton(window, "btnShowRemovedLines");
    auto *count = window.findChild<QLabel *>(QStringLiteral("lblRemovedLinesCount"));
    // The label shows this text until the count arrives; WaitForMoreEvents sleeps until an event
    // comes instead of spinning.
    while (count->text() == QStringLiteral("Подсчёт…"))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // One more pass over pending events before the clock is read.
    QCoreApplication::processEvents();
    timed(row, QStringLiteral("removed-lines window opened: %1").arg(count->text()), millisecondsSince(timer), 1000);
    window.findChild<QWidget *>(QStringLiteral("RemovedLinesWindow"))->close();
}

// On the whole source: processed without stop words, every line is kept.
void benchDuplicateCommand(WidgetClearLinesWithUnneededWords &window, StopWordEffectsBench::Row row)
{
    // With no stop words left, processing keeps every source line, so the duplicates command runs
    // on the whole source.
    clickButton(window, "btnClearStopWords");
    clickButton(window, "btnProcessSourceText");
    // Half a second of event loop lets the processing's follow-up work settle before the timed
    // click; the stall figure itself is not used.
    longestStall(500);
    auto *result = window.findChild<StringListTextEdit *>(QStringLiteral("edtResultText"));
    const int before = result->lines().size();
    QElapsedTimer timer;
    timer.start();
    clickButton(window, "btnRemoveDuplicates");
    // Events the click posted are handled inside the timing.
    QCoreApplication::processEvents();
    timed(row, QStringLiteral("\"Убрать повторы\" on %1 result lines (%2 left)").arg(before).arg(result->lines().size()),
          millisecondsSince(timer), 500);
}

} // namespace

void StopWordEffectsBench::run(const QStringList &lines, const QStringList &stopWords, Row row)
{
    // Each step builds its own objects, so the order only sets the sequence of rows.
    benchCounts(lines, stopWords, row);
    benchWordFormCounts(lines, stopWords, row);
    benchDuplicates(lines, row);
}

void StopWordEffectsBench::runWindow(const QString &sessionDirectory, Row row)
{
    WidgetClearLinesWithUnneededWords window;
    window.show();
    window.loadSession(sessionDirectory);
    // The session writer gets the loaded texts now, not during the clicks.
    window.saveSession();
    // The frequency window stays open so the clicks below pay for its recounts; the first 3 s let
    // its opening work end, and that stall figure is discarded.
    clickButton(window, "btnShowWordFrequencies");
    longestStall(3000);
    benchClicks(window, row);
    benchRemovedLinesWindow(window, row);
    // Last, because it clears the stop words that the steps before it rely on.
    benchDuplicateCommand(window, row);
}
