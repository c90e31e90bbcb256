/*
 * Tests the main window that pairs a source text with a table of stop words, driving it only
 * through simulated mouse, keyboard, menu and clipboard input. Each test writes a session into
 * last_session inside a temporary working directory, opens the window through openWindow(), acts
 * on it, then checks the table through stopWords() and the background colours of the text lines
 * through marks(), compared with expectedMarks(). init() clears the session folder and makes a
 * fresh settings sandbox. cleanup() destroys the window before the sandbox. The sourceText and
 * table pointers are looked up again by each openWindow() call.
 */
#include "settingssandbox.h"
#include "stringlisttextedit.h"
#include "testfiles.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Label of the add-words button: addWordsButton() finds the button by it, and addWordsWindowForm()
// checks it.
const QString addWordsText = QStringLiteral("Добавить слова");

// The lines hold кот, пёс and мышь in several letter cases, so the marking
// of every line follows from which of the three are stop words.
const QStringList source = {
    QStringLiteral("Кот спит"),     QStringLiteral("кот ест"),      QStringLiteral("КОТ бежит"),
    QStringLiteral("котик играет"), QStringLiteral("кот и пёс"),    QStringLiteral("пёс лает"),
    QStringLiteral("мышь пищит"),
};

// Bit flags that the data rows combine with | and pass as int, so a single column can name any set
// of the three stop words; expectedMarks() tests each bit.
enum Marked { None = 0, Cat = 1, Dog = 2, Mouse = 4 };

// One character per letter: W a stop word (red), l the rest of its line
// (light red), . unmarked.
QStringList expectedMarks(int marked)
{
    // The expected strings follow the letter counts of source. For example, with marked = Cat |
    // Dog = 3 the first line "Кот спит" gives "WWWlllll" (three word letters, then a space and
    // four letters), and "кот и пёс" gives "WWW" + "lll" + "WWW". "котик играет" stays all dots in
    // every case, so a stop word that is only the start of a longer word marks nothing there.
    const bool cat = marked & Cat;
    const bool dog = marked & Dog;
    const bool mouse = marked & Mouse;
    // Nine dots when neither word is marked; once one is, the other word's three letters and the
    // middle " и " take the light line colour.
    QString catAndDog = QStringLiteral(".........");
    if (cat || dog)
        catAndDog = QString(cat ? "WWW" : "lll") + "lll" + QString(dog ? "WWW" : "lll");
    return {
        cat ? "WWWlllll" : "........",
        cat ? "WWWllll" : ".......",
        cat ? "WWWllllll" : ".........",
        "............",
        catAndDog,
        dog ? "WWWlllll" : "........",
        mouse ? "WWWWllllll" : "..........",
    };
}

// Rebuilds one letter per character from the block layout's format ranges, so a test can compare
// colours as plain text. Any background other than the two expected brushes shows as '?', so a
// colour change fails the comparison instead of passing unnoticed.
QString blockMarks(const QTextBlock &block)
{
    if (!block.isValid())
        return QStringLiteral("<no line>");
    const QBrush word(Qt::red);
    const QBrush line(QColor(Qt::red).lighter(170));
    // A block's length counts its trailing separator, hence the minus one; ranges reaching past
    // the text are clipped by the loop bound below. Ranges are applied in list order, so a later
    // range overwrites an earlier one on the same characters.
    QString marks(block.length() - 1, QLatin1Char('.'));
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        const QBrush background = range.format.background();
        const QChar mark = background == word ? 'W' : background == line ? 'l' : '?';
        for (int i = range.start; i < range.start + range.length && i < marks.size(); ++i)
            marks[i] = mark;
    }
    return marks;
}

// Returns the first block whose whole text matches, or an invalid block that callers test with
// isValid(); markingFollowsPageWindow uses this to tell whether a line has been loaded yet.
QTextBlock blockWithText(const QTextDocument *document, const QString &text)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text() == text)
            return block;
    }
    return QTextBlock();
}

// Key clicks that carry any character, also outside Latin-1.
void typeText(QWidget *widget, const QString &text)
{
    // A line feed goes as a Return key so the widget breaks the line as it would for a real key.
    // Every other character is sent as text with Key_unknown, so it arrives as typed input even
    // when no key code produces it, as with Cyrillic letters.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Returns nullptr when the window has no such button; openAddWordsWindow() relies on that to pick
// the add-words window out of other new top-level windows.
QPushButton *addWordsButton(QWidget *addWindow)
{
    for (auto *button : addWindow->findChildren<QPushButton *>()) {
        if (button->text() == addWordsText)
            return button;
    }
    return nullptr;
}

} // namespace

// Each slot with a _data partner runs once per row added there; the private helpers perform user
// actions and read back state for the checks.
class TestStopWords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clickTogglesWord_data();
    void clickTogglesWord();
    void secondClickRemovesWord();
    void addedRowShownButNotPicked_data();
    void addedRowShownButNotPicked();
    void addedRowScrolledIntoView();
    void addWordsWindowForm();
    void addWordsWindowKeys_data();
    void addWordsWindowKeys();
    void addWordsWindowCentredOverMainWindow();
    void addWordsSummaryFollowsList();
    void contextMenuAddsSelection_data();
    void contextMenuAddsSelection();
    void edgeSpacesVisible_data();
    void edgeSpacesVisible();
    void addWordsWindow_data();
    void addWordsWindow();
    void addWordsWindowsAddInPressOrder();
    void addWordsWindowGoesWithMainWindow();
    void closingMainWindowEndsProgram();
    void removeCurrentRow_data();
    void removeCurrentRow();
    void removeWithoutCurrentRow();
    void removeSelectedRows_data();
    void removeSelectedRows();
    void typingOverRowChangesNothing_data();
    void typingOverRowChangesNothing();
    void tabLeavesTable_data();
    void tabLeavesTable();
    void editInTable_data();
    void editInTable();
    void pastedBreaksSplitTheEntry_data();
    void pastedBreaksSplitTheEntry();
    void clearThenAddAndEdit();
    void copyToClipboard_data();
    void copyToClipboard();
    void markingFollowsPageWindow_data();
    void markingFollowsPageWindow();

