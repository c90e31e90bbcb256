#include "linefilter.h"

#include "wholewordmatcher.h"

#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Below this many lines a thread costs more than it saves.
constexpr int minLinesPerThread = 20000;

QStringList keptLines(const QStringList &lines, int begin, int end, const WholeWordMatcher &matcher)
{
    QStringList kept;
    for (int i = begin; i < end; ++i) {
        if (!matcher.containsAny(lines.at(i)))
            kept.append(lines.at(i));
    }
    return kept;
}

} // namespace

QStringList LineFilter::linesWithoutStopWords(const QStringList &lines, const QStringList &stopWords)
{
    const WholeWordMatcher matcher(stopWords, Qt::CaseInsensitive);
    const int threads = std::max(1, std::min(QThread::idealThreadCount(), lines.size() / minLinesPerThread));
    std::vector<QStringList> parts(threads);
    std::vector<std::thread> workers;
    const int slice = (lines.size() + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back([&, t] {
            parts[t] = keptLines(lines, t * slice, std::min(lines.size(), (t + 1) * slice), matcher);
        });
    }
    parts[0] = keptLines(lines, 0, std::min(lines.size(), slice), matcher);
    for (std::thread &worker : workers)
        worker.join();
    QStringList kept = std::move(parts[0]);
    for (int t = 1; t < threads; ++t)
        kept += parts[t];
    return kept;
}
