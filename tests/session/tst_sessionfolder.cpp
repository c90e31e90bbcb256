/*
 * Runs the window's driver program as the user nobody against a temporary tree whose folders are
 * made writable or read-only per row, and checks which folder ends up keeping the session.
 * initTestCase skips every row where setpriv cannot switch to nobody, and init builds a fresh tree
 * with a copied driver before each row. folderChosen lays out the working and data sessions as
 * root and starts the window with asNobody's environment. It then reads the box reported before
 * ready and the loaded stop words, ends the run with SIGTERM and inspects both folders.
 */
#include "testfiles.h"
#include "windowprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>

// Where the session is kept when the working folder cannot hold it. Root
// writes anywhere, so the window runs as nobody, in folders that are root's
// or open to all.
class TstSessionFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void folderChosen_data();
    void folderChosen();

private:
    QString path(const QString &name) const;
    void makeFolder(const QString &name, bool writableByAll);
    WindowProcess::Launch asNobody() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Prefix that makes setpriv switch the real user and group to nobody and nogroup and drop
// supplementary groups before running the command that follows it.
const QStringList nobody{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
// Mode 0755: only the owner, root here, may write, while everyone may read and enter, so nobody
// can list such a folder but not create files in it.
const auto rootsOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
    | QFile::ReadOther | QFile::ExeOther;
// Mode 0777, for folders that nobody must be able to write into.
const auto everyones = rootsOnly | QFile::WriteGroup | QFile::WriteOther;

// Two source lines; the working session's stop word пёс appears in the first, the data session's
// мышь in the second.
const QByteArray workingSource = QByteArrayLiteral("кот и пёс\nмышь");
const QByteArray workingWords = QByteArrayLiteral("пёс\n");
const QByteArray dataWords = QByteArrayLiteral("мышь\n");

} // namespace

void TstSessionFolder::initTestCase()
{
    QProcess probe;
    // Runs the no-op true under the same prefix; a failure to finish, a crash or a nonzero exit
    // each skip every row.
    probe.start(nobody.first(), nobody.mid(1) + QStringList{"true"});
    if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("cannot run as nobody here");
}

void TstSessionFolder::init()
{
    // A new tree for each row, since init runs before every data row and rows change folder
    // permissions.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The top of the tree is closed to nobody; each folder a row needs writable is opened up on
    // its own.
    QVERIFY(QFile::setPermissions(m_dir->path(), rootsOnly));
    // The build may lie in a folder only root can enter.
    QVERIFY(QFile::copy(WindowProcess::driverProgram(), path(QStringLiteral("driver"))));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("driver")), rootsOnly));
    // HOME and XDG_CONFIG_HOME both point here, so it is opened to all for the window running as
    // nobody.
    makeFolder(QStringLiteral("config"), true);
}

QString TstSessionFolder::path(const QString &name) const
{
    return m_dir->filePath(name);
}

void TstSessionFolder::makeFolder(const QString &name, bool writableByAll)
{
    // mkpath also succeeds on a folder that already exists, which lets a row restrict a folder
    // after root has written files into it.
    QVERIFY(QDir().mkpath(path(name)));
    QVERIFY(QFile::setPermissions(path(name), writableByAll ? everyones : rootsOnly));
}

WindowProcess::Launch TstSessionFolder::asNobody() const
{
    WindowProcess::Launch launch;
    launch.prefix = nobody;
    launch.program = path(QStringLiteral("driver"));
    // The data folder comes from XDG_DATA_HOME; a session there is expected under
    // clearlines/last_session.
    launch.environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    launch.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    launch.environment.insert(QStringLiteral("HOME"), path(QStringLiteral("config")));
    launch.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Dropped so the child does not inherit the test's own value for this variable.
    launch.environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return launch;
}