private:
    bool openWindow(const QStringList &sourceLines, const QStringList &stopWords);
    QStringList stopWords() const;
    QStringList marks() const;
    bool clickWord(int line, const QString &word);
    bool clickRow(int row);
    void clickButton(const char *name);
    QWidget *openAddWordsWindow();
    void pressAddWords(QWidget *addWindow, const QString &text);
    bool editRow(int row, const QString &text);

    // Lives for the whole run; initTestCase() makes it the working directory, so every relative
    // session path below lands inside it.
    QTemporaryDir workDir;
    std::unique_ptr<SettingsSandbox> settings;
    // Owned by the fixture; resetting it destroys the window and, as
    // addWordsWindowGoesWithMainWindow checks, its add-words windows too.
    std::unique_ptr<WidgetClearLinesWithUnneededWords> window;
    // Not owned: both point into window, are set by openWindow(), and are left dangling once
    // window is reset.
    StringListTextEdit *sourceText = nullptr;
    QTableView *table = nullptr;
};

void TestStopWords::initTestCase()
{
    QVERIFY(workDir.isValid());
    // Needed before any test runs, because openWindow() and closingMainWindowEndsProgram read and
    // write last_session relative to the current directory.
    QVERIFY(QDir::setCurrent(workDir.path()));
}

// The window saves its session into the working directory when it goes.
void TestStopWords::init()
{
    // Clearing the folder keeps a session saved by the previous test from reaching the next
    // window; a missing folder also counts as success, so the first test passes this step.
    QVERIFY(QDir(QStringLiteral("last_session")).removeRecursively());
    settings.reset(new SettingsSandbox);
    QVERIFY(settings->isValid());
}

void TestStopWords::cleanup()
{
    // The window goes first, so whatever it writes or saves on the way out still happens while the
    // settings sandbox is in place.
    window.reset();
    settings.reset();
}

// The window starts from a session that holds the given text and words.
bool TestStopWords::openWindow(const QStringList &sourceLines, const QStringList &stopWords)
{
    // Each word gets its own line feed, so an empty list writes an empty file and an empty word
    // still makes a line: {"кот", ""} becomes "кот\n\n". The source lines are joined without a
    // final break. If either write fails, no window is created and the test stops at its QVERIFY.
    QString words;
    for (const QString &word : stopWords)
        words += word + QLatin1Char('\n');
    if (!TestFiles::write(QStringLiteral("last_session/source_text.txt"), sourceLines.join(QLatin1Char('\n')).toUtf8())
        || !TestFiles::write(QStringLiteral("last_session/stop_words.txt"), words.toUtf8()))
        return false;
    window.reset(new WidgetClearLinesWithUnneededWords);
    // Both children are found by object name; a missing one makes openWindow() return false
    // instead of crashing later on a null pointer.
    sourceText = window->findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"));
    table = window->findChild<QTableView *>(QStringLiteral("lstStopWords"));
    window->show();
    // The window is made active and waited for, because the key clicks in later steps only reach
    // widgets of an active window.
    QApplication::setActiveWindow(window.get());
    return sourceText && table && QTest::qWaitForWindowActive(window.get());
}

QStringList TestStopWords::stopWords() const
{
    // Reads column 0 of every row as shown by the model, the same entries the session file holds,
    // and in table order.
    const QAbstractItemModel *model = table->model();
    QStringList words;
    for (int row = 0; row < model->rowCount(); ++row)
        words.append(model->index(row, 0).data().toString());
    return words;
}

// One string per block in document order, so the result lines up index by index with the list from
// expectedMarks().
QStringList TestStopWords::marks() const
{
    QStringList all;
    for (QTextBlock block = sourceText->document()->begin(); block.isValid(); block = block.next())
        all.append(blockMarks(block));
    return all;
}

bool TestStopWords::clickWord(int line, const QString &word)
{
    const QTextBlock block = sourceText->document()->findBlockByNumber(line);
    const int column = block.text().indexOf(word);
    if (column < 0)
        return false;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column + 1);
    QTest::mouseClick(sourceText->viewport(), Qt::LeftButton, Qt::NoModifier,
                      sourceText->cursorRect(cursor).center());
    return true;
}

bool TestStopWords::clickRow(int row)
{
    // An index past the last row has an empty rect, so the test gets false instead of a click on
    // empty space. The result is whether the clicked row became current.
    const QRect rect = table->visualRect(table->model()->index(row, 0));
    if (rect.isEmpty())
        return false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    return table->currentIndex().row() == row;
}

void TestStopWords::clickButton(const char *name)
{
    // The button is looked up by object name in the main window on every call.
    QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
}

QWidget *TestStopWords::openAddWordsWindow()
{
    // The set of top-level widgets before the click lets a second add-words window be told apart
    // from one already open. A new window counts when it is visible and has both a plain text
    // editor and the add button; if two such windows appear, nullptr is returned so the test fails
    // instead of picking either.
    const QWidgetList before = QApplication::topLevelWidgets();
    clickButton("btnAddStopWord");
    QWidget *opened = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!before.contains(widget) && widget->isVisible() && widget->findChild<QPlainTextEdit *>()
            && addWordsButton(widget)) {
            if (opened)
                return nullptr;
            opened = widget;
        }
    }
    return opened;
}

