#pragma once

#include "textencoding.h"

#include <QStringList>

// Cuts bytes, fed in pieces, into lines at LF, CR LF and lone CR, and decodes
// each line once, so a line of any length is copied no more than its size.
class ByteLineSplitter
{
public:
    ByteLineSplitter(const TextEncoding &encoding, int skipped, QStringList *lines);

    // Returns how many bytes it took: the lines ended in the piece. The rest
    // must come again at the start of the next piece, or atEnd.
    int add(const char *data, int size, bool atEnd);

    bool endedWithLineEnd() const { return m_lastByte == '\n' || m_lastByte == '\r'; }
    bool sawText() const { return m_sawText; }
    qint64 strayBytes() const { return m_strayBytes; }

private:
    TextEncoding m_encoding;
    QStringList *m_lines;
    int m_skipped;
    // How far the unfinished line at the start of the next piece was searched.
    int m_searched = 0;
    char m_lastByte = 0;
    bool m_sawText = false;
    qint64 m_strayBytes = 0;
};
