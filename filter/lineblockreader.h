#pragma once

#include "linesplitter.h"
#include "textencoding.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

class QIODevice;
class QTextDecoder;

// Reads a text from a device in blocks of whole lines, so a text of any
// size passes through bounded memory. The encoding is decided from the head
// of the text (the first 4 MiB) before the first block: named by the
// caller, by a byte-order mark, or by EncodingDetector. In UTF-8 and the
// single-byte code pages a block holds the bytes of its lines; in UTF-16
// and UTF-32 the decoded lines. A line ends at LF, CR LF or a lone CR.
class LineBlockReader
{
public:
    struct Block
    {
        // Whole lines with their line ends; at the end of the input the
        // last line may have none.
        QByteArray bytes;
        QStringList lines;
    };

    static constexpr int headSize = 4 << 20;
    static constexpr int defaultBlockSize = 2 << 20;
    // Within what one string can hold, decoded.
    static constexpr int maxLineBytes = 1000 << 20;

    // The block size is CLEARLINES_BLOCK_SIZE bytes where that is set, so
    // tests can cut texts anywhere.
    explicit LineBlockReader(QIODevice &device);
    ~LineBlockReader();

    // forced: an encoding name to use, or empty to detect one.
    bool start(const QByteArray &forced);
    // False at the end of the text, or when reading failed.
    bool next(Block *block);

    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    bool decodesLines() const { return m_decoder != nullptr; }
    // For blocks of bytes.
    const TextEncoding &encoding() const { return m_encoding; }
    QByteArray encodingName() const { return m_encodingName; }
    // Known at the end: the text ended a line, so an editor's text has one
    // more, empty line.
    bool endedWithLineEnd() const
    {
        return m_decoder ? m_splitter.endedWithLineEnd() : m_lastByte == '\n' || m_lastByte == '\r';
    }
    // The text was a byte-order mark alone, which reads as one empty line.
    bool heldOnlyMark() const
    {
        return m_decoder ? m_bytesRead > 0 && !m_splitter.sawText() : m_skippedMark && m_bytesRead == 3;
    }

private:
    bool fail(const QString &reason);
    bool readHead(const QByteArray &forced);
    TextEncoding detectedInHead() const;
    int unread() const { return m_buffer.size() - m_start; }
    bool fill(int size, bool whole);
    void compact();
    bool readMore(int size);
    qint64 readDevice(char *data, int size);
    int unbufferedHandle() const;
    bool moreReadyNow() const;
    bool nextBytes(Block *block);
    int cutPoint(int from);
    QByteArray take(int cut);
    bool nextDecoded(Block *block);
    void decodeBuffered();

    QIODevice &m_device;
    int m_blockSize;
    QString m_error;
    TextEncoding m_encoding;
    QByteArray m_encodingName;
    std::unique_ptr<QTextDecoder> m_decoder;
    QStringList m_decodedLines;
    LineSplitter m_splitter{&m_decodedLines};
    QByteArray m_buffer;
    int m_start = 0;
    bool m_atEnd = false;
    bool m_skipLineFeed = false;
    bool m_skippedMark = false;
    qint64 m_bytesRead = 0;
    char m_lastByte = 0;
};
