/*
 * Qt Test case that drives the real main window through its buttons, table, dialogs and key
 * shortcuts and checks undo and redo of stop-word and text changes. Each data row names its
 * operations as short strings, and perform parses each one and sends it to a button, a helper or a
 * shortcut. After the last step, sequence compares the stop-word model, source and result lines
 * and per-line marks. It then waits for the session writer and compares the last_session files.
 * init rewrites the same session and spare files for every row, and the budget tests set
 * CLEARLINES_UNDO_BUDGET_MB before loading large generated texts.
 */
#include "buildkind.h"
#include "filedialoganswer.h"
#include "modalwatcher.h"
#include "stringlisttextedit.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QTextDocument>
#include <QtTest>

// Undo and redo of every change of the stop words and of the two texts,
// driven through the real widgets and shortcuts; the marking and the
// session folder follow each step.
class TstUndo : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sequence_data();
    void sequence();
    void headings_data();
    void headings();
    void headingsCountPhrases_data();
    void headingsCountPhrases();
    void budgetKeepsTheLatestLoad();
    void budgetBoundsMemory();

private:
    // "click:WORD", "add:WORD|WORD", "remove:ROW", "edit:ROW:TEXT",
    // "clearWords", "clearSource", "clearResult", "process", "load",
    // "session" (loadSession of another folder),
    // "undo" (Ctrl+Z), "redo" (Ctrl+Shift+Z), "redoY" (Ctrl+Y)
    void perform(const QString &operation);
    void addWords(const QString &text);
    void clickRow(int row);
    void editRow(int row, const QString &text);
    void loadFile();
    QTableView *table() const;
    QString heading(const char *name) const;
    void loadText(int number, int lines);
};

namespace {

// Three lines. With the starting stop word кот only the first holds it, which is why every marks
// column with just кот has a single non-empty entry.
const QStringList source{QStringLiteral("кот и пёс"), QStringLiteral("мышь"), QStringLiteral("пёс")};
// One line shared by новый.txt and the other session folder, so a file load and a session switch
// produce the same text.
const QStringList loaded{QStringLiteral("новый кот")};

// Expected stop_words.txt bytes: each word followed by a line feed, the last one included, so
// {"кот","пёс"} gives "кот\nпёс\n" and an empty list gives empty bytes.
QByteArray stopWordBytes(const QStringList &words)
{
    QByteArray bytes;
    for (const QString &word : words)
        bytes += word.toUtf8() + '\n';
    return bytes;
}

} // namespace

void TstUndo::initTestCase()
{
    enterCaseDirectory();
}

void TstUndo::init()
{
    createWindow();
    // Every row starts from the same last_session (the three source lines and the one stop word
    // кот), and the expected columns assume exactly this start.
    QVERIFY(TestFiles::write(workPath(QStringLiteral("last_session/source_text.txt")), source.join('\n').toUtf8()));
    QVERIFY(TestFiles::write(workPath(QStringLiteral("last_session/stop_words.txt")), QByteArrayLiteral("кот\n")));
    QVERIFY(TestFiles::write(workPath(QStringLiteral("новый.txt")), loaded.join('\n').toUtf8()));
    QVERIFY(TestFiles::write(workPath(QStringLiteral("other/source_text.txt")), loaded.join('\n').toUtf8()));
    QVERIFY(TestFiles::write(workPath(QStringLiteral("other/stop_words.txt")), QByteArrayLiteral("новый\n")));
    showWindow();
    // The window is made active and waited for because undo and redo are sent as key shortcuts.
    QApplication::setActiveWindow(window());
    QVERIFY(QTest::qWaitForWindowActive(window()));
}

void TstUndo::cleanup()
{
    leaveWorkDirectory();
}

QTableView *TstUndo::table() const
{
    return window()->findChild<QTableView *>(QStringLiteral("lstStopWords"));
}

