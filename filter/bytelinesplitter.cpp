#include "bytelinesplitter.h"

#include <cstring>

namespace {

// The first LF or CR from `from` on, or size.
int lineEnd(const char *data, int from, int size)
{
    const auto *lf = static_cast<const char *>(memchr(data + from, '\n', size_t(size - from)));
    const int limit = lf ? int(lf - data) : size;
    const auto *cr = static_cast<const char *>(memchr(data + from, '\r', size_t(limit - from)));
    return cr ? int(cr - data) : limit;
}

} // namespace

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
        end = lineEnd(data, end, size);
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
