/*
 * Drives the paged editor through keys, wheel notches, its own list scroll bar, the go-to-line
 * dialog and the end button over lists of up to ten million lines. Each view is first grown until
 * exactly twenty lines fit, so expected top lines can be written as multiples of page. After the
 * steps, viewFault checks the window bookkeeping, the 200-line cap on loaded lines, the top line
 * by three measures and the bar's value; the cursor and the unchanged list are then compared with
 * the data row.
 */
#include "exposedtextedit.h"
#include "modalwatcher.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

using LineColumn = StringListTextEdit::LineColumn;

namespace {

constexpr int lineCount = 10000;
constexpr int page = 20;
// 9980, the top line once the last line sits at the bottom of a 20-line view.
constexpr int lastTop = lineCount - page;
// At most this many lines may be loaded at once, however far the view has moved.
constexpr int windowLimit = 200;
// The cursor is not compared where the wheel has moved only the view.
constexpr int anyLine = -2;

QStringList numberedLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// Shown as the main window's form shows its editors, exactly `page` lines high.
bool showWithPage(ExposedTextEdit &edit, bool editable)
{
    // Without wrapping each line takes one row, so the bar's page step counts lines.
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setReadOnly(!editable);
    edit.setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    edit.resize(400, 100);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit))
        return false;
    // The height grows a pixel at a time from 100 toward 2000 until 20 lines fit; if the step
    // jumps past 20 or never gets there, false is returned.
    for (int height = 100; height < 2000 && edit.verticalScrollBar()->pageStep() < page; ++height)
        edit.resize(400, height);
    return edit.verticalScrollBar()->pageStep() == page;
}

