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
    void opensInsideScreen_data();
    void opensInsideScreen();

private:
    QString waitForWindow(const QProcess &program) const;
    // The window with its frame, in the display's pixels; empty until the
    // manager has framed it.
    QRect framedGeometry(const QString &window) const;
    bool closeThroughManager(QProcess &program, const QString &window) const;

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

// "  Width: 1276" and the like, from xwininfo.
int infoValue(const QByteArray &info, const QByteArray &name)
{
    for (const QByteArray &line : info.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(name + ':'))
            return trimmed.mid(name.size() + 1).trimmed().toInt();
    }
    return -1;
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

QRect TstDesktopSession::framedGeometry(const QString &window) const
{
    QByteArray info;
    QByteArray extents;
    if (!m_display.runClient(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, &info)
        || !m_display.runClient(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")},
                                &extents))
        return QRect();
    // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
    const QList<QByteArray> sides = extents.mid(extents.indexOf('=') + 1).split(',');
    if (!extents.contains('=') || sides.size() != 4)
        return QRect();
    const QRect client(infoValue(info, "Absolute upper-left X"), infoValue(info, "Absolute upper-left Y"),
                       infoValue(info, "Width"), infoValue(info, "Height"));
    return client.marginsAdded(QMargins(sides.at(0).trimmed().toInt(), sides.at(2).trimmed().toInt(),
                                        sides.at(1).trimmed().toInt(), sides.at(3).trimmed().toInt()));
}

bool TstDesktopSession::closeThroughManager(QProcess &program, const QString &window) const
{
    return m_display.runClient(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), window})
        && program.waitForFinished(exitTimeoutMs) && program.exitStatus() == QProcess::NormalExit
        && program.exitCode() == 0;
}

void TstDesktopSession::opensInsideScreen_data()
{
    QTest::addColumn<QString>("scale");

    QTest::newRow("scale 1") << QStringLiteral("1");
    // The form's 1001 by 570 is 2002 by 1140 on the 1280 by 800 screen.
    QTest::newRow("scale 2") << QStringLiteral("2");
}

// The first start, where the manager places the window, and the second,
// which puts it back where the first left it.
void TstDesktopSession::opensInsideScreen()
{
    QFETCH(QString, scale);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QProcessEnvironment environment = m_display.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    const QRect screen(0, 0, 1280, 800);

    for (int run = 0; run < 2; ++run) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(CLEARLINES_PROGRAM), QStringList());
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        const QString window = waitForWindow(program);
        QVERIFY2(!window.isEmpty(), program.readAll().constData());

        // The frame comes a moment after the window, and the window fits into what it leaves.
        QRect framed;
        const bool inside = QTest::qWaitFor([&] {
            framed = framedGeometry(window);
            return screen.contains(framed);
        }, windowTimeoutMs);
        QVERIFY2(inside, qPrintable(QStringLiteral("run %1: %2,%3 %4x%5").arg(run)
                                                         .arg(framed.x()).arg(framed.y())
                                                         .arg(framed.width()).arg(framed.height())));
        QVERIFY2(closeThroughManager(program, window), program.readAll().constData());
    }
}

QTEST_GUILESS_MAIN(TstDesktopSession)

#include "tst_desktopsession.moc"
