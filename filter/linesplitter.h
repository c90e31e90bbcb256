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
    void finish();
    // The unfinished line.
    int pendingSize() const { return m_pending.size(); }
    // Known at the end: the text ended with a line end, which gives an
    // editor's text one more, empty line, as in UTF-8.
    bool endedWithLineEnd() const { return m_endedWithLineEnd; }
    bool sawText() const { return m_sawText; }

private:
    void endLoneCarriageReturns(QString &text);

    QStringList *m_lines;
    QString m_pending;
    bool m_endedWithLineEnd = false;
    bool m_sawText = false;
    bool m_carriageReturn = false;
};
