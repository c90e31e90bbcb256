#include "exposedtextedit.h"
#include "linefilter.h"
#include "linenumberarea.h"
#include "testfiles.h"
#include "wholeblockhighlighter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using Window = ExposedTextEdit::Window;

// How editsReachTheList applies its change: a single key click, text sent one character at a time,
// or a paste from the clipboard.
enum Edit { PressKey, TypeText, PasteText };
// Four ways reformatKeepsTheList changes formatting without touching the text, each of which makes
// the document report a change over text it already has.
enum Reformat { RehighlightDocument, FormatAllBlocks, FormatLastBlock, FormatLastLineText };
// The data columns of QTest can hold only registered types, so these enums and Qt::MouseButton are
// declared as metatypes.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Reformat)
Q_DECLARE_METATYPE(Qt::MouseButton)
enum Gesture { Click, PressOnly, DragSelect, ReleaseElsewhere, DoubleClick };
// The gesture column of wordPicking holds this enum, so it is registered like the others.
Q_DECLARE_METATYPE(Gesture)

namespace {

// Used only by scrollSteps, as a bound on how many lines a window may hold while the view is
// stepped.
constexpr int windowLimit = 200;

// Each text is unique, so the text of a block names its list index; scrollSteps relies on this to
// check which line is at the top.
QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// Every tenth line empty, line 0 too, so windows begin and end on empty lines.
QStringList linesWithGaps(int count)
{
    QStringList lines = numberedLines(count);
    for (int i = 0; i < count; i += 10)
        lines[i].clear();
    return lines;
}

// Short enough for every position to be named in a table.
const QStringList shortLines{QStringLiteral("ab"), QString(), QStringLiteral("cde")};

// Longer than the editor shows, with a word wholly past the cut.
QString longLine(int length)
{
    QString line = QStringLiteral("начало ");
    // The loop always ends at length characters or more, so the truncate step has enough text to
    // cut.
    while (line.size() < length)
        line += QStringLiteral("слово ");
    line.truncate(length - 8);
    // The tail has 8 characters, so the result has exactly length characters; with length =
    // shownLineLimit + 500, all of the final word lies past the cut.
    return line + QStringLiteral(" хвостик");
}

// A cut line and lines with characters the document would take for breaks.
QStringList linesShownDifferently()
{
    return {longLine(StringListTextEdit::shownLineLimit + 500), QStringLiteral("para\u2029graph"),
            QStringLiteral("x\uFDD0y\uFDD1z"), QStringLiteral("carriage\rreturn"), QStringLiteral("after")};
}

// The window at the start of the list, or at its end.
void setLinesAt(ExposedTextEdit &edit, const QStringList &lines, bool atEnd)
{
    // setLines loads the first pages. scrollToEnd then moves the window to the last lines; for
    // linesWithGaps(160) that gives previousLine 9.
    edit.setLines(lines);
    if (atEnd)
        edit.scrollToEnd();
}

// Set up as the main window's form sets up both editors.
bool showAsInForm(ExposedTextEdit &edit)
{
    // Without wrapping, each block is one visual line, so a scroll step moves exactly one list
    // line and cursorRect points stay on their line.
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setReadOnly(true);
    edit.setTextInteractionFlags(Qt::TextSelectableByMouse);
    edit.resize(400, 300);
    edit.show();
    // Callers wrap this in QVERIFY, because painting, cursorRect and mouse tests need a window
    // that is really mapped.
    return QTest::qWaitForWindowExposed(&edit);
}

bool showEditable(ExposedTextEdit &edit)
{
    // Starts from the form's read-only setup and then allows editing, so key events and paste
    // reach the document.
    const bool shown = showAsInForm(edit);
    edit.setReadOnly(false);
    edit.setTextInteractionFlags(Qt::TextEditorInteraction);
    return shown;
}

QTextCursor cursorAt(const ExposedTextEdit &edit, int block, int column)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(edit.document()->findBlockByNumber(block).position() + column);
    return cursor;
}

// Lines to edit near the top, so the view stays there; 850 lines follow the window.
QStringList editFixture()
{
    QStringList lines = numberedLines(1000);
    lines[1] = QStringLiteral("abcd");
    lines[3] = QStringLiteral("one");
    lines[4] = QStringLiteral("two");
    lines[5] = QStringLiteral("three");
    lines[7] = QStringLiteral("start-end");
    lines[9] = longLine(StringListTextEdit::shownLineLimit + 10);
    return lines;
}

