#include "bytelinesplitter.h"

ByteLineSplitter::ByteLineSplitter(const TextEncoding &encoding, int skipped, QStringList *lines)
    : m_encoding(encoding), m_lines(lines), m_skipped(skipped)
{
}

int ByteLineSplitter::add(const char *data, int size, bool atEnd)
{
    int at = m_skipped;
    m_skipped = 0;
    m_sawText = m_sawText || size > at;
    if (size > 0)
        m_lastByte = data[size - 1];
    int end = at + m_searched;
    for (;;) {
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        // A line end as the last byte waits: an LF may follow a CR.
        if (end == size || (end + 1 == size && !atEnd))
            break;
        m_lines->append(m_encoding.decode(data + at, end - at, &m_strayBytes));
        end += data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1;
        at = end;
    }
    if (atEnd && at < size) {
        m_lines->append(m_encoding.decode(data + at, size - at, &m_strayBytes));
        at = end = size;
    }
    m_searched = end - at;
    return at;
}
