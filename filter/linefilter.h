#pragma once

#include <QStringList>

// Keeps the lines that hold none of the stop words as a whole word,
// ignoring letter case. Empty stop words are ignored. Large lists are split
// between the machine's cores; the kept lines stay in source order.
class LineFilter
{
public:
    static QStringList linesWithoutStopWords(const QStringList &lines, const QStringList &stopWords);
};
