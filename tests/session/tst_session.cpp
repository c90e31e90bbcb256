/*
 * Drives the main word-clearing window through a fixture to check how it loads, follows and saves
 * its session folder: two text files, plus a lock file while a window holds the folder. Each test
 * gets a fresh window from init, but only tests that call showWindow load a session, and
 * destroyWindow is where the closing save is checked. Files are planted with TestFiles before the
 * window sees them and read back as raw bytes, so every comparison pins the exact on-disk format.
 * Modal boxes are caught by a ModalWatcher, whose titles() lists what appeared and whose optional
 * callback answers each box.
 */
#include "filesizelimit.h"
#include "modalwatcher.h"
#include "stringlisttextedit.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <memory>

#include <unistd.h>

// What a message box showed when the test answered it.
struct MessageSeen
{
    // Filled by answerMessageBox from the box it answered; stays empty when no box, or a modal of
    // another class, was seen, so text checks then fail.
    QString title;
    QString text;
    // The standard-button flags only; buttonCount below counts every button, custom ones included,
    // so together they show that Ok is set and nothing else was added.
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
    // NoIcon by default, so comparing with Critical also fails when no box was answered.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Defaults to true so that a check for a parentless box cannot pass on a MessageSeen that no
    // box ever filled.
    bool hasParent = true;
};

// The session directory: loaded at the first show, saved when the window is
// destroyed, and the two public slots on any path. Every test runs in a
// fresh working directory, where "last_session" lives.
class TstSession : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    // Runs once, before the first init.
    void initTestCase();
    // Per test: a new temporary folder outside the work directory, then a window that is created
    // but not shown, so no session is read until the test calls showWindow.
    void init();
    // The temporary folder is dropped after leaving the work directory, so nothing from one test
    // reaches the next.
    void cleanup();

    // Each X_data and X pair is one data-driven test: QtTest runs X once per row that X_data adds.
    void firstStartWithoutSession();
    void stopWordFileRoundTrip_data();
    void stopWordFileRoundTrip();
    void sourceFileRoundTrip_data();
    void sourceFileRoundTrip();
    void loadedStopWordsAreMarked();
    void hideAndShowDoesNotReload();
    void loadTakesWhatItFinds_data();
    void loadTakesWhatItFinds();
    void unreadableStopWordFileIsReported_data();
    void unreadableStopWordFileIsReported();
    void regularFileInPlaceOfSessionFolder();
    void slotsWorkOnAnyPath_data();
    void slotsWorkOnAnyPath();
    void failedWriteKeepsPreviousSession();
    void stopWordPathTakenByDirectory();
    void quittingLikeTheProgramSavesSession();
    void neverShownWritesNothing_data();
    void neverShownWritesNothing();
    void unreadableSessionFileIsKept_data();
    void unreadableSessionFileIsKept();
    void secondWindowLeavesSessionAlone();
    void lockOfAnotherMachine_data();
    void lockOfAnotherMachine();
    void failedFollowingIsSaid();
    void legacyEncodingKeptUntilChanged();
    void changedOnDiskAtClose_data();
    void changedOnDiskAtClose();
    void sessionFileWithSecondNameReplacedWhole();

private:
    // The given layout in the directory: "both", "source", "stopWords",
    // "neither", "missing" or "file" (a regular file in its place).
    void prepareSession(const QString &directory, const QString &layout);

    // A temporary folder outside the work directory, made fresh in init and deleted in cleanup;
    // used for absolute paths and for sessions that must not be the window's own.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
};

namespace {

// Two fixed sessions: the first pair is loaded before a second load replaces it, the other pair is
// what prepareSession writes, so a test can tell which load a list came from.
const QStringList firstSource{QStringLiteral("кот в сапогах"), QStringLiteral("злой пёс")};
const QStringList firstStopWords{QStringLiteral("кот")};
const QStringList otherSource{QStringLiteral("пёс и кот")};
const QStringList otherStopWords{QStringLiteral("пёс")};

// Lines joined by line feeds with none after the last, as the source file is saved: {"a","b"}
// gives "a\nb", and a list of one empty line gives no bytes at all, the same as an empty list.
QByteArray sourceBytes(const QStringList &lines)
{
    return lines.join('\n').toUtf8();
}

// Each word ends with its own line feed, as stop words are saved: {"a","b"} gives "a\nb\n", {""}
// gives "\n" and an empty list gives no bytes.
QByteArray stopWordBytes(const QStringList &words)
{
    QByteArray bytes;
    for (const QString &word : words)
        bytes += word.toUtf8() + '\n';
    return bytes;
}

// Records what a message box showed, then answers it; meant to be called from a ModalWatcher
// callback.
MessageSeen answerMessageBox(QWidget *modal)
{
    MessageSeen seen;
    auto *box = qobject_cast<QMessageBox *>(modal);
    // A modal that is not a QMessageBox is closed through the watcher and reported as a default
    // MessageSeen.
    if (!box) {
        ModalWatcher::dismiss(modal);
        return seen;
    }
    // Everything is captured before the box is answered.
    seen = {box->windowTitle(), box->text(), box->standardButtons(), box->buttons().size(), box->icon(),
            box->parentWidget() != nullptr};
    // Ok is clicked when the box has it; a box without Ok is closed through ModalWatcher::dismiss
    // instead.
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        ModalWatcher::dismiss(modal);
    return seen;
}

// The add-words window: the only other visible top-level widget.
QWidget *inputWindow(const QWidget *mainWindow)
{
    // The main window and hidden widgets are skipped, and having a QPlainTextEdit child is what
    // marks the add-words window.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != mainWindow && widget->isVisible() && widget->findChild<QPlainTextEdit *>())
            return widget;
    }
    // Null once the add-words window has closed, which quittingLikeTheProgramSavesSession checks
    // after the event loop ends.
    return nullptr;
}

} // namespace