// Points are (column, line). The anchor stays put and the position is moved with KeepAnchor, so
// anchor == position gives a bare cursor.
void selectInEditor(ExposedTextEdit &edit, const QPoint &anchor, const QPoint &position)
{
    QTextCursor cursor = cursorAt(edit, anchor.y(), anchor.x());
    cursor.setPosition(cursorAt(edit, position.y(), position.x()).position(), QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

// "loadNext 2", "unloadFirst 1", ..., or "scrollToEnd".
void runPageOperation(ExposedTextEdit &edit, const QString &operation)
{
    // Names and counts are split by spaces. A missing count reads as 0 through toInt, and any name
    // not listed, "scrollToEnd" among them, falls through to scrollToEnd.
    const QString name = operation.section(QLatin1Char(' '), 0, 0);
    const int pages = operation.section(QLatin1Char(' '), 1, 1).toInt();
    if (name == QLatin1String("loadNext"))
        edit.loadNextPage(pages);
    else if (name == QLatin1String("loadPrevious"))
        edit.loadPreviousPage(pages);
    else if (name == QLatin1String("unloadFirst"))
        edit.unloadFirstPage(pages);
    else if (name == QLatin1String("unloadLast"))
        edit.unloadLastPage(pages);
    else
        edit.scrollToEnd();
}

// Puts a loaded line at the top of the view without moving the window.
void showAtTop(ExposedTextEdit &edit, int line)
{
    // The flag is raised around the scroll so that the editor's own reaction to scrolling leaves
    // the window as it is.
    edit.setEditorUpdateInProgress(true);
    edit.verticalScrollBar()->setValue(line - edit.lineWindow.previousLine() - 1);
    edit.setEditorUpdateInProgress(false);
}

// A gray level under 64 counts as dark. It returns at the first such pixel and is used to show
// that digits were drawn at all.
bool hasDarkPixels(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64)
                return true;
    return false;
}

// Lines wide enough for a horizontal scroll bar.
QStringList wideLines(int count)
{
    // Two hundred dots on every line give scrollingLongListMovesWholePages a horizontal offset
    // that must survive page swaps.
    QStringList lines = numberedLines(count);
    for (QString &line : lines)
        line += QString(200, QLatin1Char('.'));
    return lines;
}

// Steps the scroll bar the user sees until the window is `stop` or it ends,
// checking after every step that the view moved by exactly that step and
// the text cursor and the horizontal position stayed where they were.
void scrollSteps(ExposedTextEdit &edit, QAbstractSlider::SliderAction action, const Window &stop, QList<Window> *seen)
{
    // Steps go through the list scroll bar, not the document's own vertical bar, because the list
    // bar is the one that drives page loading.
    QScrollBar *bar = edit.listScrollBar();
    const int step = action == QAbstractSlider::SliderSingleStepAdd ? 1 : -1;
    // The cursor is held as list line and column rather than as a document position. Loading or
    // dropping a page at the top shifts every document position, while the list line stays the
    // same.
    const StringListTextEdit::LineColumn cursor = edit.positionToLineColumn(edit.textCursor().position());
    const int horizontal = edit.horizontalScrollBar()->value();
    seen->append(edit.window());
    // It stops either when the wanted window is reached or when the bar hits the end it is moving
    // toward, whichever comes first.
    while (edit.window() != stop && bar->value() != (step > 0 ? bar->maximum() : bar->minimum())) {
        // The expected top text is read before the step, while topLine + step still indexes the
        // list; numbered lines make that text unique.
        const QString nextTop = edit.lines().at(edit.topLine() + step);
        bar->triggerAction(action);
        VERIFY_WINDOW(edit);
        // After every step the loaded count must stay below windowLimit - 1, so a page is never
        // added without one being dropped.
        QVERIFY(edit.lineWindow.loadedCount() + 1 < windowLimit);
        QCOMPARE(edit.firstVisibleBlock().text(), nextTop);
        QCOMPARE(edit.positionToLineColumn(edit.textCursor().position()), cursor);
        QCOMPARE(edit.horizontalScrollBar()->value(), horizontal);
        // Each distinct window is appended once, in the order met, so callers can compare the
        // exact sequence of swaps.
        if (edit.window() != seen->last())
            seen->append(edit.window());
    }
}

} // namespace

// Slots run in declaration order, and each _data slot feeds rows to the test of the same name. The
// groups cover window bounds and page moves, editing, file input and output, and then gutter and
// word picking.
class TestStringListTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void newEditorIsEmpty();
    void resetLoadsFirstPages_data();
    void resetLoadsFirstPages();
    void scrollingShortListLoadsNothing();
    void scrollingLongListMovesWholePages();
    void scrollToEndShowsLastLines_data();
    void scrollToEndShowsLastLines();
    void appendLine_data();
    void appendLine();
    void appendLines_data();
    void appendLines();
    void pageOperations_data();
    void pageOperations();
    void positionMapping_data();
    void positionMapping();
    void lineColumnOutsideWindowIsZero_data();
    void lineColumnOutsideWindowIsZero();

    void typingIntoEmptyEditor();
    void editsReachTheList_data();
    void editsReachTheList();
    void reformatKeepsTheList_data();
    void reformatKeepsTheList();
    void ignoredChangesChangeNothing_data();
    void ignoredChangesChangeNothing();

    void fileFormat_data();
    void fileFormat();
    void clearEmptiesEditor();
    void failedLoadKeepsText_data();
    void failedLoadKeepsText();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void hugeLineFile();

    void gutterWidth_data();
    void gutterWidth();
    void gutterWidthFollowsTheList();
    void gutterNumbersAreAbsolute_data();
    void gutterNumbersAreAbsolute();
    void wordPicking_data();
    void wordPicking();

private:
    // One temporary directory shared by the file tests and removed with the test object. Rows
    // reuse the same file names and overwrite them.
    QTemporaryDir dir;
};

// An empty editor has window (-1, 0): nothing before it, and the next line to load is 0.
void TestStringListTextEdit::newEditorIsEmpty()
{
    ExposedTextEdit edit;
    QVERIFY(edit.lines().isEmpty());
    QVERIFY(edit.document()->isEmpty());
    QCOMPARE(edit.window(), Window(-1, 0));
    QVERIFY(!edit.editorUpdateInProgress);
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::resetLoadsFirstPages_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("nextLine");

    QTest::newRow("empty list") << QStringList() << 0;
    // A single empty line is still one line, so nextLine is 1 rather than 0.
    QTest::newRow("one empty line") << QStringList{QString()} << 1;
    QTest::newRow("empty first line") << QStringList{QString(), QStringLiteral("second"), QStringLiteral("third")}
                                      << 3;
    QTest::newRow("two empty lines first") << QStringList{QString(), QString(), QStringLiteral("third")} << 3;
    QTest::newRow("120 lines") << numberedLines(120) << 120;
    QTest::newRow("150 lines") << numberedLines(150) << 150;
    QTest::newRow("1000 lines") << numberedLines(1000) << 150;
    QTest::newRow("1000 lines with gaps") << linesWithGaps(1000) << 150;
}

void TestStringListTextEdit::resetLoadsFirstPages()
{
    QFETCH(QStringList, lines);
    QFETCH(int, nextLine);

    ExposedTextEdit edit;
    edit.setLines(lines);
    QCOMPARE(edit.window(), Window(-1, nextLine));
    QCOMPARE(edit.lines(), lines);
    QVERIFY(!edit.editorUpdateInProgress);
    VERIFY_WINDOW(edit);
}

// All 120 lines fit in the first window, so scrolling to either end never loads or drops a page.
void TestStringListTextEdit::scrollingShortListLoadsNothing()
{
    ExposedTextEdit edit;
    edit.setLines(numberedLines(120));
    QVERIFY(showAsInForm(edit));
    QList<Window> seen;
    // With Window() as the stop, both runs go on until the bar reaches its end, which
    // showsLastBlock and topLine then confirm.
    scrollSteps(edit, QAbstractSlider::SliderSingleStepAdd, Window(), &seen);
    QCOMPARE(seen, QList<Window>{Window(-1, 120)});
    QVERIFY(edit.showsLastBlock());
    seen.clear();
    scrollSteps(edit, QAbstractSlider::SliderSingleStepSub, Window(), &seen);
    QCOMPARE(seen, QList<Window>{Window(-1, 120)});
    QCOMPARE(edit.topLine(), 0);
}

