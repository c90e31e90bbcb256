#include "privatedisplay.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The built program on a real display server under a window manager, as
// users run it: it reads its session, and closed through the manager it
// exits cleanly and writes the session back.
class TstDesktopSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closedByWindowManagerKeepsSession_data();
    void closedByWindowManagerKeepsSession();

private:
    QString waitForWindow(const QProcess &program) const;

    PrivateDisplay m_display;
};

namespace {

constexpr int windowTimeoutMs = 60000;
constexpr int exitTimeoutMs = 30000;

// Line ends the session formats keep: empty lines inside and at the end of
// the source, an empty stop word, text beyond the Basic Multilingual Plane.
const QByteArray sessionSource = QByteArrayLiteral(
    "купить кота недорого\n\nStraße & Ко — 😀 тест\n\tотступ  и пробелы  \n");
const QByteArray sessionStopWords = QByteArrayLiteral("кот\n\nstrasse\n😀\n");

const QString sourceFile = QStringLiteral("last_session/source_text.txt");
const QString stopWordsFile = QStringLiteral("last_session/stop_words.txt");

// Back-dated, so that a file the program never wrote shows.
bool writeOld(const QString &path, const QByteArray &bytes, const QDateTime &time)
{
    if (!TestFiles::write(path, bytes))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// wmctrl -l -p: window id, desktop, process id, host, title.
QString windowOfProcess(const QByteArray &windowList, qint64 pid)
{
    for (const QByteArray &line : windowList.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 3 && fields.at(2).toLongLong() == pid)
            return QString::fromLatin1(fields.at(0));
    }
    return QString();
}

} // namespace

void TstDesktopSession::initTestCase()
{
    QVERIFY2(m_display.start(), qPrintable(m_display.errorString()));
}

// The window the manager lists for the program, once it has mapped one.
QString TstDesktopSession::waitForWindow(const QProcess &program) const
{
    QDeadlineTimer deadline(windowTimeoutMs);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        QByteArray windows;
        if (m_display.runClient(QStringLiteral("wmctrl"), {QStringLiteral("-l"), QStringLiteral("-p")}, &windows)) {
            const QString window = windowOfProcess(windows, program.processId());
            if (!window.isEmpty())
                return window;
        }
        QThread::msleep(100);
    }
    return QString();
}

void TstDesktopSession::closedByWindowManagerKeepsSession_data()
{
    QTest::addColumn<QByteArray>("givenFile");
    QTest::addColumn<QByteArray>("sourceAfter");

    const QByteArray given = QByteArrayLiteral("новая фраза\n\nещё одна фраза");
    QTest::newRow("session only") << QByteArray() << sessionSource;
    QTest::newRow("file on the command line replaces the source") << given << given;
}

void TstDesktopSession::closedByWindowManagerKeepsSession()
{
    QFETCH(QByteArray, givenFile);
    QFETCH(QByteArray, sourceAfter);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    QVERIFY(writeOld(work.filePath(sourceFile), sessionSource, old));
    QVERIFY(writeOld(work.filePath(stopWordsFile), sessionStopWords, old));
    QStringList arguments;
    if (!givenFile.isNull()) {
        // Named as a file manager hands it over: an absolute path with spaces.
        arguments << work.filePath(QStringLiteral("мой список.txt"));
        QVERIFY(TestFiles::write(arguments.constFirst(), givenFile));
    }

    QProcess program;
    QProcessEnvironment environment = m_display.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(work.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(CLEARLINES_PROGRAM), arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    const QString window = waitForWindow(program);
    QVERIFY2(!window.isEmpty(), program.readAll().constData());
    QVERIFY(m_display.runClient(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), window}));
    QVERIFY2(program.waitForFinished(exitTimeoutMs), "still running after the window manager closed its window");

    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, program.readAll().constData());
    QCOMPARE(TestFiles::read(work.filePath(sourceFile)), sourceAfter);
    QCOMPARE(TestFiles::read(work.filePath(stopWordsFile)), sessionStopWords);
    // The session follows the work: a file is rewritten only when what it holds changed.
    QCOMPARE(QFileInfo(work.filePath(sourceFile)).lastModified() > old.addDays(1), sourceAfter != sessionSource);
    QVERIFY(QFileInfo(work.filePath(stopWordsFile)).lastModified() < old.addDays(1));
}

QTEST_GUILESS_MAIN(TstDesktopSession)

#include "tst_desktopsession.moc"
