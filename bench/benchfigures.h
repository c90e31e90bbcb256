#pragma once

#include <QString>
#include <Qt>

class QWidget;

// How the window benchmarks time input and print a figure beside its target.
class BenchFigures
{
public:
    static QString figure(double ms);
    // The target, marked MISSED when the figure is over it.
    static QString within(double ms, int limit);
    // A key pressed and released as the user types it, with the layout and
    // repaint that follow; in milliseconds.
    static double keyPress(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, const QString &text);
};