void TestStringListTextEdit::scrollingLongListMovesWholePages()
{
    ExposedTextEdit edit;
    edit.setLines(wideLines(1000));
    QVERIFY(showAsInForm(edit));
    // A line that stays loaded throughout.
    edit.setTextCursor(cursorAt(edit, 100, 3));
    // A horizontal offset that scrollSteps checks after every step; the closing compare shows it
    // is kept on the way back up too.
    edit.horizontalScrollBar()->setValue(30);
    QList<Window> seen;
    scrollSteps(edit, QAbstractSlider::SliderSingleStepAdd, Window(49, 200), &seen);
    QCOMPARE(seen, (QList<Window>{Window(-1, 150), Window(49, 200)}));
    seen.clear();
    scrollSteps(edit, QAbstractSlider::SliderSingleStepSub, Window(-1, 150), &seen);
    QCOMPARE(seen, (QList<Window>{Window(49, 200), Window(-1, 150)}));
    // Scrolling only moves the window; the list itself must come back unchanged.
    QCOMPARE(edit.lines(), wideLines(1000));
    QCOMPARE(edit.horizontalScrollBar()->value(), 30);
}

void TestStringListTextEdit::scrollToEndShowsLastLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("viaButton");
    QTest::addColumn<int>("previousLine");

    // 1000 - 150 = 850 is the first loaded line, so previousLine is 849.
    QTest::newRow("1000 lines") << numberedLines(1000) << false << 849;
    QTest::newRow("1000 lines, corner button") << numberedLines(1000) << true << 849;
    QTest::newRow("100 lines") << numberedLines(100) << false << -1;
    QTest::newRow("empty list") << QStringList() << false << -1;
    QTest::newRow("empty first line of the window") << linesWithGaps(160) << false << 9;
    // 4 + 148 = 152 lines. The last 150 start at index 2, the first of the two empty lines, so
    // previousLine is 1.
    QTest::newRow("two empty lines first in the window")
        << (QStringList{QStringLiteral("above"), QStringLiteral("above"), QString(), QString()} + numberedLines(148))
        << false << 1;
}

void TestStringListTextEdit::scrollToEndShowsLastLines()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, viaButton);
    QFETCH(int, previousLine);

    ExposedTextEdit edit;
    edit.setLines(lines);
    QVERIFY(showAsInForm(edit));
    if (viaButton)
        QTest::mouseClick(edit.findChild<QPushButton *>(), Qt::LeftButton);
    else
        edit.scrollToEnd();
    QCOMPARE(edit.window(), Window(previousLine, lines.size()));
    QVERIFY(!edit.editorUpdateInProgress);
    VERIFY_WINDOW(edit);
    // Both bars must sit at their maximum: the document's own bar and the list bar the user sees.
    QCOMPARE(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
    QCOMPARE(edit.listScrollBar()->value(), edit.listScrollBar()->maximum());
    QVERIFY(edit.showsLastBlock());
}

// nextLine shows whether appending one line at a time extends the loaded window or only the list.
void TestStringListTextEdit::appendLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<int>("nextLine");

    QTest::newRow("at the end") << numberedLines(120) << QStringList{QStringLiteral("new")} << 121;
    // When the window does not reach the end, the appended line goes only into the list.
    QTest::newRow("away from the end") << numberedLines(1000) << QStringList{QStringLiteral("new")} << 150;
    QTest::newRow("into an empty editor") << QStringList() << QStringList{QStringLiteral("new")} << 1;
    QTest::newRow("empty line, then text") << QStringList() << QStringList{QString(), QStringLiteral("new")} << 2;
    // 150 + 120 lines appended one at a time all stay loaded, giving nextLine 270. Single appends
    // never drop a page, unlike appendLines.
    QTest::newRow("past a page, never trimmed") << numberedLines(150) << numberedLines(120) << 270;
}

void TestStringListTextEdit::appendLine()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, appended);
    QFETCH(int, nextLine);

    ExposedTextEdit edit;
    edit.setLines(lines);
    for (const QString &line : appended) {
        // The window is checked after each append, not only at the end, so a bad state in the
        // middle cannot be hidden by a later line.
        edit.appendLine(line);
        VERIFY_WINDOW(edit);
    }
    QCOMPARE(edit.lines(), lines + appended);
    QCOMPARE(edit.window(), Window(-1, nextLine));
}

void TestStringListTextEdit::appendLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<Window>("window");

    // 220 lines after the append, and appendLines keeps only the last 150 loaded, so the window is
    // (69, 220).
    QTest::newRow("at the end, past a page") << numberedLines(120) << linesWithGaps(100) << Window(69, 220);
    QTest::newRow("at the end, a few") << numberedLines(120) << numberedLines(3) << Window(-1, 123);
    // Not showing the end, so the ten lines join the list while the window stays (-1, 150).
    QTest::newRow("away from the end") << numberedLines(1000) << numberedLines(10) << Window(-1, 150);
    QTest::newRow("into an empty editor") << QStringList() << linesWithGaps(3) << Window(-1, 3);
    QTest::newRow("nothing") << numberedLines(120) << QStringList() << Window(-1, 120);
}