void TestStopWords::pressAddWords(QWidget *addWindow, const QString &text)
{
    // Types into the first plain text editor of that window and then clicks its add button, so the
    // text goes through the same path as a user's.
    typeText(addWindow->findChild<QPlainTextEdit *>(), text);
    QTest::mouseClick(addWordsButton(addWindow), Qt::LeftButton);
}

// Edits through the table's own editor, as the user does with F2.
bool TestStopWords::editRow(int row, const QString &text)
{
    // The row must become current by a click before F2 opens its inline editor.
    if (!clickRow(row))
        return false;
    QTest::keyClick(table, Qt::Key_F2);
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // The focus widget must be a line edit sitting on the table's viewport, which rules out any
    // other line edit that might hold focus.
    if (!editor || editor->parentWidget() != table->viewport())
        return false;
    // Select-all then Delete empties the old entry so the typed text replaces it completely.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    typeText(editor, text);
    // The delegate commits the text from a queued call after the key.
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor is held by QPointer because the table deletes it once the edit is committed;
    // waiting for it to vanish shows the commit has gone through, and a timeout returns false.
    return QTest::qWaitFor([&editor] { return editor.isNull(); });
}

// As these rows expect, a click removes every entry equal to the clicked word in the same letter
// case. When an entry matches only in another case, nothing changes. When no entry matches in any
// case, the word is appended as written. Marking ignores case, so "Кот" alone marks all three
// lines with кот.
void TestStopWords::clickTogglesWord_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("marked");

    QTest::newRow("new word is added in every case") << QStringList() << 0 << "Кот" << QStringList{"Кот"} << int(Cat);
    QTest::newRow("new word goes to the end")
        << QStringList{"пёс"} << 6 << "мышь" << QStringList{"пёс", "мышь"} << (Dog | Mouse);
    QTest::newRow("entry in another case is kept") << QStringList{"кот"} << 0 << "Кот" << QStringList{"кот"} << int(Cat);
    QTest::newRow("upper case word, entry capitalised")
        << QStringList{"Кот"} << 2 << "КОТ" << QStringList{"Кот"} << int(Cat);
    // Both copies of "кот" are gone after one click, and no line stays marked.
    QTest::newRow("every equal entry goes") << QStringList{"кот", "кот"} << 1 << "кот" << QStringList() << int(None);
    QTest::newRow("other words stay") << QStringList{"пёс", "кот", "мышь"} << 4 << "кот"
                                      << QStringList{"пёс", "мышь"} << (Dog | Mouse);
    // Only the exact "кот" goes; "Кот" remains and keeps all the cat lines marked.
    QTest::newRow("entry differing in case stays marked")
        << QStringList{"Кот", "кот"} << 1 << "кот" << QStringList{"Кот"} << int(Cat);
}

void TestStopWords::clickTogglesWord()
{
    QFETCH(QStringList, before);
    QFETCH(int, line);
    QFETCH(QString, word);
    QFETCH(QStringList, after);
    QFETCH(int, marked);

    // Each row starts from its own session, so the list checked afterwards holds only the effect
    // of this one click.
    QVERIFY(openWindow(source, before));
    QVERIFY(clickWord(line, word));
    QCOMPARE(stopWords(), after);
    QCOMPARE(marks(), expectedMarks(marked));
}

// The same word clicked twice returns both the table and the colours to the start.
void TestStopWords::secondClickRemovesWord()
{
    QVERIFY(openWindow(source, {}));
    QCOMPARE(marks(), expectedMarks(None));

    QVERIFY(clickWord(0, QStringLiteral("Кот")));
    QCOMPARE(stopWords(), QStringList{"Кот"});
    QCOMPARE(marks(), expectedMarks(Cat));

    QVERIFY(clickWord(0, QStringLiteral("Кот")));
    QCOMPARE(stopWords(), QStringList());
    QCOMPARE(marks(), expectedMarks(None));
}

void TestStopWords::addedRowShownButNotPicked_data()
{
    // Covers both ways a word can be appended: a click in the text, or the add-words window.
    QTest::addColumn<bool>("byClick");

    QTest::newRow("word clicked") << true;
    QTest::newRow("words added") << false;
}

// The added word becomes current only to be seen: Delete still needs a row
// the user picked, and picking that very row makes it removable.
void TestStopWords::addedRowShownButNotPicked()
{
    QFETCH(bool, byClick);

    QVERIFY(openWindow(source, {"кот", "пёс"}));
    // Row 0 is picked first, so the check below shows that adding a word moves the current row
    // away from the user's pick.
    QVERIFY(clickRow(0));
    if (byClick) {
        QVERIFY(clickWord(6, QStringLiteral("мышь")));
    } else {
        QWidget *addWindow = openAddWordsWindow();
        QVERIFY(addWindow);
        pressAddWords(addWindow, QStringLiteral("мышь"));
    }
    // The appended "мышь" is row 2 and current, yet the Remove button below still leaves all three
    // entries.
    QCOMPARE(table->currentIndex().row(), 2);

    clickButton("btnRemoveStopWord");
    QCOMPARE(stopWords(), (QStringList{"кот", "пёс", "мышь"}));
    QCOMPARE(marks(), expectedMarks(Cat | Dog | Mouse));

    // Picking row 2 by a click is what makes it removable.
    QVERIFY(clickRow(2));
    clickButton("btnRemoveStopWord");
    QCOMPARE(stopWords(), (QStringList{"кот", "пёс"}));
    QCOMPARE(marks(), expectedMarks(Cat | Dog));
}

