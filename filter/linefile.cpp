#include "linefile.h"

#include "bytelinesplitter.h"
#include "encodingdetector.h"
#include "textencoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include <unistd.h>

namespace {

using Content = std::function<bool(QIODevice &)>;

constexpr int chunkSize = 4 << 20;
// Small enough that the bytes in hand add little to the lines read.
constexpr int readSize = 1 << 20;
// The portion a QTextStream reads from its device at a time.
constexpr int streamFillSize = 16384;
// What one QByteArray can hold, with room for a chunk.
constexpr qint64 maxFileSize = std::numeric_limits<int>::max() - 2 * readSize;

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString outOfMemory()
{
    return QStringLiteral("not enough memory for so many or such long lines");
}

// Splits decoded text into lines as it arrives, keeping the unfinished last
// line until more text or the end comes. Used where a line end is not a
// single byte (UTF-16, UTF-32), in the portions a text stream reads; the
// lines end as those of the same text in UTF-8 do.
class LineSplitter
{
public:
    LineSplitter(LineFile::Ending ending, QStringList *lines) : m_ending(ending), m_lines(lines) {}

    void add(QString text)
    {
        m_fed = true;
        m_sawText = m_sawText || !text.isEmpty();
        endLoneCarriageReturns(text);
        int start = 0;
        for (int lf = text.indexOf(QLatin1Char('\n')); lf >= 0; lf = text.indexOf(QLatin1Char('\n'), start)) {
            m_lines->append(m_pending.isEmpty() ? text.mid(start, lf - start)
                                                : m_pending + text.midRef(start, lf - start));
            m_pending.clear();
            start = lf + 1;
        }
        m_pending += text.midRef(start);
    }

    // As in UTF-8: a final line end gives the editor a final empty line, and
    // a byte-order mark with no text after it reads as one empty line.
    void finish()
    {
        if (m_carriageReturn) {
            m_carriageReturn = false;
            add(QStringLiteral("\n"));
        }
        const bool finalEmptyLine = m_sawText && m_ending == LineFile::FinalLineFeedIsEmptyLine;
        if (!m_pending.isEmpty() || finalEmptyLine || (m_fed && !m_sawText))
            m_lines->append(m_pending);
    }

private:
    // A CR ends a line like LF; a CR at the end of a portion waits to see
    // whether an LF follows.
    void endLoneCarriageReturns(QString &text)
    {
        if (m_carriageReturn && !text.isEmpty()) {
            if (text.at(0) != QLatin1Char('\n'))
                text.prepend(QLatin1Char('\n'));
            m_carriageReturn = false;
        }
        if (text.endsWith(QLatin1Char('\r'))) {
            text.chop(1);
            m_carriageReturn = true;
        }
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }

    const LineFile::Ending m_ending;
    QStringList *m_lines;
    QString m_pending;
    bool m_fed = false;
    bool m_sawText = false;
    bool m_carriageReturn = false;
};

QString tooLarge()
{
    return QStringLiteral("the file is larger than 2 GB");
}

// The bytes of a device, read twice: once to choose the encoding, once to
// read the lines. A device that cannot seek is held in memory whole.
class ByteSource
{
public:
    explicit ByteSource(QIODevice &device) : m_device(device), m_start(device.pos()) {}

    bool open(QString *error) { return !m_device.isSequential() || readAll(error); }

    QByteArray head() { return m_device.isSequential() ? m_bytes.left(4) : m_device.peek(4); }