void TestStringListTextEdit::appendLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, appended);
    QFETCH(Window, window);

    ExposedTextEdit edit;
    edit.setLines(lines);
    edit.appendLines(appended);
    QCOMPARE(edit.lines(), lines + appended);
    QCOMPARE(edit.window(), window);
    QVERIFY(!edit.editorUpdateInProgress);
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::pageOperations_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<Window>("window");

    // 120 lines sit in one window, and dropping 3 pages would empty it, so the call is refused and
    // the window is kept.
    QTest::newRow("unload first refused: the whole window") << 120 << QStringList{"unloadFirst 3"} << Window(-1, 120);
    QTest::newRow("unload last refused: the whole window") << 120 << QStringList{"unloadLast 3"} << Window(-1, 120);
    QTest::newRow("unload first refused: exactly the window") << 50 << QStringList{"unloadFirst 1"} << Window(-1, 50);
    QTest::newRow("unload last refused: exactly the window") << 50 << QStringList{"unloadLast 1"} << Window(-1, 50);
    QTest::newRow("unload first refused: window, not list") << 1000 << QStringList{"unloadFirst 3"} << Window(-1, 150);
    QTest::newRow("unload last refused: window, not list") << 1000 << QStringList{"unloadLast 3"} << Window(-1, 150);
    QTest::newRow("unload from an empty editor") << 0 << QStringList{"unloadFirst 1", "unloadLast 1"} << Window(-1, 0);
    QTest::newRow("unload first page") << 120 << QStringList{"unloadFirst 1"} << Window(49, 120);
    QTest::newRow("unload last two pages") << 120 << QStringList{"unloadLast 2"} << Window(-1, 20);
    // Zero and negative page counts must do nothing, whichever operation gets them.
    QTest::newRow("no pages asked")
        << 1000 << QStringList{"loadNext 0", "loadPrevious 0", "unloadFirst 0", "unloadLast -1", "loadNext -1"}
        << Window(-1, 150);
    QTest::newRow("load next two pages") << 1000 << QStringList{"loadNext 2"} << Window(-1, 250);
    QTest::newRow("load next stops at the end") << 170 << QStringList{"loadNext 1"} << Window(-1, 170);
    QTest::newRow("load next at the end does nothing") << 120 << QStringList{"loadNext 1"} << Window(-1, 120);
    QTest::newRow("load previous at the start does nothing") << 1000 << QStringList{"loadPrevious 1"}
                                                             << Window(-1, 150);
    // unloadFirst 2 gives (99, 150), and loading one page back gives (49, 150).
    QTest::newRow("load previous after a drop") << 1000 << QStringList{"unloadFirst 2", "loadPrevious 1"}
                                                << Window(49, 150);
    // At the end of 170 lines the window is (19, 170). Only 20 lines lie before it, and loading
    // them reaches (-1, 170).
    QTest::newRow("load previous, partial page") << 170 << QStringList{"scrollToEnd", "loadPrevious 1"}
                                                 << Window(-1, 170);
    // (49, 150), then (49, 100), then (-1, 100), and back to (-1, 150).
    QTest::newRow("drop both ends, reload both")
        << 1000 << QStringList{"unloadFirst 1", "unloadLast 1", "loadPrevious 1", "loadNext 1"} << Window(-1, 150);
    QTest::newRow("unload last after scroll to end") << 1000 << QStringList{"scrollToEnd", "unloadLast 2"}
                                                     << Window(849, 900);
}

void TestStringListTextEdit::pageOperations()
{
    QFETCH(int, lineCount);
    QFETCH(QStringList, operations);
    QFETCH(Window, window);

    // Gapped lines put empty lines at page edges. The final compare shows that page moves never
    // alter the list.
    const QStringList lines = linesWithGaps(lineCount);
    ExposedTextEdit edit;
    edit.setLines(lines);
    for (const QString &operation : operations) {
        runPageOperation(edit, operation);
        QVERIFY(!edit.editorUpdateInProgress);
        VERIFY_WINDOW(edit);
    }
    QCOMPARE(edit.window(), window);
    QCOMPARE(edit.lines(), lines);
}

// Each document block counts its characters plus one position for the break after it. Positions
// past the last character map to (-1, -1).
void TestStringListTextEdit::positionMapping_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // For shortLines, "ab" covers 0 to 2, the empty line is 3, and "cde" covers 4 to 7.
    QTest::newRow("start") << shortLines << false << 0 << 0 << 0;
    QTest::newRow("inside a line") << shortLines << false << 1 << 0 << 1;
    QTest::newRow("end of a line") << shortLines << false << 2 << 0 << 2;
    QTest::newRow("empty line") << shortLines << false << 3 << 1 << 0;
    QTest::newRow("after an empty line") << shortLines << false << 4 << 2 << 0;
    QTest::newRow("end of the last line") << shortLines << false << 7 << 2 << 3;
    QTest::newRow("one past the end") << shortLines << false << 8 << -1 << -1;
    QTest::newRow("far past the end") << shortLines << false << 100 << -1 << -1;
    QTest::newRow("empty list") << QStringList() << false << 0 << -1 << -1;
    QTest::newRow("window start, empty line") << linesWithGaps(160) << true << 0 << 10 << 0;
    QTest::newRow("line after it") << linesWithGaps(160) << true << 1 << 11 << 0;
    QTest::newRow("end of the window") << linesWithGaps(160) << true << 1148 << 159 << 8;
    QTest::newRow("past a later window") << linesWithGaps(160) << true << 1149 << -1 << -1;
    // A cut line shows shownLineLimit characters followed by the mark, so its last column is
    // cutEnd.
    const int cutEnd = StringListTextEdit::shownLineLimit + LineWindow::shownLineMark.size();
    QTest::newRow("end of a cut line's mark") << linesShownDifferently() << false << cutEnd << 0 << cutEnd;
    QTest::newRow("line after a cut line") << linesShownDifferently() << false << cutEnd + 1 << 1 << 0;
    QTest::newRow("after a paragraph separator") << linesShownDifferently() << false << cutEnd + 1 + 10 << 1 << 10;
}

void TestStringListTextEdit::positionMapping()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, atEnd);
    QFETCH(int, position);
    QFETCH(int, line);
    QFETCH(int, column);

    ExposedTextEdit edit;
    setLinesAt(edit, lines, atEnd);
    VERIFY_WINDOW(edit);
    QCOMPARE(edit.positionToLineColumn(position), StringListTextEdit::LineColumn(line, column));
    // The reverse mapping is checked only for positions that lie inside the window.
    if (line >= 0)
        QCOMPARE(edit.lineColumnToPosition({line, column}), position);
}

// lineColumnToPosition gives 0 for any line or column that the document does not show.
void TestStringListTextEdit::lineColumnOutsideWindowIsZero_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("column past the line end") << shortLines << false << 0 << 3;
    QTest::newRow("column on an empty line") << shortLines << false << 1 << 1;
    QTest::newRow("negative column") << shortLines << false << 2 << -1;
    QTest::newRow("line past the list") << shortLines << false << 3 << 0;
    QTest::newRow("negative line") << shortLines << false << -1 << 0;
    QTest::newRow("empty list") << QStringList() << false << 0 << 0;
    QTest::newRow("line below the window") << numberedLines(1000) << false << 150 << 0;
    QTest::newRow("line above the window") << linesWithGaps(160) << true << 9 << 0;
    // One column past the end of the mark, so past all that the cut line shows.
    QTest::newRow("column past a cut line's mark")
        << linesShownDifferently() << false << 0
        << StringListTextEdit::shownLineLimit + LineWindow::shownLineMark.size() + 1;
}