void TstUndo::perform(const QString &operation)
{
    // Split on ':', so "edit:0:мышь" gives {"edit","0","мышь"}; parts.value returns an empty
    // string for a missing part.
    const QStringList parts = operation.split(':');
    const QString &name = parts.first();
    const QMap<QString, QString> buttons{{QStringLiteral("clearWords"), QStringLiteral("btnClearStopWords")},
                                         {QStringLiteral("clearSource"), QStringLiteral("btnClearSourceText")},
                                         {QStringLiteral("clearResult"), QStringLiteral("btnClearResultText")},
                                         {QStringLiteral("process"), QStringLiteral("btnProcessSourceText")}};
    // Plain button operations are looked up first. Every other name goes down the chain, and an
    // unknown one fails the test through QFAIL, which returns only from perform.
    if (buttons.contains(name))
        click(buttons.value(name));
    else if (name == QLatin1String("click"))
        clickSourceWord(parts.value(1));
    else if (name == QLatin1String("add"))
        addWords(parts.value(1));
    else if (name == QLatin1String("remove")) {
        // The row is clicked first so it is the table's current row when the remove button is
        // pressed.
        clickRow(parts.value(1).toInt());
        click(QStringLiteral("btnRemoveStopWord"));
    } else if (name == QLatin1String("edit"))
        editRow(parts.value(1).toInt(), parts.value(2));
    else if (name == QLatin1String("load"))
        loadFile();
    else if (name == QLatin1String("session"))
        window()->loadSession(workPath(QStringLiteral("other")));
    else if (name == QLatin1String("undo"))
        pressKeys(Qt::Key_Z, Qt::ControlModifier);
    else if (name == QLatin1String("redo"))
        pressKeys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    else if (name == QLatin1String("redoY"))
        pressKeys(Qt::Key_Y, Qt::ControlModifier);
    else
        QFAIL(qPrintable(operation));
}

void TstUndo::addWords(const QString &text)
{
    QPlainTextEdit *editor = openAddWordsWindow();
    // QVERIFY returns from addWords when the add-words window gives no editor, and the failure is
    // seen by the caller's currentTestFailed check.
    QVERIFY(editor);
    QWidget *input = editor->window();
    // QTest types Latin-1 only.
    editor->insertPlainText(QString(text).replace('|', '\n'));
    // Clicks the first QPushButton findChild finds in the add-words window.
    QTest::mouseClick(input->findChild<QPushButton *>(), Qt::LeftButton);
    // Activation goes back to the main window so the next shortcut reaches it and not the closed
    // input window.
    QApplication::setActiveWindow(window());
}

void TstUndo::clickRow(int row)
{
    const QRect rect = table()->visualRect(table()->model()->index(row, 0));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // Confirms the click at the row's centre really selected that row before anything acts on the
    // selection.
    QCOMPARE(table()->currentIndex().row(), row);
}

// Through the table's own editor, as the user does with F2.
void TstUndo::editRow(int row, const QString &text)
{
    clickRow(row);
    QTest::keyClick(table(), Qt::Key_F2);
    // QPointer becomes null when the line editor is deleted, and the wait below relies on that.
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(text);
    // The delegate commits the text from a queued call after the key.
    QTest::keyClick(editor, Qt::Key_Return);
    // Polls until the editor is gone, which is after the queued commit has run, so the change is
    // in the model before the next step.
    QTRY_VERIFY(editor.isNull());
}

void TstUndo::loadFile()
{
    // The callback answers a modal with the path of новый.txt. The watcher is created before the
    // click and lives until the function returns.
    const ModalWatcher watcher(
        [this](QWidget *modal) { FileDialogAnswer::answer(modal, workPath(QStringLiteral("новый.txt"))); });
    click(QStringLiteral("btnLoadSourceTextFromFile"));
}

