/*
 * Starts the window's driver as separate processes over a session folder in a fresh temporary
 * directory, drives them with commands such as clicks and session loads, and ends them with
 * SIGTERM, SIGINT, SIGHUP or SIGKILL. Each test then reads the session files directly. They check
 * that handled signals save the latest state, and that a kill leaves each file whole and its lock
 * reusable. They also check that a second window sharing the folder neither writes into it nor
 * blocks the next one, and that a FIFO or folder in place of a session file is reported and left
 * alone.
 */
#include "testfiles.h"
#include "windowprocess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>
#include <sys/stat.h>

namespace {

// Paths relative to the temporary directory; the session lives in its last_session folder.
const QString sourceName = QStringLiteral("last_session/source_text.txt");
const QString stopWordsName = QStringLiteral("last_session/stop_words.txt");
// The only entries last_session may hold after a clean end, so a leftover temporary file would
// fail the listing.
const QStringList sessionFiles{QStringLiteral("source_text.txt"), QStringLiteral("stop_words.txt")};

// Builds count lines "prefix i" joined by newlines without a trailing one; prefix "a" with count 3
// gives "a 0\na 1\na 2".
QByteArray numberedText(const QString &prefix, int count)
{
    QByteArray bytes;
    const QByteArray line = prefix.toUtf8() + ' ';
    for (int i = 0; i < count; ++i)
        bytes += (i ? "\n" : "") + line + QByteArray::number(i);
    return bytes;
}

} // namespace

// The session of a window in a real process, ended by real signals and
// kills, and two such processes in one folder.
class TstSessionProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void signalEndsInOrder_data();
    void signalEndsInOrder();
    void killAfterFollowingKeepsTheWork();
    void killDuringLargeWriteLeavesWholeFiles_data();
    void killDuringLargeWriteLeavesWholeFiles();
    void secondWindowLeavesTheSessionAlone();
    void signalWhileFirstBoxIsOpen();
    void sessionFileThatIsNoFile_data();
    void sessionFileThatIsNoFile();