void TestStringListTextEdit::lineColumnOutsideWindowIsZero()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, atEnd);
    QFETCH(int, line);
    QFETCH(int, column);

    ExposedTextEdit edit;
    setLinesAt(edit, lines, atEnd);
    VERIFY_WINDOW(edit);
    QCOMPARE(edit.lineColumnToPosition({line, column}), 0);
}

// The first key press must create the first list line, so the window grows from (-1, 0) to (-1,
// 1).
void TestStringListTextEdit::typingIntoEmptyEditor()
{
    ExposedTextEdit edit;
    QVERIFY(showEditable(edit));
    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(edit.lines(), QStringList{QStringLiteral("a")});
    VERIFY_WINDOW(edit);
    QTest::keyClicks(&edit, QStringLiteral("bc"));
    QCOMPARE(edit.lines(), QStringList{QStringLiteral("abc")});
    QCOMPARE(edit.window(), Window(-1, 1));
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::editsReachTheList_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<Edit>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Points are (column, line).
    const QStringList base = editFixture();

    // Enter at column 2 of "abcd" splits it into "ab" and "cd".
    QStringList split = base;
    split[1] = QStringLiteral("ab");
    split.insert(2, QStringLiteral("cd"));
    QTest::newRow("Enter at column 2") << QPoint(2, 1) << QPoint(2, 1) << PressKey << int(Qt::Key_Return) << QString()
                                       << split;

    QStringList joined = base;
    // "one" keeps "o" before column 1, "three" keeps "ree" after column 2, and line "two" in
    // between goes away.
    joined[3] = QStringLiteral("oree");
    joined.erase(joined.begin() + 4, joined.begin() + 6);
    QTest::newRow("delete a selection over three lines") << QPoint(1, 3) << QPoint(2, 5) << PressKey
                                                         << int(Qt::Key_Delete) << QString() << joined;

    QStringList pasted = base;
    // "start-end" is cut at column 6: "start-" takes P, Q becomes its own line, and R joins the
    // rest, "end".
    pasted[7] = QStringLiteral("start-P");
    pasted.insert(8, QStringLiteral("Q"));
    pasted.insert(9, QStringLiteral("Rend"));
    QTest::newRow("paste three lines into a line") << QPoint(6, 7) << QPoint(6, 7) << PasteText << 0
                                                   << QStringLiteral("P\nQ\nR") << pasted;

    QStringList replaced = base;
    // "o" from "one" and "wo" from "two" meet around the typed Z.
    replaced[3] = QStringLiteral("oZwo");
    replaced.removeAt(4);
    QTest::newRow("type over a selection across two lines") << QPoint(1, 3) << QPoint(1, 4) << TypeText << 0
                                                            << QStringLiteral("Z") << replaced;

    QStringList backspaced = base;
    backspaced[1] += backspaced.takeAt(2);
    QTest::newRow("Backspace at a line start") << QPoint(0, 2) << QPoint(0, 2) << PressKey << int(Qt::Key_Backspace)
                                               << QString() << backspaced;

    QStringList deleted = base;
    // Delete at the end of "two" pulls "three" up onto it.
    deleted[4] += deleted.takeAt(5);
    QTest::newRow("Delete at a line end") << QPoint(3, 4) << QPoint(3, 4) << PressKey << int(Qt::Key_Delete)
                                          << QString() << deleted;

    QStringList typedIntoCut = base;
    // Typing into the shown part of a cut line must change the full list line, whose hidden tail
    // stays.
    typedIntoCut[9].prepend(QLatin1Char('Z'));
    QTest::newRow("type at the start of a cut line") << QPoint(0, 9) << QPoint(0, 9) << TypeText << 0
                                                     << QStringLiteral("Z") << typedIntoCut;

    QStringList typed = base;
    typed[0] = QStringLiteral("l\u00E4\u00A0ine 0");
    QTest::newRow("type a no-break space") << QPoint(1, 0) << QPoint(1, 0) << TypeText << 0
                                           << QStringLiteral("\u00E4\u00A0") << typed;
}

void TestStringListTextEdit::editsReachTheList()
{
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, position);
    QFETCH(Edit, kind);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    ExposedTextEdit edit;
    edit.setLines(editFixture());
    QVERIFY(showEditable(edit));
    selectInEditor(edit, anchor, position);
    // Selecting does not move the window, so the expected window below comes only from the edit.
    QCOMPARE(edit.window(), Window(-1, 150));

    if (kind == PressKey) {
        QTest::keyClick(&edit, Qt::Key(key));
    } else if (kind == TypeText) {
        // Each character is sent as key text with Key_unknown, so characters with no key code,
        // like the no-break space, still arrive as typed text.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    } else {
        QApplication::clipboard()->setText(text);
        edit.paste();
    }
    QCOMPARE(edit.lines(), expected);
    // The window grows or shrinks with the list. Enter adds one line, giving (-1, 151); deleting
    // across three lines removes two, giving (-1, 148).
    QCOMPARE(edit.window(), Window(-1, 150 + expected.size() - editFixture().size()));
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::reformatKeepsTheList_data()
{
    QTest::addColumn<Reformat>("reformat");

    QTest::newRow("highlighter rehighlights the document") << RehighlightDocument;
    QTest::newRow("block format on the whole window") << FormatAllBlocks;
    QTest::newRow("block format on the last loaded line") << FormatLastBlock;
    QTest::newRow("char format on the last loaded line") << FormatLastLineText;
}