void TstUndo::sequence_data()
{
    // words, text and result are the expected stop-word list, source lines and result lines. marks
    // holds one entry per source line, in the form sourceMarks returns.
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QStringList>("marks");

    const QStringList cat{QStringLiteral("кот")};
    const QStringList catDog{QStringLiteral("кот"), QStringLiteral("пёс")};
    const QStringList catMarks{QStringLiteral("!кот"), QString(), QString()};
    // A line that is the stop word alone shows no line colour beside it.
    const QStringList catDogMarks{QStringLiteral("!кот,пёс"), QString(), QStringLiteral("пёс")};
    const QStringList none;
    const QStringList blank{QString()};
    const QStringList kept{QStringLiteral("мышь"), QStringLiteral("пёс")};

    QTest::newRow("click, undo") << QStringList{"click:пёс", "undo"} << cat << source << none << catMarks;
    QTest::newRow("click, undo, redo") << QStringList{"click:пёс", "undo", "redo"} << catDog << source << none
                                       << catDogMarks;
    QTest::newRow("click, undo, Ctrl+Y") << QStringList{"click:пёс", "undo", "redoY"} << catDog << source << none
                                         << catDogMarks;
    QTest::newRow("click removing, undo") << QStringList{"click:кот", "undo"} << cat << source << none << catMarks;
    QTest::newRow("two clicks, one undo") << QStringList{"click:пёс", "click:мышь", "undo"} << catDog << source
                                          << none << catDogMarks;
    // Trace: clicking пёс gives {кот, пёс}, undo gives {кот}, clicking мышь gives {кот, мышь}, and
    // the redo then finds nothing to restore.
    QTest::newRow("new change drops the redo") << QStringList{"click:пёс", "undo", "click:мышь", "redo"}
                                               << QStringList{"кот", "мышь"} << source << none
                                               << QStringList{"!кот", "мышь", ""};
    QTest::newRow("add words, undo") << QStringList{"add:пёс|мышь", "undo"} << cat << source << none << catMarks;
    QTest::newRow("add words, undo, redo") << QStringList{"add:пёс|мышь", "undo", "redo"}
                                           << QStringList{"кот", "пёс", "мышь"} << source << none
                                           << QStringList{"!кот,пёс", "мышь", "пёс"};
    // Duplicate rows are allowed. Removing row 1 of {кот, кот} leaves one кот, and undoing the
    // removal of row 0 brings both back.
    QTest::newRow("one of two equal rows removed") << QStringList{"add:кот", "remove:1"} << cat << source << none
                                                   << catMarks;
    QTest::newRow("equal row removed, undo") << QStringList{"add:кот", "remove:0", "undo"}
                                             << QStringList{"кот", "кот"} << source << none << catMarks;
    QTest::newRow("remove, undo") << QStringList{"add:пёс", "remove:0", "undo"} << catDog << source << none
                                  << catDogMarks;
    QTest::newRow("edit in place, undo") << QStringList{"edit:0:мышь", "undo"} << cat << source << none << catMarks;
    QTest::newRow("edit in place, undo, redo") << QStringList{"edit:0:мышь", "undo", "redo"}
                                               << QStringList{"мышь"} << source << none
                                               << QStringList{"", "мышь", ""};
    QTest::newRow("clear words, undo") << QStringList{"add:пёс", "clearWords", "undo"} << catDog << source << none
                                       << catDogMarks;
    // Starting from {кот}, the redo clears the list again, so no source line keeps a mark.
    QTest::newRow("clear words, undo, redo") << QStringList{"clearWords", "undo", "redo"} << none << source << none
                                             << QStringList{"", "", ""};
    QTest::newRow("clear source, undo") << QStringList{"clearSource", "undo"} << cat << source << none << catMarks;
    // After the source is cleared the text list is empty, but the marks still hold one blank
    // entry.
    QTest::newRow("clear source, undo, redo") << QStringList{"clearSource", "undo", "redo"} << cat << none << none
                                              << blank;
    QTest::newRow("load, undo") << QStringList{"load", "undo"} << cat << source << none << catMarks;
    QTest::newRow("load, undo, redo") << QStringList{"load", "undo", "redo"} << cat << loaded << none
                                      << QStringList{"!кот"};
    // Processing drops "кот и пёс" because it holds the stop word, leaving {мышь, пёс}. The undo
    // of clearResult restores exactly that.
    QTest::newRow("process, clear result, undo") << QStringList{"process", "clearResult", "undo"} << cat << source
                                                 << kept << catMarks;
    QTest::newRow("process, undo") << QStringList{"process", "undo"} << cat << source << none << catMarks;
    QTest::newRow("across lists and texts") << QStringList{"click:пёс", "clearSource", "undo", "undo"} << cat
                                            << source << none << catMarks;
    // Switching to the other folder leaves the two earlier changes beyond reach, so both undos
    // leave the loaded session's word новый and text. The last_session files then hold that
    // content too.
    QTest::newRow("a loaded session starts the history")
        << QStringList{"click:пёс", "clearSource", "session", "undo", "undo"} << QStringList{"новый"} << loaded
        << none << QStringList{"!новый"};
    // On an empty history both shortcuts leave the starting state unchanged.
    QTest::newRow("nothing to undo") << QStringList{"undo", "redo"} << cat << source << none << catMarks;
}

