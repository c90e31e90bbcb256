/*
 * Drives the stop-word list's load, save and tidy commands through the window's buttons and menus.
 * File dialogs, and every message box that follows them, are answered by FileDialogAnswer, which
 * returns the titles and texts of the boxes shown. Tests seed the list with loadState, then
 * compare the model, the files on disk and the box texts. Two failure tests make the system itself
 * refuse the work: a link to /proc/self/mem for reading, and a file size limit for writing.
 * Loading and tidying end with one Ctrl+Z to show that each change is a single undo step.
 */
#include "filedialoganswer.h"
#include "filesizelimit.h"
#include "menuchooser.h"
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringListModel>
#include <QTextCodec>
#include <QToolButton>
#include <QtTest>

using Said = FileDialogAnswer::Boxes;

// The stop-word list to and from files and tidied, through the real buttons
// and dialogs; each change is one step to undo.
class TstListTools : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveAndLoadRoundTrip_data();
    void saveAndLoadRoundTrip();
    void loadAddsFileEntries_data();
    void loadAddsFileEntries();
    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();
    void failedLoadSaysWhy();
    void failedSaveKeepsOldFile();
    void tidy_data();
    void tidy();

private:
    // Clicks, answers the file dialog with the name (cancels when empty)
    // and every box after it.
    Said clickAndAnswer(const QString &button, const QString &fileName, FileDialogAnswer::Seen *seen = nullptr);
    // Undo is sent as the Ctrl+Z shortcut to the window, as a user would press it.
    void undo();
};

void TstListTools::initTestCase()
{
    enterCaseDirectory();
}

void TstListTools::init()
{
    createWindow();
    showWindow();
}

void TstListTools::cleanup()
{
    leaveWorkDirectory();
}

Said TstListTools::clickAndAnswer(const QString &button, const QString &fileName, FileDialogAnswer::Seen *seen)
{
    return FileDialogAnswer::whileRunningWithBoxes([&] { click(button); }, fileName, seen);
}

void TstListTools::undo()
{
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
}

void TstListTools::saveAndLoadRoundTrip_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("bytes");

    // Each entry becomes one line ending in "\n"; an empty list gives no bytes at all.
    QTest::newRow("plain") << QStringList{"кот", "б/у", "купить кота"} << QByteArray("кот\nб/у\nкупить кота\n");
    // Empty entries and the spaces and tab around an entry are written and read back as they are.
    QTest::newRow("empty entries and spaces kept")
        << QStringList{"", " кот\t", ""} << QByteArray("\n кот\t\n\n");
    QTest::newRow("empty list") << QStringList() << QByteArray();
}

// Saved as the session keeps the list, read back exactly; the loaded
// entries go after those already there.
void TstListTools::saveAndLoadRoundTrip()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, bytes);
    // The first argument is the source, left empty; only the stop-word list is seeded.
    loadState({}, words);
    const QString fileName = workPath(QStringLiteral("список.txt"));

    FileDialogAnswer::Seen seen;
    const Said saved = clickAndAnswer(QStringLiteral("btnSaveStopWordsToFile"), fileName, &seen);
    // A save into a new file shows no message box.
    QCOMPARE(saved.titles, QStringList());
    QCOMPARE(seen.title, QStringLiteral("Сохранение минус-слов"));
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(TestFiles::read(fileName), bytes);

    // The list is replaced by one entry, so the load must add the file's entries after it.
    loadState({}, {QStringLiteral("прежнее")});
    const Said loaded = clickAndAnswer(QStringLiteral("btnLoadStopWordsFromFile"), fileName, &seen);
    QCOMPARE(loaded.titles, QStringList());
    QCOMPARE(seen.title, QStringLiteral("Загрузка минус-слов"));
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(stopWordsModel()->stringList(), QStringList{QStringLiteral("прежнее")} + words);
}

