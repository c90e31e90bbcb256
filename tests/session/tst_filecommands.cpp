/*
 * Tests the window's load, save, clipboard and clear commands through its buttons. The file
 * dialogs are Qt's own widgets and are answered from the test together with the message boxes.
 * Each test gets a fresh, shown window in init and leaves the work directory in cleanup.
 * prepareState puts a known source, stop words and result in place, so a command that touches the
 * wrong editor shows up. Failures are forced from outside the window: a link to /proc/self/mem for
 * a read error, a FileSizeLimit for a write error, a folder in place of the file, and a file where
 * the cache folder would be. The checks look at box titles and texts, the editors, the files on
 * disk and the status note.
 */
#include "filedialoganswer.h"
#include "filesizelimit.h"
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringListModel>
#include <QTextCodec>
#include <QtTest>

#include <unistd.h>

using BoxesSeen = FileDialogAnswer::Boxes;

// The load and save commands with their real dialogs, answered from the
// test; the clipboard and the two clear buttons.
class TstFileCommands : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();
    void loadReplacesOnlySource();
    void saveWritesExactlyTheChosenName_data();
    void saveWritesExactlyTheChosenName();
    void failedLoadKeepsText();
    void loadSaysHowTheFileWasRead_data();
    void loadSaysHowTheFileWasRead();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void sessionNotInUtf8IsToldOnce();
    void copiesResultToClipboard_data();
    void copiesResultToClipboard();
    void clipboardLimit_data();
    void clipboardLimit();
    void saveOntoFileWithSecondName_data();
    void saveOntoFileWithSecondName();
    void copyLeftByACrashIsNamed();
    void clearButtonClearsOnlyItsEditor_data();
    void clearButtonClearsOnlyItsEditor();
    void failedFileCommandSaysWhy_data();
    void failedFileCommandSaysWhy();
    void successIsNoted_data();
    void successIsNoted();
    void failedSaveRemovesNote();

private:
    void prepareState();
    // The text of the window's status label.
    QString note() const;
    // Clicks the button and answers the file dialog it opens: with the file
    // name, or by cancelling when it is empty.
    FileDialogAnswer::Seen clickAndAnswer(const QString &button, const QString &fileName);
    // Like clickAndAnswer, but it also clicks through every message box the command shows and
    // returns what those boxes said instead of the dialog snapshot.
    BoxesSeen clickAnswerAndRead(const QString &button, const QString &fileName);
};

namespace {

// With the stop word "кот", only "купить кот" holds the word on its own; "котлета" and "скот" hold
// it inside longer words and stay, and so does the empty line, as the result below shows.
const QStringList source{QStringLiteral("купить кот"), QStringLiteral("котлета"), QString(),
                         QStringLiteral("скот")};
const QStringList stopWords{QStringLiteral("кот")};
const QStringList result{QStringLiteral("котлета"), QString(), QStringLiteral("скот")};

// "строка 0", "строка 1", …: none holds a stop word of these tests.
QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("строка %1").arg(i);
    return lines;
}

} // namespace

void TstFileCommands::initTestCase()
{
    enterCaseDirectory();
}

void TstFileCommands::init()
{
    createWindow();
    showWindow();
}

void TstFileCommands::cleanup()
{
    leaveWorkDirectory();
}

// A source, stop words and a result that differs from the source, so that
// a command touching the wrong one shows.
void TstFileCommands::prepareState()
{
    loadSource(source);
    stopWordsModel()->setStringList(stopWords);
    click(QStringLiteral("btnProcessSourceText"));
    // Checked here so that a later failure points at the command under test and not at processing.
    QCOMPARE(sourceLines(), source);
    QCOMPARE(resultLines(), result);
}

FileDialogAnswer::Seen TstFileCommands::clickAndAnswer(const QString &button, const QString &fileName)
{
    // The dialog runs its own event loop inside click(), where the watcher's timer answers it; any
    // message box is also passed to answer() and is dismissed, since it is no QFileDialog.
    return FileDialogAnswer::whileRunning([&] { click(button); }, fileName);
}