// "Wheel+" and "Wheel-" turn the wheel one notch down or up; anything else
// is a key sequence, "x3" after it repeats it.
void press(ExposedTextEdit &edit, const QString &step)
{
    const QString name = step.section(QLatin1Char(' '), 0, 0);
    // "PgDown x10" gives name "PgDown" and count 10 from "x10" minus its x; with no count the
    // empty string reads as 0 and qMax makes it 1.
    const int times = qMax(1, step.section(QLatin1Char(' '), 1, 1).mid(1).toInt());
    for (int i = 0; i < times; ++i) {
        if (name.startsWith(QLatin1String("Wheel"))) {
            // A positive angle delta scrolls up, so "Wheel+" sends -120, one notch down; per the
            // data rows one notch moves three lines.
            const QPoint delta(0, name.endsWith(QLatin1Char('+')) ? -120 : 120);
            const QPoint centre = edit.viewport()->rect().center();
            QWheelEvent wheel(centre, edit.viewport()->mapToGlobal(centre), QPoint(), delta, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // The event goes straight to the viewport, where the scroll area handles wheels.
            QApplication::sendEvent(edit.viewport(), &wheel);
        } else {
            // The first key of the sequence packs key and modifiers into one int; the masks split
            // them for keyClick.
            const int combined = QKeySequence(name)[0];
            QTest::keyClick(&edit, Qt::Key(combined & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
        }
    }
}

LineColumn cursorOf(const ExposedTextEdit &edit)
{
    // The cursor position mapped back to list line and column.
    return edit.positionToLineColumn(edit.textCursor().position());
}

// The view shows `top` first and the window keeps its bounds.
QString viewFault(const ExposedTextEdit &edit, int top)
{
    // Checks run in order: window consistency, load cap, top line both from the window and from
    // the editor's own count, the top block's text against the list, and the list bar's value; the
    // first failure is reported.
    const QString fault = edit.windowFault();
    if (!fault.isEmpty())
        return fault;
    if (edit.lineWindow.loadedCount() > windowLimit)
        return QStringLiteral("%1 lines loaded").arg(edit.lineWindow.loadedCount());
    if (edit.topLine() != top || edit.firstVisibleLine() != top)
        return QStringLiteral("line %1 at the top, not %2").arg(edit.topLine()).arg(top);
    if (edit.firstVisibleBlock().text() != edit.lines().at(top))
        return QStringLiteral("\"%1\" at the top").arg(edit.firstVisibleBlock().text());
    if (edit.listScrollBar()->value() != top)
        return QStringLiteral("bar at %1").arg(edit.listScrollBar()->value());
    return {};
}

QInputDialog *inputDialog(QWidget *modal)
{
    // Null for any modal that is not an input dialog.
    return qobject_cast<QInputDialog *>(modal);
}

} // namespace

class TestEditorNavigation : public QObject
{
    Q_OBJECT

private slots:
    void keysReachTheWholeList_data();
    void keysReachTheWholeList();
    void listScrollBar_data();
    void listScrollBar();
    void goToLine_data();
    void goToLine();
    void endButton();
};

void TestEditorNavigation::keysReachTheWholeList_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<int>("cursorColumn");

    QTest::newRow("PageDown") << false << QStringList{"PgDown"} << page << page << 0;
    QTest::newRow("PageDown past the window") << false << QStringList{"PgDown x10"} << 10 * page << 10 * page << 0;
    // 600 pages would pass the end, so the view stops at lastTop with the cursor on the last line.
    QTest::newRow("PageDown to the end") << false << QStringList{"PgDown x600"} << lastTop << lineCount - 1 << 0;
    QTest::newRow("Space pages down") << false << QStringList{"Space x9"} << 9 * page << 9 * page << 0;
    QTest::newRow("Shift+Space pages up") << false << QStringList{"Space x9", "Shift+Space x2"} << 7 * page
                                          << 7 * page << 0;
    QTest::newRow("Down scrolls a line") << false << QStringList{"Down x30"} << 30 << 30 << 0;
    QTest::newRow("Down past the window") << false << QStringList{"Down x230"} << 230 << 230 << 0;
    QTest::newRow("Up at the start") << false << QStringList{"Up"} << 0 << 0 << 0;
    QTest::newRow("Ctrl+End") << false << QStringList{"Ctrl+End"} << lastTop << lineCount - 1 << 9;
    // Read-only, Up from the end moves the view by one, top 9979, and the cursor with it to 9998.
    QTest::newRow("Ctrl+End, Up") << false << QStringList{"Ctrl+End", "Up"} << lastTop - 1 << lineCount - 2 << 9;
    QTest::newRow("Ctrl+End, PageUp") << false << QStringList{"Ctrl+End", "PgUp"} << lastTop - page
                                      << lineCount - 1 - page << 9;
    QTest::newRow("Ctrl+End, PageUp past the window")
        << false << QStringList{"Ctrl+End", "PgUp x12"} << lastTop - 12 * page << lineCount - 1 - 12 * page << 9;
    QTest::newRow("Ctrl+End, PageUp to the start") << false << QStringList{"Ctrl+End", "PgUp x600"} << 0 << 0 << 6;
    QTest::newRow("Ctrl+End, Ctrl+Home") << false << QStringList{"Ctrl+End", "Ctrl+Home"} << 0 << 0 << 0;
    QTest::newRow("End, Home") << false << QStringList{"End", "Home"} << 0 << 0 << 0;
    QTest::newRow("End") << false << QStringList{"End"} << lastTop << lineCount - 1 << 9;
    // Wheel rows move only the view, so the cursor is anyLine and left unchecked; 60 notches at
    // three lines each move 180 lines.
    QTest::newRow("wheel after PageDown") << false << QStringList{"PgDown x10", "Wheel+"} << 10 * page + 3 << anyLine
                                          << 0;
    QTest::newRow("wheel past the window after PageDown")
        << false << QStringList{"PgDown x10", "Wheel+ x60"} << 10 * page + 180 << anyLine << 0;
    QTest::newRow("wheel after Ctrl+End") << false << QStringList{"Ctrl+End", "Wheel-"} << lastTop - 3 << anyLine << 0;
    QTest::newRow("wheel up past the window after Ctrl+End")
        << false << QStringList{"Ctrl+End", "Wheel- x100"} << lastTop - 300 << anyLine << 0;
    QTest::newRow("wheel up at the start") << false << QStringList{"Wheel-"} << 0 << 0 << 0;
    QTest::newRow("wheel down at the end") << false << QStringList{"End", "Wheel+"} << lastTop << lineCount - 1 << 9;
    // The wheel moves the view to 300 without the cursor; PageDown then starts from the view,
    // landing both on 320.
    QTest::newRow("PageDown after the wheel") << false << QStringList{"Wheel+ x100", "PgDown"} << 300 + page
                                              << 300 + page << 0;
    // In an editable view the cursor moves first and the view follows only once it leaves: cursor
    // on 30 sits on the bottom row, top 30 - 20 + 1 = 11.
    QTest::newRow("editable: Down moves the cursor") << true << QStringList{"Down x30"} << 30 - page + 1 << 30 << 0;
    QTest::newRow("editable: PageDown") << true << QStringList{"PgDown x11"} << 11 * page << 11 * page << 0;
    QTest::newRow("editable: Ctrl+End") << true << QStringList{"Ctrl+End"} << lastTop << lineCount - 1 << 9;
    QTest::newRow("editable: Ctrl+End, Ctrl+Home") << true << QStringList{"Ctrl+End", "Ctrl+Home"} << 0 << 0 << 0;
    // Twenty-five lines up from 9999 the cursor reaches 9974, above the view, which then starts
    // there.
    QTest::newRow("editable: Up after Ctrl+End") << true << QStringList{"Ctrl+End", "Up x25"} << lineCount - 26
                                                 << lineCount - 26 << 9;
}

void TestEditorNavigation::keysReachTheWholeList()
{
    QFETCH(bool, editable);
    QFETCH(QStringList, steps);
    QFETCH(int, top);
    QFETCH(int, cursorLine);
    QFETCH(int, cursorColumn);

    const QStringList lines = numberedLines(lineCount);
    ExposedTextEdit edit;
    edit.setLines(lines);
    QVERIFY(showWithPage(edit, editable));
    for (const QString &step : steps) {
        press(edit, step);
        // The window is checked after every step, not only at the end.
        VERIFY_WINDOW(edit);
    }
    const QString fault = viewFault(edit, top);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (cursorLine != anyLine)
        QCOMPARE(cursorOf(edit), LineColumn(cursorLine, cursorColumn));
    // Navigation must never change the list.
    QCOMPARE(edit.lines(), lines);
}

void TestEditorNavigation::listScrollBar_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("top");

    const int none = QAbstractSlider::SliderNoAction;
    const int half = lineCount / 2;
    QTest::newRow("0") << lineCount << 0 << none << 0;
    QTest::newRow("half") << lineCount << half << none << half;
    QTest::newRow("maximum") << lineCount << lastTop << none << lastTop;
    QTest::newRow("past the maximum") << lineCount << lineCount << none << lastTop;
    QTest::newRow("arrow down at half") << lineCount << half << int(QAbstractSlider::SliderSingleStepAdd) << half + 1;
    QTest::newRow("arrow up at the maximum") << lineCount << lastTop << int(QAbstractSlider::SliderSingleStepSub)
                                             << lastTop - 1;
    QTest::newRow("track below the thumb at 0") << lineCount << 0 << int(QAbstractSlider::SliderPageStepAdd) << page;
    QTest::newRow("track above the thumb at half") << lineCount << half << int(QAbstractSlider::SliderPageStepSub)
                                                   << half - page;
    // Ten million lines, far past the 200-line cap, must still be reachable through the bar.
    QTest::newRow("ten million lines, half") << 10000000 << 5000000 << none << 5000000;
    QTest::newRow("ten million lines, maximum") << 10000000 << 10000000 - page << none << 10000000 - page;
    QTest::newRow("fewer lines than a page") << 7 << 5 << none << 0;
}