void TstListTools::loadAddsFileEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    // Empty when nothing is to be said about the encoding.
    QTest::addColumn<QString>("said");

    // The final line feed ends the last line and does not add an empty entry.
    QTest::newRow("final line feed adds nothing") << QByteArray("кот\nпёс\n") << QStringList{"кот", "пёс"}
                                                  << QString();
    QTest::newRow("no final line feed") << QByteArray("кот\nпёс") << QStringList{"кот", "пёс"} << QString();
    // "кот\n\n" gives "кот" and "": only the last line feed is treated as a terminator.
    QTest::newRow("an empty line before the end stays") << QByteArray("кот\n\n") << QStringList{"кот", ""}
                                                        << QString();
    // The CR of each CR LF pair is removed along with the LF.
    QTest::newRow("CR LF") << QByteArray("кот\r\nпёс\r\n") << QStringList{"кот", "пёс"} << QString();
    // The bytes come from the windows-1251 codec, so the loader must recognise them and say which
    // encoding it used.
    QTest::newRow("Windows-1251")
        << QTextCodec::codecForName("windows-1251")->fromUnicode(QStringLiteral("кот\nпёс\n"))
        << QStringList{"кот", "пёс"} << QStringLiteral("windows-1251");
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xFF\xFE\x3A\x04\x3E\x04\x42\x04\x0A\x00", 10)
                                     << QStringList{"кот"} << QStringLiteral("UTF-16LE");
}

void TstListTools::loadAddsFileEntries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(QString, said);
    const QStringList before{QStringLiteral("слон")};
    loadState({}, before);
    const QString fileName = workPath(QStringLiteral("words.txt"));
    QVERIFY(TestFiles::write(fileName, bytes));

    const Said boxes = clickAndAnswer(QStringLiteral("btnLoadStopWordsFromFile"), fileName);

    // The file's entries go after the existing "слон", in file order.
    QCOMPARE(stopWordsModel()->stringList(), before + entries);
    if (said.isEmpty()) {
        QCOMPARE(boxes.titles, QStringList());
    } else {
        QCOMPARE(boxes.titles, QStringList{QStringLiteral("Кодировка файла")});
        // The single box must name both the file and the encoding it was read in.
        QVERIFY2(boxes.texts.at(0).contains(fileName) && boxes.texts.at(0).contains(said),
                 qPrintable(boxes.texts.at(0)));
    }
    // One undo takes back the whole load, whatever the number of entries.
    undo();
    QCOMPARE(stopWordsModel()->stringList(), before);
}

void TstListTools::cancelledDialogChangesNothing_data()
{
    QTest::addColumn<QString>("button");

    QTest::newRow("load") << QStringLiteral("btnLoadStopWordsFromFile");
    QTest::newRow("save") << QStringLiteral("btnSaveStopWordsToFile");
}

void TstListTools::cancelledDialogChangesNothing()
{
    QFETCH(QString, button);
    const QStringList words{QStringLiteral("кот")};
    loadState({}, words);
    // A snapshot of the work directory, so a cancelled save can be shown to have created no file.
    const QStringList filesBefore = TestFiles::entries(workDirectory());

    FileDialogAnswer::Seen seen;
    const Said said = clickAndAnswer(button, QString(), &seen);

    QVERIFY(seen.found);
    // Load and save offer the same two filters, with the text-file filter first.
    QCOMPARE(seen.nameFilters, (QStringList{QStringLiteral("Текстовые файлы (*.txt *.csv *.tsv)"), QStringLiteral("Все файлы (*)")}));
    QCOMPARE(said.titles, QStringList());
    QCOMPARE(stopWordsModel()->stringList(), words);
    QCOMPARE(TestFiles::entries(workDirectory()), filesBefore);
}

// Reading the memory of a process from its start fails after the open
// succeeded, as a failing disk does.
void TstListTools::failedLoadSaysWhy()
{
    const QStringList words{QStringLiteral("кот")};
    loadState({}, words);
    const QString fileName = workPath(QStringLiteral("failing.txt"));
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), fileName));

    const Said said = clickAndAnswer(QStringLiteral("btnLoadStopWordsFromFile"), fileName);

    QCOMPARE(said.titles, QStringList{QStringLiteral("Ошибка при загрузке минус-слов")});
    // The message carries the file name and the system's error text for the failed read.
    QVERIFY2(said.texts.at(0).contains(fileName) && said.texts.at(0).contains(QStringLiteral("Input/output error")),
             qPrintable(said.texts.at(0)));
    // A failed read leaves the list as it was.
    QCOMPARE(stopWordsModel()->stringList(), words);
}