BoxesSeen TstFileCommands::clickAnswerAndRead(const QString &button, const QString &fileName)
{
    // No Seen pointer is passed, so the dialog snapshot is dropped and only the boxes come back.
    return FileDialogAnswer::whileRunningWithBoxes([&] { click(button); }, fileName);
}

void TstFileCommands::cancelledDialogChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::addColumn<QFileDialog::AcceptMode>("acceptMode");

    // .csv and .tsv exports are text too.
    const QStringList nameFilters{QStringLiteral("Текстовые файлы (*.txt *.csv *.tsv)"), QStringLiteral("Все файлы (*)")};
    // Both dialogs are expected to offer the same filter list.
    QTest::newRow("load") << QStringLiteral("btnLoadSourceTextFromFile") << QStringLiteral("Загрузка исходного текста")
                          << nameFilters << QFileDialog::AcceptOpen;
    QTest::newRow("save") << QStringLiteral("btnSaveResultToFile") << QStringLiteral("Сохранение результата")
                          << nameFilters << QFileDialog::AcceptSave;
}

void TstFileCommands::cancelledDialogChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QStringList, nameFilters);
    QFETCH(QFileDialog::AcceptMode, acceptMode);

    prepareState();
    // Listing the work folder before and after proves that a cancelled save creates no file.
    const QStringList filesBefore = TestFiles::entries(workDirectory());

    // An empty name makes answer() reject the dialog.
    const FileDialogAnswer::Seen seen = clickAndAnswer(button, QString());

    QVERIFY(seen.found);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.nameFilters, nameFilters);
    QCOMPARE(seen.acceptMode, acceptMode);
    QCOMPARE(sourceLines(), source);
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
    QCOMPARE(resultLines(), result);
    QCOMPARE(TestFiles::entries(workDirectory()), filesBefore);
}

void TstFileCommands::loadReplacesOnlySource()
{
    prepareState();
    const QString fileName = workPath(QStringLiteral("новый.txt"));
    // A CRLF line and a LF line with a trailing newline: the expected lines show that both endings
    // split lines and that the final newline gives an empty last line.
    QVERIFY(TestFiles::write(fileName, QByteArrayLiteral("первая\r\nвторая\n")));

    const FileDialogAnswer::Seen seen = clickAndAnswer(QStringLiteral("btnLoadSourceTextFromFile"), fileName);

    QVERIFY(seen.found);
    const QStringList loaded{QStringLiteral("первая"), QStringLiteral("вторая"), QString()};
    QCOMPARE(sourceLines(), loaded);
    // Loading must leave the stop words and the old result as they were.
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
    QCOMPARE(resultLines(), result);
}

void TstFileCommands::saveWritesExactlyTheChosenName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("with .txt") << QStringLiteral("результат.txt") << QStringLiteral("результат.txt");
    QTest::newRow("another extension") << QStringLiteral("результат.csv") << QStringLiteral("результат.csv");
    // Only a name with no extension gets .txt appended; another extension such as .csv is kept as
    // typed.
    QTest::newRow("no extension gets .txt") << QStringLiteral("результат") << QStringLiteral("результат.txt");
}

void TstFileCommands::saveWritesExactlyTheChosenName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    prepareState();
    const QString directory = workPath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(directory));

    const FileDialogAnswer::Seen seen =
        clickAndAnswer(QStringLiteral("btnSaveResultToFile"), directory + QLatin1Char('/') + typed);

    QVERIFY(seen.found);
    // Exactly one entry, so no temporary or backup file may be left beside the written one.
    QCOMPARE(TestFiles::entries(directory), QStringList{written});
    // The expected bytes are the lines joined by \n with no trailing newline, encoded in UTF-8.
    QCOMPARE(TestFiles::read(directory + QLatin1Char('/') + written), result.join('\n').toUtf8());
    QCOMPARE(resultLines(), result);
}