// The session folder is checked too: an undo restores its files.
void TstUndo::sequence()
{
    QFETCH(QStringList, operations);
    QFETCH(QStringList, words);
    QFETCH(QStringList, text);
    QFETCH(QStringList, result);
    QFETCH(QStringList, marks);

    // Stops at the first failing step, because a failure inside perform or its helpers returns
    // only from them.
    for (const QString &operation : operations) {
        perform(operation);
        if (QTest::currentTestFailed())
            return;
    }

    QCOMPARE(stopWordsModel()->stringList(), words);
    QCOMPARE(sourceLines(), text);
    QCOMPARE(resultLines(), result);
    QCOMPARE(sourceMarks(), marks);
    // Waiting for the files to match could see them before an undone
    // change reached them; the writer is waited for instead.
    waitUntilSessionWritten();
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("last_session/stop_words.txt"))), stopWordBytes(words));
    // The source file is expected without a final line feed, the lines joined by '\n'.
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("last_session/source_text.txt"))), text.join('\n').toUtf8());
}

QString TstUndo::heading(const char *name) const
{
    // The label text is parsed as HTML and read back as plain text, so only the visible words are
    // compared.
    QTextDocument shown;
    shown.setHtml(window()->findChild<QLabel *>(QLatin1String(name))->text());
    return shown.toPlainText();
}

// The three headings as "source|stop words|result".
void TstUndo::headings_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QString>("headings");

    // Three source lines, one stop word, and after processing 2 of the 3 lines kept, since only
    // the first line holds кот.
    const QString processed = QStringLiteral("Исходный текст 3|Минус-слова 1|Рабочие слова 2 из 3");
    const QString unprocessed = QStringLiteral("Исходный текст 3|Минус-слова 1|Рабочие слова");
    QTest::newRow("process") << QStringList{"process"} << processed;
    QTest::newRow("process, undo") << QStringList{"process", "undo"} << unprocessed;
    QTest::newRow("process, undo, redo") << QStringList{"process", "undo", "redo"} << processed;
    QTest::newRow("clear result, undo") << QStringList{"process", "clearResult", "undo"} << processed;
    QTest::newRow("clear result, undo, redo") << QStringList{"process", "clearResult", "undo", "redoY"}
                                              << unprocessed;
    // After the undo the result from the first run, made with one stop word, is shown while the
    // list now holds two, and the result heading carries an extra word.
    QTest::newRow("process twice, undo")
        << QStringList{"process", "click:мышь", "process", "undo"}
        << QStringLiteral("Исходный текст 3|Минус-слова 2|Рабочие слова 2 из 3 устарел");
    QTest::newRow("click, undo, redo") << QStringList{"click:пёс", "undo", "redo"}
                                       << QStringLiteral("Исходный текст 3|Минус-слова 2|Рабочие слова");
    QTest::newRow("clear source, undo") << QStringList{"clearSource", "undo"} << unprocessed;
    // Clearing the source sets the source count to 0 and leaves the stop-word count alone.
    QTest::newRow("clear source") << QStringList{"clearSource"}
                                  << QStringLiteral("Исходный текст 0|Минус-слова 1|Рабочие слова");
}

void TstUndo::headings()
{
    QFETCH(QStringList, operations);
    QFETCH(QString, headings);

    for (const QString &operation : operations) {
        perform(operation);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(QStringList({heading("lblSourceText"), heading("lblStopWords"), heading("lblResult")}).join('|'),
             headings);
}

void TstUndo::headingsCountPhrases_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("result");

    QTest::newRow("final line feed") << QByteArray("кот\nмышь\nпёс\n") << QStringLiteral("Исходный текст 3")
                                     << QStringLiteral("Рабочие слова 2 из 3");
    // Lines are кот, empty, " \t", мышь and two empties. Only кот and мышь count as phrases, and 1
    // of 2 is kept because кот is a stop word.
    QTest::newRow("blank lines inside") << QByteArray("кот\n\n \t\nмышь\r\n\r\n")
                                        << QStringLiteral("Исходный текст 2")
                                        << QStringLiteral("Рабочие слова 1 из 2");
    QTest::newRow("nothing but blank lines") << QByteArray("\n\n") << QStringLiteral("Исходный текст 0")
                                             << QStringLiteral("Рабочие слова 0 из 0");
}

