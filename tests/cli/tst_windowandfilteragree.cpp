/*
 * Drives the main window through WindowFixture and checks that its results equal the filter's
 * output when the filter runs on the stop-word and source files the window writes under
 * last_session. Each row gets a new window loaded with the shared source lines. A test pastes or
 * loads stop words and clicks processing. It then waits for the session to be written before
 * running the filter, because the filter reads those files. The cases cover pasted text with
 * unusual separators, word-form mode, the removed-lines table against --removed, and repeat
 * removal against --unique and --unique-any-order.
 */
#include "filterrun.h"
#include "menuchooser.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// Stop words pasted into the add-words window hold exactly what was pasted,
// so the window's result and the filter's, run on the session file the
// window wrote, are the same.
class TstWindowAndFilterAgree : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pastedStopWords_data();
    void pastedStopWords();
    void wordForms_data();
    void wordForms();
    void removedLines_data();
    void removedLines();
    void repeats_data();
    void repeats();

private:
    void pasteIntoAddWordsWindow(const QString &text);
    QByteArray filterOutput(const QStringList &options = QStringList());
    const QAbstractItemModel *openRemovedLinesWindow();
};

namespace {

// Lines with a no-break space, a line separator or a noncharacter sit beside twins that lack them,
// so the test shows whether a pasted entry matches only its exact text.
const QStringList source{QStringLiteral("купить\u00A0диван"),  QStringLiteral("купить диван"),
                         QStringLiteral("кот\u2028пёс"),       QStringLiteral("кот пёс"),
                         QStringLiteral("пёс"),                QStringLiteral("знак \uFDD0 здесь"),
                         QStringLiteral("знак здесь")};

} // namespace

void TstWindowAndFilterAgree::initTestCase()
{
    enterCaseDirectory();
}

void TstWindowAndFilterAgree::init()
{
    // init runs before every row, and wordForms loads its own lines on top of these.
    createWindow();
    showWindow();
    loadSource(source);
}

void TstWindowAndFilterAgree::cleanup()
{
    leaveWorkDirectory();
}

void TstWindowAndFilterAgree::pasteIntoAddWordsWindow(const QString &text)
{
    // QVERIFY returns only from this helper, but the failure is still recorded for the row.
    QPlainTextEdit *editor = openAddWordsWindow();
    QVERIFY(editor);
    // The text goes through the real clipboard and Ctrl+V, so the editor's own paste handling
    // decides how the separators arrive.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(editor->window()->findChild<QPushButton *>(), Qt::LeftButton);
}

QByteArray TstWindowAndFilterAgree::filterOutput(const QStringList &options)
{
    // The options go before -s and the two session files, which are fixed names under the work
    // folder.
    const Run run = runFilter(options
                              + QStringList{QStringLiteral("-s"), workPath(QStringLiteral("last_session/stop_words.txt")),
                                            workPath(QStringLiteral("last_session/source_text.txt"))});
    // On failure, stderr is returned inside markers, so the comparison shows why the filter
    // failed.
    return run.exitCode == 0 ? run.out : "<filter failed: " + run.err + '>';
}

void TstWindowAndFilterAgree::pastedStopWords_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("no-break space") << QStringLiteral("купить\u00A0диван")
                                    << QStringList{QStringLiteral("купить\u00A0диван")};
    QTest::newRow("line separator") << QStringLiteral("кот\u2028пёс") << QStringList{QStringLiteral("кот\u2028пёс")};
    QTest::newRow("noncharacter") << QStringLiteral("\uFDD0") << QStringList{QStringLiteral("\uFDD0")};
    // CR LF and a lone CR each end an entry, while U+2028 does not, which gives three entries.
    QTest::newRow("CR LF and lone CR separate")
        << QStringLiteral("здесь\r\nкот\u2028пёс\rзнак")
        << QStringList{QStringLiteral("здесь"), QStringLiteral("кот\u2028пёс"), QStringLiteral("знак")};
}