void TstSession::initTestCase()
{
    enterCaseDirectory();
}

void TstSession::init()
{
    m_elsewhere.reset(new QTemporaryDir);
    QVERIFY(m_elsewhere->isValid());
    createWindow();
}

void TstSession::cleanup()
{
    leaveWorkDirectory();
    m_elsewhere.reset();
}

// For "file" a regular file takes the directory's name and nothing else happens; for "missing"
// nothing is made; every other layout makes the directory and then the files its name asks for, so
// "neither" leaves an empty directory.
void TstSession::prepareSession(const QString &directory, const QString &layout)
{
    if (layout == QLatin1String("file")) {
        QVERIFY(TestFiles::write(directory, QByteArrayLiteral("not a directory")));
        return;
    }
    if (layout == QLatin1String("missing"))
        return;
    QVERIFY(QDir().mkpath(directory));
    if (layout == QLatin1String("both") || layout == QLatin1String("source"))
        QVERIFY(TestFiles::write(directory + QStringLiteral("/source_text.txt"), sourceBytes(otherSource)));
    if (layout == QLatin1String("both") || layout == QLatin1String("stopWords"))
        QVERIFY(TestFiles::write(directory + QStringLiteral("/stop_words.txt"), stopWordBytes(otherStopWords)));
}

// With no last_session at all, showing creates the folder, the lock and two session files without
// any box, and destroying removes only the lock.
void TstSession::firstStartWithoutSession()
{
    {
        const ModalWatcher watcher;
        showWindow();
        // Lets queued events run so that a box posted just after the show is still counted.
        QCoreApplication::processEvents();
        QCOMPARE(watcher.titles(), QStringList());
    }
    QCOMPARE(sourceLines(), QStringList());
    QCOMPARE(stopWordsModel()->rowCount(), 0);
    QCOMPARE(resultLines(), QStringList());
    // The lock that keeps other windows out, and the session followed at once.
    QCOMPARE(TestFiles::entries(workDirectory()), QStringList{QStringLiteral("last_session")});
    // Polled up to diskTimeoutMs because the files appear after the show returns; the lock is
    // there only while the window lives.
    QTRY_COMPARE_WITH_TIMEOUT(TestFiles::entries(workPath(QStringLiteral("last_session"))),
                              (QStringList{QStringLiteral("session.lock"), QStringLiteral("source_text.txt"),
                                           QStringLiteral("stop_words.txt")}),
                              diskTimeoutMs);

    destroyWindow();

    QCOMPARE(TestFiles::entries(workDirectory()), QStringList{QStringLiteral("last_session")});
    QCOMPARE(TestFiles::entries(workPath(QStringLiteral("last_session"))),
             (QStringList{QStringLiteral("source_text.txt"), QStringLiteral("stop_words.txt")}));
    // Empty lists are saved as empty files, not as missing ones.
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("last_session/source_text.txt"))), QByteArray());
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("last_session/stop_words.txt"))), QByteArray());
}

void TstSession::stopWordFileRoundTrip_data()
{
    // Columns: the planted bytes, the list the load must give, and the bytes a save must write
    // back.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray oneTwo = QStringLiteral("один\nдва\n").toUtf8();
    const QStringList oneTwoWords{QStringLiteral("один"), QStringLiteral("два")};
    QTest::newRow("two words") << oneTwo << oneTwoWords << oneTwo;
    // A last word without a terminator is still read, and the save adds the line feed back.
    QTest::newRow("no final terminator") << QStringLiteral("один\nдва").toUtf8() << oneTwoWords << oneTwo;
    // CR LF endings are read as plain line breaks and written back as LF only.
    QTest::newRow("CR LF") << QStringLiteral("один\r\nдва\r\n").toUtf8() << oneTwoWords << oneTwo;
    // Empty lines are kept as empty words, in place, and saved again as empty lines.
    QTest::newRow("empty line in the middle")
        << QStringLiteral("один\n\nдва\n").toUtf8() << QStringList{QStringLiteral("один"), QString(), QStringLiteral("два")}
        << QStringLiteral("один\n\nдва\n").toUtf8();
    QTest::newRow("empty line at the end")
        << QStringLiteral("один\n\n").toUtf8() << QStringList{QStringLiteral("один"), QString()}
        << QStringLiteral("один\n\n").toUtf8();
    // Duplicates and case variants are kept in order, not merged.
    QTest::newRow("duplicate") << QStringLiteral("кот\nКот\nкот\n").toUtf8()
                               << QStringList{QStringLiteral("кот"), QStringLiteral("Кот"), QStringLiteral("кот")}
                               << QStringLiteral("кот\nКот\nкот\n").toUtf8();
    QTest::newRow("single empty word") << QByteArray("\n") << QStringList{QString()} << QByteArray("\n");
    QTest::newRow("empty file") << QByteArray() << QStringList() << QByteArray();
    // Leading, trailing and doubled spaces stay part of the word.
    QTest::newRow("spaces kept") << QStringLiteral(" купить  кот \n").toUtf8()
                                 << QStringList{QStringLiteral(" купить  кот ")}
                                 << QStringLiteral(" купить  кот \n").toUtf8();
}

