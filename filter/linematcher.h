#pragma once

#include <QString>

// Tells whether a line holds a stop word, for a filter that streams: a line
// comes as UTF-8 bytes (stray bytes allowed, kept as TextEncoding keeps
// them) where the text is UTF-8, else decoded. Called from several threads
// at once.
class LineMatcher
{
public:
    virtual ~LineMatcher() = default;

    // Adds the line's bytes that are not UTF-8 to *strayBytes.
    virtual bool holdsStopWord(const char *utf8, int size, qint64 *strayBytes) const = 0;
    virtual bool holdsStopWord(const QString &line) const = 0;
};
