/*
 * Tests the stop-word input window with real key clicks, the system clipboard and mouse clicks.
 * init() builds a fresh window for each test and finds its editor and summary label. paste() goes
 * through the clipboard and Ctrl+V. enteredWords() clicks the button and reads the wordsEntered
 * signal, so each check sees what the main window would receive. shownLines() reads what is drawn,
 * which the data rows compare with what is entered.
 */
#include "accessiblenames.h"
#include "addwordswindow.h"
#include "typedtext.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTextBlock>
#include <QtTest>

#include <memory>

namespace {

// The lines as drawn, with the marks that stand for separators.
QStringList shownLines(const QPlainTextEdit *editor)
{
    // A document always has at least one block, so an empty editor yields one empty string.
    QStringList lines;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

} // namespace

// The input window for new stop words on its own: what its entries hold
// after typing and pasting through the real clipboard, its summary of the
// entries, its keys and its accessible names.
class TstAddWordsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pastedEntriesExact_data();
    void pastedEntriesExact();
    void typedNextToMarkStaysText();
    void pasteIsOneUndoStep();
    void summary_data();
    void summary();
    void summaryFollowsList();
    void escCloses_data();
    void escCloses();
    void controlsNamed();

private:
    void paste(const QString &text);
    QStringList enteredWords();

    // Created in init() and destroyed in cleanup(), so no test sees another's text, focus or list.
    std::unique_ptr<AddWordsWindow> window;
    QPlainTextEdit *editor = nullptr;
    QLabel *summaryLabel = nullptr;
};

void TstAddWordsWindow::init()
{
    window.reset(new AddWordsWindow);
    // Key clicks only reach an active window, so the test waits until the window system confirms
    // activation.
    window->show();
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    editor = window->findChild<QPlainTextEdit *>();
    summaryLabel = window->findChild<QLabel *>(QStringLiteral("lblSummary"));
    QVERIFY(editor && summaryLabel);
    // Focus reaches the editor after activation, so it is polled rather than checked once.
    QTRY_VERIFY(editor->hasFocus());
}

void TstAddWordsWindow::cleanup()
{
    window.reset();
}

void TstAddWordsWindow::paste(const QString &text)
{
    // Goes through the real clipboard, so the window's own paste handling is what gets tested.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
}

// Through the window's button, as the main window receives them.
QStringList TstAddWordsWindow::enteredWords()
{
    // The spy exists before the click, so the emission the click causes is caught.
    QSignalSpy entered(window.get(), SIGNAL(wordsEntered(QStringList)));
    QTest::mouseClick(window->findChild<QPushButton *>(), Qt::LeftButton);
    // Anything but exactly one emission gives a placeholder entry, so the comparison fails with
    // readable text instead of indexing an empty spy.
    return entered.size() == 1 ? entered.first().first().toStringList() : QStringList{"<no words entered>"};
}

void TstAddWordsWindow::pastedEntriesExact_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("shown");

    // A no-break space is ordinary text, unchanged both shown and entered.
    QTest::newRow("no-break space") << "кот\u00A0и пёс" << QStringList{"кот\u00A0и пёс"}
                                    << QStringList{"кот\u00A0и пёс"};
    // A line separator stays inside its entry but is drawn as a mark, so the shown and entered
    // columns differ.
    QTest::newRow("line separator") << "кот\u2028пёс" << QStringList{"кот\u2028пёс"} << QStringList{"кот\u21B5пёс"};
    QTest::newRow("paragraph separator") << "кот\u2029пёс" << QStringList{"кот\u2029пёс"}
                                         << QStringList{"кот\u00B6пёс"};
    QTest::newRow("frame markers") << "\uFDD0кот\uFDD1" << QStringList{"\uFDD0кот\uFDD1"}
                                   << QStringList{"\u2370кот\u2370"};
    QTest::newRow("separators side by side") << "а\u2028\u2028\u2029б" << QStringList{"а\u2028\u2028\u2029б"}
                                             << QStringList{"а\u21B5\u21B5\u00B6б"};
    // CR LF and a lone CR each end an entry just as LF does.
    QTest::newRow("CR LF") << "кот\r\nпёс" << QStringList{"кот", "пёс"} << QStringList{"кот", "пёс"};
    QTest::newRow("lone CR") << "кот\rпёс" << QStringList{"кот", "пёс"} << QStringList{"кот", "пёс"};
    QTest::newRow("final LF leaves an empty entry") << "кот\n" << QStringList{"кот", ""} << QStringList{"кот", ""};
    // CR LF ends кот, the lone CR ends an empty entry, and пёс follows: three entries.
    QTest::newRow("CR LF CR gives one empty entry between")
        << "кот\r\n\rпёс" << QStringList{"кот", "", "пёс"} << QStringList{"кот", "", "пёс"};
    QTest::newRow("all at once") << "а\u2029б\r\n\u00A0в\rг\u2028"
                                 << QStringList{"а\u2029б", "\u00A0в", "г\u2028"}
                                 << QStringList{"а\u00B6б", "\u00A0в", "г\u21B5"};
    // Characters that are the marks themselves stay as typed and never turn into separators.
    QTest::newRow("marks typed as text stay text") << "\u00B6\u21B5" << QStringList{"\u00B6\u21B5"}
                                                   << QStringList{"\u00B6\u21B5"};
}