private:
    QString path(const QString &name) const;
    void writeSession(const QByteArray &source, const QByteArray &stopWords);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstSessionProcess::init()
{
    // Each test function and row gets an empty directory, so no session or lock carries over.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString TstSessionProcess::path(const QString &name) const
{
    return m_dir->filePath(name);
}

void TstSessionProcess::writeSession(const QByteArray &source, const QByteArray &stopWords)
{
    QVERIFY(TestFiles::write(path(sourceName), source));
    QVERIFY(TestFiles::write(path(stopWordsName), stopWords));
}

void TstSessionProcess::signalEndsInOrder_data()
{
    QTest::addColumn<int>("signalNumber");

    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Sent right after the click, before the session may have followed it.
void TstSessionProcess::signalEndsInOrder()
{
    QFETCH(int, signalNumber);

    const QByteArray source = QStringLiteral("кот и пёс").toUtf8();
    writeSession(source, QStringLiteral("кот\n").toUtf8());
    WindowProcess driver(m_dir->path());
    QVERIFY(!driver.waitFor(QStringLiteral("ready")).isEmpty());
    QVERIFY(driver.command(QStringLiteral("click пёс")));

    QVERIFY(driver.endWith(signalNumber));

    // A normal exit with 128 plus the signal number (143 for SIGTERM, 130 for SIGINT, 129 for
    // SIGHUP) shows the driver caught the signal and exited on its own.
    QCOMPARE(driver.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(driver.process().exitCode(), 128 + signalNumber);
    // The click appended пёс, and it must be on disk even if the session had not yet followed the
    // click when the signal came.
    QCOMPARE(TestFiles::read(path(stopWordsName)), QStringLiteral("кот\nпёс\n").toUtf8());
    QCOMPARE(TestFiles::read(path(sourceName)), source);
    // Exactly the two session files remain, so no temporary file survives the write.
    QCOMPARE(TestFiles::entries(path(QStringLiteral("last_session"))), sessionFiles);
}

// The lock the killed process left is taken over by the next window.
void TstSessionProcess::killAfterFollowingKeepsTheWork()
{
    writeSession(QStringLiteral("кот и пёс").toUtf8(), QStringLiteral("кот\n").toUtf8());
    const QByteArray followed = QStringLiteral("кот\nпёс\n").toUtf8();
    {
        WindowProcess driver(m_dir->path());
        QVERIFY(!driver.waitFor(QStringLiteral("ready")).isEmpty());
        QVERIFY(driver.command(QStringLiteral("click пёс")));
        // Waits up to 30 s for the session to follow the click, so the kill below only tests what
        // survives, not what was still pending.
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::read(path(stopWordsName)), followed, 30000);
        QVERIFY(driver.endWith(SIGKILL));
        // SIGKILL cannot be caught, so the process ends as a crash and saves nothing more.
        QCOMPARE(driver.process().exitStatus(), QProcess::CrashExit);
    }
    QCOMPARE(TestFiles::read(path(stopWordsName)), followed);

    WindowProcess next(m_dir->path());
    QVERIFY(!next.waitFor(QStringLiteral("ready")).isEmpty());
    // No box before ready: the lock left by the killed process does not make the next window
    // report the session as taken.
    QCOMPARE(next.skipped(), QStringList());
    QCOMPARE(next.stopWords(), (QStringList{QStringLiteral("кот"), QStringLiteral("пёс")}));
}

void TstSessionProcess::killDuringLargeWriteLeavesWholeFiles_data()
{
    QTest::addColumn<int>("delay");

    // The text reaches the disk some tens of milliseconds after the load.
    for (int delay : {0, 5, 15, 30, 60})
        QTest::addRow("%d ms after the new session arrived", delay) << delay;
}

// Long texts take a while to write; whenever the kill comes, each file is
// the old one or the new one.
void TstSessionProcess::killDuringLargeWriteLeavesWholeFiles()
{
    QFETCH(int, delay);

    // 300000 numbered lines make about 9.8 MB for the old text, long enough that the write may
    // still be running when the kill arrives.
    const int lineCount = 300000;
    const QByteArray oldSource = numberedText(QStringLiteral("старая строка"), lineCount);
    const QByteArray newSource = numberedText(QStringLiteral("новая строка"), lineCount);
    const QByteArray oldWords = QStringLiteral("старая\n").toUtf8();
    const QByteArray newWords = QStringLiteral("новая\nстрока\n").toUtf8();
    writeSession(oldSource, oldWords);
    // The new session is prepared in its own folder and loaded by command, so the driver rewrites
    // last_session from it.
    QVERIFY(TestFiles::write(path(QStringLiteral("new/source_text.txt")), newSource));
    QVERIFY(TestFiles::write(path(QStringLiteral("new/stop_words.txt")), newWords));
    WindowProcess driver(m_dir->path());
    QVERIFY(!driver.waitFor(QStringLiteral("ready")).isEmpty());

    QVERIFY(driver.command(QStringLiteral("session ") + path(QStringLiteral("new"))));
    // Each row kills at a different point after the load, from before the write to after it.
    QThread::msleep(ulong(delay));
    QVERIFY(driver.endWith(SIGKILL));

    const QByteArray source = TestFiles::read(path(sourceName));
    // A whole old or whole new file passes; anything else is a mix of both or a cut-off file.
    QVERIFY2(source == oldSource || source == newSource, "a mix in the source text");
    const QByteArray words = TestFiles::read(path(stopWordsName));
    QVERIFY2(words == oldWords || words == newWords, "a mix in the stop words");
}

// The second window says the session is taken and writes nothing into it;
// once the first has gone, the next window gets the session without a word.
void TstSessionProcess::secondWindowLeavesTheSessionAlone()
{
    const QByteArray source = QStringLiteral("кот и пёс").toUtf8();
    writeSession(source, QStringLiteral("кот\n").toUtf8());
    // A second session folder holding only a source text, for the second window to load instead.
    QVERIFY(TestFiles::write(path(QStringLiteral("other/source_text.txt")), QStringLiteral("мышь").toUtf8()));
    const QByteArray firstWords = QStringLiteral("кот\nпёс\n").toUtf8();
    WindowProcess first(m_dir->path());
    QVERIFY(!first.waitFor(QStringLiteral("ready")).isEmpty());
    QVERIFY(first.command(QStringLiteral("click пёс")));

    WindowProcess second(m_dir->path());
    // The second window reports the taken session in a box whose second field is the title and
    // whose third, the text, holds the session's path.
    const QStringList box = second.waitFor(QStringLiteral("box"));
    QCOMPARE(box.value(1), QStringLiteral("Сессия открыта в другом окне"));
    QVERIFY2(box.value(2).contains(path(QStringLiteral("last_session"))), qPrintable(box.value(2)));
    QVERIFY(!second.waitFor(QStringLiteral("ready")).isEmpty());
    // It starts with no stop words, as the taken session is not loaded.
    QCOMPARE(second.stopWords(), QStringList());
    QVERIFY(second.command(QStringLiteral("session ") + path(QStringLiteral("other"))));
    QVERIFY(second.command(QStringLiteral("click мышь")));
    QCOMPARE(second.stopWords(), QStringList{QStringLiteral("мышь")});
    QVERIFY(second.endWith(SIGTERM));
    QCOMPARE(second.process().exitCode(), 128 + SIGTERM);

    // The first window's click may still be on its way to disk, so this waits; the second window's
    // мышь must never appear here.
    QTRY_COMPARE_WITH_TIMEOUT(TestFiles::read(path(stopWordsName)), firstWords, 30000);
    QCOMPARE(TestFiles::read(path(sourceName)), source);
    // Ending the first window saves the same state again, so the files do not change.
    QVERIFY(first.endWith(SIGTERM));
    QCOMPARE(TestFiles::read(path(stopWordsName)), firstWords);
    QCOMPARE(TestFiles::read(path(sourceName)), source);

    WindowProcess next(m_dir->path());
    QVERIFY(!next.waitFor(QStringLiteral("ready")).isEmpty());
    // Once both windows are gone, the next one loads the session with no box before ready.
    QCOMPARE(next.skipped(), QStringList());
    QCOMPARE(next.stopWords(), (QStringList{QStringLiteral("кот"), QStringLiteral("пёс")}));
}

// The box of the first show runs before the main loop does; a signal that
// comes while it is open still ends the run.
void TstSessionProcess::signalWhileFirstBoxIsOpen()
{
    writeSession(QStringLiteral("кот").toUtf8(), QStringLiteral("кот\n").toUtf8());
    WindowProcess first(m_dir->path());
    QVERIFY(!first.waitFor(QStringLiteral("ready")).isEmpty());
    // The first window holds the session, so the second shows the taken-session box at its start;
    // it is also given --keep-boxes.
    WindowProcess second(m_dir->path(), {QStringLiteral("--keep-boxes")});
    QCOMPARE(second.waitFor(QStringLiteral("box")).value(1), QStringLiteral("Сессия открыта в другом окне"));

    QVERIFY(second.endWith(SIGTERM));

    // The signal that arrives while the box is up still yields the handled exit, not a crash.
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), 128 + SIGTERM);
}

