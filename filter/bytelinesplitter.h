#pragma once

#include "textencoding.h"

#include <QStringList>

#include <cstring>

// Cuts a block of whole lines into lines at LF, CR LF and lone CR. A block
// ends at a line end, or at the end of the input with its last line.
class ByteLineSplitter
{
public:
    // line(data, size) for every line of the block, without its line end.
    template<typename Line>
    static void forEachLine(const char *data, int size, Line line)
    {
        // Most texts hold no CR: one search a line then.
        const bool carriageReturns = memchr(data, '\r', size_t(size)) != nullptr;
        int at = 0;
        while (at < size) {
            const int end = carriageReturns ? lineEnd(data, at, size) : lineFeed(data, at, size);
            line(data + at, end - at);
            at = end + (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
        }
    }

    // Decodes each line once, so a line of any length is copied no more
    // than its size; adds the bytes kept as they were to *strayBytes.
    static void appendLines(const TextEncoding &encoding, const char *data, int size, QStringList *lines,
                            qint64 *strayBytes);

    // The first LF or CR from `from` on, or size.
    static int lineEnd(const char *data, int from, int size)
    {
        const int limit = lineFeed(data, from, size);
        const auto *cr = static_cast<const char *>(memchr(data + from, '\r', size_t(limit - from)));
        return cr ? int(cr - data) : limit;
    }

    // The first LF from `from` on, or size.
    static int lineFeed(const char *data, int from, int size)
    {
        const auto *lf = static_cast<const char *>(memchr(data + from, '\n', size_t(size - from)));
        return lf ? int(lf - data) : size;
    }
};
