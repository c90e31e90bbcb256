/*
 * Runs the block-by-block filter. An OrderedPipeline reads LineBlockReader blocks on one thread,
 * sorts each block's lines into kept bytes and removed records on m_threads workers, and delivers
 * each Sorted on the calling thread in read order. Only delivery touches shared state: it drops
 * repeats against m_seen, writes to m_out and m_removedOut and sums stray bytes. writeRemoved and
 * dropRepeats take effect only when called before run.
 */
#include "streamfilter.h"

#include "bytelinesplitter.h"
#include "entrymatcher.h"
#include "linefile.h"
#include "linematcher.h"
#include "orderedpipeline.h"
#include "stopwordtally.h"

#include <QIODevice>

#include <cstring>
#include <vector>

// One block's result, built by a worker and read only by deliver; since each kept line starts with
// its LF, blocks join without either knowing where the other ended.
struct StreamFilter::Sorted
{
    // Each kept line after a line feed.
    QByteArray kept;
    // Only while repeats are dropped: where each kept line's line feed is,
    // and what the line says.
    std::vector<int> keptStarts;
    // keys[i] is the repeat key of the line that starts at keptStarts[i].
    QStringList keys;
    // Each removed line's record with its line feed.
    QByteArray removed;
    // Bytes not valid in the encoding met in this block, added to m_strayBytes on delivery.
    qint64 strayBytes = 0;
};

// A thread count below one is raised to one, so the pipeline is asked for at least one worker.
StreamFilter::StreamFilter(const LineMatcher &matcher, int threads) : m_matcher(matcher), m_threads(qMax(1, threads))
{
}

void StreamFilter::writeRemoved(const EntryMatcher &entries, QIODevice &out)
{
    m_reasons = &entries;
    m_removedOut = &out;
    m_reasonBytes.clear();
    // Each entry's record prefix, the cleaned entry and a tab, is encoded once by giving
    // removedRecord an empty line; sortLine then appends the line's bytes and an LF.
    for (const QString &entry : entries.entries())
        m_reasonBytes.push_back(TextEncoding::encode(StopWordTally::removedRecord(entry, QString())));
}

void StreamFilter::dropRepeats(DuplicateLines::Order order, DuplicateLines::Folding folding)
{
    m_dropRepeats = true;
    m_order = order;
    m_folding = folding;
}

StreamFilter::Outcome StreamFilter::run(LineBlockReader &reader, QIODevice &out)
{
    m_out = &out;
    // Holds the reason take refused, which the pipeline reports only as Refused.
    Outcome delivered = Done;
    using Pipeline = OrderedPipeline<LineBlockReader::Block, Sorted>;
    // At most 2 * m_threads + 1 blocks are read and not yet delivered: with 4 threads, 9.
    const Pipeline::Outcome outcome = Pipeline::run(
        m_threads, 2 * m_threads + 1, [&](LineBlockReader::Block &block) { return reader.next(&block); },
        [&](LineBlockReader::Block &&block) { return sortedLines(reader, std::move(block)); },
        [&](Sorted &&sorted) { return (delivered = deliver(std::move(sorted))) == Done; });
    // The pipeline has dropped the rest; what was already written stays as it is.
    if (outcome == Pipeline::OutOfMemory) {
        m_error = QStringLiteral("not enough memory");
        return OutOfMemory;
    }
    // A failed write stopped the pipeline, and deliver has already set m_error.
    if (delivered != Done)
        return delivered;
    // A failed read ends reading like the end of input, so it shows only here, after everything
    // read was delivered.
    if (reader.failed()) {
        m_error = reader.errorString();
        return ReadFailed;
    }
    // The empty line after a final line end, which says what every line
    // without a word says.
    const bool last = reader.endedWithLineEnd() && !(m_dropRepeats && isRepeat(keyOf(QString())));
    // For input a, LF: the block gives LF, a, written as a, and this LF completes it; a repeat
    // check first takes in the empty line's key.
    return !last || write(QByteArrayLiteral("\n")) ? Done : WriteFailed;
}

StreamFilter::Sorted StreamFilter::sortedLines(const LineBlockReader &reader, LineBlockReader::Block &&block) const
{
    Sorted sorted;
    // Three paths: lines the reader already decoded, bytes in another encoding decoded line by
    // line, or UTF-8 bytes matched in place.
    if (reader.decodesLines()) {
        for (const QString &line : qAsConst(block.lines)) {
            sortLine(
                m_matcher.holdsStopWord(line), [&] { return TextEncoding::encode(line); }, [&] { return line; },
                sorted);
        }
    } else if (reader.encodingName() != "UTF-8") {
        // Each line is decoded for matching, and its output bytes are encoded again from that
        // text.
        const TextEncoding encoding = reader.encoding();
        ByteLineSplitter::forEachLine(block.bytes.constData(), block.bytes.size(), [&](const char *line, int size) {
            const QString text = encoding.decode(line, size, &sorted.strayBytes);
            sortLine(
                m_matcher.holdsStopWord(text), [&] { return TextEncoding::encode(text); }, [&] { return text; },
                sorted);
        });
    } else if (m_reasons || m_dropRepeats) {
        // UTF-8 bytes are matched and copied as they are; text is decoded only when a record's
        // entry or a repeat key asks for it, and that decode's stray count is thrown away, so no
        // byte counts twice.
        const TextEncoding utf8 = TextEncoding::utf8();
        qint64 counted = 0;
        ByteLineSplitter::forEachLine(block.bytes.constData(), block.bytes.size(), [&](const char *line, int size) {
            sortLine(
                m_matcher.holdsStopWord(line, size, &sorted.strayBytes),
                [&] { return QByteArray::fromRawData(line, size); },
                [&] { return utf8.decode(line, size, &counted); }, sorted);
        });
    } else {
        // Only kept lines are wanted, so no text, keys or records are built.
        keepUtf8(block, sorted);
    }
    return sorted;
}