void TestStopWords::addedRowScrolledIntoView()
{
    QStringList many;
    // Three hundred entries, "слово0" to "слово299", so the table cannot show them all at once.
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("слово%1").arg(i);
    QVERIFY(openWindow(source, many));
    // Confirms the last row lies below the visible area, so the final check can only pass if
    // adding a word scrolls the table.
    QVERIFY(table->visualRect(table->model()->index(299, 0)).bottom() > table->viewport()->height());

    QVERIFY(clickWord(5, QStringLiteral("пёс")));
    // The appended word is row 300, right after the 300 session entries.
    const QModelIndex added = table->model()->index(300, 0);
    QCOMPARE(added.data().toString(), QStringLiteral("пёс"));
    QCOMPARE(table->currentIndex(), added);
    // The new row's rect must lie wholly inside the viewport, which means the view scrolled to it.
    QVERIFY(table->viewport()->rect().contains(table->visualRect(added)));
}

void TestStopWords::addWordsWindowForm()
{
    QVERIFY(openWindow(source, {}));
    QWidget *addWindow = openAddWordsWindow();
    QVERIFY(addWindow);
    // No parent and the plain Window type make it a separate top-level window, and it is not
    // modal, so the main window stays usable while it is open.
    QVERIFY(!addWindow->parent());
    QCOMPARE(addWindow->windowType(), Qt::Window);
    QVERIFY(!addWindow->isModal());
    QCOMPARE(addWindow->windowTitle(), QStringLiteral("Добавление минус-слов"));
    auto *layout = qobject_cast<QVBoxLayout *>(addWindow->layout());
    QVERIFY(layout);
    // The four widgets are checked in layout order: label, editor, summary, button.
    QCOMPARE(layout->count(), 4);
    auto *label = qobject_cast<QLabel *>(layout->itemAt(0)->widget());
    auto *editor = qobject_cast<QPlainTextEdit *>(layout->itemAt(1)->widget());
    auto *summary = qobject_cast<QLabel *>(layout->itemAt(2)->widget());
    auto *button = qobject_cast<QPushButton *>(layout->itemAt(3)->widget());
    QVERIFY(label && editor && summary && button);
    QCOMPARE(label->text(), QStringLiteral("По одному слову или фразе в строке:"));
    // With nothing typed yet, the summary counts one line, and that line is empty.
    QCOMPARE(summary->text(), QStringLiteral("Строк: 1, пустых: 1"));
    QCOMPARE(editor->parentWidget(), addWindow);
    QCOMPARE(button->parentWidget(), addWindow);
    QCOMPARE(button->text(), addWordsText);
    QVERIFY(editor->toPlainText().isEmpty());
    QVERIFY(!editor->isReadOnly());
}

void TestStopWords::addWordsWindowKeys_data()
{
    // Ctrl with Return or with the keypad Enter adds the typed word and closes the window; plain
    // Return only starts a new line; Tab moves focus away without writing a tab character.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("closed");

    QTest::newRow("Ctrl+Return presses the button") << QKeySequence(Qt::CTRL + Qt::Key_Return)
                                                    << QStringList{"кот", "пёс"} << true;
    QTest::newRow("Ctrl+Enter on the keypad too") << QKeySequence(Qt::CTRL + Qt::Key_Enter)
                                                  << QStringList{"кот", "пёс"} << true;
    QTest::newRow("Return alone starts a new line") << QKeySequence(Qt::Key_Return) << QStringList{"кот"} << false;
    QTest::newRow("Tab leaves the words, nothing added") << QKeySequence(Qt::Key_Tab) << QStringList{"кот"} << false;
}

void TestStopWords::addWordsWindowKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QStringList, after);
    QFETCH(bool, closed);

    QVERIFY(openWindow(source, {"кот"}));
    QWidget *addWindow = openAddWordsWindow();
    QVERIFY(addWindow);
    // The add-words window is made active so the typed keys reach its editor and not the main
    // window.
    QApplication::setActiveWindow(addWindow);
    QVERIFY(QTest::qWaitForWindowActive(addWindow));
    auto *editor = addWindow->findChild<QPlainTextEdit *>();
    // Focus can land on the editor a little after activation, so it is retried.
    QTRY_VERIFY(editor->hasFocus());
    typeText(editor, QStringLiteral("пёс"));

    // The sequence goes to whatever widget holds focus, which is how a user's keys would be
    // delivered.
    QTest::keySequence(QApplication::focusWidget(), keys);
    // Compared without waiting, so adding must happen during the key press itself.
    QCOMPARE(stopWords(), after);
    QCOMPARE(addWindow->isVisible(), !closed);
    if (!closed) {
        QVERIFY(!editor->toPlainText().contains(QLatin1Char('\t')));
        // Only Tab moves focus out of the editor; Return leaves it there.
        QCOMPARE(editor->hasFocus(), keys != QKeySequence(Qt::Key_Tab));
        // A window left open is closed by the test itself.
        addWindow->close();
    }
}

void TestStopWords::addWordsWindowCentredOverMainWindow()
{
    QVERIFY(openWindow(source, {}));
    // The main window is moved first, so a centred position cannot come from the default
    // placement.
    window->move(120, 80);
    QWidget *addWindow = openAddWordsWindow();
    QVERIFY(addWindow);
    // Centres of the frame rects are compared; up to 2 pixels in total is allowed for rounding,
    // and the failure message gives the offset as x,y.
    const QPoint offset = addWindow->frameGeometry().center() - window->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    addWindow->close();
}