void TstWindowAndFilterAgree::pastedStopWords()
{
    QFETCH(QString, pasted);
    QFETCH(QStringList, entries);

    pasteIntoAddWordsWindow(pasted);
    // The model must hold the pasted text unchanged, with no space folding.
    QCOMPARE(stopWordsModel()->stringList(), entries);
    click(QStringLiteral("btnProcessSourceText"));
    // The filter reads the session files, so it may run only after the window has written them.
    waitUntilSessionWritten();
    const QByteArray filtered = filterOutput();
    QCOMPARE(QString::fromUtf8(filtered), resultLines().join('\n'));
    // At least one line was removed, so the comparison is not between two unfiltered lists.
    QVERIFY(resultLines().size() < source.size());
}

void TstWindowAndFilterAgree::wordForms_data()
{
    QTest::addColumn<QString>("pasted");

    QTest::newRow("forms of one word") << QStringLiteral("диван");
    QTest::newRow("operators") << QStringLiteral("!кот\n[купить диван]\nзнак*");
    QTest::newRow("a word in two orders") << QStringLiteral("пёс кот");
}

// In the word-form mode too, the window's result is the filter's with
// --word-forms, byte for byte.
void TstWindowAndFilterAgree::wordForms()
{
    QFETCH(QString, pasted);

    // Replaces the init source, and the empty QString stays an empty source line.
    loadSource({QStringLiteral("купить диваны недорого"), QStringLiteral("диване лежит кот"),
                QStringLiteral("кота покормить"), QStringLiteral("купить угловой диван"),
                QStringLiteral("пса и кота"), QStringLiteral("кот и пёс"), QStringLiteral("знаки здесь"),
                QStringLiteral("стол"), QString()});
    // Word-form mode is switched on before pasting, and the filter gets --word-forms to match.
    click(QStringLiteral("btnWordForms"));
    pasteIntoAddWordsWindow(pasted);
    click(QStringLiteral("btnProcessSourceText"));
    waitUntilSessionWritten();
    QCOMPARE(QString::fromUtf8(filterOutput({QStringLiteral("--word-forms")})), resultLines().join('\n'));
    QVERIFY(resultLines().size() < sourceLines().size());
}

const QAbstractItemModel *TstWindowAndFilterAgree::openRemovedLinesWindow()
{
    click(QStringLiteral("btnShowRemovedLines"));
    auto *table = window()->findChild<QTableView *>(QStringLiteral("lstRemovedLines"));
    // Returns nullptr when the table is missing, so the caller's QVERIFY fails instead of
    // dereferencing a null pointer.
    return table ? table->model() : nullptr;
}

void TstWindowAndFilterAgree::removedLines_data()
{
    QTest::addColumn<bool>("wordForms");

    QTest::newRow("exact") << false;
    QTest::newRow("word forms") << true;
}

// The filter's --removed file holds what the removed-lines window shows,
// the reason split off at the first tab, and with the result it holds
// every source line once.
void TstWindowAndFilterAgree::removedLines()
{
    QFETCH(bool, wordForms);
    const QStringList lines{QStringLiteral("купить кота"),  QStringLiteral("кот и пёс"),
                            QStringLiteral("пёс\tрыжий\t12"), QStringLiteral("кот\tпёс"),
                            QStringLiteral("продам слона"), QString(),
                            QStringLiteral("Кот"),          QStringLiteral("диване лежит кот"),
                            QStringLiteral("стол")};
    // The source lines include tabs and an empty line, and the first stop entry itself contains a
    // tab.
    loadState(lines, {QStringLiteral("кот\tпёс"), QStringLiteral("пёс"), QStringLiteral("кот"), QStringLiteral("слон")});
    if (wordForms)
        click(QStringLiteral("btnWordForms"));
    click(QStringLiteral("btnProcessSourceText"));
    waitUntilSessionWritten();
    const QStringList result = resultLines();

    const QString removedFile = workPath(QStringLiteral("removed.txt"));
    QStringList options{QStringLiteral("--removed"), removedFile};
    if (wordForms)
        options << QStringLiteral("--word-forms");
    QCOMPARE(QString::fromUtf8(filterOutput(options)), result.join('\n'));
    QStringList filterRows;
    QStringList removed;
    // A record splits at its first tab only: section 0 is the reason, and sections 1 onward are
    // the whole line with its own tabs.
    for (const QString &record : QString::fromUtf8(TestFiles::read(removedFile)).split('\n', Qt::SkipEmptyParts)) {
        filterRows << record.section('\t', 0, 0) + QLatin1Char('|') + record.section('\t', 1);
        removed << record.section('\t', 1);
    }
    const QAbstractItemModel *window = openRemovedLinesWindow();
    QVERIFY(window);
    // The table fills later, so this waits up to 20 seconds for one row per removed source line.
    QTRY_COMPARE_WITH_TIMEOUT(window->rowCount(), lines.size() - result.size(), 20000);
    QStringList windowRowsAsWritten;
    for (int row = 0; row < window->rowCount(); ++row) {
        // The filter writes an entry's tabs as spaces, so the window's reason column gets the same
        // change.
        windowRowsAsWritten << window->index(row, 0).data().toString().replace('\t', ' ') + QLatin1Char('|')
                + window->index(row, 1).data().toString();
    }
    QCOMPARE(filterRows, windowRowsAsWritten);
    // "пёс\tрыжий\t12" contains no кот, so the first entry that matches it is пёс, and it keeps
    // both of its tabs.
    QVERIFY(filterRows.contains(QStringLiteral("кот пёс|кот\tпёс")));
    QVERIFY(filterRows.contains(QStringLiteral("пёс|пёс\tрыжий\t12")));

    // Both in source order, so each source line is the next of one of them.
    int kept = 0;
    int gone = 0;
    for (const QString &line : lines) {
        const bool isKept = kept < result.size() && result.at(kept) == line;
        const bool isGone = gone < removed.size() && removed.at(gone) == line;
        QVERIFY2(isKept != isGone, qPrintable(line));
        ++(isKept ? kept : gone);
    }
    // Every result line and every removed line must be used up, so no output line is extra.
    QCOMPARE(kept, result.size());
    QCOMPARE(gone, removed.size());
}

