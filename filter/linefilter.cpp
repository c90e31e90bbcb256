#include "linefilter.h"

#include "lineslices.h"
#include "wholewordmatcher.h"

#include <vector>

namespace {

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
    const int threads = LineSlices::countFor(lines.size());
    std::vector<QStringList> parts(threads);
    LineSlices::run(lines.size(), threads, [&](int slice, int begin, int end) {
        parts[slice] = keptLines(lines, begin, end, matcher);
    });
    QStringList kept = std::move(parts[0]);
    for (int t = 1; t < threads; ++t)
        kept += parts[t];
    return kept;
}