    // Feeds the bytes to take(data, size, atEnd), which returns how many it
    // used; the rest come again at the start of the next piece.
    template<typename Take>
    bool pass(Take take, QString *error)
    {
        if (m_device.isSequential()) {
            take(m_bytes.constData(), m_bytes.size(), true);
            return true;
        }
        if (!m_device.seek(m_start))
            return fail(error, m_device.errorString());
        // Read straight behind what is pending: a long line is not copied.
        QByteArray pending;
        for (;;) {
            const int kept = pending.size();
            if (kept > maxFileSize - readSize)
                return fail(error, tooLarge());
            pending.resize(kept + readSize);
            const qint64 count = m_device.read(pending.data() + kept, readSize);
            pending.resize(kept + int(qMax<qint64>(count, 0)));
            if (count < 0)
                return fail(error, m_device.errorString());
            pending.remove(0, take(pending.constData(), pending.size(), count == 0));
            if (count == 0)
                return true;
        }
    }

private:
    bool readAll(QString *error)
    {
        QByteArray chunk(readSize, Qt::Uninitialized);
        for (;;) {
            const qint64 count = m_device.read(chunk.data(), readSize);
            if (count < 0)
                return fail(error, m_device.errorString());
            if (count == 0)
                return true;
            if (m_bytes.size() + count > maxFileSize)
                return fail(error, tooLarge());
            m_bytes.append(chunk.constData(), int(count));
        }
    }

    QIODevice &m_device;
    const qint64 m_start;
    QByteArray m_bytes;
};

// For UTF-16 and UTF-32, in the portions a text stream reads.
bool splitDecoded(ByteSource &source, QTextCodec *codec, LineFile::Ending ending, QStringList *lines, QString *error)
{
    LineSplitter splitter(ending, lines);
    const std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder());
    const bool read = source.pass([&](const char *data, int size, bool) {
        for (int at = 0; at < size; at += streamFillSize)
            splitter.add(decoder->toUnicode(data + at, qMin(streamFillSize, size - at)));
        return size;
    }, error);
    splitter.finish();
    return read;
}

bool splitBytes(ByteSource &source, const TextEncoding &encoding, LineFile::Ending ending, QStringList *lines,
                LineFile::Decoding *decoding, QString *error)
{
    const int mark = encoding.name() == "UTF-8" && source.head().startsWith("\xEF\xBB\xBF") ? 3 : 0;
    ByteLineSplitter splitter(encoding, mark, lines);
    if (!source.pass([&](const char *data, int size, bool atEnd) { return splitter.add(data, size, atEnd); }, error))
        return false;
    decoding->used = encoding.name();
    decoding->strayBytes = splitter.strayBytes();
    // A text stream reads one empty line from a lone byte-order mark.
    if (mark > 0 && !splitter.sawText())
        lines->append(QString());
    if (ending == LineFile::FinalLineFeedIsEmptyLine && splitter.endedWithLineEnd())
        lines->append(QString());
    return true;
}

bool detect(ByteSource &source, TextEncoding *encoding, QString *error)
{
    EncodingDetector detector;
    if (!source.pass([&](const char *data, int size, bool atEnd) { return detector.add(data, size, atEnd); }, error))
        return false;
    *encoding = detector.result();
    return true;
}

bool readLines(QIODevice &device, LineFile::Ending ending, QStringList *lines, LineFile::Decoding *decoding,
               QString *error)
{
    ByteSource source(device);
    if (!source.open(error))
        return false;
    const QByteArray &forced = decoding->forced;
    QTextCodec *codec = forced.isEmpty() ? QTextCodec::codecForUtfText(source.head(), nullptr)
                                         : QTextCodec::codecForName(forced);
    if (!forced.isEmpty() && !codec)
        return fail(error, QStringLiteral("unknown encoding %1").arg(QString::fromLatin1(forced)));
    const TextEncoding encoding = codec ? TextEncoding::named(codec->name()) : TextEncoding::utf8();
    if (codec && !encoding.isValid()) {
        decoding->used = codec->name();
        return splitDecoded(source, codec, ending, lines, error);
    }
    if (!splitBytes(source, encoding, ending, lines, decoding, error))
        return false;
    // Most text is UTF-8: only stray bytes call for a look at the whole.
    if (codec || decoding->strayBytes == 0)
        return true;
    TextEncoding detected = encoding;
    if (!detect(source, &detected, error))
        return false;
    if (detected.name() == encoding.name())
        return true;
    lines->clear();
    return splitBytes(source, detected, ending, lines, decoding, error);
}

