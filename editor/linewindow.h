#pragma once

#include <QPair>
#include <QString>
#include <QStringList>

// The lines of a text and the window of consecutive lines a view shows of
// them, with no widget: which lines are loaded, how each is shown (cut when
// long, breaks shown as substitutes) and how a position in the shown text
// maps to a line and a column of the list. Edits made in the shown text are
// carried back into the list here.
class LineWindow
{
public:
    // (line, column): an index into the list and a column of the shown line.
    using LineColumn = QPair<int, int>;

    static constexpr int linesPerPage = 50;
    static constexpr int shownLineLimit = 4000;
    static const QString shownLineMark;

    const QStringList &lines() const { return m_lines; }
    // The line just above the window; -1 when it starts at line 0.
    int previousLine() const { return m_previous; }
    // One past the last loaded line.
    int nextLine() const { return m_next; }
    int loadedCount() const { return m_next - m_previous - 1; }
    bool isLoaded(int line) const { return line > m_previous && line < m_next; }

    // Replace or extend the list; the window stays where it is (empty after set).
    void setLines(const QStringList &lines);
    void append(const QString &line);
    void append(const QStringList &lines);

    // Empties the window, to be filled from firstLine on.
    void restartAt(int firstLine);
    // How many lines pageCount pages below (above) the window would load.
    int countBelow(int pageCount) const;
    int countAbove(int pageCount) const;
    void loadBelow(int count) { m_next += count; }
    void loadAbove(int count) { m_previous -= count; }
    void dropTop(int count) { m_previous += count; }
    void dropBottom(int count) { m_next -= count; }

    QString shownText(int line) const;
    int shownLength(int line) const;
    // The shown texts of count lines from firstLine on, joined by line feeds.
    QString shownLines(int firstLine, int count) const;
    // What the shown window holds from the given place on, count characters.
    QString shownRange(const LineColumn &from, int count) const;
    // The list's text of a word shown at (line, column): a word the cut of a
    // long line ends runs on to its end in the list.
    QString listWord(int line, int column, int length) const;
    // A column of the shown line as a column of the list's line.
    int listColumn(int line, int shownColumn) const;

    // Positions count every loaded line as its shown length plus one.
    LineColumn positionToLineColumn(int position) const;
    int lineColumnToPosition(const LineColumn &lineColumn) const;

    // Typing into an empty text first makes its one empty line.
    void ensureOneLine();
    void removeShown(int line, int shownColumn, int count);
    void insertShown(int line, int shownColumn, const QStringList &parts);

private:
    int shownCut(int line) const;

    QStringList m_lines;
    int m_next = 0;
    int m_previous = -1;
};