// Reading the memory of a process from its start fails after the open
// succeeded: an I/O error midway, as a failing disk gives.
void TstFileCommands::failedLoadKeepsText()
{
    prepareState();
    const QString fileName = workPath(QStringLiteral("failing.txt"));
    // A symbolic link gives the dialog an ordinary-looking name while the read goes to the process
    // memory.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), fileName));

    const BoxesSeen seen = clickAnswerAndRead(QStringLiteral("btnLoadSourceTextFromFile"), fileName);

    QCOMPARE(seen.titles, QStringList{QStringLiteral("Ошибка при загрузке исходного текста")});
    QCOMPARE(seen.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    // The box must name the file by the path that was typed and also carry the system's text for
    // the error.
    QVERIFY2(seen.texts.at(0).contains(fileName), qPrintable(seen.texts.at(0)));
    QVERIFY2(seen.texts.at(0).contains(QStringLiteral("Input/output error")), qPrintable(seen.texts.at(0)));
    QCOMPARE(sourceLines(), source);
    QCOMPARE(resultLines(), result);
}

void TstFileCommands::loadSaysHowTheFileWasRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // Empty when nothing is to be said.
    QTest::addColumn<QString>("said");

    // Plain UTF-8 and UTF-8 with a byte order mark are expected to load without any box.
    QTest::newRow("UTF-8") << QByteArray("кот\nпёс") << QStringList{"кот", "пёс"} << QString();
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFкот") << QStringList{"кот"} << QString();
    // The bytes come from the windows-1251 codec itself, so the load has to recognise that
    // encoding and name it in the box.
    QTest::newRow("Windows-1251") << QTextCodec::codecForName("windows-1251")->fromUnicode(QStringLiteral("кот\nпёс"))
                                  << QStringList{"кот", "пёс"} << QStringLiteral("windows-1251");
    // The box is expected to name the encoding as UTF-16LE.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE\x3A\x04\x3E\x04\x42\x04", 8) << QStringList{"кот"}
                            << QStringLiteral("UTF-16LE");
    // Each of the two bytes after the text is expected to stay in the line as a character of its
    // own, so nothing is dropped, and the box text must contain "(2)".
    QTest::newRow("stray bytes") << QByteArray("кот\xFF\xFE") << QStringList{QStringLiteral("кот") + QChar(0xDCFF) + QChar(0xDCFE)}
                                 << QStringLiteral("(2)");
}

void TstFileCommands::loadSaysHowTheFileWasRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QString, said);
    const QString fileName = workPath(QStringLiteral("encoded.txt"));
    QVERIFY(TestFiles::write(fileName, bytes));

    const BoxesSeen seen = clickAnswerAndRead(QStringLiteral("btnLoadSourceTextFromFile"), fileName);

    // The lines are checked in every row, whether or not a box appeared.
    QCOMPARE(sourceLines(), lines);
    if (said.isEmpty()) {
        // Nothing is to be said, so no box at all may appear.
        QCOMPARE(seen.titles, QStringList());
        return;
    }
    QCOMPARE(seen.titles, QStringList{QStringLiteral("Кодировка файла")});
    QVERIFY2(seen.texts.at(0).contains(fileName), qPrintable(seen.texts.at(0)));
    QVERIFY2(seen.texts.at(0).contains(said), qPrintable(seen.texts.at(0)));
}

void TstFileCommands::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("consequence");

    QTest::newRow("over an old file") << QByteArray("old\n") << QStringLiteral("Прежнее содержимое файла сохранено.");
    // Nothing was there, so nothing can have been kept.
    QTest::newRow("new file") << QByteArray() << QStringLiteral("Файл не создан.");
}