// A short write sets no error; the next attempt meets it.
bool writeAll(QIODevice &device, const QByteArray &bytes, QString *error)
{
    for (qint64 at = 0; at < bytes.size();) {
        const qint64 count = device.write(bytes.constData() + at, bytes.size() - at);
        if (count <= 0)
            return fail(error, device.errorString());
        at += count;
    }
    return true;
}

// The device's error where it has one, else the reason writeContent gave.
bool contentFailed(const QFileDevice &file, QString *error)
{
    if (file.error() != QFileDevice::NoError || (error && error->isEmpty()))
        fail(error, file.errorString());
    return false;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool syncToDisk(QFileDevice &file, QString *error)
{
    return ::fsync(file.handle()) == 0 || fail(error, systemError());
}

// Pipes and devices: replacing them would cut off their readers.
bool writeDirectly(const QString &fileName, const Content &writeContent, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    return writeContent(file) || contentFailed(file, error);
}

// Where no temporary file can be made beside the target; on failure the old
// bytes are put back as far as the disk allows.
bool writeInPlace(const QString &fileName, const Content &writeContent, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    const bool written = file.seek(0) && writeContent(file) && file.resize(file.pos());
    if (written ? syncToDisk(file, error) : contentFailed(file, error))
        return true;
    if (file.seek(0) && file.write(old) == old.size())
        file.resize(old.size());
    return false;
}

} // namespace

bool LineFile::read(const QString &fileName, Ending ending, QStringList *lines, QString *error, Decoding *decoding)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    return read(file, ending, lines, error, decoding);
}

bool LineFile::read(QIODevice &device, Ending ending, QStringList *lines, QString *error, Decoding *decoding)
{
    // Raw bytes, as a text stream reads them even from a text-mode device.
    const bool textMode = device.isTextModeEnabled();
    device.setTextModeEnabled(false);
    Decoding used;
    if (decoding)
        used.forced = decoding->forced;
    bool read = false;
    try {
        QStringList result;
        read = readLines(device, ending, &result, &used, error);
        if (read)
            lines->swap(result);
    } catch (const std::bad_alloc &) {
        read = fail(error, outOfMemory());
    }
    device.setTextModeEnabled(textMode);
    if (read && decoding)
        *decoding = used;
    return read;
}

bool LineFile::write(const QString &fileName, const QStringList &lines, Ending ending, QString *error)
{
    return writeAtomically(fileName, [&](QIODevice &device) { return write(device, lines, ending, error); }, error);
}

bool LineFile::write(QIODevice &device, const QStringList &lines, Ending ending, QString *error)
{
    QByteArray buffer;
    const auto flush = [&] {
        const bool written = writeAll(device, buffer, error);
        buffer.clear();
        return written;
    };
    try {
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0 && ending == FinalLineFeedIsEmptyLine)
                buffer += '\n';
            buffer += TextEncoding::encode(lines.at(i));
            if (ending == EveryLineTerminated)
                buffer += '\n';
            if (buffer.size() >= chunkSize && !flush())
                return false;
        }
    } catch (const std::bad_alloc &) {
        return fail(error, outOfMemory());
    }
    return flush();
}

bool LineFile::writeAtomically(const QString &fileName, const Content &writeContent, QString *error)
{
    if (error)
        error->clear();
    const QFileInfo target(fileName);
    if (target.isDir())
        return fail(error, QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile())
        return writeDirectly(fileName, writeContent, error);
    QSaveFile file(fileName);
    // Unbuffered, so the failure of the last write reaches writeContent
    // instead of an unchecked flush in commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (target.exists() && target.isWritable())
            return writeInPlace(fileName, writeContent, error);
        return fail(error, file.errorString());
    }
    if (!(writeContent(file) || contentFailed(file, error)) || !syncToDisk(file, error)) {
        file.cancelWriting();
        return false;
    }
    return file.commit() || fail(error, file.errorString());
}
