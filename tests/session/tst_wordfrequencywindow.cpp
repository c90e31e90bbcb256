/*
 * Opens the word-frequency window from the real main window and checks its table of words and
 * counts, its filter, and how keys, double clicks and check-box clicks on selected rows change the
 * stop-word list, the source marks and the undo history. It also checks the counters in the main
 * window's headings. init() builds a shown window and loads the six-line source before each test.
 * Tests that need stop words call loadState(), which reloads that same source with them.
 * openFrequencies() stores the window and its table in members that rows() and selectRows() rely
 * on, so it must succeed before they are called, and cleanup() clears those members.
 */
#include "stringlisttextedit.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStringListModel>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// Six lines, one of them empty. "кот" appears in three spellings, once joined to a digit by a
// hyphen, "пёс" appears twice, and "мышь_пищит" splits at the underscore. Together they give the
// nine words listed in listsWordsMostFrequentFirst.
const QStringList source = {
    QStringLiteral("Кот спит"),  QStringLiteral("кот и пёс"), QStringLiteral("КОТ-2 бежит"),
    QStringLiteral(""),          QStringLiteral("пёс лает"),  QStringLiteral("мышь_пищит"),
};

// Key clicks that carry any character, also outside Latin-1.
} // namespace

// The word-frequency window of the real main window: what it lists, its
// filter, the toggles it sends through the window's click path, and the
// figures in the headings of the main window.
class TstWordFrequencyWindow : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsWordsMostFrequentFirst();
    void filterNarrowsAsTyped_data();
    void filterNarrowsAsTyped();
    void togglesSelectedWords_data();
    void togglesSelectedWords();
    void secondSpaceTakesAllOut();
    void opensInsideScreen();
    void followsSourceAndList();
    void headingCounts();

private:
    void loadState(const QStringList &stopWords);
    QWidget *openFrequencies();
    QStringList rows() const;
    QStringList markedLines() const;
    bool selectRows(const QStringList &words);

    // Set by openFrequencies() and cleared in cleanup(). Null until the window has been opened in
    // the current test.
    QWidget *frequencies = nullptr;
    QTableView *table = nullptr;
};

void TstWordFrequencyWindow::initTestCase()
{
    enterCaseDirectory();
}

void TstWordFrequencyWindow::init()
{
    createWindow();
    showWindow();
    // Loaded before every test, so headingCounts sees the source without loading anything itself.
    loadSource(source);
}

void TstWordFrequencyWindow::cleanup()
{
    // Cleared because the next test's init() creates a new window, and these pointers belong to
    // the old one.
    frequencies = nullptr;
    table = nullptr;
    leaveWorkDirectory();
}

QWidget *TstWordFrequencyWindow::openFrequencies()
{
    click(QStringLiteral("btnShowWordFrequencies"));
    frequencies = window()->findChild<QWidget *>(QStringLiteral("WordFrequencyWindow"));
    // Besides being visible, it must be a top-level window, not a widget placed inside the main
    // window.
    if (!frequencies || !frequencies->isVisible() || !frequencies->isWindow())
        return nullptr;
    table = frequencies->findChild<QTableView *>(QStringLiteral("lstWordFrequencies"));
    QApplication::setActiveWindow(frequencies);
    // Also fails when the table is missing, so callers may use table after a successful open.
    return table && QTest::qWaitForWindowActive(frequencies) ? frequencies : nullptr;
}

// Shadows the fixture's version so that each test passes only stop words and always gets the
// shared source.
void TstWordFrequencyWindow::loadState(const QStringList &stopWords)
{
    WindowFixture::loadState(source, stopWords);
}

// "word count" per shown row, with a * after a stop word.
QStringList TstWordFrequencyWindow::rows() const
{
    // Reads the model the view shows, so a filter and the row order apply. Column 1 holds the
    // count.
    const QAbstractItemModel *model = table->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex word = model->index(row, 0);
        const bool stop = word.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        shown << word.data().toString() + QLatin1Char(' ') + model->index(row, 1).data().toString()
                + (stop ? QStringLiteral("*") : QString());
    }
    return shown;
}

// A source line counts as marked when its block's layout carries any additional format ranges.
// Marked lines are returned in document order.
QStringList TstWordFrequencyWindow::markedLines() const
{
    QStringList marked;
    const QTextDocument *document = editor(QStringLiteral("edtSourceText"))->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.layout()->formats().isEmpty())
            marked << block.text();
    }
    return marked;
}

