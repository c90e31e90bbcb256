#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

class EntryMatcher;

// What each stop word does to a text, counted in one pass split between the
// cores: the lines each entry matches (whether or not others match them
// too), the lines it alone matches, and every line the list removes with
// the entry that removes it, the first it holds in list order.
class StopWordTally
{
public:
    struct Removed
    {
        int line;
        int entry;
    };

    QVector<int> matched;      // per entry
    QVector<int> matchedAlone; // per entry
    QVector<Removed> removed;  // in source order
    // False when the count was stopped before its end.
    bool complete = false;

    // Once *stop turns true the count ends early, incomplete.
    static StopWordTally count(const QStringList &lines, const EntryMatcher &matcher,
                               const std::atomic_bool *stop = nullptr);

    // A removed line as clearlines-filter --removed writes it: the entry, a
    // tab and the line as it stands. Tabs and line breaks in the entry
    // become spaces, so the reason splits off at the first tab.
    static QString removedRecord(const QString &entry, const QString &line);
};
