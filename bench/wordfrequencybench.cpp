#include "wordfrequencybench.h"

#include "wordfrequencies.h"
#include "wordfrequencywindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

// A key as the user types it, with the view's layout and repaint that follow.
double keystroke(QLineEdit *filter, int key, const QString &text)
{
    return millisecondsOf([&] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(filter, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(filter, &release);
        QApplication::processEvents();
    });
}

} // namespace

void WordFrequencyBench::run(const QStringList &lines, const QStringList &stopWords, Row row)
{
    int words = 0;
    const double counting = millisecondsOf([&] { words = WordFrequencies::count(lines).size(); });
    row(QStringLiteral("word frequencies of %1 lines (%2 words)").arg(lines.size()).arg(words), ms(counting),
        QStringLiteral("within 1000 ms"));

    WordFrequencyWindow window;
    const double opening = millisecondsOf([&] {
        window.setStopWords(stopWords);
        window.setSourceLines(lines);
        window.show();
        QApplication::processEvents();
    });
    row(QStringLiteral("frequency window shown, with lines removed by %1 words").arg(stopWords.size()), ms(opening),
        QString());

    auto *filter = window.findChild<QLineEdit *>(QStringLiteral("edtWordFilter"));
    auto *table = window.findChild<QAbstractItemView *>(QStringLiteral("lstWordFrequencies"));
    filter->setFocus();
    const double narrowing = keystroke(filter, Qt::Key_unknown, QStringLiteral("о"));
    const int shown = table->model()->rowCount();
    row(QStringLiteral("filter keystroke narrowing to %1 of %2 words").arg(shown).arg(words), ms(narrowing),
        QStringLiteral("within 50 ms"));
    const double widening = keystroke(filter, Qt::Key_Backspace, QString());
    row(QStringLiteral("filter keystroke widening back to %1 words").arg(table->model()->rowCount()), ms(widening),
        QStringLiteral("within 50 ms"));
}