// Repeats are counted against the list as it stands, also after a change
// made in the main window while the input window is open.
void TestStopWords::addWordsSummaryFollowsList()
{
    QVERIFY(openWindow(source, {"кот"}));
    QWidget *addWindow = openAddWordsWindow();
    QVERIFY(addWindow);
    auto *summary = addWindow->findChild<QLabel *>(QStringLiteral("lblSummary"));
    QVERIFY(summary);
    // Against {"кот"}, the typed "Кот" counts as a repeat, so repeats are found regardless of
    // letter case.
    typeText(addWindow->findChild<QPlainTextEdit *>(), QStringLiteral("Кот\nпёс"));
    // The summary may update after the typing, hence the retrying comparisons here and below.
    QTRY_COMPARE(summary->text(), QStringLiteral("Строк: 2, повторов: 1"));

    QVERIFY(clickWord(5, QStringLiteral("пёс")));
    QCOMPARE(stopWords(), (QStringList{"кот", "пёс"}));
    // Adding "пёс" in the main window makes the second typed line a repeat as well.
    QTRY_COMPARE(summary->text(), QStringLiteral("Строк: 2, повторов: 2"));
    clickButton("btnClearStopWords");
    // With the list cleared, no line is a repeat, and the summary then leaves out the repeat
    // count.
    QTRY_COMPARE(summary->text(), QStringLiteral("Строк: 2"));
    addWindow->close();
}

void TestStopWords::contextMenuAddsSelection_data()
{
    // from is the drag start within the line and to its end, both in characters from the line
    // start.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("marked");

    // -1: the marking of a phrase is not modelled by expectedMarks().
    QTest::newRow("a phrase becomes one stop word")
        << 4 << 0 << 5 << true << QStringList{"мышь", "кот и"} << -1;
    QTest::newRow("a single word") << 5 << 0 << 3 << true << QStringList{"мышь", "пёс"} << (Dog | Mouse);
    QTest::newRow("part of a word, kept as selected") << 3 << 0 << 3 << true << QStringList{"мышь", "кот"}
                                                      << (Cat | Mouse);
    // -1: no drag at all.
    QTest::newRow("nothing selected") << 0 << -1 << 2 << false << QStringList{"мышь"} << int(Mouse);
}

// The selection is made by dragging, and the menu answered from the keyboard.
void TestStopWords::contextMenuAddsSelection()
{
    QFETCH(int, line);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, enabled);
    QFETCH(QStringList, after);
    QFETCH(int, marked);

    QVERIFY(openWindow(source, {"мышь"}));
    // The end point is always computed because the context menu event is sent there even when
    // there is no drag.
    const QTextBlock block = sourceText->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + to);
    const QPoint end = sourceText->cursorRect(cursor).center();
    if (from >= 0) {
        cursor.setPosition(block.position() + from);
        const QPoint start = sourceText->cursorRect(cursor).center();
        QTest::mousePress(sourceText->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // The move is sent as an event that carries the held left button, so the editor extends
        // the selection as during a real drag.
        QMouseEvent move(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sourceText->viewport(), &move);
        QTest::mouseRelease(sourceText->viewport(), Qt::LeftButton, Qt::NoModifier, end);
        // Selecting by itself must not change the list.
        QCOMPARE(stopWords(), QStringList{"мышь"});
    }

    // Starts opposite to the expected value, so a menu that never shows fails the comparison
    // below.
    bool actionEnabled = !enabled;
    // Sending the context menu event below does not return while the menu is open, so the menu is
    // handled from this zero-delay timer, which runs inside the menu's own loop. An enabled action
    // is triggered with Return; a disabled one is left alone and the menu closed, which lets the
    // event call return.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *add = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("Добавить в минус-слова"))
                add = action;
        }
        QVERIFY(add);
        actionEnabled = add->isEnabled();
        if (actionEnabled) {
            menu->setActiveAction(add);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, end, sourceText->viewport()->mapToGlobal(end));
    QApplication::sendEvent(sourceText->viewport(), &menuEvent);

    QCOMPARE(actionEnabled, enabled);
    QCOMPARE(stopWords(), after);
    if (marked >= 0)
        QCOMPARE(marks(), expectedMarks(marked));
    if (enabled)
        QCOMPARE(table->currentIndex().row(), 1);
}

void TestStopWords::edgeSpacesVisible_data()
{
    // Each row pairs the stored entry with the text the delegate is expected to show: blanks at
    // the ends and separators anywhere get visible marks, while spaces between the words of a
    // phrase stay unchanged.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain word") << "кот" << "кот";
    QTest::newRow("trailing space") << "кот " << "кот\u2423";
    QTest::newRow("leading spaces and a trailing tab") << "  кот\t" << "\u2423\u2423кот\u21E5";
    QTest::newRow("inner space of a phrase stays") << " кот и пёс" << "\u2423кот и пёс";
    QTest::newRow("only blanks") << " \t " << "\u2423\u21E5\u2423";
    QTest::newRow("empty entry") << "" << "";
    QTest::newRow("no-break spaces at the ends") << "\u00A0кот\u00A0" << "\u237Dкот\u237D";
    QTest::newRow("no-break space inside stays") << "кот\u00A0и пёс" << "кот\u00A0и пёс";
    QTest::newRow("other blank at an end") << "кот\u3000" << "кот\u2423";
    QTest::newRow("line separator inside") << "кот\u2028пёс" << "кот\u21B5пёс";
    QTest::newRow("paragraph separator at the end, blank before it")
        << "кот \u2029" << "кот \u00B6";
    QTest::newRow("frame markers") << "\uFDD0кот\uFDD1" << "\u2370кот\u2370";
    QTest::newRow("blank after a separator") << "\u2028 кот" << "\u21B5 кот";
}

