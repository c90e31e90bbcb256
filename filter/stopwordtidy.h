#pragma once

#include <QStringList>

// Puts a stop-word list in order: whitespace of any kind (spaces, tabs,
// no-break and zero-width spaces) goes from both ends of every entry,
// entries left empty go, and so does every entry that differs from an
// earlier one only in letter case, as filtering folds it; alphabetical
// order on request.
class StopWordTidy
{
public:
    struct Result
    {
        QStringList words;
        int trimmed = 0; // entries that had whitespace at an end and stayed
        int empty = 0;   // entries dropped as empty once trimmed
        int repeats = 0; // entries dropped as repeating an earlier one
        bool sorted = false; // the order changed by sorting

        bool changedAnything() const { return trimmed || empty || repeats || sorted; }
    };

    static Result tidy(const QStringList &words, bool sortAlphabetically);
};