// File to list, list to the same bytes, and those bytes to the same list.
void TstSession::stopWordFileRoundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, words);
    QFETCH(QByteArray, saved);

    showWindow();
    QVERIFY(TestFiles::write(workPath(QStringLiteral("in/stop_words.txt")), file));
    // loadSession reads from any folder, not only the window's own; the source file is missing
    // here.
    window()->loadSession(workPath(QStringLiteral("in")));
    QCOMPARE(stopWordsModel()->stringList(), words);

    window()->saveSession(workPath(QStringLiteral("out")));
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("out/stop_words.txt"))), saved);

    // The model is emptied through the button so the reload shows that the saved bytes alone give
    // back the list.
    click(QStringLiteral("btnClearStopWords"));
    QCOMPARE(stopWordsModel()->rowCount(), 0);
    window()->loadSession(workPath(QStringLiteral("out")));
    QCOMPARE(stopWordsModel()->stringList(), words);
}

void TstSession::sourceFileRoundTrip_data()
{
    // A source file is split on every line feed, so a final feed makes a last empty line: "\n"
    // gives two empty lines, and only an empty file gives no lines.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("no final line feed") << QStringLiteral("раз\n\nдва").toUtf8()
                                        << QStringList{QStringLiteral("раз"), QString(), QStringLiteral("два")};
    QTest::newRow("final line feed") << QStringLiteral("раз\nдва\n").toUtf8()
                                     << QStringList{QStringLiteral("раз"), QStringLiteral("два"), QString()};
    QTest::newRow("single line feed") << QByteArray("\n") << QStringList{QString(), QString()};
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void TstSession::sourceFileRoundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);

    showWindow();
    QVERIFY(TestFiles::write(workPath(QStringLiteral("in/source_text.txt")), file));
    window()->loadSession(workPath(QStringLiteral("in")));
    QCOMPARE(sourceLines(), lines);

    window()->saveSession(workPath(QStringLiteral("out")));
    // Compared with the planted bytes, so the save is the exact inverse of the load: lines joined
    // by line feeds, none added at the end.
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("out/source_text.txt"))), file);
}

void TstSession::loadedStopWordsAreMarked()
{
    // Planted as last_session, so the marks come from the load at the first show.
    const QStringList source{QStringLiteral("купить кот"), QStringLiteral("котлета"), QStringLiteral("КОТ и пёс")};
    const QStringList words{QStringLiteral("пёс"), QStringLiteral("кот")};
    QVERIFY(TestFiles::write(workPath(QStringLiteral("last_session/source_text.txt")), sourceBytes(source)));
    QVERIFY(TestFiles::write(workPath(QStringLiteral("last_session/stop_words.txt")), stopWordBytes(words)));

    showWindow();

    // One entry per source line: the matches in the order they stand in the line, in the line's
    // own case, after "!" and joined by commas; "котлета" gets none because a stop word inside a
    // longer word is not marked, and the third line matches both words despite case and list
    // order.
    QCOMPARE(sourceMarks(), (QStringList{QStringLiteral("!кот"), QString(), QStringLiteral("!КОТ,пёс")}));
    // The table shows the words in file order, not sorted: "пёс" stays before "кот".
    const QAbstractItemModel *shown = window()->findChild<QTableView *>(QStringLiteral("lstStopWords"))->model();
    QCOMPARE(shown->rowCount(), 2);
    QCOMPARE(shown->index(0, 0).data().toString(), words.at(0));
    QCOMPARE(shown->index(1, 0).data().toString(), words.at(1));
}

// The session is read at the first show only; a later show must not bring back what the buttons
// cleared.
void TstSession::hideAndShowDoesNotReload()
{
    prepareSession(workPath(QStringLiteral("last_session")), QStringLiteral("both"));
    showWindow();
    QCOMPARE(sourceLines(), otherSource);
    QCOMPARE(stopWordsModel()->stringList(), otherStopWords);

    click(QStringLiteral("btnClearSourceText"));
    click(QStringLiteral("btnClearStopWords"));
    window()->hide();
    showWindow();

    QCOMPARE(sourceLines(), QStringList());
    QCOMPARE(stopWordsModel()->stringList(), QStringList());
}

void TstSession::loadTakesWhatItFinds_data()
{
    // atFirstShow plants the layout as last_session before the first show; otherwise the first
    // pair is loaded from one folder and the layout from a second folder over it.
    QTest::addColumn<bool>("atFirstShow");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("stopWords");
    QTest::addColumn<QStringList>("marks");

    const QStringList blank{QString()};
    QTest::newRow("first show, both files") << true << "both" << otherSource << otherStopWords
                                            << QStringList{QStringLiteral("!пёс")};
    QTest::newRow("first show, only source") << true << "source" << otherSource << QStringList() << blank;
    QTest::newRow("first show, only stop words") << true << "stopWords" << QStringList() << otherStopWords << blank;

    const QStringList firstMarks{QStringLiteral("!кот"), QString()};
    QTest::newRow("over loaded, both files") << false << "both" << otherSource << otherStopWords
                                             << QStringList{QStringLiteral("!пёс")};
    QTest::newRow("over loaded, only source") << false << "source" << otherSource << QStringList() << blank;
    // The source file is missing, so firstSource stays and is marked against the newly loaded
    // "пёс": "злой пёс" gets "!пёс", the other line nothing.
    QTest::newRow("over loaded, only stop words") << false << "stopWords" << firstSource << otherStopWords
                                                  << QStringList{QString(), QStringLiteral("!пёс")};
    // An empty folder keeps the source but still empties the stop words.
    QTest::newRow("over loaded, neither file") << false << "neither" << firstSource << QStringList()
                                               << QStringList{QString(), QString()};
    // Neither a missing folder nor a file in its place touches the lists, so the first load's
    // marks stay.
    QTest::newRow("over loaded, missing directory") << false << "missing" << firstSource << firstStopWords
                                                    << firstMarks;
    QTest::newRow("over loaded, regular file") << false << "file" << firstSource << firstStopWords << firstMarks;
}

