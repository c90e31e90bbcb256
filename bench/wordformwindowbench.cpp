/*
 * Measures word forms through the main window. It generates a million phrases and ten thousand
 * stop words, writes them as a session in a temporary directory, loads that session and times a
 * process in exact mode. It then clicks the word-form switch and times three things: the click,
 * the wait for matchingChanged, and the longest gap of a 5 ms timer meanwhile. Finally it
 * processes again and times the slowest stop-word click. Each figure is reported through Row
 * against its target with BenchFigures.
 */
#include "wordformwindowbench.h"

#include "benchfigures.h"
#include "lemmalookup.h"
#include "linefile.h"
#include "stopwordmatching.h"
#include "wordformdatagenerator.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

constexpr quint64 seed = 20261215;
constexpr int lineCount = 1000000;
constexpr int stopWordCount = 10000;
constexpr int vocabularySize = 250000;
constexpr int clicks = 10;
constexpr int analysisTarget = 1500;
// The window counts as answering while no event waits longer than this.
constexpr int stallTarget = 100;
constexpr int clickTarget = 50;

template<typename Work>
double millisecondsOf(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

struct Switch
{
    double click = 0; // the button's own work: the dictionary opened, once a run
    double ready = -1; // until the marking follows the analysis
    double longestStall = 0;
};

// A timer ticks every few milliseconds while the event loop waits for the
// analysis; the longest gap between two ticks is how long the window did not
// answer meanwhile.
Switch switchOn(WidgetClearLinesWithUnneededWords &window)
{
    auto *matching = window.findChild<StopWordMatching *>();
    Switch measured;
    QElapsedTimer timer;
    QEventLoop loop;
    QObject::connect(matching, &StopWordMatching::matchingChanged, &loop, [&] {
        // The marking has followed the analysis: record the time since the click began and end the
        // wait.
        measured.ready = timer.nsecsElapsed() / 1e6;
        loop.quit();
    });
    double lastTick = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        const double now = timer.nsecsElapsed() / 1e6;
        // The gap between two ticks; anything beyond 5 ms means an event waited.
        measured.longestStall = std::max(measured.longestStall, now - lastTick);
        lastTick = now;
    });
    // An analysis that never finishes ends the wait after 30 s with ready still -1.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    timer.start();
    window.findChild<QPushButton *>(QStringLiteral("btnWordForms"))->click();
    measured.click = timer.nsecsElapsed() / 1e6;
    // The first gap counts from the end of the click, so the click itself is not taken for a
    // stall.
    lastTick = measured.click;
    ticks.start(5);
    loop.exec();
    return measured;
}

double process(WidgetClearLinesWithUnneededWords &window)
{
    // The click runs its handler before returning, so the time covers the processing done inside
    // it.
    return millisecondsOf([&] { window.findChild<QPushButton *>(QStringLiteral("btnProcessSourceText"))->click(); });
}

// Each word clicked in and clicked out again, as the window takes a click;
// the slowest of them.
double slowestClick(WidgetClearLinesWithUnneededWords &window, const QStringList &lines)
{
    double slowest = 0;
    for (int i = 0; i < clicks; ++i) {
        const QString word = lines.at(i * 7919).section(QLatin1Char(' '), 0, 0);
        for (int twice = 0; twice < 2; ++twice) {
            slowest = std::max(slowest, millisecondsOf([&] {
                // The slot is invoked by name, twice for each word: the first call puts it in, the
                // second takes it out.
                QMetaObject::invokeMethod(&window, "onSourceTextWordClicked", Q_ARG(QString, word));
            }));
        }
    }
    return slowest;
}

} // namespace

void WordFormWindowBench::run(const Row &row)
{
    WordFormDataGenerator generator(seed, LemmaLookup::defaultDictionary(), vocabularySize);
    if (!generator.errorString().isEmpty())
        return row(QStringLiteral("word forms in the window"), QStringLiteral("no data"), generator.errorString());
    const QStringList lines = generator.phrases(lineCount);
    // The directory and its files are removed when session leaves scope at the end of run.
    QTemporaryDir session;
    if (!LineFile::write(session.filePath(QStringLiteral("source_text.txt")), lines, LineFile::FinalLineFeedIsEmptyLine)
        || !LineFile::write(session.filePath(QStringLiteral("stop_words.txt")), generator.stopWords(stopWordCount),
                            LineFile::EveryLineTerminated))
        return row(QStringLiteral("word forms in the window"), QStringLiteral("no session"), session.path());

    WidgetClearLinesWithUnneededWords window;
    window.loadSession(session.path());
    window.show();
    QApplication::processEvents();
    // The exact-mode process, timed before the switch, is the yardstick for the word-form process.
    const double exact = process(window);

    const Switch switched = switchOn(window);
    row(QStringLiteral("window: word forms on, the click (dictionary opened)"), BenchFigures::figure(switched.click),
        BenchFigures::within(switched.click, clickTarget * 5));
    row(QStringLiteral("window: word forms on, until marked by the analysis"), BenchFigures::figure(switched.ready),
        switched.ready < 0 ? QStringLiteral("NOT READY") : BenchFigures::within(switched.ready, analysisTarget));
    row(QStringLiteral("  the longest the window did not answer meanwhile"), BenchFigures::figure(switched.longestStall),
        BenchFigures::within(switched.longestStall, stallTarget));
    const double forms = process(window);
    row(QStringLiteral("window: process in word forms (exact %1)").arg(BenchFigures::figure(exact)),
        BenchFigures::figure(forms), BenchFigures::within(forms, int(2 * exact)));
    const double click = slowestClick(window, lines);
    // Ten words, each clicked in and out, give twenty timed clicks.
    row(QStringLiteral("window: word-form click with marking (slowest of %1)").arg(2 * clicks),
        BenchFigures::figure(click), BenchFigures::within(click, clickTarget));
}