void TestStringListTextEdit::reformatKeepsTheList()
{
    QFETCH(Reformat, reformat);

    // Odd lines sit inside the window: 20 to 24 shown differently, 147 cut, and 148 and 149 with
    // soft and no-break spaces. 149 is the last loaded line.
    QStringList lines = numberedLines(1000);
    for (int i = 0; i < linesShownDifferently().size(); ++i)
        lines[20 + i] = linesShownDifferently().at(i);
    lines[147] = longLine(StringListTextEdit::shownLineLimit * 2);
    lines[10] = QStringLiteral("no\u00A0break");
    lines[148] = QStringLiteral("soft\u2028break");
    lines[149] = QStringLiteral("last\u00A0loaded");
    ExposedTextEdit edit;
    edit.setLines(lines);
    VERIFY_WINDOW(edit);

    // Block formats are reported over whole blocks, the final paragraph end included.
    QTextBlockFormat indented;
    indented.setIndent(1);
    QTextCursor last(edit.document()->lastBlock());
    if (reformat == RehighlightDocument) {
        // The highlighter is parented to the document and dies with it. processEvents lets any
        // queued highlighting pass run before the list is compared.
        auto *highlighter = new WholeBlockHighlighter(edit.document());
        highlighter->rehighlight();
        QCoreApplication::processEvents();
    } else if (reformat == FormatAllBlocks) {
        QTextCursor all(edit.document());
        all.select(QTextCursor::Document);
        all.mergeBlockFormat(indented);
    } else if (reformat == FormatLastBlock) {
        last.mergeBlockFormat(indented);
    } else {
        last.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        last.mergeCharFormat(format);
    }
    QCOMPARE(edit.lines(), lines);
    // Format changes must neither alter the list nor load or drop pages.
    QCOMPARE(edit.window(), Window(-1, 150));
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::ignoredChangesChangeNothing_data()
{
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<int>("position");

    // The first row reports a change while the update flag is raised, and the second reports one
    // far past the loaded text; both must be ignored.
    QTest::newRow("while the editor updates itself") << true << 3;
    QTest::newRow("at a position past the window") << false << 100000;
}

void TestStringListTextEdit::ignoredChangesChangeNothing()
{
    QFETCH(bool, inProgress);
    QFETCH(int, position);

    const QStringList lines = numberedLines(1000);
    ExposedTextEdit edit;
    edit.setLines(lines);
    edit.setEditorUpdateInProgress(inProgress);
    QSignalSpy changed(&edit, &QPlainTextEdit::textChanged);
    // The change handler is called directly, as if the document had reported a change at this
    // position.
    edit.onTextEdited(position, 12, 3);
    QCOMPARE(edit.lines(), lines);
    QCOMPARE(edit.window(), Window(-1, 150));
    // An ignored change must not emit textChanged either.
    QCOMPARE(changed.count(), 0);
    edit.setEditorUpdateInProgress(false);
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::fileFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("saved");

    // A final LF ends in an empty last line, and saving joins lines with LF, so the same bytes
    // come back.
    QTest::newRow("two lines, final LF") << QByteArray("one\ntwo\n")
                                         << QStringList{QStringLiteral("one"), QStringLiteral("two"), QString()}
                                         << QByteArray("one\ntwo\n");
    QTest::newRow("two lines, no final LF") << QByteArray("one\ntwo")
                                            << QStringList{QStringLiteral("one"), QStringLiteral("two")}
                                            << QByteArray("one\ntwo");
    // A lone LF gives two empty lines, while an empty file gives no lines at all.
    QTest::newRow("single LF") << QByteArray("\n") << QStringList{QString(), QString()} << QByteArray("\n");
    QTest::newRow("empty file") << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("empty lines between") << QByteArray("a\n\n\nb")
                                         << QStringList{QStringLiteral("a"), QString(), QString(), QStringLiteral("b")}
                                         << QByteArray("a\n\n\nb");
    // CR LF is read as a plain break, and saving writes LF only.
    QTest::newRow("CR LF terminators") << QByteArray("one\r\ntwo\r\n")
                                       << QStringList{QStringLiteral("one"), QStringLiteral("two"), QString()}
                                       << QByteArray("one\ntwo\n");
    QTest::newRow("Cyrillic") << QByteArray("строка\nещё строка\n")
                              << QStringList{QStringLiteral("строка"), QStringLiteral("ещё строка"), QString()}
                              << QByteArray("строка\nещё строка\n");
    // The byte order mark is not kept in the first line and is not written back.
    QTest::newRow("UTF-8 BOM, none written back") << QByteArray("\xEF\xBB\xBFone\ntwo")
                                                  << QStringList{QStringLiteral("one"), QStringLiteral("two")}
                                                  << QByteArray("one\ntwo");
}

void TestStringListTextEdit::fileFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, saved);

    const QString source = dir.filePath(QStringLiteral("source.txt"));
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    QVERIFY(TestFiles::write(source, bytes));
    ExposedTextEdit edit;
    // The editor already holds three lines, so the load must replace them and emit textChanged.
    edit.setLines(numberedLines(3));
    QSignalSpy changed(&edit, &QPlainTextEdit::textChanged);
    edit.loadFromFile(source);
    QCOMPARE(edit.lines(), lines);
    QVERIFY(!changed.isEmpty());
    VERIFY_WINDOW(edit);
    edit.saveToFile(target);
    QCOMPARE(TestFiles::read(target), saved);
    VERIFY_WINDOW(edit);
}

