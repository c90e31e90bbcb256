/*
 * Turns a block of bytes into text lines: forEachLine finds each line without its end, and the
 * encoding decodes it.
 */
#include "bytelinesplitter.h"

void ByteLineSplitter::appendLines(const TextEncoding &encoding, const char *data, int size, QStringList *lines,
                                   qint64 *strayBytes)
{
    forEachLine(data, size, [&](const char *line, int length) {
        lines->append(encoding.decode(line, length, strayBytes));
    });
}
