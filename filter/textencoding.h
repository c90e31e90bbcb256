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
    static int sequenceLength(const uchar *p, const uchar *end);

private:
    explicit TextEncoding(const QByteArray &name) : m_name(name) {}

    QString decodeUtf8(const char *data, int size, qint64 *strayBytes) const;
    QString decodeSingleByte(const char *data, int size, qint64 *strayBytes) const;

    QByteArray m_name;
    // Per byte, for a single-byte code page; empty for UTF-8.
    std::vector<ushort> m_table;
};
