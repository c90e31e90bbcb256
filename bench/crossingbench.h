#pragma once

#include <QString>

#include <functional>

using BenchRow = std::function<void(const QString &measure, const QString &figure, const QString &target)>;

// Lines holding U+0345, a non-word unit that folds like the letter iota,
// against the same lines without it.
void benchCrossingLines(const BenchRow &row);