// A file size limit under the result's size fails the last write of a small
// file, as a full disk does; the reason is said in Russian.
void TstFileCommands::failedSaveKeepsOldFile()
{
    QFETCH(QByteArray, old);
    QFETCH(QString, consequence);
    // Each numbered line takes at least 14 bytes in UTF-8 (six two-byte letters, a space and one
    // digit), so the 1000 lines need over 14 000 bytes, well past the 4096-byte limit.
    loadSource(numberedLines(1000));
    click(QStringLiteral("btnProcessSourceText"));
    const QString fileName = workPath(QStringLiteral("result.txt"));
    if (!old.isEmpty())
        QVERIFY(TestFiles::write(fileName, old));

    BoxesSeen seen;
    {
        // The block holds the limit object for the save alone, so the checks below run without it.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        seen = clickAnswerAndRead(QStringLiteral("btnSaveResultToFile"), fileName);
    }

    // Searched rather than compared whole, since other boxes may come before or after the error
    // box.
    QVERIFY(seen.titles.contains(QStringLiteral("Ошибка сохранения результата")));
    const QString text = seen.texts.at(seen.titles.indexOf(QStringLiteral("Ошибка сохранения результата")));
    QVERIFY2(text.contains(fileName) && text.contains(QStringLiteral(": файл слишком велик.")), qPrintable(text));
    // The text ends with one sentence on what became of the file, and which sentence depends on
    // whether an old file existed.
    QVERIFY2(text.endsWith(QLatin1Char(' ') + consequence), qPrintable(text));
    // Filtering on "result" also catches any leftover file named after the target, such as a
    // partly written temporary.
    QCOMPARE(TestFiles::entries(workDirectory()).filter(QStringLiteral("result")),
             old.isEmpty() ? QStringList() : QStringList{"result.txt"});
    if (!old.isEmpty())
        QCOMPARE(TestFiles::read(fileName), old);
}

// Told when the session is read; the session is written back in UTF-8, so
// the next read says nothing.
void TstFileCommands::sessionNotInUtf8IsToldOnce()
{
    const QString session = workPath(QStringLiteral("old"));
    const QString saved = workPath(QStringLiteral("saved"));
    QTextCodec *windows1251 = QTextCodec::codecForName("windows-1251");
    // Both session files are written in windows-1251, so reading them must raise one encoding box
    // for each file.
    QVERIFY(TestFiles::write(session + QStringLiteral("/source_text.txt"),
                             windows1251->fromUnicode(QStringLiteral("купить кота\nпёс"))));
    QVERIFY(TestFiles::write(session + QStringLiteral("/stop_words.txt"), windows1251->fromUnicode(QStringLiteral("кот\n"))));
    const QStringList lines{QStringLiteral("купить кота"), QStringLiteral("пёс")};

    BoxesSeen seen;
    {
        // This watcher records every modal, not only message boxes, and dismisses each one.
        const ModalWatcher watcher([&](QWidget *modal) {
            const auto *box = qobject_cast<QMessageBox *>(modal);
            seen.titles << modal->windowTitle();
            seen.texts << (box ? box->text() : QString());
            ModalWatcher::dismiss(modal);
        });
        window()->loadSession(session);
        QCOMPARE(sourceLines(), lines);
        QCOMPARE(stopWordsModel()->stringList(), QStringList{QStringLiteral("кот")});
        // saveSession writes UTF-8, so reading the saved copy must raise no further box.
        window()->saveSession(saved);
        window()->loadSession(saved);
    }

    // Exactly two boxes, both from the first read; a third would mean the rewritten session was
    // not read as UTF-8.
    QCOMPARE(seen.titles, (QStringList{QStringLiteral("Кодировка файла"), QStringLiteral("Кодировка файла")}));
    QVERIFY2(seen.texts.at(0).contains(QStringLiteral("source_text.txt"))
                 && seen.texts.at(0).contains(QStringLiteral("windows-1251")), qPrintable(seen.texts.at(0)));
    QVERIFY2(seen.texts.at(1).contains(QStringLiteral("stop_words.txt"))
                 && seen.texts.at(1).contains(QStringLiteral("windows-1251")), qPrintable(seen.texts.at(1)));
    // The saved files are compared byte for byte with the UTF-8 text, and the stop words file
    // keeps its trailing newline.
    QCOMPARE(TestFiles::read(saved + QStringLiteral("/source_text.txt")), QStringLiteral("купить кота\nпёс").toUtf8());
    QCOMPARE(TestFiles::read(saved + QStringLiteral("/stop_words.txt")), QStringLiteral("кот\n").toUtf8());
    QCOMPARE(sourceLines(), lines);
}

