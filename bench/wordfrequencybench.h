#pragma once

#include <QStringList>

class BenchTable;

// Figures for the word-frequency window on a large source: building the
// table, one keystroke in its filter with the table on screen, a toggle.
class WordFrequencyBench
{
public:
    static void run(const QStringList &lines, const QStringList &stopWords, BenchTable &table);
    // Through the main window on a saved session: one word toggled from
    // the table, with the marking, the flags and the figures that follow.
    static void runToggle(const QString &sessionDirectory, BenchTable &table);
};
