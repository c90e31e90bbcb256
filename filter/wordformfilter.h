#pragma once

#include <QStringList>

#include <memory>

class LemmaLookupPool;
class WordFormMatcher;

// Keeps the lines that hold none of the stop words in any of their word
// forms. Large lists are split between the machine's cores; the kept lines
// stay in source order.
class WordFormFilter
{
public:
    // Fastest with the very list that the matcher's table analysed last.
    static QStringList linesWithoutStopWords(const QStringList &lines, const WordFormMatcher &matcher);
    // Analyses the lines first.
    static QStringList linesWithoutStopWords(const QStringList &lines, const QStringList &stopWords,
                                             std::shared_ptr<const LemmaLookupPool> lookups);
};
