/*
 * Builds one case-blind whole-word matcher and lets LineSlices drop every line index it reports.
 */
#include "linefilter.h"

#include "lineslices.h"
#include "wholewordmatcher.h"

QStringList LineFilter::linesWithoutStopWords(const QStringList &lines, const QStringList &stopWords)
{
    const WholeWordMatcher matcher(stopWords, Qt::CaseInsensitive);
    return LineSlices::linesWithout(lines, [&](int i) { return matcher.containsAny(lines.at(i)); });
}
