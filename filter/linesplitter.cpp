/*
 * Turns portions of decoded text into lines. add converts each CR and CRLF to LF, appends every
 * finished line to m_lines and keeps the unfinished tail in m_pending; finish flushes that tail.
 */
#include "linesplitter.h"

void LineSplitter::add(QString text)
{
    if (text.isEmpty())
        return;
    m_sawText = true;
    // Judged on the portion as it came, before a trailing CR is chopped, so a final lone CR also
    // counts as a line end.
    m_endedWithLineEnd = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    endLoneCarriageReturns(text);
    int start = 0;
    // A line cut across portions is joined to m_pending; when nothing waits, the line is copied
    // straight from the portion.
    for (int lf = text.indexOf(QLatin1Char('\n')); lf >= 0; lf = text.indexOf(QLatin1Char('\n'), start)) {
        m_lines->append(m_pending.isEmpty() ? text.mid(start, lf - start) : m_pending + text.midRef(start, lf - start));
        m_pending.clear();
        start = lf + 1;
    }
    m_pending += text.midRef(start);
}

void LineSplitter::finish()
{
    // A CR held back from the last portion ends the pending line even when that line is empty: a,
    // CR, CR gives the lines a and an empty one.
    if (m_carriageReturn) {
        m_carriageReturn = false;
        m_lines->append(m_pending);
        m_pending.clear();
    }
    if (!m_pending.isEmpty())
        m_lines->append(m_pending);
}

// A CR ends a line like LF; a CR at the end of a portion waits to see
// whether an LF follows.
void LineSplitter::endLoneCarriageReturns(QString &text)
{
    if (m_carriageReturn && !text.isEmpty()) {
        // An LF opening this portion pairs with the held CR as one CRLF split between portions, so
        // the pair yields a single line end.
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
