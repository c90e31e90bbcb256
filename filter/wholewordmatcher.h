#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Finds words of a fixed list in lines as whole words: an occurrence counts
// when no letter or digit (QChar::isLetterOrNumber, per UTF-16 code unit)
// stands directly before or after it, and the search for a word resumes at
// the end of every occurrence, counted or not. Empty words never match.
class WholeWordMatcher
{
public:
    struct Occurrence
    {
        int word;   // index into the word list given to the constructor
        int start;
        int length;
    };

    WholeWordMatcher(const QStringList &words, Qt::CaseSensitivity cs);

    // True when any word has a counted occurrence in the line.
    bool containsAny(const QString &line) const;

    // Every counted occurrence, ordered by word index, then by position.
    QVector<Occurrence> occurrences(const QString &line) const;

private:
    QStringList m_words;
    Qt::CaseSensitivity m_cs;
};