// A file size limit under the list's size fails the write, as a full disk does.
void TstListTools::failedSaveKeepsOldFile()
{
    // Each entry is about 24 to 26 bytes in UTF-8, so the list is roughly 25 KB, far above the
    // 4096-byte limit.
    QStringList many;
    for (int i = 0; i < 1000; ++i)
        many << QStringLiteral("минус-слово %1").arg(i);
    loadState({}, many);
    // The session follows the list; its own write must be done before the limit.
    waitUntilSessionWritten();
    const QString fileName = workPath(QStringLiteral("words.txt"));
    // An existing file whose content must survive the failed save.
    QVERIFY(TestFiles::write(fileName, "old\n"));

    Said said;
    {
        // The limit lasts only for this block, so the file can be read afterwards without it.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        said = clickAndAnswer(QStringLiteral("btnSaveStopWordsToFile"), fileName);
    }

    // The dialog's question whether to replace the file comes first.
    QCOMPARE(said.titles.size(), 2);
    QCOMPARE(said.titles.at(1), QStringLiteral("Ошибка сохранения минус-слов"));
    QVERIFY2(said.texts.at(1).contains(fileName) && said.texts.at(1).contains(QStringLiteral("файл слишком велик")),
             qPrintable(said.texts.at(1)));
    // The old content is still there after the failed write.
    QCOMPARE(TestFiles::read(fileName), QByteArray("old\n"));
    // Only words.txt carries "words" in its name, so the failed save leaves no other file behind.
    QCOMPARE(TestFiles::entries(workDirectory()).filter(QStringLiteral("words")), QStringList{"words.txt"});
}

void TstListTools::tidy_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("sort");
    QTest::addColumn<QStringList>("tidied");
    QTest::addColumn<QString>("said");

    // Trace: "" and " " are empty, so 2; "ИКЕА" and "Икеа" repeat "икеа" regardless of case, and
    // the second "кот" repeats the first, so 3. The first spelling of each entry is kept.
    QTest::newRow("empty entries and repeats")
        << QStringList{"икеа", "", "ИКЕА", "кот", " ", "Икеа", "кот"} << false << QStringList{"икеа", "кот"}
        << QStringLiteral("Удалено пустых: 2, повторов: 3.");
    // A non-breaking space and tabs count as whitespace at the ends.
    QTest::newRow("whitespace at the ends")
        << QStringList{" кот", "пёс\u00a0", "\tслон\t"} << false << QStringList{"кот", "пёс", "слон"}
        << QStringLiteral("Убраны пробелы по краям: 3.");
    // " Арбуз" is trimmed and then repeats "арбуз"; the rest is sorted alphabetically.
    QTest::newRow("sorted on request")
        << QStringList{"яблоко", "арбуз", " Арбуз", ""} << true << QStringList{"арбуз", "яблоко"}
        << QStringLiteral("Удалено пустых: 1, повторов: 1. Список упорядочен по алфавиту.");
    QTest::newRow("already tidy") << QStringList{"кот", "пёс"} << false << QStringList{"кот", "пёс"}
                                  << QStringLiteral("Минус-слова уже в порядке: ничего не изменилось.");
}

// The button tidies; its menu also offers tidying with sorting.
void TstListTools::tidy()
{
    QFETCH(QStringList, words);
    QFETCH(bool, sort);
    QFETCH(QStringList, tidied);
    QFETCH(QString, said);
    loadState({}, words);
    // A tool button whose arrow opens a menu with the sorting variant.
    auto *button = window()->findChild<QToolButton *>(QStringLiteral("btnTidyStopWords"));

    Said boxes;
    {
        const ModalWatcher watcher([&](QWidget *modal) {
            boxes.titles << modal->windowTitle();
            boxes.texts << qobject_cast<QMessageBox *>(modal)->text();
            ModalWatcher::dismiss(modal);
        });
        if (sort)
            QVERIFY(MenuChooser::fromArrow(button, QStringLiteral("Навести порядок и упорядочить по алфавиту")));
        else
            click(QStringLiteral("btnTidyStopWords"));
        // Polls the event loop until exactly one box with this title has been recorded; the
        // watcher goes away at the end of the block.
        QTRY_COMPARE(boxes.titles, QStringList{QStringLiteral("Порядок в минус-словах")});
    }

    QCOMPARE(boxes.texts, QStringList{said});
    QCOMPARE(stopWordsModel()->stringList(), tidied);
    // A single undo restores the original list, including its order and its empty entries.
    undo();
    QCOMPARE(stopWordsModel()->stringList(), words);
}

QTEST_MAIN(TstListTools)
#include "tst_listtools.moc"
