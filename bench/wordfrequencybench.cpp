/*
 * Times the word-frequency window and records each figure in a BenchTable. run counts the words of
 * the lines, shows the window with its stop words and lines, then times one keystroke that narrows
 * the filter and one that widens it again. runToggle opens the main window on a saved session and
 * times one Space press in the frequency table, noting the stop-word count before and after. Each
 * figure is wall time, and each step that touches widgets ends with processEvents so that layout
 * and repaint fall inside the span. Widgets are found by their object names, so both benchmarks
 * depend on those names.
 */
#include "wordfrequencybench.h"

#include "benchtable.h"
#include "widgetclearlineswithunneededwords.h"
#include "wordfrequencies.h"
#include "wordfrequencywindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>

namespace {

// Nanoseconds as fractional milliseconds; 2,500,000 ns gives 2.5.
double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A key as the user types it, with the view's layout and repaint that follow.
double keystroke(QWidget *widget, int key, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
    // sendEvent delivers both key events at once; processEvents then runs the posted layout and
    // repaint work, so that work is counted too.
    QApplication::processEvents();
    return milliseconds(timer);
}

} // namespace

void WordFrequencyBench::run(const QStringList &lines, const QStringList &stopWords, BenchTable &table)
{
    QElapsedTimer timer;
    timer.start();
    const int words = WordFrequencies::count(lines).size();
    table.time(QStringLiteral("word frequencies of %1 lines (%2 words)").arg(lines.size()).arg(words),
               milliseconds(timer), 1000);

    WordFrequencyWindow window;
    // The timer restarts after the window is constructed, so the span holds only setting the stop
    // words and lines, showing the window and the events that follow.
    timer.start();
    window.setStopWords(stopWords);
    window.setSourceLines(lines);
    window.show();
    QApplication::processEvents();
    table.note(QStringLiteral("frequency window shown, with lines removed by %1 words").arg(stopWords.size()),
               QString::number(milliseconds(timer), 'f', 1) + QStringLiteral(" ms"));

    auto *filter = window.findChild<QLineEdit *>(QStringLiteral("edtWordFilter"));
    auto *view = window.findChild<QAbstractItemView *>(QStringLiteral("lstWordFrequencies"));
    filter->setFocus();
    // The key code is unknown but the text carries the letter, so the line edit inserts it; the
    // row count is read after the keystroke, when the view shows the narrowed set.
    const double narrowing = keystroke(filter, Qt::Key_unknown, QStringLiteral("о"));
    table.time(QStringLiteral("filter keystroke narrowing to %1 of %2 words").arg(view->model()->rowCount()).arg(words),
               narrowing, 50);
    // Backspace with no text deletes the single typed letter, leaving the filter empty again, so
    // the count read next is the widened one.
    const double widening = keystroke(filter, Qt::Key_Backspace, QString());
    table.time(QStringLiteral("filter keystroke widening back to %1 words").arg(view->model()->rowCount()), widening,
               50);
}

void WordFrequencyBench::runToggle(const QString &sessionDirectory, BenchTable &table)
{
    WidgetClearLinesWithUnneededWords window;
    window.loadSession(sessionDirectory);
    window.findChild<QPushButton *>(QStringLiteral("btnShowWordFrequencies"))->click();
    auto *view = window.findChild<QTableView *>(QStringLiteral("lstWordFrequencies"));
    auto *stopWords = qobject_cast<QStringListModel *>(
        window.findChild<QTableView *>(QStringLiteral("lstStopWords"))->model());
    // Lets the click's effects settle before anything is measured.
    QApplication::processEvents();
    view->selectRow(0);
    // Read before the keystroke, so the note shows how far the toggle changed the stop-word list.
    const int before = stopWords->rowCount();
    const double toggle = keystroke(view, Qt::Key_Space, QStringLiteral(" "));
    table.note(QStringLiteral("frequency-table toggle, %1 -> %2 stop words").arg(before).arg(stopWords->rowCount()),
               QString::number(toggle, 'f', 1) + QStringLiteral(" ms"));
}