// Pasted, copied back out of the window and pasted again: the entries stay
// what was pasted, whatever the document does with the characters.
void TstAddWordsWindow::pastedEntriesExact()
{
    QFETCH(QString, pasted);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, shown);

    paste(pasted);
    QCOMPARE(shownLines(editor), shown);

    // Select all, then copy: the clipboard must hold the entries joined by LF, with the original
    // separators rather than their marks.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), entries.join('\n'));
    // Delete clears the selection, so the second paste must reproduce the first display from the
    // copied text alone.
    QTest::keyClick(editor, Qt::Key_Delete);
    QVERIFY(editor->document()->isEmpty());
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shownLines(editor), shown);
    QCOMPARE(enteredWords(), entries);
}

// Text typed right after or before a mark takes on the mark's format from
// the document; it must stay the text typed.
void TstAddWordsWindow::typedNextToMarkStaysText()
{
    // The cursor ends after the second paragraph separator.
    paste(QStringLiteral("\u2029кот\u2029"));
    // A typed ¶ right after a mark must stay a literal ¶, unlike the separator before it.
    TypedText::type(editor, QStringLiteral("\u00B6x"));
    // Home goes to the start of the single line, so ы lands before the first mark.
    QTest::keyClick(editor, Qt::Key_Home);
    TypedText::type(editor, QStringLiteral("ы"));
    QCOMPARE(shownLines(editor), QStringList{"ы\u00B6кот\u00B6\u00B6x"});
    QCOMPARE(enteredWords(), QStringList{"ы\u2029кот\u2029\u00B6x"});
}

void TstAddWordsWindow::pasteIsOneUndoStep()
{
    // One undo must remove the whole paste, CR LF included, leaving just the two typed lines.
    TypedText::type(editor, QStringLiteral("кот\n"));
    paste(QStringLiteral("а\u2028б\u2029в\r\nг"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownLines(editor), (QStringList{"кот", ""}));
    // After redo, the CR LF splits the paste while the separators stay inside their entries.
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(enteredWords(), (QStringList{"кот", "а\u2028б\u2029в", "г"}));
}

void TstAddWordsWindow::summary_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("summary");

    // An empty editor still counts as one line, and that line is empty.
    QTest::newRow("nothing typed is one empty entry") << QStringList() << "" << "Строк: 1, пустых: 1";
    QTest::newRow("plain words") << QStringList{"мышь"} << "кот\nпёс" << "Строк: 2";
    QTest::newRow("empty lines, the final one too") << QStringList() << "кот\n\nпёс\n" << "Строк: 4, пустых: 2";
    // Case is ignored and the first occurrence is not counted, so three spellings give two
    // repeats.
    QTest::newRow("repeat in another letter case") << QStringList() << "икеа\nИКЕА\nИкеа" << "Строк: 3, повторов: 2";
    // An entry matching a listed word repeats even on its first occurrence: кот matches the listed
    // Кот.
    QTest::newRow("repeat of a listed word") << QStringList{"Кот", "пёс"} << "кот\nмышь"
                                             << "Строк: 2, повторов: 1";
    // The list's empty word makes no empty entry a repeat; two LFs give three empty entries.
    QTest::newRow("empty entries are no repeats") << QStringList{""} << "\n\n" << "Строк: 3, пустых: 3";
    // Space, tab, no-break space and paragraph separator all count at an entry's ends; the last
    // entry has spaces only inside.
    QTest::newRow("blanks of every kind at the ends")
        << QStringList() << " кот\nпёс\t\n\u00A0мышь\nслон\u2029\nи в середине" << "Строк: 5, с пробелами по краям: 4";
    // Entries compare as typed: "кот " does not match the listed кот, but the second padded entry
    // repeats the first.
    QTest::newRow("a padded entry is no repeat of the bare one")
        << QStringList{"кот"} << "кот \nкот " << "Строк: 2, повторов: 1, с пробелами по краям: 2";
    // Six entries. ИКЕА repeats икеа and Слон matches слон, giving 2 repeats. The blank line and
    // the final entry give 2 empty ones, and "кот " gives 1 padded.
    QTest::newRow("all kinds") << QStringList{"слон"} << "икеа\nИКЕА\n\nкот \nСлон\n"
                               << "Строк: 6, пустых: 2, повторов: 2, с пробелами по краям: 1";
}