// A missing file leaves the source as it is but empties the stop words; a
// missing directory, or a file in its place, changes nothing. Never a message.
void TstSession::loadTakesWhatItFinds()
{
    QFETCH(bool, atFirstShow);
    QFETCH(QString, layout);
    QFETCH(QStringList, source);
    QFETCH(QStringList, stopWords);
    QFETCH(QStringList, marks);

    const ModalWatcher watcher;
    if (atFirstShow) {
        prepareSession(workPath(QStringLiteral("last_session")), layout);
        showWindow();
    } else {
        showWindow();
        QVERIFY(TestFiles::write(workPath(QStringLiteral("first/source_text.txt")), sourceBytes(firstSource)));
        QVERIFY(TestFiles::write(workPath(QStringLiteral("first/stop_words.txt")), stopWordBytes(firstStopWords)));
        window()->loadSession(workPath(QStringLiteral("first")));
        prepareSession(workPath(QStringLiteral("second")), layout);
        window()->loadSession(workPath(QStringLiteral("second")));
    }
    // Lets queued events run so a box posted after the load would be seen.
    QCoreApplication::processEvents();

    QCOMPARE(sourceLines(), source);
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
    QCOMPARE(sourceMarks(), marks);
    QCOMPARE(watcher.titles(), QStringList());
}

void TstSession::unreadableStopWordFileIsReported_data()
{
    QTest::addColumn<bool>("atFirstShow");

    QTest::newRow("at first show") << true;
    QTest::newRow("over a loaded list") << false;
}

// Running as root, a directory in the file's place is what cannot be opened.
void TstSession::unreadableStopWordFileIsReported()
{
    QFETCH(bool, atFirstShow);

    // At first show the bad files are the window's own last_session; otherwise a separate folder
    // is loaded over a list set by hand.
    const QString directory = workPath(atFirstShow ? QStringLiteral("last_session") : QStringLiteral("bad"));
    QVERIFY(TestFiles::write(directory + QStringLiteral("/source_text.txt"), sourceBytes(otherSource)));
    // Writing a file inside stop_words.txt makes that name a directory, which cannot be opened as
    // a file even with root rights.
    QVERIFY(TestFiles::write(directory + QStringLiteral("/stop_words.txt/inside.txt"), QByteArrayLiteral("кот\n")));
    QFile unreadable(directory + QStringLiteral("/stop_words.txt"));
    // Checks the premise: if the open succeeded, the window would not be meeting an unreadable
    // file.
    QVERIFY(!unreadable.open(QIODevice::ReadOnly | QIODevice::Text));
    if (!atFirstShow) {
        showWindow();
        stopWordsModel()->setStringList(otherStopWords);
    }

    MessageSeen seen;
    {
        // Each box seen overwrites seen, so the single-box check below makes sure it holds that
        // one box.
        const ModalWatcher watcher([&](QWidget *modal) { seen = answerMessageBox(modal); });
        if (atFirstShow)
            showWindow();
        else
            window()->loadSession(directory);
        QCOMPARE(watcher.titles().size(), 1);
    }

    QCOMPARE(seen.title, QStringLiteral("Ошибка при загрузке минус-слов"));
    QVERIFY2(seen.text.contains(QStringLiteral("это не обычный файл")), qPrintable(seen.text));
    // The path appears with native separators.
    QVERIFY2(seen.text.contains(QDir::toNativeSeparators(QFileInfo(unreadable).filePath())), qPrintable(seen.text));
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.buttonCount, 1);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY(!seen.hasParent);
    QCOMPARE(sourceLines(), otherSource);
    // The failed file empties the stop-word list while the source from the same folder still
    // loads, and its only line carries no mark.
    QCOMPARE(stopWordsModel()->stringList(), QStringList());
    QCOMPARE(sourceMarks(), QStringList{QString()});
}

// A file in the session folder's place is left alone; the session goes to
// the user's data folder, and a box says so.
void TstSession::regularFileInPlaceOfSessionFolder()
{
    const QString lastSession = workPath(QStringLiteral("last_session"));
    // last_session is a regular file, so the window cannot use it as its folder.
    QVERIFY(TestFiles::write(lastSession, QByteArrayLiteral("not a directory")));
    MessageSeen seen;
    const ModalWatcher watcher([&](QWidget *modal) { seen = answerMessageBox(modal); });
    showWindow();
    QCOMPARE(watcher.titles(), QStringList{QStringLiteral("Папка сессии")});
    // The box names the data folder the session moved to.
    QVERIFY2(seen.text.contains(dataSessionDirectory()), qPrintable(seen.text));
    // Gives the closing save something other than empty files to write.
    stopWordsModel()->setStringList(otherStopWords);

    destroyWindow();

    // Nothing new appears in the work directory, and the file in the folder's place keeps its
    // bytes.
    QCOMPARE(TestFiles::entries(workDirectory()), QStringList{QStringLiteral("last_session")});
    QCOMPARE(TestFiles::read(lastSession), QByteArrayLiteral("not a directory"));
    QCOMPARE(TestFiles::read(dataSessionDirectory() + QStringLiteral("/stop_words.txt")),
             stopWordBytes(otherStopWords));
}

void TstSession::slotsWorkOnAnyPath_data()
{
    // directory is a name under m_elsewhere when absolute, otherwise a path relative to the work
    // directory; an empty one means calling the slot by name with no argument.
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<bool>("byName");

    QTest::newRow("absolute, called directly") << QStringLiteral("сессия") << true << false;
    QTest::newRow("absolute, called by name") << QStringLiteral("сессия") << true << true;
    QTest::newRow("default, called by name without argument") << QString() << false << true;
    QTest::newRow("relative with missing parents") << QStringLiteral("a/b/сессия") << false << false;
}

