/*
 * Converts one line's bytes to UTF-16 text and back, either as UTF-8 or through a 256-entry table
 * built once per single-byte codec. decode() picks the path by whether m_table is empty. The UTF-8
 * path returns Latin-1 for pure ASCII; otherwise it decodes with decodeInto, which countUnits
 * mirrors unit for unit so a long line can be sized before it is filled. Each invalid byte becomes
 * strayBase plus its value, and the caller's counter grows by one. encode() finds those units
 * again and writes each one back as its raw byte between runs of UTF-8.
 */
#include "textencoding.h"

#include <QTextCodec>

#include <cstring>

namespace {

constexpr ushort strayBase = 0xDC00;
constexpr int scratchLimit = 1 << 16;
constexpr int utf8Mib = 106;

bool isTextAscii(int byte)
{
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
}

bool isStray(const ushort *units, int i)
{
    // A unit in DC80..DCFF right after a high surrogate is the low half of a real pair, not a
    // stray byte.
    return units[i] >= strayBase + 0x80 && units[i] <= strayBase + 0xFF
            && !(i > 0 && QChar::isHighSurrogate(units[i - 1]));
}

int nextStray(const ushort *units, int from, int size)
{
    while (from < size && !isStray(units, from))
        ++from;
    return from;
}

// Only reached for a lead byte of 0x80 or above, so a stray (length 0) lands in DC80..DCFF. Four
// bytes give a surrogate pair: F0 9F 98 80 is U+1F600, written as D83D DE00.
ushort *appendUnits(const uchar *p, int length, ushort *out, qint64 *strayBytes)
{
    switch (length) {
    case 0:
        ++*strayBytes;
        *out++ = ushort(strayBase + *p);
        break;
    case 1:
        *out++ = *p;
        break;
    case 2:
        *out++ = ushort(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        break;
    case 3:
        *out++ = ushort(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        break;
    default: {
        const uint codePoint = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
        *out++ = QChar::highSurrogate(codePoint);
        *out++ = QChar::lowSurrogate(codePoint);
    }
    }
    return out;
}

} // namespace

TextEncoding TextEncoding::utf8()
{
    return TextEncoding(QByteArrayLiteral("UTF-8"));
}

// A single-byte codec is told by every byte decoding alone to one unit. The
// IBM PC code pages (IBM866) swap control bytes such as 1A and 7F; below 80
// every byte is kept as it is, as in UTF-8, so only the printable ones and
// the line ends must agree.
TextEncoding TextEncoding::named(const QByteArray &name)
{
    QTextCodec *codec = QTextCodec::codecForName(name);
    if (!codec)
        return TextEncoding(QByteArray());
    if (codec->mibEnum() == utf8Mib)
        return utf8();
    TextEncoding encoding(codec->name());
    // Each of the 256 bytes is decoded alone. A byte that yields no unit or several units, or
    // leaves state pending, refuses the whole encoding.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        const QString unit = codec->toUnicode(&c, 1, &state);
        if (unit.size() != 1 || state.remainingChars != 0 || (isTextAscii(byte) && unit.at(0).unicode() != byte))
            return TextEncoding(QByteArray());
        const bool undefined = state.invalidChars != 0 || unit.at(0) == QChar::ReplacementCharacter;
        // Bytes below 80 stay as they are whatever the codec says, so only bytes 80..FF can become
        // strays, and decodeSingleByte's range test counts exactly those.
        encoding.m_table.push_back(byte < 0x80 ? ushort(byte) : undefined ? ushort(strayBase + byte) : unit.at(0).unicode());
    }
    return encoding;
}

QString TextEncoding::decode(const char *data, int size, qint64 *strayBytes) const
{
    return m_table.empty() ? decodeUtf8(data, size, strayBytes) : decodeSingleByte(data, size, strayBytes);
}

const uchar *TextEncoding::skipAscii(const uchar *p, const uchar *end)
{
    // memcpy reads eight bytes with no alignment need. Any high bit stops the loop, and the byte
    // loop below finds which byte it was.
    for (quint64 eight; end - p >= 8; p += 8) {
        memcpy(&eight, p, 8);
        if (eight & 0x8080808080808080ull)
            break;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// Each line holds no more room than its text: a short one is decoded into
// scratch and copied, a long one measured first so it never needs twice its
// room.
QString TextEncoding::decodeUtf8(const char *data, int size, qint64 *strayBytes) const
{
    const auto *start = reinterpret_cast<const uchar *>(data);
    const uchar *end = start + size;
    if (skipAscii(start, end) == end)
        return QString::fromLatin1(data, size);
    if (size > scratchLimit) {
        // countUnits must follow decodeInto step for step, or the string is left short or overrun.
        QString text(countUnits(start, end), Qt::Uninitialized);
        decodeInto(start, end, reinterpret_cast<ushort *>(text.data()), strayBytes);
        return text;
    }
    // No UTF-8 input yields more units than bytes: one to three bytes give one unit and four give
    // two, so size units always suffice.
    m_scratch.resize(size_t(size));
    const int units = decodeInto(start, end, m_scratch.data(), strayBytes);
    return QString(reinterpret_cast<const QChar *>(m_scratch.data()), units);
}

int TextEncoding::countUnits(const uchar *p, const uchar *end)
{
    int units = 0;
    while (p < end) {
        const int length = *p < 0x80 ? 1 : sequenceLength(p, end);
        units += length == 4 ? 2 : 1;
        p += qMax(length, 1);
    }
    return units;
}

// ASCII and two-byte sequences, most of any text here, decoded in place.
int TextEncoding::decodeInto(const uchar *p, const uchar *end, ushort *units, qint64 *strayBytes)
{
    ushort *out = units;
    while (p < end) {
        if (p[0] < 0x80) {
            *out++ = *p++;
        } else if (p[0] >= 0xC2 && p[0] < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *out++ = ushort(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            const int length = sequenceLength(p, end);
            out = appendUnits(p, length, out, strayBytes);
            p += qMax(length, 1);
        }
    }
    return int(out - units);
}

QString TextEncoding::decodeSingleByte(const char *data, int size, qint64 *strayBytes) const
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < size; ++i) {
        const ushort unit = m_table[uchar(data[i])];
        *strayBytes += unit >= strayBase + 0x80 && unit <= strayBase + 0xFF;
        out[i] = QChar(unit);
    }
    return text;
}

QByteArray TextEncoding::encode(const QString &line)
{
    const auto *units = reinterpret_cast<const ushort *>(line.constData());
    const int size = line.size();
    int stray = nextStray(units, 0, size);
    if (stray == size)
        return line.toUtf8();
    QByteArray bytes;
    int run = 0;
    // Each step copies the UTF-8 of the run before the stray, then the stray's own byte, for
    // example DCE9 back to E9.
    for (; stray < size; stray = nextStray(units, run, size)) {
        bytes += line.midRef(run, stray - run).toUtf8();
        bytes += char(units[stray] - strayBase);
        run = stray + 1;
    }
    return bytes + line.midRef(run).toUtf8();
}