// Drawn with the marks, while the list and the editor keep the exact text
// that the session file holds.
void TestStopWords::edgeSpacesVisible()
{
    QFETCH(QString, entry);
    QFETCH(QString, shown);

    QVERIFY(openWindow(source, {entry}));
    const QModelIndex index = table->model()->index(0, 0);
    // The delegate's displayText() is checked directly, testing the shown text without rendering
    // anything.
    auto *delegate = qobject_cast<QStyledItemDelegate *>(table->itemDelegate(index));
    QVERIFY(delegate);
    QCOMPARE(delegate->displayText(index.data(), QLocale()), shown);
    // The model keeps the entry exactly as written in the session file.
    QCOMPARE(stopWords(), QStringList{entry});

    QVERIFY(clickRow(0));
    QTest::keyClick(table, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // The inline editor opens on the exact stored text, marks not included; Escape cancels, so the
    // entry stays as it was.
    QCOMPARE(editor->text(), entry);
    QTest::keyClick(editor, Qt::Key_Escape);
}

void TestStopWords::addWordsWindow_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("marked");

    // The text is split at line feeds, so a final break adds an empty entry and empty text adds
    // one empty entry. There is no removal of duplicates and no trimming or case change. "Мышь "
    // and " ПЁС" keep their edge spaces and mark nothing, while "Кот" marks all cat lines.
    QTest::newRow("one word per line, final line feed")
        << QStringList() << "один\nдва\n" << QStringList{"один", "два", ""} << int(None);
    QTest::newRow("empty text gives an empty entry") << QStringList() << "" << QStringList{""} << int(None);
    QTest::newRow("words appended and marked")
        << QStringList{"кот"} << "пёс\nмышь" << QStringList{"кот", "пёс", "мышь"} << (Cat | Dog | Mouse);
    QTest::newRow("word already present") << QStringList{"кот"} << "кот" << QStringList{"кот", "кот"} << int(Cat);
    QTest::newRow("words kept as typed")
        << QStringList() << "Мышь \n ПЁС\nКот" << QStringList{"Мышь ", " ПЁС", "Кот"} << int(Cat);
}

void TestStopWords::addWordsWindow()
{
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QFETCH(int, marked);

    QVERIFY(openWindow(source, before));
    // QPointer because the window deletes itself after adding.
    const QPointer<QWidget> addWindow = openAddWordsWindow();
    QVERIFY(addWindow);
    pressAddWords(addWindow, text);

    // The window must be hidden at once after the press; its deletion may come later and is
    // awaited at the end.
    QVERIFY(!addWindow || !addWindow->isVisible());
    QCOMPARE(stopWords(), after);
    QCOMPARE(marks(), expectedMarks(marked));
    QTRY_VERIFY(addWindow.isNull());
}

void TestStopWords::addWordsWindowsAddInPressOrder()
{
    QVERIFY(openWindow(source, {"кот"}));
    // The second window opens while the first is still showing; openAddWordsWindow() tells them
    // apart by the widgets that existed before each click.
    QWidget *first = openAddWordsWindow();
    QWidget *second = openAddWordsWindow();
    QVERIFY(first && second && first != second);
    QVERIFY(first->isVisible());

    // Words go into the list in the order the buttons are pressed, not the order the windows were
    // opened, and pressing one window leaves the other open.
    pressAddWords(second, QStringLiteral("пёс"));
    QCOMPARE(stopWords(), (QStringList{"кот", "пёс"}));
    QVERIFY(first->isVisible());
    pressAddWords(first, QStringLiteral("мышь"));
    QCOMPARE(stopWords(), (QStringList{"кот", "пёс", "мышь"}));
    QCOMPARE(marks(), expectedMarks(Cat | Dog | Mouse));
}

void TestStopWords::addWordsWindowGoesWithMainWindow()
{
    QVERIFY(openWindow(source, {}));
    const QPointer<QWidget> addWindow = openAddWordsWindow();
    QVERIFY(addWindow);
    // Checked right after the reset with no event processing, so the add-words window must be
    // deleted together with the main window.
    window.reset();
    QVERIFY(addWindow.isNull());
}

// Closing the main window closes the windows that help fill it, and the
// program ends. The application only announces its last window inside its
// event loop.
void TestStopWords::closingMainWindowEndsProgram()
{
    QVERIFY(openWindow(source, {"кот"}));
    const QPointer<QWidget> addWindow = openAddWordsWindow();
    QVERIFY(addWindow);
    clickButton("btnShowWordFrequencies");
    QWidget *frequencies = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // The frequencies window is taken to be any other visible top-level widget besides the
        // main and add-words windows.
        if (widget->isVisible() && widget != window.get() && widget != addWindow)
            frequencies = widget;
    }
    QVERIFY(frequencies);

    // The close is queued so that it runs inside the event loop started by exec() below.
    QTimer::singleShot(0, this, [&] { window->close(); });
    // If the program does not end within ten seconds, the loop is ended with code 1 so the test
    // fails instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
    giveUp.start(10000);
    const int exitCode = QApplication::exec();

    // Code 0 means the loop ended on its own after the last window closed, not through the give-up
    // timer.
    QCOMPARE(exitCode, 0);
    QVERIFY(addWindow.isNull() || !addWindow->isVisible());
    QVERIFY(!frequencies->isVisible());
    // Destroying the window saves the session; the file must still hold "кот" in the same
    // one-per-line form that openWindow() writes.
    window.reset();
    QCOMPARE(TestFiles::read(QStringLiteral("last_session/stop_words.txt")), QStringLiteral("кот\n").toUtf8());
}

void TestStopWords::removeCurrentRow_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("marked");

    // With two equal entries, removing either one leaves the other, and the lines stay marked.
    const QStringList three{"кот", "пёс", "мышь"};
    const QStringList twice{"кот", "кот"};
    QTest::newRow("first row") << three << 0 << false << QStringList{"пёс", "мышь"} << (Dog | Mouse);
    QTest::newRow("middle row") << three << 1 << false << QStringList{"кот", "мышь"} << (Cat | Mouse);
    QTest::newRow("last row") << three << 2 << false << QStringList{"кот", "пёс"} << (Cat | Dog);
    QTest::newRow("middle row by Delete key") << three << 1 << true << QStringList{"кот", "мышь"} << (Cat | Mouse);
    QTest::newRow("first of two equal rows") << twice << 0 << false << QStringList{"кот"} << int(Cat);
    QTest::newRow("second of two equal rows") << twice << 1 << false << QStringList{"кот"} << int(Cat);
}