void TstSession::slotsWorkOnAnyPath()
{
    QFETCH(QString, directory);
    QFETCH(bool, absolute);
    QFETCH(bool, byName);

    const QString target = absolute ? m_elsewhere->filePath(directory) : directory;
    // Where the files must land: the absolute target itself, or the relative path inside the work
    // directory, last_session when no path was given; "a/b/сессия" also needs its two parent
    // folders created.
    const QString written = absolute ? target : workPath(directory.isEmpty() ? QStringLiteral("last_session") : directory);
    const auto callByName = [&](const char *slot) {
        // Without an argument invokeMethod only finds the slot through its default parameter; it
        // returns false when no slot matched, which fails the QVERIFY.
        return target.isEmpty() ? QMetaObject::invokeMethod(window(), slot)
                                : QMetaObject::invokeMethod(window(), slot, Q_ARG(QString, target));
    };
    const QStringList source{QStringLiteral("раз"), QString(), QStringLiteral("два")};
    const QStringList words{QStringLiteral("один"), QStringLiteral("два")};
    showWindow();
    QVERIFY(TestFiles::write(m_elsewhere->filePath(QStringLiteral("in/source_text.txt")), sourceBytes(source)));
    QVERIFY(TestFiles::write(m_elsewhere->filePath(QStringLiteral("in/stop_words.txt")), stopWordBytes(words)));
    // Loaded from a third folder, so what is saved is not already at the target.
    window()->loadSession(m_elsewhere->filePath(QStringLiteral("in")));

    if (byName)
        QVERIFY(callByName("saveSession"));
    else
        window()->saveSession(target);
    QCOMPARE(TestFiles::read(written + QStringLiteral("/source_text.txt")), sourceBytes(source));
    QCOMPARE(TestFiles::read(written + QStringLiteral("/stop_words.txt")), stopWordBytes(words));
    // Saving to an absolute path adds nothing to the work directory beyond the window's own
    // last_session.
    if (absolute)
        QCOMPARE(TestFiles::entries(workDirectory()), QStringList{QStringLiteral("last_session")});

    click(QStringLiteral("btnClearSourceText"));
    click(QStringLiteral("btnClearStopWords"));
    if (byName)
        QVERIFY(callByName("loadSession"));
    else
        window()->loadSession(target);
    // The window's own session folder follows the clears.
    const bool followed = target.isEmpty();
    QCOMPARE(sourceLines(), followed ? QStringList() : source);
    QCOMPARE(stopWordsModel()->stringList(), followed ? QStringList() : words);
}

// A file size limit makes the writes fail after the files were opened; the
// old files must survive, no temporary file may be left behind, and each
// failure is said, naming the file.
void TstSession::failedWriteKeepsPreviousSession()
{
    const QString directory = m_elsewhere->filePath(QStringLiteral("session"));
    const QByteArray oldSource = QStringLiteral("старый текст").toUtf8();
    const QByteArray oldWords = QStringLiteral("старое\n").toUtf8();
    QVERIFY(TestFiles::write(directory + QStringLiteral("/source_text.txt"), oldSource));
    QVERIFY(TestFiles::write(directory + QStringLiteral("/stop_words.txt"), oldWords));
    // 20000 distinct lines, big enough that writing either file runs into the limit set below.
    QStringList big;
    for (int i = 0; i < 20000; ++i)
        big << QStringLiteral("слово %1").arg(i);
    QVERIFY(TestFiles::write(workPath(QStringLiteral("in/source_text.txt")), sourceBytes(big)));
    QVERIFY(TestFiles::write(workPath(QStringLiteral("in/stop_words.txt")), stopWordBytes(big)));
    showWindow();
    window()->loadSession(workPath(QStringLiteral("in")));
    QCOMPARE(stopWordsModel()->rowCount(), big.size());
    // Saved to the window's own folder before any limit is set; the default row of
    // slotsWorkOnAnyPath shows that a call without an argument writes there.
    window()->saveSession();

    QStringList texts;
    const ModalWatcher watcher([&](QWidget *modal) { texts << answerMessageBox(modal).text; });
    {
        // The limit lasts only for this block, so the reads below are not under it.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        window()->saveSession(directory);
    }

    QCOMPARE(TestFiles::read(directory + QStringLiteral("/source_text.txt")), oldSource);
    QCOMPARE(TestFiles::read(directory + QStringLiteral("/stop_words.txt")), oldWords);
    // No leftover temporary file: only the two old names remain.
    QCOMPARE(TestFiles::entries(directory),
             (QStringList{QStringLiteral("source_text.txt"), QStringLiteral("stop_words.txt")}));
    // Both saves are tried and both reported: the source failure does not stop the stop-word save,
    // and the boxes come in that order.
    QCOMPARE(watcher.titles(),
             (QStringList{QStringLiteral("Ошибка сохранения исходного текста"), QStringLiteral("Ошибка сохранения минус-слов")}));
    QVERIFY2(texts.value(0).contains(directory + QStringLiteral("/source_text.txt")), qPrintable(texts.value(0)));
    QVERIFY2(texts.value(1).contains(directory + QStringLiteral("/stop_words.txt")), qPrintable(texts.value(1)));
}

