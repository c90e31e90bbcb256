#include "lineblockreader.h"

#include "bytelinesplitter.h"
#include "encodingdetector.h"

#include <QFileDevice>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {

// Reads are at least this large, however small the blocks.
constexpr int minimumRead = 64 << 10;
// The portion a QTextStream decodes at a time, whose edges decide where a
// stream sees a final empty line.
constexpr int streamFillSize = 16384;

int blockSizeFromEnvironment()
{
    bool ok = false;
    const int size = qEnvironmentVariableIntValue("CLEARLINES_BLOCK_SIZE", &ok);
    return ok && size > 0 ? size : LineBlockReader::defaultBlockSize;
}

QString lineTooLong()
{
    return QStringLiteral("a line longer than %1 MiB, the most one line can hold")
            .arg(LineBlockReader::maxLineBytes >> 20);
}

// The last LF or CR in data[from, to), or -1.
int lastLineEnd(const char *data, int from, int to)
{
    const auto *lf = static_cast<const char *>(memrchr(data + from, '\n', size_t(to - from)));
    const int after = lf ? int(lf - data) + 1 : from;
    const auto *cr = static_cast<const char *>(memrchr(data + after, '\r', size_t(to - after)));
    return cr ? int(cr - data) : lf ? int(lf - data) : -1;
}

} // namespace

LineBlockReader::LineBlockReader(QIODevice &device)
    : m_device(device), m_blockSize(blockSizeFromEnvironment()), m_encoding(TextEncoding::utf8())
{
}

LineBlockReader::~LineBlockReader() = default;

bool LineBlockReader::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool LineBlockReader::start(const QByteArray &forced)
{
    QTextCodec *codec = forced.isEmpty() ? nullptr : QTextCodec::codecForName(forced);
    if (!forced.isEmpty() && !codec)
        return fail(QStringLiteral("unknown encoding %1").arg(QString::fromLatin1(forced)));
    if (!readHead(forced))
        return false;
    if (!codec)
        codec = QTextCodec::codecForUtfText(m_buffer.left(4), nullptr);
    m_encoding = codec ? TextEncoding::named(codec->name()) : detectedInHead();
    m_encodingName = m_encoding.isValid() ? m_encoding.name() : codec->name();
    if (!m_encoding.isValid())
        m_decoder.reset(codec->makeDecoder());
    else if (m_encoding.name() == "UTF-8" && m_buffer.startsWith("\xEF\xBB\xBF"))
        m_start = 3;
    m_skippedMark = m_start > 0;
    return true;
}

TextEncoding LineBlockReader::detectedInHead() const
{
    EncodingDetector detector;
    const int head = qMin(m_buffer.size(), headSize);
    detector.add(m_buffer.constData(), head, m_atEnd && head == m_buffer.size());
    return detector.result();
}

// A named encoding needs no more than a byte-order mark's worth.
bool LineBlockReader::readHead(const QByteArray &forced)
{
    return fill(forced.isEmpty() ? headSize : 4, true);
}

bool LineBlockReader::next(Block *block)
{
    if (failed())
        return false;
    return m_decoder ? nextDecoded(block) : nextBytes(block);
}

// Reads until `size` bytes are unread or the text ends; unless `whole`, also
// stops when a pipe has nothing more ready and a line has ended, so lines
// that trickle in go on at once. Each byte is looked at once for that.
bool LineBlockReader::fill(int size, bool whole)
{
    if (unread() >= size || m_atEnd)
        return true;
    compact();
    bool lineEnded = !whole && lastLineEnd(m_buffer.constData(), 0, m_buffer.size()) >= 0;
    while (unread() < size && !m_atEnd) {
        if (lineEnded && !moreReadyNow())
            return true;
        const int from = m_buffer.size();
        if (!readMore(qMax(size - unread(), minimumRead)))
            return false;
        lineEnded = lineEnded || (!whole && lastLineEnd(m_buffer.constData(), from, m_buffer.size()) >= 0);
    }
    return true;
}

void LineBlockReader::compact()
{
    m_buffer.remove(0, m_start);
    m_start = 0;
}