// The bar stands for the whole list: setting it shows those lines, and the
// thumb covers the lines in view.
void TestEditorNavigation::listScrollBar()
{
    QFETCH(int, count);
    QFETCH(int, value);
    QFETCH(int, action);
    QFETCH(int, top);

    // Long lists share one line text, and only the lines looked at differ.
    QStringList lines = count > lineCount ? QStringList() : numberedLines(count);
    // Lists over lineCount share one filler text; the lines around the top and the last line get
    // their numbered text so the top-text check can still tell them apart.
    if (lines.isEmpty()) {
        lines.reserve(count);
        const QString filler = QStringLiteral("filler");
        for (int i = 0; i < count; ++i)
            lines.append(filler);
        for (int line : {top - 1, top, top + 1, count - 1})
            lines[line] = QStringLiteral("line %1").arg(line);
    }
    ExposedTextEdit edit;
    // Sized on a list long enough to fill the view.
    edit.setLines(numberedLines(lineCount));
    QVERIFY(showWithPage(edit, false));
    // The real list replaces it at the fixed size.
    edit.setLines(lines);
    QScrollBar *bar = edit.listScrollBar();
    QVERIFY(bar->isVisible());
    // The list's own bar stands in for the built-in one.
    QVERIFY(!edit.verticalScrollBar()->isVisible());
    // For 7 lines this gives maximum 0 and page step 7; for 10000, 9980 and 20.
    QCOMPARE(bar->maximum(), qMax(0, count - page));
    QCOMPARE(bar->pageStep(), qMin(count, page));
    bar->setValue(value);
    if (action != QAbstractSlider::SliderNoAction)
        bar->triggerAction(QAbstractSlider::SliderAction(action));
    const QString fault = viewFault(edit, top);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(edit.lines().size(), count);
}

