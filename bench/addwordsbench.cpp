/*
 * Times the add-words window on a long pasted list. A stop-word model is handed to a fresh window,
 * and the list is pasted through the clipboard with Ctrl+V. The wait until the summary label
 * changes is then timed, and finally one Return keystroke in the filled editor. Each figure goes
 * to the caller's row function beside its target, which BenchFigures::within marks when missed.
 */
#include "addwordsbench.h"

#include "addwordswindow.h"
#include "benchfigures.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringListModel>

namespace {

// Until the summary shows something new; a negative figure when it does not.
double untilSummaryChanges(const QLabel *summary)
{
    const QString before = summary->text();
    QElapsedTimer timer;
    timer.start();
    // Events are pumped in waits of up to 10 ms until the label's text differs, for at most 10
    // seconds. After a timeout the text is still the same, so -1 comes back and the caller prints
    // NOT COUNTED.
    while (summary->text() == before && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return summary->text() == before ? -1 : timer.nsecsElapsed() / 1e6;
}

} // namespace

void AddWordsBench::run(const QStringList &pasted, const QStringList &stopWords, Row row)
{
    QStringListModel list(stopWords);
    AddWordsWindow window;
    window.setStopWordList(&list);
    window.show();
    // The window must be shown and laid out before anything is timed, so its first layout is not
    // counted against the paste.
    QApplication::processEvents();
    auto *editor = window.findChild<QPlainTextEdit *>();
    auto *summary = window.findChild<QLabel *>(QStringLiteral("lblSummary"));
    editor->setFocus();

    QGuiApplication::clipboard()->setText(pasted.join(QLatin1Char('\n')));
    const double paste = BenchFigures::keyPress(editor, Qt::Key_V, Qt::ControlModifier, QString());
    row(QStringLiteral("add-words window: paste of %1 lines").arg(pasted.size()), BenchFigures::figure(paste),
        BenchFigures::within(paste, 1000));
    // The summary is awaited only after the paste's own timing has ended, so this figure is the
    // wait for the summary alone.
    const double counted = untilSummaryChanges(summary);
    row(QStringLiteral("  then its summary, against %1 listed words").arg(stopWords.size()),
        BenchFigures::figure(counted),
        counted < 0 ? QStringLiteral("NOT COUNTED") : BenchFigures::within(counted, 500));
    // The Return goes into the editor that already holds the whole pasted list, so it times a
    // keystroke in a long text.
    const double keystroke =
        BenchFigures::keyPress(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    row(QStringLiteral("add-words window: keystroke in those lines"), BenchFigures::figure(keystroke),
        BenchFigures::within(keystroke, 50));
}
