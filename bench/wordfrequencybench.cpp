#include "wordfrequencybench.h"

#include "benchfigures.h"
#include "widgetclearlineswithunneededwords.h"
#include "wordfrequencies.h"
#include "wordfrequencywindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>

namespace {

// A click on a column's heading, with the sort, layout and repaint that follow.
double headingClick(QTableView *table, int section)
{
    QHeaderView *header = table->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QElapsedTimer timer;
    timer.start();
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &release);
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// A click that sorted nothing would be quick for nothing.
QString sortTarget(const QTableView *table, int section, double ms)
{
    if (table->horizontalHeader()->sortIndicatorSection() != section)
        return QStringLiteral("NOT SORTED");
    return BenchFigures::within(ms, 500);
}

// The labels take the number of words shown after the keystroke.
void runFilter(QLineEdit *filter, const QAbstractItemView *table, const QString &narrowingLabel,
               const QString &wideningLabel, WordFrequencyBench::Row row)
{
    filter->setFocus();
    const double narrowing =
        BenchFigures::keyPress(filter, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("о"));
    row(narrowingLabel.arg(table->model()->rowCount()), BenchFigures::figure(narrowing),
        BenchFigures::within(narrowing, 50));
    const double widening = BenchFigures::keyPress(filter, Qt::Key_Backspace, Qt::NoModifier, QString());
    row(wideningLabel.arg(table->model()->rowCount()), BenchFigures::figure(widening),
        BenchFigures::within(widening, 50));
}

} // namespace

void WordFrequencyBench::run(const QStringList &lines, const QStringList &stopWords, Row row)
{
    QElapsedTimer timer;
    timer.start();
    const int words = WordFrequencies::count(lines).size();
    const double counted = timer.nsecsElapsed() / 1e6;
    row(QStringLiteral("word frequencies of %1 lines (%2 words)").arg(lines.size()).arg(words),
        BenchFigures::figure(counted), BenchFigures::within(counted, 1000));

    WordFrequencyWindow window;
    timer.start();
    window.setStopWords(stopWords);
    window.setSourceLines(lines);
    window.show();
    QApplication::processEvents();
    row(QStringLiteral("frequency window shown, with lines removed by %1 words").arg(stopWords.size()),
        BenchFigures::figure(timer.nsecsElapsed() / 1e6), QString());

    auto *filter = window.findChild<QLineEdit *>(QStringLiteral("edtWordFilter"));
    auto *table = window.findChild<QTableView *>(QStringLiteral("lstWordFrequencies"));
    runFilter(filter, table, QStringLiteral("filter keystroke narrowing to %2 of %1 words").arg(words),
              QStringLiteral("filter keystroke widening back to %1 words"), row);
    const double byWord = headingClick(table, 0);
    row(QStringLiteral("heading click: %1 words in alphabetical order").arg(words), BenchFigures::figure(byWord),
        sortTarget(table, 0, byWord));
    runFilter(filter, table, QStringLiteral("sorted table, keystroke narrowing to %2 of %1").arg(words),
              QStringLiteral("sorted table, keystroke widening back to %1"), row);
    const double byLines = headingClick(table, 1);
    row(QStringLiteral("heading click: %1 words by line count").arg(words), BenchFigures::figure(byLines),
        sortTarget(table, 1, byLines));
}

void WordFrequencyBench::runToggle(const QString &sessionDirectory, Row row)
{
    WidgetClearLinesWithUnneededWords window;
    window.loadSession(sessionDirectory);
    window.findChild<QPushButton *>(QStringLiteral("btnShowWordFrequencies"))->click();
    auto *table = window.findChild<QTableView *>(QStringLiteral("lstWordFrequencies"));
    auto *stopWords = qobject_cast<QStringListModel *>(
        window.findChild<QTableView *>(QStringLiteral("lstStopWords"))->model());
    QApplication::processEvents();
    table->selectRow(0);
    const int before = stopWords->rowCount();
    const double toggle = BenchFigures::keyPress(table, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    row(QStringLiteral("frequency-table toggle, %1 -> %2 stop words")
            .arg(before)
            .arg(stopWords->rowCount()),
        BenchFigures::figure(toggle), QString());
}