void TestEditorNavigation::goToLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("cursorLine");

    // Before the question, line 200 is at the top and holds the cursor.
    QTest::newRow("first") << QStringLiteral("1") << true << 0 << 0;
    // Answers are 1-based: 10000 puts the cursor on index 9999 with the view at lastTop, and 5000
    // gives 4999.
    QTest::newRow("last") << QString::number(lineCount) << true << lastTop << lineCount - 1;
    QTest::newRow("middle") << QStringLiteral("5000") << true << 4999 << 4999;
    QTest::newRow("with spaces") << QStringLiteral(" 7000 ") << true << 6999 << 6999;
    // Zero, out-of-range, negative, non-numeric, empty or cancelled answers leave view and cursor
    // where PageDown left them.
    QTest::newRow("0") << QStringLiteral("0") << true << 200 << 200;
    QTest::newRow("past the end") << QString::number(lineCount + 1) << true << 200 << 200;
    QTest::newRow("negative") << QStringLiteral("-5") << true << 200 << 200;
    QTest::newRow("not a number") << QStringLiteral("пять") << true << 200 << 200;
    QTest::newRow("empty") << QString() << true << 200 << 200;
    QTest::newRow("cancel") << QStringLiteral("5000") << false << 200 << 200;
}

void TestEditorNavigation::goToLine()
{
    QFETCH(QString, answer);
    QFETCH(bool, accept);
    QFETCH(int, top);
    QFETCH(int, cursorLine);

    ExposedTextEdit edit;
    edit.setLines(numberedLines(lineCount));
    QVERIFY(showWithPage(edit, false));
    press(edit, QStringLiteral("PgDown x10"));
    QString label;
    QString offered;
    // Each modal seen is handed here: an input dialog gets the row's answer and is accepted or
    // rejected, any other modal is dismissed.
    const ModalWatcher watcher([&](QWidget *modal) {
        QInputDialog *dialog = inputDialog(modal);
        if (!dialog)
            return ModalWatcher::dismiss(modal);
        label = dialog->labelText();
        offered = dialog->textValue();
        dialog->setTextValue(answer);
        accept ? dialog->accept() : dialog->reject();
    });
    press(edit, QStringLiteral("Ctrl+G"));
    // Exactly one modal, with this title, must appear.
    QCOMPARE(watcher.titles(), QStringList{QStringLiteral("Переход к строке")});
    // The label names the range 1 to 10000 and the current line in 1-based form, 201 for index
    // 200, which is also the text offered.
    QVERIFY2(label.contains(QStringLiteral("от 1 до 10000")) && label.contains(QStringLiteral("201")),
             qPrintable(label));
    QCOMPARE(offered, QStringLiteral("201"));
    const QString fault = viewFault(edit, top);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(cursorOf(edit), LineColumn(cursorLine, 0));
}

void TestEditorNavigation::endButton()
{
    ExposedTextEdit edit;
    edit.setLines(numberedLines(lineCount));
    QVERIFY(showWithPage(edit, false));
    auto *button = edit.findChild<QPushButton *>();
    QVERIFY(button->isVisible());
    QVERIFY(button->toolTip().contains(QStringLiteral("Ctrl+End")));
    const QString shown = button->text();
    // A one-character label must be drawable in the button's font.
    QVERIFY(shown.size() == 1 && button->fontMetrics().inFont(shown.at(0)));
    QTest::mouseClick(button, Qt::LeftButton);
    // The click acts as Ctrl+End, putting lastTop at the top.
    QString fault = viewFault(edit, lastTop);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QPixmap arrow(16, 16);
    arrow.fill(Qt::darkGreen);
    edit.setEndButtonIcon(QIcon(arrow));
    // Setting an icon replaces the character label.
    QVERIFY(button->text().isEmpty());
    QVERIFY(!button->icon().isNull());
    // The bar goes back to the start from the end of the list.
    edit.listScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    fault = viewFault(edit, 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestEditorNavigation)

#include "tst_editornavigation.moc"
