#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Turns the bytes of one line into text and back for the encodings whose line
// ends are the single bytes LF and CR: UTF-8 and the single-byte code pages.
// Bytes that are not valid in the encoding become the lone surrogates
// U+DC80..U+DCFF, which are not word characters, and encode() writes them
// back as the bytes they were, so a load and a save keep every byte.
class TextEncoding
{
public:
    static TextEncoding utf8();
    // A codec by name; not valid when unknown or not single-byte.
    static TextEncoding named(const QByteArray &name);

    bool isValid() const { return !m_name.isEmpty(); }
    QByteArray name() const { return m_name; }

    // Adds the bytes that had to be kept to *strayBytes.
    QString decode(const char *data, int size, qint64 *strayBytes) const;
    // UTF-8, with carried stray bytes restored.
    static QByteArray encode(const QString &line);

    // Length of the valid UTF-8 sequence at p; 0 for a stray byte.
    static int sequenceLength(const uchar *p, const uchar *end)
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
        if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F) || (lead == 0xF0 && p[1] < 0x90)
            || (lead == 0xF4 && p[1] > 0x8F))
            return 0;
        return length;
    }
    // The first byte from p on that is not ASCII, or end.
    static const uchar *skipAscii(const uchar *p, const uchar *end);

private:
    explicit TextEncoding(const QByteArray &name) : m_name(name) {}

    QString decodeUtf8(const char *data, int size, qint64 *strayBytes) const;
    QString decodeSingleByte(const char *data, int size, qint64 *strayBytes) const;
    static int countUnits(const uchar *p, const uchar *end);
    // Returns how many units it wrote.
    static int decodeInto(const uchar *p, const uchar *end, ushort *units, qint64 *strayBytes);

    QByteArray m_name;
    // Per byte, for a single-byte code page; empty for UTF-8.
    std::vector<ushort> m_table;
    // Room to decode a short line in; not shared between threads.
    mutable std::vector<ushort> m_scratch;
};
