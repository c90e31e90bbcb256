/*
 * Formats figures as milliseconds with one decimal and marks targets that are missed. It also
 * times a synthetic key press and release sent straight to a widget.
 */
#include "benchfigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

QString BenchFigures::figure(double ms)
{
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

QString BenchFigures::within(double ms, int limit)
{
    const QString target = QStringLiteral("within %1 ms").arg(limit);
    // A figure equal to the limit counts as met. For example, within(1200, 1000) gives "MISSED:
    // within 1000 ms".
    return ms <= limit ? target : QStringLiteral("MISSED: ") + target;
}

double BenchFigures::keyPress(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
    // Pending events are processed inside the timing, so the layout and repaint that follow the
    // key are counted.
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}