void TstWindowAndFilterAgree::repeats_data()
{
    QTest::addColumn<bool>("anyOrder");
    QTest::addColumn<bool>("wordForms");
    QTest::addColumn<int>("kept");

    // Same order: купить кота, кота купить, the two ёлка lines, зеленая елка and one empty line
    // make 6. пёс is removed, while "Купить  кота!", the dash line and the second empty line are
    // not kept.
    QTest::newRow("same order") << false << false << 6;
    QTest::newRow("any order") << true << false << 4;
    // With word forms, ё equals е, so "елка зеленая" repeats "ёлка зелёная". That leaves 5 lines
    // in order, and 3 in any order once "зеленая елка" also counts as a repeat.
    QTest::newRow("same order, word forms: ё is е") << false << true << 5;
    QTest::newRow("any order, word forms: ё is е") << true << true << 3;
}

// The window's "Убрать повторы" after processing and the filter's
// --unique on the same session keep the same lines.
void TstWindowAndFilterAgree::repeats()
{
    QFETCH(bool, anyOrder);
    QFETCH(bool, wordForms);
    QFETCH(int, kept);
    loadState({QStringLiteral("купить кота"), QStringLiteral("Купить  кота!"), QStringLiteral("пёс"),
               QStringLiteral("кота купить"), QStringLiteral("ёлка зелёная"), QStringLiteral("елка зеленая"),
               QStringLiteral("зеленая елка"), QString(), QStringLiteral("—"), QString()},
              {QStringLiteral("пёс")});
    if (wordForms)
        click(QStringLiteral("btnWordForms"));
    click(QStringLiteral("btnProcessSourceText"));
    // The any-order variant is chosen by its text from the menu under the button's arrow, and a
    // plain click runs the same-order variant.
    auto *button = window()->findChild<QToolButton *>(QStringLiteral("btnRemoveDuplicates"));
    if (anyOrder)
        QVERIFY(MenuChooser::fromArrow(button, QStringLiteral("Убрать повторы, не глядя на порядок слов")));
    else
        click(QStringLiteral("btnRemoveDuplicates"));
    waitUntilSessionWritten();

    QCOMPARE(resultLines().size(), kept);
    QStringList options{anyOrder ? QStringLiteral("--unique-any-order") : QStringLiteral("--unique")};
    if (wordForms)
        options << QStringLiteral("--word-forms");
    // The filter applies --unique itself to the session's source and stop words, so its output
    // must equal the window's result after repeat removal.
    QCOMPARE(QString::fromUtf8(filterOutput(options)), resultLines().join('\n'));
}

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need.
QTEST_MAIN(TstWindowAndFilterAgree)
#include "tst_windowandfilteragree.moc"