void TstSessionProcess::sessionFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
}

// Opening a FIFO would wait for a writer for ever: the start goes on, the
// place is named in a box and left as it is, and a signal still ends the run.
void TstSessionProcess::sessionFileThatIsNoFile()
{
    QFETCH(QString, kind);

    QVERIFY(TestFiles::write(path(stopWordsName), QStringLiteral("кот\n").toUtf8()));
    // Native encoding of the source path for the POSIX calls below.
    const QByteArray source = QFile::encodeName(path(sourceName));
    // mkfifo makes a pipe with mode 0600 and no writer; the other row puts a folder at the same
    // path, and in both the stop-word file stays an ordinary file.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(source.constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(path(sourceName)));

    WindowProcess window(m_dir->path());
    // A 30 s limit for reaching ready, as the start must not hang on the pipe.
    QVERIFY(!window.waitFor(QStringLiteral("ready"), 30000).isEmpty());
    const QStringList boxes = window.skipped().filter(QStringLiteral("box "));
    // Exactly one box before ready, naming the path that could not be read.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(path(sourceName)), qPrintable(boxes.first()));
    // The stop words still load from their own file.
    QCOMPARE(window.stopWords(), QStringList{QStringLiteral("кот")});
    QVERIFY(window.command(QStringLiteral("click кот")));
    QVERIFY(window.endWith(SIGTERM));
    QCOMPARE(window.process().exitCode(), 128 + SIGTERM);

    struct stat status;
    // The path must still exist with its original kind, so the window neither removed nor replaced
    // it when saving.
    QCOMPARE(::stat(source.constData(), &status), 0);
    QVERIFY(kind == QLatin1String("fifo") ? S_ISFIFO(status.st_mode) : S_ISDIR(status.st_mode));
    // The stop-word file keeps its content after the click and the handled signal.
    QCOMPARE(TestFiles::read(path(stopWordsName)), QStringLiteral("кот\n").toUtf8());
}

// No application object is needed in the test itself; the windows run in the driver processes.
QTEST_GUILESS_MAIN(TstSessionProcess)
#include "tst_sessionprocess.moc"
