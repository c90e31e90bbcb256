#pragma once

#include <QString>
#include <QStringList>

// Figures for the word-frequency window on a large source: building the
// table, one keystroke in its filter with the table on screen, unsorted and
// sorted, a click on a heading, a toggle.
class WordFrequencyBench
{
public:
    using Row = void (*)(const QString &measure, const QString &figure, const QString &target);

    static void run(const QStringList &lines, const QStringList &stopWords, Row row);
    // Through the main window on a saved session: one word toggled from
    // the table, with the marking, the flags and the figures that follow.
    static void runToggle(const QString &sessionDirectory, Row row);
};
