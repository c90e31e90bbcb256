#pragma once

#include <QStringList>

// Splits decoded text into lines as it arrives, keeping the unfinished last
// line until more text or the end comes. Used where a line end is not a
// single byte (UTF-16, UTF-32), in the portions a text stream reads.
class LineSplitter
{
public:
    explicit LineSplitter(QStringList *lines) : m_lines(lines) {}

    void add(QString text);
    // A stream whose last line feed ended its buffer while the device still
    // held bytes (that decoded to nothing) reads one more, empty line.
    void finish();
    // The unfinished line.
    int pendingSize() const { return m_pending.size(); }

private:
    void endLoneCarriageReturns(QString &text);

    QStringList *m_lines;
    QString m_pending;
    bool m_readPastLineFeed = false;
    bool m_carriageReturn = false;
};
