#include "filedialoganswer.h"
#include "modalwatcher.h"
#include "orderlyshutdown.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QtTest>

#include <csignal>

// What the user arranged comes back on the next start: the window's size,
// place and maximised state, the pane widths, the dialogs' folder and the
// name the save suggests. The window never opens larger than the screen.
class TstWindowSettings : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void placementRestored_data();
    void placementRestored();
    void filesRestored();
    void windowFitsScreen_data();
    void windowFitsScreen();
    void keptInConfigFolder();
    void unwritableSettingsAreSaid();

private:
    QSplitter *panes() const;
    // Errors the program wrote, or what went wrong with the run.
    QByteArray runProgram(const QString &configFolder);
};

namespace {

QRect freeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

void TstWindowSettings::initTestCase()
{
    enterCaseDirectory();
}

void TstWindowSettings::init()
{
    createWindow();
}

void TstWindowSettings::cleanup()
{
    leaveWorkDirectory();
}

QSplitter *TstWindowSettings::panes() const
{
    return window()->findChild<QSplitter *>(QStringLiteral("splitter"));
}

void TstWindowSettings::placementRestored_data()
{
    QTest::addColumn<bool>("maximised");

    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void TstWindowSettings::placementRestored()
{
    QFETCH(bool, maximised);
    showWindow();
    window()->move(23, 31);
    // Above the window's minimum width, which the button rows set.
    window()->resize(700, 410);
    panes()->setSizes({150, 230, 200});
    if (maximised)
        window()->showMaximized();
    QTRY_COMPARE(window()->isMaximized(), maximised);
    if (maximised)
        QTRY_VERIFY(window()->width() != 700);
    const QRect geometry = window()->geometry();
    const QList<int> sizes = panes()->sizes();

    restartWindow();
    showWindow();

    QCOMPARE(window()->isMaximized(), maximised);
    QTRY_COMPARE(window()->geometry(), geometry);
    QCOMPARE(panes()->sizes(), sizes);
    if (maximised) {
        window()->showNormal();
        QTRY_COMPARE(window()->frameGeometry().topLeft(), QPoint(23, 31));
        QTRY_COMPARE(window()->size(), QSize(700, 410));
    }
}

void TstWindowSettings::filesRestored()
{
    const QString folder = workPath(QStringLiteral("исходные"));
    QVERIFY(TestFiles::write(folder + QStringLiteral("/фразы.csv"), QByteArrayLiteral("фраза")));
    showWindow();
    FileDialogAnswer::whileRunning([&] { click(QStringLiteral("btnLoadSourceTextFromFile")); },
                                   folder + QStringLiteral("/фразы.csv"));

    restartWindow();
    showWindow();
    const FileDialogAnswer::Seen seen =
        FileDialogAnswer::whileRunning([&] { click(QStringLiteral("btnSaveResultToFile")); }, QString());

    QVERIFY(seen.found);
    QCOMPARE(seen.folder, folder);
    QCOMPARE(seen.suggestedName, QStringLiteral("фразы_clean.csv"));
}

void TstWindowSettings::windowFitsScreen_data()
{
    QTest::addColumn<QSize>("storedSize");

    // The test platform's screen is 800 by 600, narrower than the form.
    QTest::newRow("first start") << QSize();
    QTest::newRow("stored on a larger screen") << QSize(2002, 1140);
}

void TstWindowSettings::windowFitsScreen()
{
    QFETCH(QSize, storedSize);
    if (storedSize.isValid()) {
        showWindow();
        window()->setGeometry(QRect(QPoint(freeArea().right() - 50, 40), storedSize));
        restartWindow();
    }

    showWindow();

    const QRect area = freeArea();
    QVERIFY2(area.contains(window()->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                            .arg(window()->x()).arg(window()->y())
                            .arg(window()->frameGeometry().width()).arg(window()->frameGeometry().height())
                            .arg(area.width()).arg(area.height())));
}

// The real program, closed by a signal as at log-out.
QByteArray TstWindowSettings::runProgram(const QString &configFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(workDirectory());
    program.start(QStringLiteral(CLEARLINES_PROGRAM), QStringList());
    if (!program.waitForStarted())
        return "did not start";
    // The lock is taken at the first show, once signals end the run in order.
    const QString lock = workPath(QStringLiteral("last_session/session.lock"));
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(lock); }, diskTimeoutMs))
        return "no window";
    if (::kill(pid_t(program.processId()), SIGTERM) != 0 || !program.waitForFinished(diskTimeoutMs))
        return "did not end";
    if (program.exitCode() != OrderlyShutdown::signalExitBase + SIGTERM)
        return "ended with " + QByteArray::number(program.exitCode());
    return program.readAllStandardError();
}

// Where the desktop keeps settings, in the native format, and read back.
void TstWindowSettings::keptInConfigFolder()
{
    const QString config = workPath(QStringLiteral("config"));
    for (int run = 0; run < 2; ++run) {
        const QByteArray said = runProgram(config);
        QVERIFY2(!said.contains("settings"), said.constData());
    }

    const QSettings stored(config + QStringLiteral("/clearlines/clearlines.conf"), QSettings::IniFormat);
    QVERIFY(!stored.value(QStringLiteral("window/geometry")).toByteArray().isEmpty());
    QVERIFY(!stored.value(QStringLiteral("window/panes")).toByteArray().isEmpty());
}

// The work goes on without them, and the terminal is told.
void TstWindowSettings::unwritableSettingsAreSaid()
{
    QVERIFY(TestFiles::write(workPath(QStringLiteral("config")), QByteArrayLiteral("a file, not a folder")));

    const QByteArray said = runProgram(workPath(QStringLiteral("config")));

    QVERIFY2(said.contains("cannot write the settings to " + workPath(QStringLiteral("config")).toUtf8()),
             said.constData());
}

WINDOW_DIALOG_TEST_MAIN(TstWindowSettings)

#include "tst_windowsettings.moc"
