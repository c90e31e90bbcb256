#pragma once

#include "wholewordmatcher.h"

#include <QStringList>

using Occurrences = QVector<WholeWordMatcher::Occurrence>;

// The search the engine must reproduce, word by word: QString::indexOf from
// 0, an occurrence counts between two non-word units, the search resumes at
// its end whether it counted or not.
Occurrences plainSearch(const QStringList &words, const QString &line, Qt::CaseSensitivity cs);

// Rounds of the random comparisons: CLEARLINES_FUZZ_ROUNDS for a longer run.
int fuzzRounds(int standard);