// Ctrl-clicks each word's cell so the rows build up one multi-row selection. Returns false if a
// word has no exactly matching row, or if the final count of selected rows differs from the number
// of words.
bool TstWordFrequencyWindow::selectRows(const QStringList &words)
{
    // Starts from an empty selection, so rows left selected earlier are not counted.
    table->clearSelection();
    for (const QString &word : words) {
        const QModelIndexList found = table->model()->match(table->model()->index(0, 0), Qt::DisplayRole, word, 1,
                                                            Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        const QRect rect = table->visualRect(found.first());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
    return table->selectionModel()->selectedRows().size() == words.size();
}

void TstWordFrequencyWindow::listsWordsMostFrequentFirst()
{
    QVERIFY(openFrequencies());
    // The three spellings of "кот" count as one word with 3. Words with a count of 1 follow in
    // alphabetical order, with the digit "2" first.
    QCOMPARE(rows(), (QStringList{"кот 3", "пёс 2", "2 1", "бежит 1", "и 1", "лает 1", "мышь 1", "пищит 1",
                                  "спит 1"}));
    QCOMPARE(frequencies->windowTitle(), QStringLiteral("Частота слов"));
    // The denominator 6 includes the empty line. The test waits because this label is filled in
    // later than the table.
    QTRY_COMPARE(frequencies->findChild<QLabel *>(QStringLiteral("lblRemovedLines"))->text(),
                 QStringLiteral("Минус-слова удаляют 0 из 6 строк"));
}

// Filtering is a case-insensitive substring test anywhere in a word: "п" also finds "спит", and
// "ИТ" finds three lower-case words. Matching rows keep the order of the unfiltered list.
void TstWordFrequencyWindow::filterNarrowsAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("nothing typed") << "" << QStringList{"кот", "пёс", "2", "бежит", "и", "лает", "мышь", "пищит", "спит"};
    QTest::newRow("start of a word") << "п" << QStringList{"пёс", "пищит", "спит"};
    QTest::newRow("upper case typed") << "ИТ" << QStringList{"бежит", "пищит", "спит"};
    QTest::newRow("inside a word") << "ыш" << QStringList{"мышь"};
    QTest::newRow("digits") << "2" << QStringList{"2"};
    QTest::newRow("no such word") << "собака" << QStringList();
}

void TstWordFrequencyWindow::filterNarrowsAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);

    QVERIFY(openFrequencies());
    auto *filter = frequencies->findChild<QLineEdit *>(QStringLiteral("edtWordFilter"));
    QVERIFY(filter);
    filter->setFocus();
    typeText(filter, typed);
    QStringList words;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        words << table->model()->index(row, 0).data().toString();
    QCOMPARE(words, shown);

    // One Backspace per typed character clears the filter, after which all nine rows come back.
    // The empty row sends no key at all.
    for (int i = 0; i < typed.size(); ++i)
        QTest::keyClick(filter, Qt::Key_Backspace);
    QCOMPARE(table->model()->rowCount(), 9);
}

// Entries match words regardless of case, and the marked lines and removed figure follow from the
// final list. For example, "мышь", "пёс" and "спит" mark four lines.
void TstWordFrequencyWindow::togglesSelectedWords_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("removed");

    const QStringList catLines{"Кот спит", "кот и пёс", "КОТ-2 бежит"};
    QTest::newRow("Space adds a word") << QStringList() << QStringList{"кот"} << int(Qt::Key_Space)
                                       << QStringList{"кот"} << catLines << "3 из 6";
    QTest::newRow("Enter adds several") << QStringList{"мышь"} << QStringList{"пёс", "спит"} << int(Qt::Key_Return)
                                        << QStringList{"мышь", "пёс", "спит"}
                                        << QStringList{"Кот спит", "кот и пёс", "пёс лает", "мышь_пищит"} << "4 из 6";
    // 0: a double click; -1: a click in the word's box.
    QTest::newRow("double click adds") << QStringList() << QStringList{"лает"} << 0 << QStringList{"лает"}
                                       << QStringList{"пёс лает"} << "1 из 6";
    QTest::newRow("box ticked") << QStringList() << QStringList{"лает"} << -1 << QStringList{"лает"}
                                << QStringList{"пёс лает"} << "1 из 6";
    // Clearing the box on "лает" removes the entry "Лает", so entries are compared with the word
    // regardless of case.
    QTest::newRow("box cleared") << QStringList{"мышь", "Лает"} << QStringList{"лает"} << -1 << QStringList{"мышь"}
                                 << QStringList{"мышь_пищит"} << "1 из 6";
    // Taking out "кот" removes both "Кот" and "КОТ". The remaining "пёс" marks two lines.
    QTest::newRow("a stop word goes in every spelling")
        << QStringList{"Кот", "пёс", "КОТ"} << QStringList{"кот"} << int(Qt::Key_Space) << QStringList{"пёс"}
        << QStringList{"кот и пёс", "пёс лает"} << "2 из 6";
    // With a selection that mixes stop words and other words, the gesture adds the missing words
    // and removes none.
    QTest::newRow("mixed selection: all become stop words")
        << QStringList{"пёс"} << QStringList{"пёс", "мышь"} << int(Qt::Key_Space) << QStringList{"пёс", "мышь"}
        << QStringList{"кот и пёс", "пёс лает", "мышь_пищит"} << "3 из 6";
    // When every selected word is already a stop word, all of them are removed, whatever their
    // spelling ("Мышь").
    QTest::newRow("stop words alone: all go") << QStringList{"Мышь", "пёс", "кот"} << QStringList{"пёс", "мышь"}
                                              << int(Qt::Key_Return) << QStringList{"кот"} << catLines << "3 из 6";
    // An entry with a trailing space is not the word, so "кот" is added after it. The three cat
    // lines are then marked by the new entry.
    QTest::newRow("entry with a space is no match, the word is added")
        << QStringList{"кот "} << QStringList{"кот"} << int(Qt::Key_Enter) << QStringList{"кот ", "кот"}
        << catLines << "3 из 6";
}

