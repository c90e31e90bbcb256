/*
 * Keeps the lines that no entry of a WordFormMatcher matches, reusing the words that the matcher's
 * table already analysed for those lines when it can.
 */
#include "wordformfilter.h"

#include "lineslices.h"
#include "wordformmatcher.h"

QStringList WordFormFilter::linesWithoutStopWords(const QStringList &lines, const WordFormMatcher &matcher)
{
    // When the table analysed this very list, index i is also a table line, so its words need no
    // lookup.
    if (matcher.table().holdsLines(lines))
        return LineSlices::linesWithout(lines, [&](int i) { return matcher.tableLineHoldsAny(i); });
    return LineSlices::linesWithout(lines, [&](int i) { return matcher.containsAny(lines.at(i)); });
}

QStringList WordFormFilter::linesWithoutStopWords(const QStringList &lines, const QStringList &stopWords,
                                                  std::shared_ptr<const LemmaLookupPool> lookups)
{
    return linesWithoutStopWords(lines, WordFormMatcher::forLines(lines, stopWords, std::move(lookups)));
}
