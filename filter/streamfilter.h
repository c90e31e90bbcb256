#pragma once

#include "duplicatelines.h"
#include "lineblockreader.h"
#include "linekeyset.h"

#include <QString>

#include <vector>

class EntryMatcher;
class LineMatcher;
class QIODevice;

// The filter for texts of any size: reads blocks of lines, tells on several
// threads at once which lines hold a stop word, and writes the others as
// UTF-8 in their order, joined by line feeds as the window saves a text.
// Memory stays within a few blocks per thread; output begins before the
// input ends. Asked to, it also writes each removed line with the stop word
// that removed it, and drops kept lines that repeat an earlier kept line.
class StreamFilter
{
public:
    enum Outcome { Done, ReadFailed, WriteFailed, RemovedWriteFailed, OutOfMemory };

    StreamFilter(const LineMatcher &matcher, int threads);

    // Each removed line goes to out as StopWordTally::removedRecord writes
    // it, with the first entry in list order that the line holds, and a
    // line feed after every record.
    void writeRemoved(const EntryMatcher &entries, QIODevice &out);
    // A kept line that says what an earlier kept line said is written
    // nowhere; the key of every distinct kept line is held for this.
    void dropRepeats(DuplicateLines::Order order, DuplicateLines::Folding folding);

    // reader must have started. On a failure, the lines written so far stay
    // written.
    Outcome run(LineBlockReader &reader, QIODevice &out);

    // The reason of a failure, without a file name.
    QString errorString() const { return m_error; }
    // Bytes kept as they were because they were not valid in the encoding.
    qint64 strayBytes() const { return m_strayBytes; }

private:
    struct Sorted;

    Sorted sortedLines(const LineBlockReader &reader, LineBlockReader::Block &&block) const;
    void keepUtf8(const LineBlockReader::Block &block, Sorted &sorted) const;
    template<typename Bytes, typename Text>
    void sortLine(bool holdsStopWord, Bytes bytes, Text text, Sorted &sorted) const;
    QString keyOf(const QString &line) const;
    Outcome deliver(Sorted &&sorted);
    QByteArray withoutRepeats(const Sorted &sorted);
    bool isRepeat(const QString &key);
    bool write(QByteArray bytes);

    const LineMatcher &m_matcher;
    int m_threads;
    const EntryMatcher *m_reasons = nullptr;
    // Each entry as a removed line's record begins.
    std::vector<QByteArray> m_reasonBytes;
    bool m_dropRepeats = false;
    DuplicateLines::Order m_order = DuplicateLines::SameOrder;
    DuplicateLines::Folding m_folding = DuplicateLines::Case;
    QIODevice *m_out = nullptr;
    bool m_wroteLine = false;
    QIODevice *m_removedOut = nullptr;
    LineKeySet m_seen;
    QString m_error;
    qint64 m_strayBytes = 0;
};
