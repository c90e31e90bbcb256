/*
 * Tests LineWindow without a widget, following one pattern: fill it with setLines, pick a start
 * with restartAt, and load lines with loadBelow or loadAbove. Each case then checks counts, shown
 * text, position mapping, edits or words. Shown positions count each loaded line's shown
 * characters plus one for its break, and a line past shownLineLimit shows cut, with shownLineMark
 * after it. Edits go through removeShown and then insertShown at a LineColumn from
 * positionToLineColumn, and are checked against the whole list from lines().
 */
#include "linewindow.h"

#include <QtTest>

// The window's bookkeeping with no widget: what a view shows of the lines,
// where each shown position lies in the list, and edits carried back.
class TestLineWindow : public QObject
{
    Q_OBJECT

private slots:
    void pagesStayWithinTheList_data();
    void pagesStayWithinTheList();
    void shownText_data();
    void shownText();
    void positionsMapBothWays();
    void positionsOutsideTheWindow();
    void editsOfShownText_data();
    void editsOfShownText();
    void typingIntoAnEmptyText();
    void wordsOfTheList_data();
    void wordsOfTheList();
};

namespace {

// Each line's text is its own index, so in a list of ten every line is one character long.
QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::number(i);
    return lines;
}

QString longLine(int length)
{
    return QString(length, QLatin1Char('a'));
}

} // namespace

void TestLineWindow::pagesStayWithinTheList_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("below");
    QTest::addColumn<int>("above");

    QTest::newRow("empty list") << 0 << 0 << 3 << 0 << 0;
    QTest::newRow("short list") << 20 << 0 << 3 << 20 << 0;
    QTest::newRow("whole pages") << 500 << 100 << 2 << 100 << 100;
    QTest::newRow("near the end") << 130 << 100 << 1 << 30 << 50;
    QTest::newRow("near the start") << 500 << 30 << 1 << 50 << 30;
    QTest::newRow("no pages") << 500 << 100 << 0 << 0 << 0;
    // INT_MAX pages must still give just the 500 lines there are, so the count has to stop at the
    // list's end instead of overflowing an int.
    QTest::newRow("more pages than an int of lines") << 500 << 0 << INT_MAX << 500 << 0;
}

void TestLineWindow::pagesStayWithinTheList()
{
    QFETCH(int, lineCount);
    QFETCH(int, firstLine);
    QFETCH(int, pages);
    QFETCH(int, below);
    QFETCH(int, above);

    LineWindow window;
    window.setLines(numbered(lineCount));
    window.restartAt(firstLine);
    QCOMPARE(window.countBelow(pages), below);
    QCOMPARE(window.countAbove(pages), above);
    // Loading exactly the counted lines must make the window their sum, and previousLine and
    // nextLine then stay between -1 and lineCount, the slots just outside the list.
    window.loadBelow(below);
    window.loadAbove(above);
    QCOMPARE(window.loadedCount(), below + above);
    QVERIFY(window.previousLine() >= -1);
    QVERIFY(window.nextLine() <= lineCount);
}

void TestLineWindow::shownText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");

    const int limit = LineWindow::shownLineLimit;
    QTest::newRow("plain") << QStringLiteral("купить диван") << QStringLiteral("купить диван");
    QTest::newRow("at the limit") << longLine(limit) << longLine(limit);
    QTest::newRow("one over the limit") << longLine(limit + 1) << longLine(limit) + LineWindow::shownLineMark;
    // The emoji takes two UTF-16 units at limit-1 and limit, so the cut falls before it, not
    // between its halves, and the text before the mark is one unit short of the limit.
    QTest::newRow("cut before a surrogate pair")
        << longLine(limit - 1) + QStringLiteral("\U0001F600") + QStringLiteral("b")
        << longLine(limit - 1) + LineWindow::shownLineMark;
    // LF and CR show as their control pictures and U+2029 as a pilcrow, while the noncharacter
    // U+FDD0 shows as U+FFFD; in the next row, U+2028 stays as it is.
    QTest::newRow("breaks shown as substitutes")
        << QStringLiteral("a\nb\rc\u2029d\uFDD0e") << QStringLiteral("a\u240Ab\u240Dc\u00B6d\uFFFDe");
    QTest::newRow("line separator kept") << QStringLiteral("a\u2028b") << QStringLiteral("a\u2028b");
}

void TestLineWindow::shownText()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);

    LineWindow window;
    window.setLines({line});
    QCOMPARE(window.shownText(0), shown);
    QCOMPARE(window.shownLength(0), shown.size());
}

void TestLineWindow::positionsMapBothWays()
{
    LineWindow window;
    window.setLines({QStringLiteral("ab"), longLine(LineWindow::shownLineLimit + 10), QString(), QStringLiteral("xyz"),
                     QStringLiteral("tail")});
    window.restartAt(1);
    window.loadBelow(3);
    int position = 0;
    for (int line = 1; line < 4; ++line) {
        // Columns run to shownLength inclusive, so each loaded line takes its shown length plus
        // one position for its break, and the long line's length includes its mark.
        for (int column = 0; column <= window.shownLength(line); ++column, ++position) {
            const LineWindow::LineColumn at(line, column);
            QCOMPARE(window.positionToLineColumn(position), at);
            QCOMPARE(window.lineColumnToPosition(at), position);
        }
    }
    // The position just past the last loaded line's break maps to (-1, -1).
    QCOMPARE(window.positionToLineColumn(position), LineWindow::LineColumn(-1, -1));
}

