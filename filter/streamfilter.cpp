#include "streamfilter.h"

#include "bytelinesplitter.h"
#include "linefile.h"
#include "linematcher.h"
#include "orderedpipeline.h"

#include <QIODevice>

#include <cstring>

struct StreamFilter::Kept
{
    // Each kept line after a line feed.
    QByteArray bytes;
    qint64 strayBytes = 0;
};

StreamFilter::StreamFilter(const LineMatcher &matcher, int threads) : m_matcher(matcher), m_threads(qMax(1, threads))
{
}

StreamFilter::Outcome StreamFilter::run(LineBlockReader &reader, QIODevice &out)
{
    bool writeFailed = false;
    using Pipeline = OrderedPipeline<LineBlockReader::Block, Kept>;
    const Pipeline::Outcome outcome = Pipeline::run(
        m_threads, 2 * m_threads + 1, [&](LineBlockReader::Block &block) { return reader.next(&block); },
        [&](LineBlockReader::Block &&block) { return keptLines(reader, std::move(block)); },
        [&](Kept &&kept) {
            m_strayBytes += kept.strayBytes;
            writeFailed = !write(out, std::move(kept.bytes));
            return !writeFailed;
        });
    if (outcome == Pipeline::OutOfMemory) {
        m_error = QStringLiteral("not enough memory");
        return OutOfMemory;
    }
    if (writeFailed)
        return WriteFailed;
    if (reader.failed()) {
        m_error = reader.errorString();
        return ReadFailed;
    }
    // The empty line after a final line end.
    return !reader.endedWithLineEnd() || write(out, QByteArrayLiteral("\n")) ? Done : WriteFailed;
}

StreamFilter::Kept StreamFilter::keptLines(const LineBlockReader &reader, LineBlockReader::Block &&block) const
{
    Kept kept;
    const auto keep = [&](const QByteArray &line) {
        kept.bytes += '\n';
        kept.bytes += line;
    };
    if (reader.decodesLines()) {
        for (const QString &line : qAsConst(block.lines)) {
            if (!m_matcher.holdsStopWord(line))
                keep(TextEncoding::encode(line));
        }
    } else if (reader.encodingName() == "UTF-8") {
        // Each line with a line feed before it: no more than the block and
        // one byte.
        kept.bytes.resize(block.bytes.size() + 1);
        char *out = kept.bytes.data();
        ByteLineSplitter::forEachLine(block.bytes.constData(), block.bytes.size(), [&](const char *line, int size) {
            if (!m_matcher.holdsStopWord(line, size, &kept.strayBytes)) {
                *out++ = '\n';
                memcpy(out, line, size_t(size));
                out += size;
            }
        });
        kept.bytes.truncate(int(out - kept.bytes.constData()));
    } else {
        const TextEncoding encoding = reader.encoding();
        ByteLineSplitter::forEachLine(block.bytes.constData(), block.bytes.size(), [&](const char *line, int size) {
            const QString text = encoding.decode(line, size, &kept.strayBytes);
            if (!m_matcher.holdsStopWord(text))
                keep(TextEncoding::encode(text));
        });
    }
    return kept;
}

// The line feed before the first line of all is dropped.
bool StreamFilter::write(QIODevice &out, QByteArray bytes)
{
    if (!m_wroteLine && !bytes.isEmpty()) {
        bytes.remove(0, 1);
        m_wroteLine = true;
    }
    return LineFile::writeBytes(out, bytes, &m_error);
}