void TstFileCommands::copiesResultToClipboard_data()
{
    QTest::addColumn<QStringList>("lines");
    const QStringList many = numberedLines(400);
    QTest::newRow("empty") << QStringList();
    QTest::newRow("three lines") << QStringList{QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")};
    QTest::newRow("empty lines at both ends") << QStringList{QString(), QStringLiteral("два"), QString()};
    // The copy must take every line, not only those the view has loaded.
    QTest::newRow("more than the loaded window") << many;
}

void TstFileCommands::copiesResultToClipboard()
{
    QFETCH(QStringList, lines);

    loadSource(lines);
    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(resultLines(), lines);
    // A known earlier text, so a copy that does nothing is caught.
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));

    click(QStringLiteral("btnCopyResultToClipboard"));

    // An empty result gives an empty clipboard; empty lines at either end survive as a leading and
    // a trailing \n.
    QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n'));
}

void TstFileCommands::clipboardLimit_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("copied");

    // The result joined is 13 characters, the stop words 3.
    QTest::newRow("result over the limit") << QStringLiteral("btnCopyResultToClipboard") << "12" << false;
    // At 13 the copy goes through, so a text exactly at the limit is allowed.
    QTest::newRow("result at the limit") << QStringLiteral("btnCopyResultToClipboard") << "13" << true;
    // The one stop word "кот" has 3 characters, one over this limit.
    QTest::newRow("stop words over the limit") << QStringLiteral("btnCopyStopWordsToClipboard") << "2" << false;
}

// A text too long for the clipboard is refused with a box, the clipboard
// keeps what it had, and the window goes on working.
void TstFileCommands::clipboardLimit()
{
    QFETCH(QString, button);
    QFETCH(QString, limit);
    QFETCH(bool, copied);

    prepareState();
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
    // Set only around the click and unset right after, so no other row or test runs with it.
    qputenv("CLEARLINES_CLIPBOARD_LIMIT", limit.toLatin1());
    const BoxesSeen seen = clickAnswerAndRead(button, QString());
    qunsetenv("CLEARLINES_CLIPBOARD_LIMIT");

    if (copied) {
        QCOMPARE(seen.titles, QStringList());
        QCOMPARE(QGuiApplication::clipboard()->text(), result.join('\n'));
        return;
    }
    QCOMPARE(seen.titles, QStringList{QStringLiteral("Ошибка копирования")});
    QVERIFY2(seen.texts.at(0).startsWith(QStringLiteral("Текст слишком велик для буфера обмена"))
                 && seen.texts.at(0).contains(QStringLiteral("Сохраните его в файл")),
             qPrintable(seen.texts.at(0)));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("прежнее"));
    // With the variable gone, copying the result works again, which shows the refusal left the
    // window usable.
    click(QStringLiteral("btnCopyResultToClipboard"));
    QCOMPARE(QGuiApplication::clipboard()->text(), result.join('\n'));
}

void TstFileCommands::saveOntoFileWithSecondName_data()
{
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<bool>("cacheBlocked");
    QTest::addColumn<bool>("written");

    QTest::newRow("written in place") << true << false << true;
    QTest::newRow("declined") << false << false << false;
    QTest::newRow("no copy can be made") << true << true << false;
}