// Appends what the device gives at once, up to `size` bytes.
bool LineBlockReader::readMore(int size)
{
    const int kept = m_buffer.size();
    m_buffer.resize(kept + size);
    const qint64 count = readDevice(m_buffer.data() + kept, size);
    m_buffer.resize(kept + int(qMax<qint64>(count, 0)));
    if (count < 0)
        return false;
    m_atEnd = count == 0;
    if (count == 0)
        return true;
    m_bytesRead += count;
    m_lastByte = m_buffer.at(m_buffer.size() - 1);
    // The LF of a CR LF whose CR ended the last block.
    if (m_skipLineFeed && m_buffer.at(kept) == '\n')
        ++m_start;
    m_skipLineFeed = false;
    return true;
}

// What a read of an unbuffered file gets at once: QFile would wait for all
// of `size` from a pipe, and lose an error that comes after some bytes.
qint64 LineBlockReader::readDevice(char *data, int size)
{
    const int handle = unbufferedHandle();
    qint64 count;
    if (handle < 0) {
        count = m_device.read(data, size);
        if (count < 0)
            fail(m_device.errorString());
        return count;
    }
    do {
        count = ::read(handle, data, size_t(size));
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    return count;
}

int LineBlockReader::unbufferedHandle() const
{
    const auto *file = qobject_cast<const QFileDevice *>(&m_device);
    return file && (file->openMode() & QIODevice::Unbuffered) ? file->handle() : -1;
}

bool LineBlockReader::moreReadyNow() const
{
    const int handle = unbufferedHandle();
    if (handle < 0 || !m_device.isSequential())
        return true;
    pollfd ready{handle, POLLIN, 0};
    return ::poll(&ready, 1, 0) != 0;
}

bool LineBlockReader::nextBytes(Block *block)
{
    if (!fill(m_blockSize, false))
        return false;
    int cut = cutPoint(m_start);
    // A line longer than a block: only the bytes read since are searched.
    while (cut < 0) {
        if (unread() > maxLineBytes)
            return fail(lineTooLong());
        compact();
        const int searched = m_buffer.size();
        if (!readMore(m_blockSize))
            return false;
        cut = cutPoint(searched);
    }
    if (cut == m_start)
        return false;
    block->bytes = take(cut);
    return true;
}

// Where the next block ends: after the last line end within a block's size,
// or else after the first one beyond it; -1 until one is read. There is
// none before `from`.
int LineBlockReader::cutPoint(int from)
{
    const char *data = m_buffer.constData();
    const int size = m_buffer.size();
    const int window = qMin(size, m_start + m_blockSize);
    int end = from < window ? lastLineEnd(data, from, window) : -1;
    if (end < 0)
        end = ByteLineSplitter::lineEnd(data, qMax(from, window), size);
    if (end == size)
        return m_atEnd ? size : -1;
    if (data[end] == '\n')
        return end + 1;
    if (end + 1 < size)
        return end + (data[end + 1] == '\n' ? 2 : 1);
    m_skipLineFeed = !m_atEnd;
    return end + 1;
}

// Hands over the buffer itself where the block is most of it.
QByteArray LineBlockReader::take(int cut)
{
    QByteArray bytes;
    if (m_start == 0 && 2 * cut >= m_buffer.size()) {
        QByteArray rest = m_buffer.mid(cut);
        m_buffer.truncate(cut);
        bytes.swap(m_buffer);
        m_buffer.swap(rest);
    } else {
        bytes = m_buffer.mid(m_start, cut - m_start);
        m_start = cut;
    }
    return bytes;
}

bool LineBlockReader::nextDecoded(Block *block)
{
    while (m_decodedLines.isEmpty() && !(m_atEnd && m_buffer.isEmpty())) {
        if (!fill(m_blockSize, true))
            return false;
        decodeBuffered();
        if (m_splitter.pendingSize() > maxLineBytes / 2)
            return fail(lineTooLong());
    }
    block->lines.swap(m_decodedLines);
    m_decodedLines.clear();
    return !block->lines.isEmpty();
}

// Whole portions only, so they fall where a text stream's would, until the
// end.
void LineBlockReader::decodeBuffered()
{
    const int portions = m_atEnd ? m_buffer.size() : m_buffer.size() / streamFillSize * streamFillSize;
    for (int at = 0; at < portions; at += streamFillSize)
        m_splitter.add(m_decoder->toUnicode(m_buffer.constData() + at, qMin(streamFillSize, portions - at)));
    m_buffer.remove(0, portions);
    if (m_atEnd && m_buffer.isEmpty())
        m_splitter.finish();
}
