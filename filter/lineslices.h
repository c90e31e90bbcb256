#pragma once

#include <QStringList>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

// Splits a list of lines into consecutive slices, one per core, and runs a
// piece of work on each: the first slice on the calling thread, the others
// on threads of their own.
class LineSlices
{
public:
    // Below this many lines a thread costs more than it saves.
    static constexpr int minLinesPerThread = 20000;

    static int countFor(int lineCount)
    {
        return std::max(1, std::min(QThread::idealThreadCount(), lineCount / minLinesPerThread));
    }

    // work(slice, begin, end) for every slice; returns when all are done.
    template<typename Work>
    static void run(int lineCount, int slices, Work work)
    {
        const int size = (lineCount + slices - 1) / slices;
        std::vector<std::thread> workers;
        for (int s = 1; s < slices; ++s)
            workers.emplace_back([&, s] { work(s, s * size, std::min(lineCount, (s + 1) * size)); });
        work(0, 0, std::min(lineCount, size));
        for (std::thread &worker : workers)
            worker.join();
    }

    // The lines for which holds(index) is false, in their order, one slice per core.
    template<typename Holds>
    static QStringList linesWithout(const QStringList &lines, Holds holds)
    {
        const int slices = countFor(lines.size());
        std::vector<QStringList> parts(slices);
        run(lines.size(), slices, [&](int slice, int begin, int end) {
            for (int i = begin; i < end; ++i) {
                if (!holds(i))
                    parts[slice].append(lines.at(i));
            }
        });
        QStringList kept = std::move(parts[0]);
        for (int s = 1; s < slices; ++s)
            kept += parts[s];
        return kept;
    }
};
