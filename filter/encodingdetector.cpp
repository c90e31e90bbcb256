#include "encodingdetector.h"

namespace {

bool isCyrillic1251(uchar c)
{
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

bool isAsciiLetter(uchar c)
{
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

} // namespace

int EncodingDetector::add(const char *data, int size, bool atEnd)
{
    const auto *start = reinterpret_cast<const uchar *>(data);
    const uchar *end = start + size;
    const uchar *p = start;
    while (p < end) {
        if (*p < 0x80) {
            // Past its first byte, an ASCII run only sets the neighbour.
            countNeighbours(*p);
            const uchar *stop = TextEncoding::skipAscii(p + 1, end);
            m_previous = stop[-1];
            p = stop;
            continue;
        }
        const int length = TextEncoding::sequenceLength(p, end);
        if (length == 0 && !atEnd && end - p < 4)
            break;
        if (length == 0) {
            ++m_strayBytes;
            countNeighbours(*p++);
        } else {
            ++m_sequences;
            m_previous = 0;
            p += length;
        }
    }
    return int(p - start);
}

void EncodingDetector::countNeighbours(uchar byte)
{
    if (byte >= 0x80) {
        ++m_highBytes;
        m_letters += isCyrillic1251(byte);
    }
    if (isCyrillic1251(m_previous) && isCyrillic1251(byte))
        ++m_letterPairs;
    else if ((isCyrillic1251(m_previous) && isAsciiLetter(byte)) || (isAsciiLetter(m_previous) && isCyrillic1251(byte)))
        ++m_mixedPairs;
    m_previous = byte;
}

TextEncoding EncodingDetector::result() const
{
    const bool russian = m_letters * 10 >= m_highBytes * 9 && m_letterPairs > 0 && m_letterPairs >= 4 * m_mixedPairs;
    return m_strayBytes > m_sequences && russian ? TextEncoding::named("windows-1251") : TextEncoding::utf8();
}