// The stop words cannot be written, which is said; the source still is, and
// what stands in the way is left alone.
void TstSession::stopWordPathTakenByDirectory()
{
    const QString directory = m_elsewhere->filePath(QStringLiteral("session"));
    // A directory holding one file stands where stop_words.txt would go.
    QVERIFY(TestFiles::write(directory + QStringLiteral("/stop_words.txt/inside.txt"), QByteArrayLiteral("кот\n")));
    const ModalWatcher watcher;
    showWindow();
    QVERIFY(TestFiles::write(workPath(QStringLiteral("in/source_text.txt")), sourceBytes(otherSource)));
    window()->loadSession(workPath(QStringLiteral("in")));
    // Set by hand so there are stop words to save.
    stopWordsModel()->setStringList(otherStopWords);

    window()->saveSession(directory);

    QCOMPARE(TestFiles::read(directory + QStringLiteral("/source_text.txt")), sourceBytes(otherSource));
    QCOMPARE(TestFiles::entries(directory + QStringLiteral("/stop_words.txt")), QStringList{QStringLiteral("inside.txt")});
    QCOMPARE(TestFiles::read(directory + QStringLiteral("/stop_words.txt/inside.txt")), QByteArrayLiteral("кот\n"));
    // The source was written beside the blocking directory, and no other name appeared.
    QCOMPARE(TestFiles::entries(directory),
             (QStringList{QStringLiteral("source_text.txt"), QStringLiteral("stop_words.txt")}));
    // Only the stop-word save is reported.
    QCOMPARE(watcher.titles(), QStringList{QStringLiteral("Ошибка сохранения минус-слов")});
}

// As the program's entry point runs it: closing the main window closes the
// add-words window with it, words typed there but not added included, the
// event loop ends, and only then is the window destroyed and its session
// saved.
void TstSession::quittingLikeTheProgramSavesSession()
{
    prepareSession(workPath(QStringLiteral("last_session")), QStringLiteral("both"));
    showWindow();
    QStringList wordsWhenLastWindowClosed{QStringLiteral("<not closed>")};
    // Records the list the moment the last window closes, before exec returns; the sentinel stays
    // if the signal never fires.
    const QMetaObject::Connection lastClosed = connect(qApp, &QGuiApplication::lastWindowClosed, [&] {
        wordsWhenLastWindowClosed = stopWordsModel()->stringList();
    });
    // Runs once the event loop is running: opens the add-words window, types a word without adding
    // it, and closes the main window, all inside exec.
    QTimer::singleShot(0, window(), [this] {
        click(QStringLiteral("btnAddStopWord"));
        QWidget *input = inputWindow(window());
        // If the add-words window did not open, the checks after exec fail instead of this
        // dereferencing null.
        if (input)
            QTest::keyClicks(input->findChild<QPlainTextEdit *>(), QStringLiteral("alpha"));
        window()->close();
    });
    // Ends the loop with 1 after 60 seconds if closing never ends it, which fails the comparison
    // with 0 below.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(60000);

    QCOMPARE(QApplication::exec(), 0);
    disconnect(lastClosed);
    // The typed but unadded word is not among the stop words when the last window closes.
    QCOMPARE(wordsWhenLastWindowClosed, otherStopWords);
    QVERIFY(!inputWindow(window()));
    // The window is destroyed, and its session saved, only after the loop ended.
    destroyWindow();

    // Same bytes as planted, so the unadded word never reached the file.
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("last_session/stop_words.txt"))), stopWordBytes(otherStopWords));
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("last_session/source_text.txt"))), sourceBytes(otherSource));
}

void TstSession::neverShownWritesNothing_data()
{
    QTest::addColumn<QString>("layout");

    QTest::newRow("over a session") << QStringLiteral("both");
    QTest::newRow("without a session") << QStringLiteral("missing");
}

// The window made in init is destroyed without ever being shown: no folder is created and an
// existing session is not overwritten.
void TstSession::neverShownWritesNothing()
{
    QFETCH(QString, layout);

    const QString lastSession = workPath(QStringLiteral("last_session"));
    prepareSession(lastSession, layout);
    // The listing is taken after planting, so any file the destroy writes shows up as a
    // difference.
    const QStringList before = TestFiles::entries(workDirectory());

    destroyWindow();

    QCOMPARE(TestFiles::entries(workDirectory()), before);
    if (layout == QLatin1String("both")) {
        QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/source_text.txt")), sourceBytes(otherSource));
        QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/stop_words.txt")), stopWordBytes(otherStopWords));
    }
}

void TstSession::unreadableSessionFileIsKept_data()
{
    // unreadable is the file replaced by a directory, readable the one that still loads, title the
    // box expected for the failed load.
    QTest::addColumn<QString>("unreadable");
    QTest::addColumn<QString>("readable");
    QTest::addColumn<QString>("title");

    QTest::newRow("source text") << QStringLiteral("source_text.txt") << QStringLiteral("stop_words.txt")
                                 << QStringLiteral("Ошибка при загрузке исходного текста");
    QTest::newRow("stop words") << QStringLiteral("stop_words.txt") << QStringLiteral("source_text.txt")
                                << QStringLiteral("Ошибка при загрузке минус-слов");
}

// Said once, at the load; the edits of the run still reach the other file,
// never the one that could not be read.
void TstSession::unreadableSessionFileIsKept()
{
    QFETCH(QString, unreadable);
    QFETCH(QString, readable);
    QFETCH(QString, title);

    const QString lastSession = workPath(QStringLiteral("last_session"));
    prepareSession(lastSession, QStringLiteral("both"));
    const QString blocked = lastSession + QLatin1Char('/') + unreadable;
    // The planted file is swapped for a directory of the same name holding one file.
    QVERIFY(QFile::remove(blocked));
    QVERIFY(TestFiles::write(blocked + QStringLiteral("/inside.txt"), QByteArrayLiteral("кот\n")));

    QStringList texts;
    const ModalWatcher watcher([&](QWidget *modal) { texts << answerMessageBox(modal).text; });
    showWindow();
    QCOMPARE(watcher.titles(), QStringList{title});
    // The box names the blocked path.
    QVERIFY2(texts.value(0).contains(blocked), qPrintable(texts.value(0)));
    // Both lists are cleared, so the readable file must end up empty.
    click(QStringLiteral("btnClearSourceText"));
    click(QStringLiteral("btnClearStopWords"));
    destroyWindow();

    // Still one box in all: destroying raises none for the file that could not be read.
    QCOMPARE(watcher.titles(), QStringList{title});
    QCOMPARE(TestFiles::entries(blocked), QStringList{QStringLiteral("inside.txt")});
    QCOMPARE(TestFiles::read(blocked + QStringLiteral("/inside.txt")), QByteArrayLiteral("кот\n"));
    // The clears reached the readable file as empty bytes.
    QCOMPARE(TestFiles::read(lastSession + QLatin1Char('/') + readable), QByteArray());
}

