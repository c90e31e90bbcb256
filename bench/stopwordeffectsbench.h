#pragma once

#include <QString>
#include <QStringList>

// Figures for what each stop word does and for keeping the lists tidy: the
// counts per stop word off the GUI thread in either matching mode, duplicate
// removal, the removed-lines window and a stop-word click while recounts run.
class StopWordEffectsBench
{
public:
    using Row = void (*)(const QString &measure, const QString &figure, const QString &target);

    static void run(const QStringList &lines, const QStringList &stopWords, Row row);
    // Through the main window on a saved session.
    static void runWindow(const QString &sessionDirectory, Row row);
};
