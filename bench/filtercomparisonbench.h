#pragma once

#include <QStringList>

class BenchTable;

// clearlines-filter side by side with the reading floor (wc -l) and ripgrep
// on ten million generated lines, each a process of its own with its output
// thrown away: the time of the whole job and its peak memory. Then the
// window started on the same lines as its session.
class FilterComparisonBench
{
public:
    static constexpr int lineCount = 10000000;

    // programs: the folder of clearlines-datagen and clearlines-filter;
    // window: the command that shows the window on a session folder and
    // prints the time to show it, its peak memory and the processing time.
    static void run(const QString &programs, const QStringList &window, BenchTable &table);

    // Runs argv[1...] with its standard output to argv[0] and prints its
    // time, peak memory and exit status, for run() to read from this
    // program started small.
    static int spawnMeasured(char *argv[]);
};
