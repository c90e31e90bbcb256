#pragma once

#include <QString>
#include <QStringList>

// Figures for the add-words window on a long pasted list: the paste, the
// summary of its entries shown once typing pauses, and one keystroke.
class AddWordsBench
{
public:
    using Row = void (*)(const QString &measure, const QString &figure, const QString &target);

    static void run(const QStringList &pasted, const QStringList &stopWords, Row row);
};