// Clearing from the end window (849, 1000) must reset to (-1, 0) and emit textChanged.
void TestStringListTextEdit::clearEmptiesEditor()
{
    ExposedTextEdit edit;
    setLinesAt(edit, numberedLines(1000), true);
    QSignalSpy changed(&edit, &QPlainTextEdit::textChanged);
    edit.clear();
    QVERIFY(edit.lines().isEmpty());
    QCOMPARE(edit.window(), Window(-1, 0));
    QVERIFY(!changed.isEmpty());
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::failedLoadKeepsText_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("missing file") << QStringLiteral("missing.txt");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestStringListTextEdit::failedLoadKeepsText()
{
    QFETCH(QString, fileName);

    // The folder is created for the second row; missing.txt is never created.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    ExposedTextEdit edit;
    const QStringList text = numberedLines(1000);
    setLinesAt(edit, text, false);
    const Window window = edit.window();
    QSignalSpy changed(&edit, &QPlainTextEdit::textChanged);
    // A failed load returns false with an error message and leaves the list, the window and
    // textChanged all untouched.
    QVERIFY(!edit.loadFromFile(dir.filePath(fileName)));
    QVERIFY(!edit.errorString().isEmpty());
    QCOMPARE(edit.lines(), text);
    QCOMPARE(edit.window(), window);
    QVERIFY(changed.isEmpty());
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("folder as the file name") << QStringLiteral("folder");
    QTest::newRow("file in a missing folder") << QStringLiteral("missing/file.txt");
}

void TestStringListTextEdit::failedSaveChangesNothing()
{
    QFETCH(QString, fileName);

    // A private directory, so that the entry listing holds only what this test made and any file
    // left by a failed save would show.
    QTemporaryDir saveDir;
    QVERIFY(QDir(saveDir.path()).mkpath(QStringLiteral("folder")));
    const QStringList entriesBefore = TestFiles::entries(saveDir.path());
    ExposedTextEdit edit;
    edit.setLines(numberedLines(10));
    QVERIFY(!edit.saveToFile(saveDir.filePath(fileName)));
    QVERIFY(!edit.errorString().isEmpty());
    QVERIFY(QFileInfo(saveDir.filePath(QStringLiteral("folder"))).isDir());
    QVERIFY(QDir(saveDir.filePath(QStringLiteral("folder"))).isEmpty());
    QCOMPARE(TestFiles::entries(saveDir.path()), entriesBefore);
    QCOMPARE(edit.lines(), numberedLines(10));
    VERIFY_WINDOW(edit);
}

// The list keeps the whole line for filtering and saving while the
// document shows its start, marked as cut, also after a re-format.
void TestStringListTextEdit::hugeLineFile()
{
    // The middle line is 6 + 20,000,000 + 4 characters, far past shownLineLimit.
    const QByteArray huge = "start " + QByteArray("word ").repeated(4000000) + "tail";
    const QByteArray bytes = "first\n" + huge + "\nlast\n";
    const QString source = dir.filePath(QStringLiteral("huge.txt"));
    const QString target = dir.filePath(QStringLiteral("huge-saved.txt"));
    QVERIFY(TestFiles::write(source, bytes));
    ExposedTextEdit edit;
    QVERIFY(showAsInForm(edit));
    edit.loadFromFile(source);
    // Four lines: first, the huge line, last, and the empty line after the final LF.
    QCOMPARE(edit.lines().size(), 4);
    QCOMPARE(edit.lines().at(1).size(), huge.size());
    // The bytes are ASCII, so reading them as Latin-1 gives the same characters that loading from
    // UTF-8 gives.
    const QString shown =
        QString::fromLatin1(huge.left(StringListTextEdit::shownLineLimit)) + LineWindow::shownLineMark;
    QCOMPARE(edit.document()->findBlockByNumber(1).text(), shown);
    auto *highlighter = new WholeBlockHighlighter(edit.document());
    highlighter->rehighlight();
    VERIFY_WINDOW(edit);
    QCOMPARE(edit.lines().at(1).size(), huge.size());
    // The filter reads the full list line, so "tail", which lies far past the cut, drops the huge
    // line while the other three are kept.
    QCOMPARE(LineFilter::linesWithoutStopWords(edit.lines(), {QStringLiteral("tail")}),
             (QStringList{QStringLiteral("first"), QStringLiteral("last"), QString()}));
    edit.saveToFile(target);
    QVERIFY(TestFiles::read(target) == bytes);
}

// The digit count of the line count, with at least one digit even for an empty list.
void TestStringListTextEdit::gutterWidth_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("digits");

    QTest::newRow("0 lines") << 0 << 1;
    QTest::newRow("9 lines") << 9 << 1;
    QTest::newRow("10 lines") << 10 << 2;
    QTest::newRow("99 lines") << 99 << 2;
    QTest::newRow("100 lines") << 100 << 3;
    QTest::newRow("1000 lines") << 1000 << 4;
}

void TestStringListTextEdit::gutterWidth()
{
    QFETCH(int, lineCount);
    QFETCH(int, digits);

    ExposedTextEdit edit;
    edit.setLines(numberedLines(lineCount));
    QVERIFY(showAsInForm(edit));
    VERIFY_WINDOW(edit);
    // Width = digits × the advance of '9' + 3; for 1000 lines that is four advances plus 3.
    const int width = digits * edit.fontMetrics().horizontalAdvance(QLatin1Char('9')) + 3;
    QCOMPARE(edit.lineNumberAreaWidth(), width);
    QCOMPARE(edit.lineNumberArea->sizeHint().width(), width);
    // QTRY_COMPARE keeps processing events until the margin matches, so margins set by a later
    // update still pass.
    QTRY_COMPARE(edit.viewportMargins().left(), width);
    QCOMPARE(edit.lineNumberArea->width(), width);
}

// After 1000 lines are cleared the gutter falls to one digit, and ten appended lines bring it back
// to two.
void TestStringListTextEdit::gutterWidthFollowsTheList()
{
    ExposedTextEdit edit;
    edit.setLines(numberedLines(1000));
    edit.scrollToEnd();
    const int advance = edit.fontMetrics().horizontalAdvance(QLatin1Char('9'));
    edit.clear();
    QCOMPARE(edit.viewportMargins().left(), advance + 3);
    for (int count = 1; count <= 10; ++count)
        edit.appendLine(QStringLiteral("line"));
    QCOMPARE(edit.viewportMargins().left(), 2 * advance + 3);
    VERIFY_WINDOW(edit);
}

void TestStringListTextEdit::gutterNumbersAreAbsolute_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("topLine");

    QTest::newRow("after scroll to end, first block") << QStringList{"scrollToEnd"} << Window(849, 1000) << 850;
    QTest::newRow("after scroll to end, later block") << QStringList{"scrollToEnd"} << Window(849, 1000) << 900;
    QTest::newRow("after a page dropped at the top") << QStringList{"loadNext 1", "unloadFirst 1"} << Window(49, 200)
                                                     << 60;
}

// The gutter of a window must look like the gutter of the whole list loaded
// at once when both show the same line at the top.
void TestStringListTextEdit::gutterNumbersAreAbsolute()
{
    QFETCH(QStringList, operations);
    QFETCH(Window, window);
    QFETCH(int, topLine);

    ExposedTextEdit whole;
    ExposedTextEdit windowed;
    for (ExposedTextEdit *edit : {&whole, &windowed}) {
        // Without the margin above the first block, block 0 sits where any other top block does.
        edit->document()->setDocumentMargin(0);
        edit->setLines(numberedLines(1000));
        QVERIFY(showAsInForm(*edit));
    }
    // 150 + 17 × 50 = 1000, so the whole list is loaded for the reference gutter.
    whole.loadNextPage(17);
    QCOMPARE(whole.window(), Window(-1, 1000));
    for (const QString &operation : operations)
        runPageOperation(windowed, operation);
    QCOMPARE(windowed.window(), window);
    for (ExposedTextEdit *edit : {&whole, &windowed}) {
        // Both editors scroll the same list line to the top, so any gap between their gutters
        // comes only from how the windowed one numbers its blocks.
        showAtTop(*edit, topLine);
        QCOMPARE(edit->topLine(), topLine);
        VERIFY_WINDOW(*edit);
    }
    const QImage gutter = windowed.lineNumberArea->grab().toImage();
    // The top-left pixel is the light gray gutter background, and dark pixels show that numbers
    // were painted.
    QCOMPARE(QColor(gutter.pixel(0, 0)), QColor(Qt::lightGray));
    QVERIFY(hasDarkPixels(gutter));
    QCOMPARE(gutter, whole.lineNumberArea->grab().toImage());
}