// Every toggle goes through the window's click path, so the list, the
// marking of the source and the window's own flags follow it.
void TstWordFrequencyWindow::togglesSelectedWords()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, selected);
    QFETCH(int, key);
    QFETCH(QStringList, after);
    QFETCH(QStringList, marked);
    QFETCH(QString, removed);

    loadState(before);
    // Saved so the test can compare the marks again after the undo.
    const QStringList markedBefore = markedLines();
    QVERIFY(openFrequencies());
    QVERIFY(selectRows(selected));
    // Mouse gestures act on the first selected row.
    const QModelIndex first = table->selectionModel()->selectedRows().first();
    // Positive values are keys (Space, Return or Enter), sent to the table.
    if (key > 0) {
        QTest::keyClick(table, Qt::Key(key));
    } else if (key == 0) {
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(first).center());
    } else {
        // The check box's rectangle comes from the table's style for an item with a check
        // indicator, so the click lands on the box and not on the text.
        QStyleOptionViewItem option;
        option.initFrom(table->viewport());
        option.rect = table->visualRect(first);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    QCOMPARE(stopWordsModel()->stringList(), after);
    QCOMPARE(markedLines(), marked);
    // For each selected word, the row's tick follows the final list, ignoring case. The count
    // column starts with QChar(0x2212) exactly when the word is a stop word.
    for (const QString &word : selected) {
        const QModelIndex row = table->model()->match(table->model()->index(0, 0), Qt::DisplayRole, word).first();
        const bool stop = row.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        QCOMPARE(stop, after.contains(word, Qt::CaseInsensitive));
        QCOMPARE(table->model()->index(row.row(), 1).data().toString().startsWith(QChar(0x2212)), stop);
    }
    // Counted off the GUI thread, shown when ready.
    QTRY_COMPARE(frequencies->findChild<QLabel *>(QStringLiteral("lblRemovedLines"))->text(),
                 QStringLiteral("Минус-слова удаляют %1 строк").arg(removed));

    // One gesture is one step to undo, however many words it toggled.
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stopWordsModel()->stringList(), before);
    QCOMPARE(markedLines(), markedBefore);
    // Ctrl+Y redoes the whole gesture in one step as well.
    pressKeys(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(stopWordsModel()->stringList(), after);
    QCOMPARE(markedLines(), marked);

    // Once the window is destroyed, stop_words.txt must hold the final list, one entry per line
    // with a trailing newline, or nothing when the list is empty.
    destroyWindow();
    QCOMPARE(QString::fromUtf8(TestFiles::read(workPath(QStringLiteral("last_session/stop_words.txt")))),
             after.isEmpty() ? QString() : after.join('\n') + QLatin1Char('\n'));
}