// Lines that hold only whitespace are kept, but they are no phrases.
void TstUndo::headingsCountPhrases()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, source);
    QFETCH(QString, result);

    QVERIFY(TestFiles::write(workPath(QStringLiteral("новый.txt")), file));
    loadFile();
    QCOMPARE(heading("lblSourceText"), source);
    perform(QStringLiteral("process"));
    QCOMPARE(heading("lblResult"), result);
    // A trailing line feed leaves a final empty line, so "кот\nмышь\nпёс\n" with 3 line feeds
    // shows 4 lines.
    QCOMPARE(sourceLines().size(), file.count('\n') + 1);
}

namespace {

// Resident memory of this process, from the kernel.
qint64 residentBytes()
{
    // Returns -1 when the file cannot be opened or has no VmRSS line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

// A text of its own for every number, about 100 characters a line.
void TstUndo::loadText(int number, int lines)
{
    QByteArray bytes;
    // Each line is "N i " plus 90 'x' and a line feed, so about 100 bytes; 20000 lines make about
    // 2 MB.
    const QByteArray tail(90, 'x');
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray::number(number) + ' ' + QByteArray::number(i) + ' ' + tail + '\n';
    QVERIFY(TestFiles::write(workPath(QStringLiteral("новый.txt")), bytes));
    loadFile();
    // One more than the line count, because the trailing line feed yields an empty last line.
    QCOMPARE(sourceLines().size(), lines + 1);
    // The leading number tells later checks which load is on screen.
    QVERIFY(sourceLines().first().startsWith(QString::number(number) + ' '));
}

// Past the budget the oldest steps go, but the latest load stays undoable.
void TstUndo::budgetKeepsTheLatestLoad()
{
    // Each 2 MB text is over the 1 MB budget. The first undo still returns to text 1, the second
    // leaves text 1 in place, and redo brings back text 2.
    qputenv("CLEARLINES_UNDO_BUDGET_MB", "1");
    loadText(1, 20000);
    loadText(2, 20000);
    perform(QStringLiteral("undo"));
    QVERIFY(sourceLines().first().startsWith(QStringLiteral("1 ")));
    perform(QStringLiteral("undo"));
    QVERIFY(sourceLines().first().startsWith(QStringLiteral("1 ")));
    perform(QStringLiteral("redo"));
    QVERIFY(sourceLines().first().startsWith(QStringLiteral("2 ")));
    // Unset so the budget does not reach the tests that run after this one in the same process.
    qunsetenv("CLEARLINES_UNDO_BUDGET_MB");
}

// Twelve loads of about 25 MB each in memory: the history keeps about two of
// them within a 50 MB budget, instead of every one.
void TstUndo::budgetBoundsMemory()
{
    qputenv("CLEARLINES_UNDO_BUDGET_MB", "50");
    const int lines = 100000;
    for (int number = 1; number <= 3; ++number)
        loadText(number, lines);
    // The baseline is taken after three loads, so only the growth from the next nine is measured.
    const qint64 settled = residentBytes();
    QVERIFY(settled > 0);
    for (int number = 4; number <= 12; ++number)
        loadText(number, lines);
    const qint64 grown = residentBytes() - settled;
    qunsetenv("CLEARLINES_UNDO_BUDGET_MB");
    if (!isAsanBuild())
        QVERIFY2(grown < 100 * 1024 * 1024, qPrintable(QStringLiteral("grew by %1 MB").arg(grown >> 20)));
    perform(QStringLiteral("undo"));
    // After loads 1 to 12, one undo must show text 11, so the latest load stays undoable.
    QVERIFY(sourceLines().first().startsWith(QStringLiteral("11 ")));
}

// QTEST_MAIN supplies main, creates the QApplication and runs every private slot in order.
QTEST_MAIN(TstUndo)
#include "tst_undo.moc"
