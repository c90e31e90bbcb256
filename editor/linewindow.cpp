/*
 * Holds the whole line list and, in m_previous and m_next, the exclusive bounds of the loaded
 * window; every shown-text query and position mapping runs only over lines between them. A shown
 * line is its list line cut at shownLineLimit plus the mark, with certain characters swapped one
 * for one, so shown and list columns agree up to the cut. Edits made in the shown text come back
 * through removeShown and insertShown, which turn shown columns into list columns and shift m_next
 * as lines join or split.
 */
#include "linewindow.h"

// Separated from the cut text so the last shown word stays a word of its own.
const QString LineWindow::shownLineMark = QStringLiteral(" \u2026");

namespace {

// A document would turn these into block or frame breaks.
QChar shownSubstitute(QChar character)
{
    switch (character.unicode()) {
    case '\n':
        return QChar(0x240A);
    case '\r':
        return QChar(0x240D);
    case 0x2029:
        return QChar(0x00B6);
    case 0xFDD0:
    case 0xFDD1:
        return QChar(QChar::ReplacementCharacter);
    default:
        return character;
    }
}

// Lines in pageCount pages, no more than there are.
int pageLineCount(int pageCount, int available)
{
    return pageCount <= 0 ? 0 : int(qMin<qint64>(qint64(pageCount) * LineWindow::linesPerPage, available));
}

} // namespace

void LineWindow::setLines(const QStringList &lines)
{
    m_lines = lines;
    restartAt(0);
}

void LineWindow::append(const QString &line)
{
    m_lines.append(line);
}

void LineWindow::append(const QStringList &lines)
{
    m_lines += lines;
}

void LineWindow::restartAt(int firstLine)
{
    m_next = firstLine;
    m_previous = firstLine - 1;
}

int LineWindow::countBelow(int pageCount) const
{
    // For example, with 130 lines and m_next at 100, 30 lines remain, so two pages give min(100,
    // 30) = 30.
    return pageLineCount(pageCount, m_lines.size() - m_next);
}

int LineWindow::countAbove(int pageCount) const
{
    // The lines above the window are indices 0 through m_previous, hence m_previous + 1 of them.
    return pageLineCount(pageCount, m_previous + 1);
}

QString LineWindow::shownText(int line) const
{
    const QString &text = m_lines.at(line);
    const int cut = shownCut(line);
    // Substitutes are applied after the cut and each replaces one character with one, so the shown
    // length stays that of the cut text plus the mark.
    QString shown = cut < text.size() ? text.left(cut) + shownLineMark : text;
    for (QChar &character : shown)
        character = shownSubstitute(character);
    return shown;
}

int LineWindow::shownLength(int line) const
{
    const int cut = shownCut(line);
    return cut < m_lines.at(line).size() ? cut + shownLineMark.size() : cut;
}

// A cut never splits a surrogate pair.
int LineWindow::shownCut(int line) const
{
    const QString &text = m_lines.at(line);
    if (text.size() <= shownLineLimit)
        return text.size();
    return text.at(shownLineLimit - 1).isHighSurrogate() ? shownLineLimit - 1 : shownLineLimit;
}

QString LineWindow::shownLines(int firstLine, int count) const
{
    QStringList shown;
    for (int line = firstLine; line < firstLine + count; ++line)
        shown << shownText(line);
    return shown.join(QLatin1Char('\n'));
}

QString LineWindow::shownRange(const LineColumn &from, int count) const
{
    QString text = shownText(from.first).mid(from.second);
    // Only loaded lines are read, so the range stops at the window's end even when fewer than
    // count characters were gathered.
    for (int line = from.first + 1; line < m_next && text.size() < count; ++line)
        text += QLatin1Char('\n') + shownText(line);
    return text.left(count);
}

QString LineWindow::listWord(int line, int column, int length) const
{
    const QString &text = m_lines.at(line);
    int end = column + length;
    // Only a word ending exactly at the cut can go on past it; it is extended over the letters and
    // digits that follow in the list's line.
    if (end == shownCut(line)) {
        while (end < text.size() && text.at(end).isLetterOrNumber())
            ++end;
    }
    return text.mid(column, end - column);
}

// A column inside the mark of a cut line stands for the line's end.
int LineWindow::listColumn(int line, int shownColumn) const
{
    const int cut = shownCut(line);
    return shownColumn <= cut ? shownColumn : m_lines.at(line).size();
}

LineWindow::LineColumn LineWindow::positionToLineColumn(int position) const
{
    int start = 0;
    for (int line = m_previous + 1; line < m_next; ++line) {
        const int length = shownLength(line);
        // The +1 counts the line break, so a position at a line's very end still maps to that
        // line; a position past the window gives {-1, -1}.
        if (position < start + length + 1)
            return {line, position - start};
        start += length + 1;
    }
    return {-1, -1};
}

int LineWindow::lineColumnToPosition(const LineColumn &lineColumn) const
{
    const int line = lineColumn.first;
    const int column = lineColumn.second;
    // A line outside the window or a column outside the shown line yields 0, the start of the
    // shown text.
    if (!isLoaded(line) || column < 0 || column > shownLength(line))
        return 0;
    int position = column;
    for (int i = m_previous + 1; i < line; ++i)
        position += shownLength(i) + 1;
    return position;
}

void LineWindow::ensureOneLine()
{
    if (!m_lines.isEmpty())
        return;
    m_lines.append(QString());
    // The new line is taken into the window so that positions in the document map to it.
    ++m_next;
}

// A removal that runs past the last loaded line has reached the shown
// text's final paragraph end, which is no line break of the list: joining
// the first line below the window there would corrupt the list.
void LineWindow::removeShown(int line, int shownColumn, int count)
{
    while (count > 0) {
        const int shown = shownLength(line);
        const int from = listColumn(line, shownColumn);
        QString &text = m_lines[line];
        if (shownColumn + count <= shown) {
            text.remove(from, listColumn(line, shownColumn + count) - from);
            return;
        }
        count -= shown - shownColumn + 1;
        text.truncate(from);
        if (line + 1 >= m_next)
            return;
        // Joining takes one list line out of the window, so m_next moves back by one.
        m_lines[line] += m_lines.takeAt(line + 1);
        --m_next;
    }
}

void LineWindow::insertShown(int line, int shownColumn, const QStringList &parts)
{
    const int column = listColumn(line, shownColumn);
    QString &text = m_lines[line];
    text.insert(column, parts.first());
    if (parts.size() == 1)
        return;
    // The text after the insertion point moves to the end of the last inserted part, just as a
    // typed line break splits the line.
    const int split = column + parts.first().size();
    const QString tail = text.mid(split);
    text.truncate(split);
    for (int i = 1; i < parts.size(); ++i) {
        m_lines.insert(line + i, parts.at(i));
        ++m_next;
    }
    m_lines[line + parts.size() - 1] += tail;
}