void TestStopWords::removeCurrentRow()
{
    QFETCH(QStringList, before);
    QFETCH(int, row);
    QFETCH(bool, byKey);
    QFETCH(QStringList, after);
    QFETCH(int, marked);

    QVERIFY(openWindow(source, before));
    QVERIFY(clickRow(row));
    if (byKey) {
        QVERIFY(table->hasFocus());
        // Removal by key is checked with retries, since it may happen after the key event returns;
        // the button path is checked without waiting.
        QTest::keyClick(table, Qt::Key_Delete);
        QTRY_COMPARE(stopWords(), after);
    } else {
        clickButton("btnRemoveStopWord");
    }
    QCOMPARE(stopWords(), after);
    QCOMPARE(marks(), expectedMarks(marked));
}

void TestStopWords::removeWithoutCurrentRow()
{
    QVERIFY(openWindow(source, {"кот", "пёс"}));
    // Just after opening, no row is current, so Remove has nothing to act on and both entries and
    // their marks remain.
    QVERIFY(!table->currentIndex().isValid());
    clickButton("btnRemoveStopWord");
    QCOMPARE(stopWords(), (QStringList{"кот", "пёс"}));
    QCOMPARE(marks(), expectedMarks(Cat | Dog));
}

void TestStopWords::removeSelectedRows_data()
{
    // The first row in ctrlClicked is picked with a plain click and the rest with Ctrl; a
    // shiftClicked of -1 means no Shift click. "a range" picks rows 0 and 1, leaving only "мышь".
    QTest::addColumn<QList<int>>("ctrlClicked");
    QTest::addColumn<int>("shiftClicked");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("two rows apart") << QList<int>{0, 2} << -1 << QStringList{"пёс"};
    QTest::newRow("a range") << QList<int>{0} << 1 << QStringList{"мышь"};
    QTest::newRow("every row") << QList<int>{0} << 2 << QStringList();
}

// All selected rows go in one step, and one undo brings them all back.
void TestStopWords::removeSelectedRows()
{
    QFETCH(QList<int>, ctrlClicked);
    QFETCH(int, shiftClicked);
    QFETCH(QStringList, after);

    const QStringList before{"кот", "пёс", "мышь"};
    QVERIFY(openWindow(source, before));
    QVERIFY(clickRow(ctrlClicked.first()));
    for (int row : ctrlClicked.mid(1))
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          table->visualRect(table->model()->index(row, 0)).center());
    if (shiftClicked >= 0)
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          table->visualRect(table->model()->index(shiftClicked, 0)).center());
    QTest::keyClick(table, Qt::Key_Delete);
    QTRY_COMPARE(stopWords(), after);
    // The undo goes to the table, and one Ctrl+Z must restore every removed row in its old order.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(stopWords(), before);
    QCOMPARE(marks(), expectedMarks(Cat | Dog | Mouse));
}

void TestStopWords::typingOverRowChangesNothing_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("a word") << QStringLiteral("диван");
    QTest::newRow("digits meant for Ctrl+G") << QStringLiteral("120");
    QTest::newRow("space") << QStringLiteral(" ");
}

// Only a double click or F2 opens the entry for editing.
void TestStopWords::typingOverRowChangesNothing()
{
    QFETCH(QString, typed);

    QVERIFY(openWindow(source, {"кот", "пёс"}));
    QVERIFY(clickRow(0));
    // Typing over the current row must neither open an editor nor change an entry.
    typeText(table, typed);
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QCOMPARE(stopWords(), (QStringList{"кот", "пёс"}));
}

void TestStopWords::tabLeavesTable_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Ctrl+Tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier);
    // Shift+Tab arrives as the Backtab key, so those rows send Key_Backtab with Shift held.
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Shift+Tab") << Qt::Key_Backtab << (Qt::ControlModifier | Qt::ShiftModifier);
}

void TestStopWords::tabLeavesTable()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    QVERIFY(openWindow(source, {"кот", "пёс", "мышь"}));
    QVERIFY(clickRow(0));
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, key, modifiers);
    // Focus leaving may take effect after the key event, hence the retry.
    QTRY_VERIFY(!table->hasFocus());
    // The current row is kept when focus moves on.
    QCOMPARE(table->currentIndex().row(), 0);
}

void TestStopWords::editInTable_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("marked");

    QTest::newRow("кот to пёс") << QStringList{"кот"} << 0 << "пёс" << QStringList{"пёс"} << int(Dog);
    // Only the edited copy changes; the other "кот" stays and keeps the cat lines marked.
    QTest::newRow("one of two equal entries")
        << QStringList{"кот", "кот"} << 1 << "пёс" << QStringList{"кот", "пёс"} << (Cat | Dog);
    // An empty entry can result from an edit and marks nothing, so only the mouse line stays
    // marked.
    QTest::newRow("to an empty entry") << QStringList{"кот", "мышь"} << 0 << "" << QStringList{"", "мышь"} << int(Mouse);
}

void TestStopWords::editInTable()
{
    QFETCH(QStringList, before);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QFETCH(int, marked);

    QVERIFY(openWindow(source, before));
    QVERIFY(editRow(row, text));
    QCOMPARE(stopWords(), after);
    QCOMPARE(marks(), expectedMarks(marked));
}