// A file with another name cannot be replaced whole without that name
// keeping the old text: the save asks, keeps a copy of the old content in
// the cache folder while it writes in place, and removes it afterwards.
void TstFileCommands::saveOntoFileWithSecondName()
{
    QFETCH(bool, agreed);
    QFETCH(bool, cacheBlocked);
    QFETCH(bool, written);

    prepareState();
    const QString target = workPath(QStringLiteral("result.txt"));
    const QString other = workPath(QStringLiteral("other-name.txt"));
    QVERIFY(TestFiles::write(target, "old\n"));
    // ::link makes other-name.txt a hard link to result.txt, so both names must show the same
    // bytes after the save.
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
    // remove() clears a file left at the cache path and removeRecursively() clears a folder, so
    // each row starts with no cache folder.
    QFile::remove(cacheDirectory());
    QVERIFY(QDir(cacheDirectory()).removeRecursively());
    if (cacheBlocked)
        QVERIFY(TestFiles::write(cacheDirectory(), "a file where the folder would be"));

    QStringList titles;
    const ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            // Answered from a zero timer, so accept() can raise the in-place question while the
            // watcher is not busy answering.
            QTimer::singleShot(0, modal, [modal, target] { FileDialogAnswer::answer(modal, target); });
            return;
        }
        titles << box->windowTitle();
        const bool ours = box->windowTitle() == QStringLiteral("Запись на месте");
        // Only the in-place question gets No, and only when the row declines; every other box gets
        // Yes, or Ok when it has no Yes button.
        QAbstractButton *button = box->button(ours && !agreed ? QMessageBox::No : QMessageBox::Yes);
        QTest::mouseClick(button ? button : box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    click(QStringLiteral("btnSaveResultToFile"));

    QVERIFY2(titles.contains(QStringLiteral("Запись на месте")), qPrintable(titles.join('|')));
    // When the save is declined or no copy can be made, both names must still show the old
    // content.
    const QByteArray expected = written ? result.join('\n').toUtf8() : QByteArray("old\n");
    QCOMPARE(TestFiles::read(target), expected);
    QCOMPARE(TestFiles::read(other), expected);
    if (cacheBlocked)
        QVERIFY(QFile::remove(cacheDirectory()));
    else
        QCOMPARE(TestFiles::entries(cacheDirectory()), QStringList());
}

// A copy in the cache folder means a write in place was cut short.
void TstFileCommands::copyLeftByACrashIsNamed()
{
    // The window is destroyed first, so the leftover files are in place before a new window looks
    // for them.
    destroyWindow();
    const QString original = workPath(QStringLiteral("result.txt"));
    // A .copy file and its .origin companion, which holds the encoded path of the file the copy
    // came from.
    const QString copy = cacheDirectory() + QStringLiteral("/result.txt.20261212-101010-000.copy");
    QVERIFY(TestFiles::write(copy, "old\n"));
    QVERIFY(TestFiles::write(cacheDirectory() + QStringLiteral("/result.txt.20261212-101010-000.origin"),
                             QFile::encodeName(original)));
    createWindow();
    BoxesSeen seen;
    {
        const ModalWatcher watcher([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            seen.titles << modal->windowTitle();
            seen.texts << (box ? box->text() : QString());
            ModalWatcher::dismiss(modal);
        });
        // The report appears when the window is shown, so the watcher must be alive around
        // showWindow().
        showWindow();
    }
    // The cache folder is cleared before the checks, so a failed check does not leave the
    // leftovers to later tests.
    QVERIFY(QDir(cacheDirectory()).removeRecursively());
    QCOMPARE(seen.titles, QStringList{QStringLiteral("Копии после сбоя")});
    QVERIFY2(seen.texts.at(0).contains(copy) && seen.texts.at(0).contains(original), qPrintable(seen.texts.at(0)));
}

void TstFileCommands::clearButtonClearsOnlyItsEditor_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("sourceAfter");
    QTest::addColumn<QStringList>("resultAfter");

    QTest::newRow("source") << QStringLiteral("btnClearSourceText") << QStringList() << result;
    QTest::newRow("result") << QStringLiteral("btnClearResultText") << source << QStringList();
}

void TstFileCommands::clearButtonClearsOnlyItsEditor()
{
    QFETCH(QString, button);
    QFETCH(QStringList, sourceAfter);
    QFETCH(QStringList, resultAfter);

    prepareState();
    click(button);

    QCOMPARE(sourceLines(), sourceAfter);
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
    QCOMPARE(resultLines(), resultAfter);
}

void TstFileCommands::failedFileCommandSaysWhy_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("title");

    QTest::newRow("load") << QStringLiteral("btnLoadSourceTextFromFile") << true
                          << QStringLiteral("Ошибка при загрузке исходного текста");
    // For the save no file exists beforehand, so the folder stands where a new file was to be
    // created.
    QTest::newRow("save") << QStringLiteral("btnSaveResultToFile") << false
                          << QStringLiteral("Ошибка сохранения результата");
}

