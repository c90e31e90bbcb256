#pragma once

#include <QString>
#include <QStringList>

// Lines that say the same as an earlier line: the same sequence of words as
// filtering splits them (QChar::isLetterOrNumber per UTF-16 unit), letter
// case folded as filtering folds it; spaces and punctuation between the
// words do not count, so every line without a word says the same. AnyOrder
// also takes the same words in another order as the same, repeats counted.
// CaseAndYo also takes ё for е, as word-form matching does.
// Const functions, safe to call from several threads at once.
class DuplicateLines
{
public:
    enum Order { SameOrder, AnyOrder };
    enum Folding { Case, CaseAndYo };

    // Equal for two lines exactly when they say the same: a streaming
    // filter keeps the key of every distinct line it has let through.
    static QString key(const QString &line, Order order, Folding folding);

    // The lines less every one that says the same as an earlier line, so
    // the first of each group stays; *removed gets how many went.
    static QStringList withoutRepeats(const QStringList &lines, Order order, Folding folding,
                                      int *removed = nullptr);
};
