#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// For every distinct word of a text, the number of lines that hold it. Words
// are the runs of word units that filtering and marking see
// (QChar::isLetterOrNumber per UTF-16 unit), grouped by the same case folding,
// so a stop word's count is the number of lines it removes. Large texts are
// split between the machine's cores.
class WordFrequencies
{
public:
    struct Entry
    {
        QString word; // in lower case, spelt as first met in the text
        int lines;
    };

    // Most frequent first; equal counts in the order of the words.
    static QVector<Entry> count(const QStringList &lines);
};