// Once the dialog has taken the name, a folder takes the file's place: the
// texts stay, the folder is left alone, and a box names the file.
void TstFileCommands::failedFileCommandSaysWhy()
{
    QFETCH(QString, button);
    QFETCH(bool, fileExists);
    QFETCH(QString, title);

    prepareState();
    const QString fileName = workPath(QStringLiteral("занято.txt"));
    if (fileExists)
        QVERIFY(TestFiles::write(fileName, QByteArrayLiteral("text")));
    QStringList titles;
    QString text;
    {
        const ModalWatcher watcher([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                titles << box->windowTitle();
                text = box->text();
                ModalWatcher::dismiss(modal);
                return;
            }
            // The swap below runs right after the dialog accepts, inside the same callback, before
            // the command goes on to use the name.
            FileDialogAnswer::answer(modal, fileName);
            // The file is removed before mkdir, since a folder cannot be made over an existing
            // file.
            QFile::remove(fileName);
            QDir().mkdir(fileName);
        });
        click(button);
    }

    QCOMPARE(titles, QStringList{title});
    // A folder has no content to keep, and the file was not to be made.
    QVERIFY2(text.contains(fileName) && text.endsWith(QStringLiteral(": это папка, а не файл.")), qPrintable(text));
    QCOMPARE(sourceLines(), source);
    QCOMPARE(resultLines(), result);
    QVERIFY(QFileInfo(fileName).isDir());
    // The folder stays empty: the command wrote nothing into it.
    QCOMPARE(TestFiles::entries(fileName), QStringList());
}

QString TstFileCommands::note() const
{
    return window()->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

void TstFileCommands::successIsNoted_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("said");

    // Grouped as the headings group them; the final empty line is no phrase.
    QTest::newRow("save") << QStringLiteral("btnSaveResultToFile")
                          << QStringLiteral("Сохранено строк: 6\u00A0050 в файл «phrases_clean.txt»");
    // Copying opens no dialog, so for the copy rows the file name goes unused and found stays
    // false.
    QTest::newRow("copy result") << QStringLiteral("btnCopyResultToClipboard")
                                 << QStringLiteral("Скопировано строк: 6\u00A0050");
    QTest::newRow("copy stop words") << QStringLiteral("btnCopyStopWordsToClipboard")
                                     << QStringLiteral("Скопировано минус-слов: 1");
}

void TstFileCommands::successIsNoted()
{
    QFETCH(QString, button);
    QFETCH(QString, said);
    // The numbered lines hold no stop word, so all of them and the final empty line pass
    // processing unchanged.
    loadSource(numberedLines(6050) + QStringList{QString()});
    stopWordsModel()->setStringList(stopWords);
    click(QStringLiteral("btnProcessSourceText"));
    // Processing leaves the note empty, so the note checked later can only come from the command.
    QCOMPARE(note(), QString());

    const FileDialogAnswer::Seen seen = clickAndAnswer(button, workPath(QStringLiteral("phrases_clean.txt")));

    QCOMPARE(seen.found, button == QLatin1String("btnSaveResultToFile"));
    QCOMPARE(note(), said);
}

// The box says what went wrong; the note of the save before must not
// contradict it.
void TstFileCommands::failedSaveRemovesNote()
{
    loadSource(numberedLines(1000));
    click(QStringLiteral("btnProcessSourceText"));
    // A first save without any limit puts a success note in place.
    clickAndAnswer(QStringLiteral("btnSaveResultToFile"), workPath(QStringLiteral("first.txt")));
    // 1000 is shown with a no-break space as the thousands separator.
    QVERIFY2(note().startsWith(QStringLiteral("Сохранено строк: 1\u00A0000 ")), qPrintable(note()));

    BoxesSeen seen;
    {
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        seen = clickAnswerAndRead(QStringLiteral("btnSaveResultToFile"), workPath(QStringLiteral("second.txt")));
    }

    QCOMPARE(seen.titles, QStringList{QStringLiteral("Ошибка сохранения результата")});
    // The failed save must clear the note instead of keeping the first save's success.
    QCOMPARE(note(), QString());
}

// The attribute only counts when set before the application object exists.
int main(int argc, char *argv[])
{
    // With native dialogs off, QFileDialog is a widget whose name field FileDialogAnswer can find
    // and fill.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TstFileCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filecommands.moc"