// In one process as in two: the second window says so, loads nothing and
// writes nothing, while the first keeps the session.
void TstSession::secondWindowLeavesSessionAlone()
{
    const QString lastSession = workPath(QStringLiteral("last_session"));
    prepareSession(lastSession, QStringLiteral("both"));
    showWindow();
    QVERIFY(TestFiles::write(workPath(QStringLiteral("other/source_text.txt")), sourceBytes(firstSource)));
    QVERIFY(TestFiles::write(workPath(QStringLiteral("other/stop_words.txt")), stopWordBytes(firstStopWords)));
    {
        MessageSeen seen;
        const ModalWatcher watcher([&](QWidget *modal) { seen = answerMessageBox(modal); });
        // A second window in the same process, shown while the first holds last_session.
        WidgetClearLinesWithUnneededWords second;
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QCOMPARE(watcher.titles(), QStringList{QStringLiteral("Сессия открыта в другом окне")});
        QVERIFY2(seen.text.contains(lastSession), qPrintable(seen.text));
        // Its source stays empty: it loaded nothing.
        QCOMPARE(second.findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"))->lines(), QStringList());
        second.loadSession(workPath(QStringLiteral("other")));
        // A save with no argument, which for the first window goes to last_session, leaves that
        // folder untouched here.
        second.saveSession();
    }
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/source_text.txt")), sourceBytes(otherSource));
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/stop_words.txt")), stopWordBytes(otherStopWords));

    // The first window still owns the session: its cleared list is saved as an empty file, and its
    // lock is gone after destroy.
    click(QStringLiteral("btnClearStopWords"));
    destroyWindow();
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/stop_words.txt")), QByteArray());
    QCOMPARE(TestFiles::entries(lastSession),
             (QStringList{QStringLiteral("source_text.txt"), QStringLiteral("stop_words.txt")}));
}

// A folder takes the stop-word file's place while the window runs: the
// next change cannot reach it, and the user is told which file failed.
void TstSession::failedFollowingIsSaid()
{
    const QString lastSession = workPath(QStringLiteral("last_session"));
    prepareSession(lastSession, QStringLiteral("both"));
    showWindow();
    const QString blocked = lastSession + QStringLiteral("/stop_words.txt");
    // The planted file gives way to an empty directory after the load, while the window runs.
    QVERIFY(QFile::remove(blocked));
    QVERIFY(QDir().mkdir(blocked));

    QStringList texts;
    const ModalWatcher watcher([&](QWidget *modal) { texts << answerMessageBox(modal).text; });
    // Adds the clicked word to the stop words; the last check shows "кот" appended after
    // otherStopWords.
    clickSourceWord(QStringLiteral("кот"));
    // Polled because the failing write follows the change and may come after the click returns.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.titles(), QStringList{QStringLiteral("Ошибка сохранения минус-слов")},
                              diskTimeoutMs);
    QVERIFY2(texts.value(0).contains(blocked), qPrintable(texts.value(0)));
    // The blocking directory is left as it was, still empty.
    QCOMPARE(TestFiles::entries(blocked), QStringList());
    // Once it is gone, the closing save writes the file with the added word.
    QVERIFY(QDir().rmdir(blocked));
    destroyWindow();

    QCOMPARE(TestFiles::read(blocked), stopWordBytes(otherStopWords + QStringList{QStringLiteral("кот")}));
}


void TstSession::lockOfAnotherMachine_data()
{
    // answer is the label of the button clicked in the lock box; taken says whether that takes the
    // session over.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("taken");

    QTest::newRow("taken over") << QStringLiteral("Забрать сессию") << true;
    QTest::newRow("left alone") << QStringLiteral("Работать без сессии") << false;
}

// A lock that names another machine cannot be checked from here: the box
// names the machine and the process, and the user decides.
void TstSession::lockOfAnotherMachine()
{
    QFETCH(QString, answer);
    QFETCH(bool, taken);

    const QString lastSession = workPath(QStringLiteral("last_session"));
    prepareSession(lastSession, QStringLiteral("both"));
    // A lock as another process on another host would leave it; the test only checks that the box
    // text contains its host line and 4242.
    const QByteArray foreignLock = QByteArrayLiteral("4242\nclearlines\nsomewhere-else.example\n");
    QVERIFY(TestFiles::write(lastSession + QStringLiteral("/session.lock"), foreignLock));

    QString text;
    // This box is answered by label, since neither choice is a plain Ok.
    const ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == answer)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    showWindow();
    QCOMPARE(watcher.titles(), QStringList{QStringLiteral("Сессия занята на другом компьютере")});
    QVERIFY2(text.contains(QStringLiteral("somewhere-else.example")) && text.contains(QStringLiteral("4242")),
             qPrintable(text));
    // Taking over loads the session; working without it leaves the list empty.
    QCOMPARE(stopWordsModel()->stringList(), taken ? otherStopWords : QStringList());

    click(QStringLiteral("btnClearStopWords"));
    destroyWindow();
    // Taken over, the cleared list is saved; left alone, the file keeps its planted bytes.
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/stop_words.txt")),
             taken ? QByteArray() : stopWordBytes(otherStopWords));
    // A lock taken over goes with the window; one left alone stays as it was.
    if (taken)
        QVERIFY(!QFile::exists(lastSession + QStringLiteral("/session.lock")));
    else
        QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/session.lock")), foreignLock);
}