void TstAddWordsWindow::summary()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, pasted);
    QFETCH(QString, summary);

    QStringListModel list(listed);
    window->setStopWordList(&list);
    paste(pasted);
    // Polled, since counting waits for typing to pause. The entries must still be the pasted lines
    // as they were.
    QTRY_COMPARE(summaryLabel->text(), summary);
    QCOMPARE(enteredWords(), pasted.split('\n'));
}

// Counted once typing pauses; large counts grouped; the list followed as
// it changes and after it goes. Each step changes the summary, so that an
// old one cannot pass for the new.
void TstAddWordsWindow::summaryFollowsList()
{
    auto list = std::make_unique<QStringListModel>(QStringList{"пёс"});
    window->setStopWordList(list.get());
    QStringList words;
    // слово0 to слово999, then слово0 to слово233 again: 1234 lines, 234 of them repeats.
    for (int i = 0; i < 1234; ++i)
        words << QStringLiteral("слово%1").arg(i % 1000);
    // Adding кот and пёс gives 1236 lines. пёс is listed, so there are 235 repeats, and thousands
    // are grouped with a no-break space.
    paste(words.join('\n') + QStringLiteral("\nкот\nпёс"));
    QTRY_COMPARE(summaryLabel->text(), QStringLiteral("Строк: 1\u00A0236, повторов: 235"));

    // КОТ matches кот whatever the case: 236.
    list->setStringList({"КОТ", "пёс"});
    QTRY_COMPARE(summaryLabel->text(), QStringLiteral("Строк: 1\u00A0236, повторов: 236"));
    // The row is inserted empty, then filled. слово999 occurs once among the entries and now
    // matches the list: 237.
    list->insertRows(1, 1);
    list->setData(list->index(1, 0), QStringLiteral("слово999"));
    QTRY_COMPARE(summaryLabel->text(), QStringLiteral("Строк: 1\u00A0236, повторов: 237"));
    // Removing КОТ and слово999 leaves only пёс: back to 235.
    list->removeRows(0, 2);
    QTRY_COMPARE(summaryLabel->text(), QStringLiteral("Строк: 1\u00A0236, повторов: 235"));

    // With no list left, the typed пёс still repeats the pasted one. That makes 1237 lines and 234
    // + 1 = 235 repeats.
    list.reset();
    TypedText::type(editor, QStringLiteral("\nпёс"));
    QTRY_COMPARE(summaryLabel->text(), QStringLiteral("Строк: 1\u00A0237, повторов: 235"));
}

void TstAddWordsWindow::escCloses_data()
{
    QTest::addColumn<bool>("onButton");

    QTest::newRow("in the text") << false;
    QTest::newRow("on the button") << true;
}

void TstAddWordsWindow::escCloses()
{
    QFETCH(bool, onButton);

    // Set up before typing, to show that Esc never sends the typed words.
    QSignalSpy entered(window.get(), SIGNAL(wordsEntered(QStringList)));
    TypedText::type(editor, QStringLiteral("кот"));
    // The Tab key must move focus to the button; the comparison below checks this.
    if (onButton)
        QTest::keyClick(editor, Qt::Key_Tab);
    QWidget *focused = QApplication::focusWidget();
    QCOMPARE(focused == window->findChild<QPushButton *>(), onButton);
    // Esc is sent to whichever widget has focus, so both rows test the window's own handling.
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(entered.size(), 0);
}

void TstAddWordsWindow::controlsNamed()
{
    // Any control without an accessible name shows up in the list and fails the comparison.
    QCOMPARE(AccessibleNames::unnamedControls(window.get()), QStringList());
}

QTEST_MAIN(TstAddWordsWindow)
#include "tst_addwordswindow.moc"