void TestStringListTextEdit::wordPicking_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("farRight");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QStringList>("words");

    // Column 8 lies inside "beta", which covers columns 6 to 9.
    QTest::newRow("left click on a word")
        << 0 << 8 << false << Qt::LeftButton << Click << QStringList{QStringLiteral("beta")};
    QTest::newRow("left click on a Cyrillic word")
        << 3 << 8 << false << Qt::LeftButton << Click << QStringList{QStringLiteral("другое")};
    QTest::newRow("right click on a word") << 0 << 8 << false << Qt::RightButton << Click << QStringList();
    QTest::newRow("empty line") << 1 << 0 << false << Qt::LeftButton << Click << QStringList();
    // The click goes 5 pixels from the viewport's right edge, well past the end of the line's
    // text.
    QTest::newRow("far right of a line of spaces") << 2 << 3 << true << Qt::LeftButton << Click << QStringList();
    QTest::newRow("far right of a short line") << 0 << 10 << true << Qt::LeftButton << Click << QStringList();
    QTest::newRow("far right of a Cyrillic line") << 3 << 12 << true << Qt::LeftButton << Click << QStringList();
    QTest::newRow("on the last letter of a line")
        << 0 << 9 << false << Qt::LeftButton << Click << QStringList{QStringLiteral("beta")};
    // A press alone emits nothing, so a word is picked only when the button is released.
    QTest::newRow("press alone picks nothing yet") << 0 << 8 << false << Qt::LeftButton << PressOnly << QStringList();
    QTest::newRow("drag across words") << 0 << 1 << false << Qt::LeftButton << DragSelect << QStringList();
    QTest::newRow("drag inside one word") << 0 << 6 << false << Qt::LeftButton << DragSelect << QStringList();
    QTest::newRow("press and release on another word")
        << 0 << 1 << false << Qt::LeftButton << ReleaseElsewhere << QStringList();
    // A full double click emits wordClicked once and leaves the word selected.
    QTest::newRow("double click picks once")
        << 0 << 8 << false << Qt::LeftButton << DoubleClick << QStringList{QStringLiteral("beta")};
    QTest::newRow("shown part of a cut line, after a cut line")
        << 5 << 9 << false << Qt::LeftButton << Click << QStringList{QStringLiteral("слово")};
    // Two columns before the cut, inside a word that the cut splits; the whole word is taken from
    // the list.
    QTest::newRow("word the cut ends is picked whole")
        << 4 << StringListTextEdit::shownLineLimit - 2 << false << Qt::LeftButton << Click
        << QStringList{QStringLiteral("слово")};
    // One column past the limit lies in the mark, which is not a word of the line.
    QTest::newRow("mark of a cut line")
        << 4 << StringListTextEdit::shownLineLimit + 1 << false << Qt::LeftButton << Click << QStringList();
    QTest::newRow("substitute of a paragraph separator") << 6 << 1 << false << Qt::LeftButton << Click << QStringList();
}

// Line 0 is "alpha beta"; the gestures that move go to column 8 of it.
void TestStringListTextEdit::wordPicking()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(bool, farRight);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Gesture, gesture);
    QFETCH(QStringList, words);

    ExposedTextEdit edit;
    edit.setLines({QStringLiteral("alpha beta"), QString(), QStringLiteral("   "), QStringLiteral("слово другое"),
                   longLine(StringListTextEdit::shownLineLimit * 3), longLine(StringListTextEdit::shownLineLimit * 2),
                   QStringLiteral("a\u2029b")});
    QVERIFY(showAsInForm(edit));
    // The cursor is moved to the target and made visible first, so that points on long lines are
    // scrolled into the viewport before cursorRect is read.
    edit.setTextCursor(cursorAt(edit, line, column));
    edit.ensureCursorVisible();
    QSignalSpy clicked(&edit, &StringListTextEdit::wordClicked);
    QPoint point = edit.cursorRect(cursorAt(edit, line, column)).center();
    if (farRight)
        point.setX(edit.viewport()->width() - 5);
    const QPoint other = edit.cursorRect(cursorAt(edit, 0, 8)).center();
    QWidget *viewport = edit.viewport();
    switch (gesture) {
    case Click:
        QTest::mouseClick(viewport, button, Qt::NoModifier, point);
        break;
    case PressOnly:
        QTest::mousePress(viewport, button, Qt::NoModifier, point);
        break;
    case DragSelect: {
        QTest::mousePress(viewport, button, Qt::NoModifier, point);
        // The move carries the held button in its button state, so the editor sees a drag and
        // selects text.
        QMouseEvent move(QEvent::MouseMove, other, Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, button, Qt::NoModifier, other);
        break;
    }
    case ReleaseElsewhere:
        QTest::mousePress(viewport, button, Qt::NoModifier, point);
        QTest::mouseRelease(viewport, button, Qt::NoModifier, other);
        break;
    case DoubleClick:
        // As the window system sends it: a click, then the double click and its release.
        QTest::mouseClick(viewport, button, Qt::NoModifier, point);
        QTest::mouseDClick(viewport, button, Qt::NoModifier, point);
        QTest::mouseRelease(viewport, button, Qt::NoModifier, point);
        break;
    }
    QStringList picked;
    // The first argument of each signal is the picked word; their order is compared too.
    for (const QList<QVariant> &arguments : clicked)
        picked << arguments.at(0).toString();
    QCOMPARE(picked, words);
    // Only a drag or a double click may leave a selection; a plain click must not.
    QCOMPARE(edit.textCursor().hasSelection(), gesture == DragSelect || gesture == DoubleClick);
    VERIFY_WINDOW(edit);
}

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need.
QTEST_MAIN(TestStringListTextEdit)

#include "tst_stringlisttextedit.moc"