void TestStopWords::pastedBreaksSplitTheEntry_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("after");

    // Line feeds, CR LF pairs and lone CRs each split the pasted text, and a final break adds an
    // empty entry. The resulting entries replace the edited row 0, ahead of the untouched second
    // "кот".
    QTest::newRow("line feed") << QStringLiteral("пёс\nмышь") << QStringList{"пёс", "мышь", "кот"};
    QTest::newRow("CR LF") << QStringLiteral("пёс\r\nмышь") << QStringList{"пёс", "мышь", "кот"};
    QTest::newRow("lone CR and a final break") << QStringLiteral("пёс\rмышь\n")
                                               << QStringList{"пёс", "мышь", "", "кот"};
    // The line separator is not a split point, so the entry keeps it inside.
    QTest::newRow("line separator stays inside") << QStringLiteral("пёс\u2028мышь")
                                                 << QStringList{"пёс\u2028мышь", "кот"};
}

// A break pasted while editing a row makes new rows, as the session file
// would on the next start; one undo brings the row back.
void TestStopWords::pastedBreaksSplitTheEntry()
{
    QFETCH(QString, pasted);
    QFETCH(QStringList, after);

    QVERIFY(openWindow(source, {"кот", "кот"}));
    QVERIFY(clickRow(0));
    QTest::keyClick(table, Qt::Key_F2);
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QApplication::clipboard()->setText(pasted);
    // Select-all makes the paste replace "кот" rather than insert into it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(editor.isNull());
    QTRY_COMPARE(stopWords(), after);
    // One undo restores the original single row in place of all the split entries.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(stopWords(), (QStringList{"кот", "кот"}));
}

void TestStopWords::clearThenAddAndEdit()
{
    QVERIFY(openWindow(source, {"кот", "пёс"}));
    // After clearing, the table has no rows and no line is marked.
    clickButton("btnClearStopWords");
    QCOMPARE(table->model()->rowCount(), 0);
    QCOMPARE(marks(), expectedMarks(None));

    QWidget *addWindow = openAddWordsWindow();
    QVERIFY(addWindow);
    // The add-words window appends to the empty list, giving a single row.
    pressAddWords(addWindow, QStringLiteral("мышь"));
    QCOMPARE(stopWords(), QStringList{"мышь"});
    QCOMPARE(marks(), expectedMarks(Mouse));

    // Row 0 is now "мышь" and is edited into "кот", which moves the marks from the mouse line to
    // the cat lines.
    QVERIFY(editRow(0, QStringLiteral("кот")));
    QCOMPARE(stopWords(), QStringList{"кот"});
    QCOMPARE(marks(), expectedMarks(Cat));

    // A click still appends after an edit, which shows the table and the marking stay in step
    // across clear, add and edit.
    QVERIFY(clickWord(5, QStringLiteral("пёс")));
    QCOMPARE(stopWords(), (QStringList{"кот", "пёс"}));
    QCOMPARE(marks(), expectedMarks(Cat | Dog));
}

void TestStopWords::copyToClipboard_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("text");

    // Entries are joined with line feeds and no final break; an empty entry leaves an empty line,
    // and an empty list gives empty text.
    QTest::newRow("no word") << QStringList() << "";
    QTest::newRow("one word") << QStringList{"один"} << "один";
    QTest::newRow("two words") << QStringList{"один", "два"} << "один\nдва";
    QTest::newRow("three words") << QStringList{"один", "два", "три"} << "один\nдва\nтри";
    QTest::newRow("empty entry in the middle") << QStringList{"один", "", "три"} << "один\n\nтри";
}

void TestStopWords::copyToClipboard()
{
    QFETCH(QStringList, words);
    QFETCH(QString, text);

    QVERIFY(openWindow(source, words));
    // The clipboard is filled beforehand, so the empty case shows that the copy replaced it rather
    // than leaving it alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("прежний текст"));
    clickButton("btnCopyStopWordsToClipboard");
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

void TestStopWords::markingFollowsPageWindow_data()
{
    QTest::addColumn<bool>("fromSession");

    QTest::newRow("word from the session") << true;
    QTest::newRow("word added later") << false;
}

// The document holds only a few pages of a long text; a line far down is
// marked when scrolling brings it into the document.
void TestStopWords::markingFollowsPageWindow()
{
    QFETCH(bool, fromSession);

    QStringList lines;
    for (int number = 1; number <= 1000; ++number)
        lines.append(QStringLiteral("строка %1").arg(number));
    const QString target = QStringLiteral("строка 900 кот");
    lines[899] = target;

    QVERIFY(openWindow(lines, fromSession ? QStringList{"кот"} : QStringList()));
    if (!fromSession) {
        QWidget *addWindow = openAddWordsWindow();
        QVERIFY(addWindow);
        pressAddWords(addWindow, QStringLiteral("кот"));
    }
    const QTextDocument *document = sourceText->document();
    QVERIFY(!blockWithText(document, target).isValid());

    // Scrolled until the line after the target is loaded as well.
    const QString following = QStringLiteral("строка 901");
    QScrollBar *bar = sourceText->listScrollBar();
    // Single steps go on until the line after the target is loaded, with a cap of 2000 steps so
    // the loop always ends.
    for (int step = 0; step < 2000 && !blockWithText(document, following).isValid(); ++step)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);

    const QTextBlock block = blockWithText(document, target);
    QVERIFY(block.isValid());
    // "строка 900 кот" has 14 characters: the first 11, "строка 900 " with its spaces, get the
    // line colour and "кот" the word colour.
    QCOMPARE(blockMarks(block), QStringLiteral("lllllllllllWWW"));
    QCOMPARE(block.previous().text(), QStringLiteral("строка 899"));
    // The neighbouring lines hold no stop word, so all ten letters of each stay unmarked.
    QCOMPARE(blockMarks(block.previous()), QStringLiteral(".........."));
    QCOMPARE(block.next().text(), following);
    QCOMPARE(blockMarks(block.next()), QStringLiteral(".........."));
}

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStopWords)
#include "tst_stopwords.moc"