// Space again on the same selection undoes what the first did, whatever
// the selection held before.
void TstWordFrequencyWindow::secondSpaceTakesAllOut()
{
    loadState({"пёс"});
    QVERIFY(openFrequencies());
    QVERIFY(selectRows({"кот", "пёс", "мышь"}));
    QTest::keyClick(table, Qt::Key_Space);
    // The selection is mixed, so the first Space appends "кот" and "мышь" after the existing
    // "пёс".
    QCOMPARE(stopWordsModel()->stringList(), (QStringList{"пёс", "кот", "мышь"}));
    QTest::keyClick(table, Qt::Key_Space);
    // The second Space finds all three are stop words and removes them, and no row stays ticked.
    QCOMPARE(stopWordsModel()->stringList(), QStringList());
    QCOMPARE(rows().filter(QStringLiteral("*")), QStringList());
    QTest::keyClick(table, Qt::Key_Space);
    // The third Space adds all three again, now with "пёс" no longer first.
    QCOMPARE(stopWordsModel()->stringList(), (QStringList{"кот", "пёс", "мышь"}));
}

// The main window is larger than the test screen: the word window is
// still wholly on it.
void TstWordFrequencyWindow::opensInsideScreen()
{
    QVERIFY(openFrequencies());
    const QRect frame = frequencies->frameGeometry();
    // The frame geometry, title bar included, must lie inside the screen's available area. On
    // failure the message prints that geometry.
    QVERIFY2(window()->screen()->availableGeometry().contains(frame),
             qPrintable(QString::asprintf("%d,%d %dx%d", frame.x(), frame.y(), frame.width(), frame.height())));
}

void TstWordFrequencyWindow::followsSourceAndList()
{
    QVERIFY(openFrequencies());
    // A new source replaces the rows straight away, without any wait.
    loadSource({QStringLiteral("Слон"), QStringLiteral("слон и кот")});
    QCOMPARE(rows(), (QStringList{"слон 2", "и 1", "кот 1"}));

    StringListTextEdit *sourceText = editor(QStringLiteral("edtSourceText"));
    QTextCursor onWord(sourceText->document()->firstBlock());
    // Position 2 lies inside "Слон", the first word of the first line.
    onWord.setPosition(2);
    QTest::mouseClick(sourceText->viewport(), Qt::LeftButton, Qt::NoModifier, sourceText->cursorRect(onWord).center());
    // The clicked word is added as written, capital letter included, and its row is ticked with
    // the prefixed count.
    QCOMPARE(stopWordsModel()->stringList(), QStringList{"Слон"});
    QCOMPARE(rows(), (QStringList{"слон \u22122*", "и 1", "кот 1"}));

    // Clearing the list unticks the row, and clearing the source empties the table.
    click(QStringLiteral("btnClearStopWords"));
    QCOMPARE(rows(), (QStringList{"слон 2", "и 1", "кот 1"}));
    click(QStringLiteral("btnClearSourceText"));
    QCOMPARE(rows(), QStringList());
}

// The empty source line is kept but is no phrase.
void TstWordFrequencyWindow::headingCounts()
{
    // The denominator counts only the five non-empty lines.
    QCOMPARE(heading("lblSourceText"), QStringLiteral("Исходный текст 5"));
    QCOMPARE(heading("lblStopWords"), QStringLiteral("Минус-слова 0"));
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова"));

    QVERIFY(openFrequencies());
    QVERIFY(selectRows({"кот"}));
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(heading("lblStopWords"), QStringLiteral("Минус-слова 1"));

    click(QStringLiteral("btnProcessSourceText"));
    // The stop word "кот" removes three of the five phrases, keeping 2.
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова 2 из 5"));

    // The result stays, out of date, until processed again.
    click(QStringLiteral("btnClearStopWords"));
    QCOMPARE(heading("lblStopWords"), QStringLiteral("Минус-слова 0"));
    // Clearing the stop words keeps the figure and adds the out-of-date word.
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова 2 из 5 устарел"));

    QStringList many;
    for (int i = 0; i < 1234; ++i)
        many << QStringLiteral("строка %1").arg(i);
    loadSource(many);
    // Counts above 999 are shown grouped, so 1234 reads "1 234".
    QCOMPARE(heading("lblSourceText"), QStringLiteral("Исходный текст 1 234"));
    // A new source drops the old figure but keeps the out-of-date word until the next processing.
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова устарел"));

    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова 1 234 из 1 234"));
    click(QStringLiteral("btnClearResultText"));
    // Clearing the result removes both the figure and the out-of-date word.
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова"));
    click(QStringLiteral("btnClearSourceText"));
    QCOMPARE(heading("lblSourceText"), QStringLiteral("Исходный текст 0"));
}

// Creates the QApplication and runs every slot. The moc include supplies the Q_OBJECT code for the
// class declared above.
QTEST_MAIN(TstWordFrequencyWindow)
#include "tst_wordfrequencywindow.moc"
