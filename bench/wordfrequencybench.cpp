#include "wordfrequencybench.h"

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

QString figure(const QElapsedTimer &timer)
{
    return QString::number(timer.nsecsElapsed() / 1e6, 'f', 1) + QStringLiteral(" ms");
}

// A key as the user types it, with the view's layout and repaint that follow.
QString keystroke(QWidget *widget, int key, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
    return figure(timer);
}

} // namespace

void WordFrequencyBench::run(const QStringList &lines, const QStringList &stopWords, Row row)
{
    QElapsedTimer timer;
    timer.start();
    const int words = WordFrequencies::count(lines).size();
    row(QStringLiteral("word frequencies of %1 lines (%2 words)").arg(lines.size()).arg(words), figure(timer),
        QStringLiteral("within 1000 ms"));

    WordFrequencyWindow window;
    timer.start();
    window.setStopWords(stopWords);
    window.setSourceLines(lines);
    window.show();
    QApplication::processEvents();
    row(QStringLiteral("frequency window shown, with lines removed by %1 words").arg(stopWords.size()),
        figure(timer), QString());

    auto *filter = window.findChild<QLineEdit *>(QStringLiteral("edtWordFilter"));
    auto *table = window.findChild<QAbstractItemView *>(QStringLiteral("lstWordFrequencies"));
    filter->setFocus();
    const QString narrowing = keystroke(filter, Qt::Key_unknown, QStringLiteral("о"));
    row(QStringLiteral("filter keystroke narrowing to %1 of %2 words").arg(table->model()->rowCount()).arg(words),
        narrowing, QStringLiteral("within 50 ms"));
    const QString widening = keystroke(filter, Qt::Key_Backspace, QString());
    row(QStringLiteral("filter keystroke widening back to %1 words").arg(table->model()->rowCount()), widening,
        QStringLiteral("within 50 ms"));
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
    const QString toggle = keystroke(table, Qt::Key_Space, QStringLiteral(" "));
    row(QStringLiteral("frequency-table toggle, %1 -> %2 stop words")
            .arg(before)
            .arg(stopWords->rowCount()),
        toggle, QString());
}