void TstSessionFolder::folderChosen_data()
{
    QTest::addColumn<bool>("workingWritable");
    QTest::addColumn<bool>("workingHoldsSession");
    QTest::addColumn<bool>("dataWritable");
    QTest::addColumn<bool>("dataHoldsSession");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("words");
    // Where the session is afterwards: "working", "data" or "" for nowhere new.
    QTest::addColumn<QString>("keptIn");

    // A writable working folder keeps the session itself: no box, its word пёс is loaded, and
    // nothing may be created under data.
    QTest::newRow("working folder writable") << true << true << true << false << QString()
                                             << QStringList{"пёс"} << "working";
    QTest::newRow("working folder read-only, new session in the data folder")
        << false << false << true << false << QStringLiteral("Сессия хранится в папке «%data»") << QStringList()
        << "data";
    QTest::newRow("session carried over from a read-only working folder")
        << false << true << true << false
        << QStringLiteral("Сессия загружена оттуда и дальше хранится в папке «%data»") << QStringList{"пёс"}
        << "data";
    QTest::newRow("the data folder's own session wins")
        << false << true << true << true << QStringLiteral("Загружена сессия из папки «%data»")
        << QStringList{"мышь"} << "data";
    // Nothing can be written: a box warns, no words are expected although the working folder holds
    // a session, and data must stay without one.
    QTest::newRow("neither folder writable")
        << false << true << false << false << QStringLiteral("сессия не будет сохранена") << QStringList() << "";
}

// The box is said before the window is ready; a signal then ends the run
// as a close does, saving the session where it is kept.
void TstSessionFolder::folderChosen()
{
    QFETCH(bool, workingWritable);
    QFETCH(bool, workingHoldsSession);
    QFETCH(bool, dataWritable);
    QFETCH(bool, dataHoldsSession);
    QFETCH(QString, box);
    QFETCH(QStringList, words);
    QFETCH(QString, keptIn);

    // Where a session kept under the data folder is expected; %data in the expected box text
    // stands for this path.
    const QString dataSession = path(QStringLiteral("data/clearlines/last_session"));
    makeFolder(QStringLiteral("work"), workingWritable);
    // Files are written as root first and the folder's permissions are set afterwards, so a
    // read-only last_session still holds them.
    if (workingHoldsSession) {
        QVERIFY(TestFiles::write(path(QStringLiteral("work/last_session/source_text.txt")), workingSource));
        QVERIFY(TestFiles::write(path(QStringLiteral("work/last_session/stop_words.txt")), workingWords));
        makeFolder(QStringLiteral("work/last_session"), workingWritable);
    }
    makeFolder(QStringLiteral("data"), dataWritable);
    if (dataHoldsSession) {
        QVERIFY(TestFiles::write(dataSession + QStringLiteral("/stop_words.txt"), dataWords));
        // The nested session folders are opened to all so nobody can rewrite the data session's
        // files.
        makeFolder(QStringLiteral("data/clearlines"), true);
        makeFolder(QStringLiteral("data/clearlines/last_session"), true);
    }

    // The window starts in the working folder, as nobody, with the environment built by asNobody.
    WindowProcess window(path(QStringLiteral("work")), asNobody());
    QVERIFY(!window.waitFor(QStringLiteral("ready")).isEmpty());
    const QStringList boxes = window.skipped().filter(QStringLiteral("box "));
    // An empty box column means no line mentioning a box may appear before ready.
    if (box.isEmpty()) {
        QCOMPARE(boxes, QStringList());
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QString(box).replace(QStringLiteral("%data"), dataSession)),
                 qPrintable(boxes.first()));
    }
    QCOMPARE(window.stopWords(), words);
    QVERIFY(window.endWith(SIGTERM));
    // The code the driver reports for a run ended by SIGTERM, 128 + 15 = 143.
    QCOMPARE(window.process().exitCode(), 128 + SIGTERM);

    // The working session must be left byte for byte as written, whether or not the window loaded
    // it.
    if (workingHoldsSession) {
        QCOMPARE(TestFiles::read(path(QStringLiteral("work/last_session/stop_words.txt"))), workingWords);
        QCOMPARE(TestFiles::read(path(QStringLiteral("work/last_session/source_text.txt"))), workingSource);
    }
    if (keptIn == QLatin1String("data")) {
        // Expected stop-word file: the words joined by newlines plus a trailing one, so {мышь}
        // gives "мышь\n" and an empty list gives an empty file.
        const QByteArray kept = words.isEmpty() ? QByteArray() : words.join('\n').toUtf8() + '\n';
        QCOMPARE(TestFiles::read(dataSession + QStringLiteral("/stop_words.txt")), kept);
        // The source text only travels when the working session was carried over; in the other
        // data rows no source was written there.
        QCOMPARE(TestFiles::read(dataSession + QStringLiteral("/source_text.txt")),
                 workingHoldsSession && !dataHoldsSession ? workingSource : QByteArray());
    } else {
        // Rows kept in the working folder or nowhere must not leave a session folder under data.
        QVERIFY(!QFile::exists(dataSession));
    }
}

QTEST_MAIN(TstSessionFolder)
#include "tst_sessionfolder.moc"
