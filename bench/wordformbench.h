#pragma once

#include <QString>

#include <functional>

// Word-form figures on a million phrases of real inflected Russian words:
// the first analysis of the source, a process beside the exact mode's, and
// the engine's share of a stop-word click.
class WordFormBench
{
public:
    using Row = std::function<void(const QString &measure, const QString &figure, const QString &target)>;

    static void run(const Row &row);
};
