#pragma once

#include <QString>
#include <QStringList>

// Figures for the word-frequency window on a large source: building the
// table, and one keystroke in its filter with the table on screen.
class WordFrequencyBench
{
public:
    using Row = void (*)(const QString &measure, const QString &figure, const QString &target);

    static void run(const QStringList &lines, const QStringList &stopWords, Row row);
};
