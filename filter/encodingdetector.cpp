#include "encodingdetector.h"

#include <uchardet.h>

#include <cstring>
#include <utility>

namespace {

// uchardet reads about a megabyte a second: it gets the blocks that hold
// stray bytes, up to a few dozen kilobytes, far more than it needs.
constexpr int blockSize = 4096;
constexpr qint64 uchardetBudget = 32 * 1024;

// Pairs whose letters agree (but for Ά, by which uchardet tells the Greek
// pair apart): the Windows code page holds punctuation such as „ – € at
// 80..9F, where the ISO one holds controls that no text uses.
const std::pair<const char *, const char *> windowsCodePages[] = {
    {"ISO-8859-1", "windows-1252"},
    {"ISO-8859-7", "windows-1253"},
    {"ISO-8859-9", "windows-1254"},
};

QByteArray windowsCodePageOf(const QByteArray &charset)
{
    for (const auto &pair : windowsCodePages) {
        if (charset.compare(pair.first, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return charset;
}

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// A lead of three or four bytes followed by continuation bytes that do not
// make a valid sequence. Two-byte leads are left out: with any continuation
// byte they are valid, and C0, C1 are letters in the Cyrillic code pages.
int cutSequenceLength(const uchar *p, const uchar *end)
{
    if (*p < 0xE0 || *p > 0xF4)
        return 0;
    const int limit = int(qMin<qint64>(*p < 0xF0 ? 3 : 4, end - p));
    int length = 1;
    while (length < limit && isContinuation(p[length]))
        ++length;
    return length > 1 ? length : 0;
}

} // namespace

void EncodingDetector::Release::operator()(uchardet *detector) const
{
    uchardet_delete(detector);
}

EncodingDetector::EncodingDetector() : m_uchardet(uchardet_new())
{
}

int EncodingDetector::add(const char *data, int size, bool atEnd)
{
    const auto *start = reinterpret_cast<const uchar *>(data);
    const uchar *end = start + size;
    const uchar *p = start;
    while (p < end) {
        const uchar *block = p;
        const uchar *blockEnd = p + qMin<qint64>(blockSize, end - p);
        const qint64 strayBefore = m_strayBytes;
        p = scan(p, blockEnd, end, atEnd);
        const qint64 room = uchardetBudget - m_fedBytes;
        if (m_strayBytes > strayBefore && room > 0) {
            const qint64 length = qMin<qint64>(p - block, room);
            uchardet_handle_data(m_uchardet.get(), reinterpret_cast<const char *>(block), size_t(length));
            m_fedBytes += length;
        }
        if (p < blockEnd)
            break;
    }
    const int taken = int(p - start);
    m_holdsNul = m_holdsNul || memchr(data, 0, size_t(taken));
    return taken;
}

// Stops early, before stop, only at a UTF-8 sequence that the end of the
// piece may have cut.
const uchar *EncodingDetector::scan(const uchar *p, const uchar *stop, const uchar *end, bool atEnd)
{
    while (p < stop) {
        if (*p < 0x80) {
            p = TextEncoding::skipAscii(p + 1, stop);
            continue;
        }
        const int length = TextEncoding::sequenceLength(p, end);
        if (length == 0 && !atEnd && end - p < 4)
            break;
        m_sequences += length > 0;
        p += length > 0 ? length : countStray(p, end);
    }
    return p;
}

int EncodingDetector::countStray(const uchar *p, const uchar *end)
{
    const int cut = cutSequenceLength(p, end);
    const int length = qMax(cut, 1);
    m_strayBytes += length;
    m_cutBytes += cut;
    for (int i = 0; i < length; ++i)
        m_controlBytes += p[i] < 0xA0;
    return length;
}

// A code page uchardet cannot name, or one the toolkit does not hold as a
// single-byte codec (UTF-16 without its mark, the East Asian ones), leaves
// the text UTF-8.
TextEncoding EncodingDetector::result() const
{
    if (m_strayBytes <= m_sequences || m_cutBytes == m_strayBytes || m_holdsNul)
        return TextEncoding::utf8();
    uchardet_data_end(m_uchardet.get());
    const QByteArray charset(uchardet_get_charset(m_uchardet.get()));
    const TextEncoding encoding = TextEncoding::named(m_controlBytes > 0 ? windowsCodePageOf(charset) : charset);
    return encoding.isValid() ? encoding : TextEncoding::utf8();
}