// Each line with a line feed before it: no more than the block and one byte.
void StreamFilter::keepUtf8(const LineBlockReader::Block &block, Sorted &sorted) const
{
    // A block holding a, LF, b (3 bytes) gives LF, a, LF, b (4 bytes), one byte more.
    sorted.kept.resize(block.bytes.size() + 1);
    char *out = sorted.kept.data();
    ByteLineSplitter::forEachLine(block.bytes.constData(), block.bytes.size(), [&](const char *line, int size) {
        if (!m_matcher.holdsStopWord(line, size, &sorted.strayBytes)) {
            *out++ = '\n';
            memcpy(out, line, size_t(size));
            out += size;
        }
    });
    // Cut to what was written; a block whose lines were all removed leaves it empty.
    sorted.kept.truncate(int(out - sorted.kept.constData()));
}

// A line the fast matcher flags and no entry claims would be in neither
// output; it is kept instead.
template<typename Bytes, typename Text>
void StreamFilter::sortLine(bool holdsStopWord, Bytes bytes, Text text, Sorted &sorted) const
{
    if (holdsStopWord) {
        // The fast matcher only says yes or no; the entry for the record comes from EntryMatcher,
        // which runs only on flagged lines.
        const int entry = m_reasons ? m_reasons->firstMatch(text()) : -1;
        if (entry >= 0) {
            sorted.removed += m_reasonBytes.at(std::size_t(entry));
            sorted.removed += bytes();
            sorted.removed += '\n';
        }
        // Without m_reasons a flagged line is simply removed; with them, it is removed only when
        // an entry claims it.
        if (entry >= 0 || !m_reasons)
            return;
    }
    if (m_dropRepeats) {
        // The offset points at the LF this line is about to get, so the bytes from one start to
        // the next are the whole line with its LF.
        sorted.keptStarts.push_back(sorted.kept.size());
        sorted.keys.append(keyOf(text()));
    }
    sorted.kept += '\n';
    sorted.kept += bytes();
}

QString StreamFilter::keyOf(const QString &line) const
{
    return DuplicateLines::key(line, m_order, m_folding);
}

StreamFilter::Outcome StreamFilter::deliver(Sorted &&sorted)
{
    m_strayBytes += sorted.strayBytes;
    // Repeats are dropped here, on the one delivering thread and in read order, so of equal lines
    // the earliest read is the one kept.
    if (!write(m_dropRepeats ? withoutRepeats(sorted) : std::move(sorted.kept)))
        return WriteFailed;
    // Records follow the block's kept lines and are written even when the block removed nothing.
    if (m_removedOut && !LineFile::writeBytes(*m_removedOut, sorted.removed, &m_error))
        return RemovedWriteFailed;
    return Done;
}

QByteArray StreamFilter::withoutRepeats(const Sorted &sorted)
{
    QByteArray kept;
    kept.reserve(sorted.kept.size());
    const std::size_t count = sorted.keptStarts.size();
    for (std::size_t i = 0; i < count; ++i) {
        // isRepeat also takes in each new key, so a repeat within the same block is caught: keys
        // a, b, a keep the first two lines.
        if (isRepeat(sorted.keys.at(int(i))))
            continue;
        const int start = sorted.keptStarts[i];
        // The last kept line runs to the end of kept.
        const int end = i + 1 < count ? sorted.keptStarts[i + 1] : sorted.kept.size();
        kept.append(sorted.kept.constData() + start, end - start);
    }
    return kept;
}

// Takes the key in when it is new.
bool StreamFilter::isRepeat(const QString &key)
{
    return !m_seen.insert(key);
}

// The line feed before the first kept line of all is dropped.
bool StreamFilter::write(QByteArray bytes)
{
    // Only the first non-empty write loses its byte: an empty block before it leaves m_wroteLine
    // false, so the next block still loses its leading LF.
    if (!m_wroteLine && !bytes.isEmpty()) {
        bytes.remove(0, 1);
        m_wroteLine = true;
    }
    return LineFile::writeBytes(*m_out, bytes, &m_error);
}