// A session in KOI8-R is read as such and left as it is until the work
// changes; the file then rewritten in UTF-8 keeps its original beside it.
void TstSession::legacyEncodingKeptUntilChanged()
{
    const QString lastSession = workPath(QStringLiteral("last_session"));
    // Both files are built through this codec, so they hold KOI8-R bytes while sourceLines must
    // still give back the phrases as written here.
    QTextCodec *koi8 = QTextCodec::codecForName("KOI8-R");
    QStringList source;
    for (const char *phrase : {"купить диван недорого в москве", "шкаф купе в прихожую фото",
                               "диван угловой с доставкой", "кровать двуспальная с матрасом цена",
                               "кухонный гарнитур на заказ", "стол обеденный раздвижной деревянный"})
        source << QString::fromUtf8(phrase);
    const QByteArray sourceKoi8 = koi8->fromUnicode(source.join('\n'));
    const QByteArray wordsKoi8 = koi8->fromUnicode(QStringLiteral("москве\nдоставкой\nзаказ\nфото\n"));
    QVERIFY(TestFiles::write(lastSession + QStringLiteral("/source_text.txt"), sourceKoi8));
    QVERIFY(TestFiles::write(lastSession + QStringLiteral("/stop_words.txt"), wordsKoi8));

    const ModalWatcher watcher;
    showWindow();
    // One encoding box per file at the show.
    QCOMPARE(watcher.titles(), (QStringList{QStringLiteral("Кодировка файла"), QStringLiteral("Кодировка файла")}));
    QCOMPARE(sourceLines(), source);
    // After the first write both files still hold their KOI8-R bytes: loading alone converts
    // nothing.
    waitUntilSessionWritten();
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/source_text.txt")), sourceKoi8);
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/stop_words.txt")), wordsKoi8);

    // Adding a stop word changes only the stop-word list; the unchanged source keeps its KOI8-R
    // bytes and gets no .orig file.
    clickSourceWord(QStringLiteral("диван"));
    destroyWindow();
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/stop_words.txt")),
             QStringLiteral("москве\nдоставкой\nзаказ\nфото\nдиван\n").toUtf8());
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/stop_words.txt.orig")), wordsKoi8);
    QCOMPARE(TestFiles::read(lastSession + QStringLiteral("/source_text.txt")), sourceKoi8);
    QVERIFY(!QFile::exists(lastSession + QStringLiteral("/source_text.txt.orig")));
}

void TstSession::changedOnDiskAtClose_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("afterClose");
    QTest::addColumn<QStringList>("boxes");

    // An empty onDisk means the file is deleted; any other bytes overwrite it behind the window's
    // back.
    QTest::newRow("deleted: written again") << QByteArray() << stopWordBytes(otherStopWords) << QStringList();
    QTest::newRow("changed by another program: left as it is")
        << QByteArray("другое\n") << QByteArray("другое\n") << QStringList{QStringLiteral("Файл сессии изменён")};
}

// Nothing changed in the window, yet a session file deleted meanwhile is
// written again; one another program wrote holds work of its own.
void TstSession::changedOnDiskAtClose()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, afterClose);
    QFETCH(QStringList, boxes);

    const QString words = workPath(QStringLiteral("last_session/stop_words.txt"));
    prepareSession(workPath(QStringLiteral("last_session")), QStringLiteral("both"));
    showWindow();
    // Waits for the write after the show so the change below comes after it.
    waitUntilSessionWritten();
    if (onDisk.isEmpty())
        QVERIFY(QFile::remove(words));
    else
        QVERIFY(TestFiles::write(words, onDisk));

    MessageSeen seen;
    const ModalWatcher watcher([&](QWidget *modal) { seen = answerMessageBox(modal); });
    destroyWindow();
    // A deleted file raises no box; a changed one raises one that names the file.
    QCOMPARE(watcher.titles(), boxes);
    if (!boxes.isEmpty())
        QVERIFY2(seen.text.contains(words), qPrintable(seen.text));
    // The source file, untouched on disk, keeps its planted bytes either way.
    QCOMPARE(TestFiles::read(words), afterClose);
    QCOMPARE(TestFiles::read(workPath(QStringLiteral("last_session/source_text.txt"))), sourceBytes(otherSource));
}


// A session file is never rewritten in place, where a kill would leave it
// half old, half new: one with a second name is replaced whole, and the
// other name keeps what it held.
void TstSession::sessionFileWithSecondNameReplacedWhole()
{
    const QString words = workPath(QStringLiteral("last_session/stop_words.txt"));
    const QString other = workPath(QStringLiteral("other-name.txt"));
    prepareSession(workPath(QStringLiteral("last_session")), QStringLiteral("both"));
    // A hard link, so both names share one file and an in-place write would change other-name.txt
    // too; POSIX link returns 0 on success.
    QCOMPARE(::link(QFile::encodeName(words).constData(), QFile::encodeName(other).constData()), 0);
    showWindow();
    clickSourceWord(QStringLiteral("кот"));
    waitUntilSessionWritten();
    QCOMPARE(TestFiles::read(words), stopWordBytes(otherStopWords + QStringList{QStringLiteral("кот")}));
    // The other name still holds the old bytes, so stop_words.txt now names a new file.
    QCOMPARE(TestFiles::read(other), stopWordBytes(otherStopWords));
}

// With QtWidgets included, QTEST_MAIN builds a main with a QApplication, which
// quittingLikeTheProgramSavesSession needs for exec.
QTEST_MAIN(TstSession)
#include "tst_session.moc"