void TestLineWindow::positionsOutsideTheWindow()
{
    LineWindow window;
    window.setLines(numbered(10));
    window.restartAt(2);
    window.loadBelow(3);
    QCOMPARE(window.lineColumnToPosition({1, 0}), 0);
    QCOMPARE(window.lineColumnToPosition({5, 0}), 0);
    QCOMPARE(window.lineColumnToPosition({3, 5}), 0);
    QCOMPARE(window.lineColumnToPosition({3, -1}), 0);
    QCOMPARE(window.lineColumnToPosition({3, 1}), 3);
}

// An edit is a removal, then an insertion, at a shown position.
void TestLineWindow::editsOfShownText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");

    const QStringList three{QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")};
    const QString cut = longLine(LineWindow::shownLineLimit) + QStringLiteral("bcd");
    QTest::newRow("type inside a line") << three << 3 << 2 << 0 << QStringLiteral("X")
                                        << QStringList{"одXин", "два", "три"};
    QTest::newRow("split a line") << three << 3 << 2 << 0 << QStringLiteral("\n")
                                  << QStringList{"од", "ин", "два", "три"};
    // Position 4 is just past "один", so removing one character removes its break and joins it
    // with "два".
    QTest::newRow("join two lines") << three << 3 << 4 << 1 << QString() << QStringList{"одиндва", "три"};
    // The five characters from position 2 are "ин", the break and "дв", which leaves "од" and "а"
    // on either side of the Z.
    QTest::newRow("remove across lines") << three << 3 << 2 << 5 << QStringLiteral("Z")
                                         << QStringList{"одZа", "три"};
    // With two lines loaded, position 5 starts "два"; a removal of 10 empties it but stops at the
    // window's end, so "три" stays its own line.
    QTest::newRow("removal past the window keeps the line below") << three << 2 << 5 << 10 << QString()
                                                                  << QStringList{"один", "", "три"};
    // A column inside the mark stands for the end of the whole line, so the insertion lands after
    // the hidden "bcd".
    QTest::newRow("edit inside the mark of a cut line reaches its end")
        << QStringList{cut} << 1 << LineWindow::shownLineLimit + 1 << 0 << QStringLiteral("!")
        << QStringList{cut + QStringLiteral("!")};
    // Removing exactly the mark's characters removes the hidden tail along with it.
    QTest::newRow("removing the mark removes the hidden tail")
        << QStringList{cut} << 1 << LineWindow::shownLineLimit << LineWindow::shownLineMark.size() << QString()
        << QStringList{longLine(LineWindow::shownLineLimit)};
}

void TestLineWindow::editsOfShownText()
{
    QFETCH(QStringList, lines);
    QFETCH(int, loaded);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, added);
    QFETCH(QStringList, after);

    LineWindow window;
    window.setLines(lines);
    window.loadBelow(loaded);
    const LineWindow::LineColumn at = window.positionToLineColumn(position);
    window.removeShown(at.first, at.second, removed);
    // Splitting on LF gives the pieces insertShown takes: a lone LF becomes two empty pieces,
    // which split the line at the position.
    const QStringList parts = added.split(QLatin1Char('\n'));
    window.insertShown(at.first, at.second, parts);
    QCOMPARE(window.lines(), after);
    // The window grows or shrinks by as many lines as the edit added or removed.
    QCOMPARE(window.loadedCount(), loaded + (after.size() - lines.size()));
}

void TestLineWindow::typingIntoAnEmptyText()
{
    LineWindow window;
    // On an empty list ensureOneLine adds one empty loaded line to type into; once that line has
    // text, a second call leaves the list unchanged.
    window.ensureOneLine();
    QCOMPARE(window.lines(), QStringList{QString()});
    QCOMPARE(window.loadedCount(), 1);
    window.insertShown(0, 0, {QStringLiteral("слово")});
    window.ensureOneLine();
    QCOMPARE(window.lines(), QStringList{QStringLiteral("слово")});
}

void TestLineWindow::wordsOfTheList_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("word");

    const int limit = LineWindow::shownLineLimit;
    const QString head = longLine(limit - 3);
    QTest::newRow("word inside a short line") << QStringLiteral("купить диван") << 7 << 5 << QStringLiteral("диван");
    // Column limit-2 starts "диван", of which the cut shows only "ди"; a selection that reaches
    // the cut gives the whole word from the full line.
    QTest::newRow("word the cut ends") << head + QStringLiteral(" диван дёшево") << limit - 2 << 2
                                       << QStringLiteral("диван");
    // A word that ends right at the cut is returned as selected, since the comma ends it.
    QTest::newRow("word ending at the cut") << head + QStringLiteral(" ди, дёшево") << limit - 2 << 2
                                            << QStringLiteral("ди");
    // A selection that lies wholly before the cut comes back as the text it covers.
    QTest::newRow("word before the cut") << head + QStringLiteral(" диван дёшево") << 0 << limit - 3 << head;
}

void TestLineWindow::wordsOfTheList()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(int, length);
    QFETCH(QString, word);

    LineWindow window;
    window.setLines({line});
    QCOMPARE(window.listWord(0, column, length), word);
}

QTEST_APPLESS_MAIN(TestLineWindow)
#include "tst_linewindow.moc"
