#pragma once

#include "lineblockreader.h"

#include <QString>

class LineMatcher;
class QIODevice;

// The filter for texts of any size: reads blocks of lines, tells on several
// threads at once which lines hold a stop word, and writes the others as
// UTF-8 in their order, joined by line feeds as the window saves a text.
// Memory stays within a few blocks per thread; output begins before the
// input ends.
class StreamFilter
{
public:
    enum Outcome { Done, ReadFailed, WriteFailed, OutOfMemory };

    StreamFilter(const LineMatcher &matcher, int threads);

    // reader must have started. On a failure, the lines written so far stay
    // written.
    Outcome run(LineBlockReader &reader, QIODevice &out);

    // The reason of a failure, without a file name.
    QString errorString() const { return m_error; }
    // Bytes kept as they were because they were not valid in the encoding.
    qint64 strayBytes() const { return m_strayBytes; }

private:
    struct Kept;

    Kept keptLines(const LineBlockReader &reader, LineBlockReader::Block &&block) const;
    bool write(QIODevice &out, QByteArray bytes);

    const LineMatcher &m_matcher;
    int m_threads;
    QString m_error;
    qint64 m_strayBytes = 0;
    bool m_wroteLine = false;
};
