#include "textencoding.h"

#include <QTextCodec>

namespace {

constexpr ushort strayBase = 0xDC00;
constexpr int utf8Mib = 106;
const char byteOrderMark[] = "\xEF\xBB\xBF";

// QString::fromUtf8 drops a leading byte-order mark, which inside a file is text.
QString utf8Text(const char *data, int size)
{
    int marks = 0;
    while (size - 3 * marks >= 3 && memcmp(data + 3 * marks, byteOrderMark, 3) == 0)
        ++marks;
    QString text = QString::fromUtf8(data + 3 * marks, size - 3 * marks);
    // fromUtf8 reserves a unit per byte; a line of Cyrillic would keep twice
    // the room it needs for as long as it is held.
    if (text.size() < size)
        text.squeeze();
    return marks == 0 ? text : QString(marks, QChar(QChar::ByteOrderMark)) + text;
}

bool isStray(const ushort *units, int i)
{
    return units[i] >= strayBase + 0x80 && units[i] <= strayBase + 0xFF
            && !(i > 0 && QChar::isHighSurrogate(units[i - 1]));
}

int nextStray(const ushort *units, int from, int size)
{
    while (from < size && !isStray(units, from))
        ++from;
    return from;
}

} // namespace

TextEncoding TextEncoding::utf8()
{
    return TextEncoding(QByteArrayLiteral("UTF-8"));
}

// A single-byte codec is told by every byte decoding alone to one unit.
TextEncoding TextEncoding::named(const QByteArray &name)
{
    QTextCodec *codec = QTextCodec::codecForName(name);
    if (!codec)
        return TextEncoding(QByteArray());
    if (codec->mibEnum() == utf8Mib)
        return utf8();
    TextEncoding encoding(codec->name());
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        const QString unit = codec->toUnicode(&c, 1, &state);
        if (unit.size() != 1 || state.remainingChars != 0 || (byte < 0x80 && unit.at(0).unicode() != byte))
            return TextEncoding(QByteArray());
        const bool undefined = state.invalidChars != 0 || unit.at(0) == QChar::ReplacementCharacter;
        encoding.m_table.push_back(undefined ? ushort(strayBase + byte) : unit.at(0).unicode());
    }
    return encoding;
}

int TextEncoding::sequenceLength(const uchar *p, const uchar *end)
{
    const uchar lead = p[0];
    if (lead < 0x80)
        return 1;
    const int length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F)
        || (lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
        return 0;
    return length;
}

QString TextEncoding::decode(const char *data, int size, qint64 *strayBytes) const
{
    return m_table.empty() ? decodeUtf8(data, size, strayBytes) : decodeSingleByte(data, size, strayBytes);
}

QString TextEncoding::decodeUtf8(const char *data, int size, qint64 *strayBytes) const
{
    const auto *start = reinterpret_cast<const uchar *>(data);
    const uchar *end = start + size;
    const uchar *run = start;
    QString text;
    for (const uchar *p = start; p < end;) {
        const int length = *p < 0x80 ? 1 : sequenceLength(p, end);
        if (length > 0) {
            p += length;
            continue;
        }
        text += utf8Text(reinterpret_cast<const char *>(run), int(p - run));
        text += QChar(ushort(strayBase + *p));
        ++*strayBytes;
        run = ++p;
    }
    if (run == start)
        return utf8Text(data, size);
    return text + utf8Text(reinterpret_cast<const char *>(run), int(end - run));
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
    for (; stray < size; stray = nextStray(units, run, size)) {
        bytes += line.midRef(run, stray - run).toUtf8();
        bytes += char(units[stray] - strayBase);
        run = stray + 1;
    }
    return bytes + line.midRef(run).toUtf8();
}
