/*
 * Starts Xvfb on a display number it chooses, then openbox on it, and runs short client programs
 * against that display. m_display stays empty until the server reports its number, so start() must
 * succeed before environment() or runClient() point anywhere useful. The destructor stops the
 * window manager before the server.
 */
#include "privatedisplay.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// Generous: a first start on a loaded machine may build caches.
constexpr int startTimeoutMs = 90000;
constexpr int clientTimeoutMs = 5000;

// A process that is not running is left alone. Otherwise it is asked to exit and killed after 5
// seconds without finishing.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

PrivateDisplay::PrivateDisplay() = default;

// The window manager first, while its display is still there.
PrivateDisplay::~PrivateDisplay()
{
    stop(m_windowManager);
    stop(m_server);
}

bool PrivateDisplay::start()
{
    return startServer() && startWindowManager();
}

QString PrivateDisplay::errorString() const
{
    return m_error;
}

QProcessEnvironment PrivateDisplay::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Clients then reach only this X display, not the machine's Wayland session or its X authority
    // file.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("XAUTHORITY"));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    return environment;
}

bool PrivateDisplay::runClient(const QString &program, const QStringList &arguments, QByteArray *output) const
{
    QProcess client;
    client.setProcessEnvironment(environment());
    client.start(program, arguments);
    // A client still running after 5 seconds is killed and counts as failed, and its output is not
    // read.
    if (!client.waitForFinished(clientTimeoutMs)) {
        client.kill();
        client.waitForFinished();
        return false;
    }
    if (output)
        *output = client.readAllStandardOutput();
    // Both a normal exit and exit code 0 are needed; a crash or a non-zero code gives false.
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

// Xvfb picks a free display number itself and writes it once it accepts clients.
bool PrivateDisplay::startServer()
{
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // "-displayfd 1" has Xvfb write its chosen number on standard output, apart from its log on
    // standard error. "-nolisten tcp" keeps it local, with one 1280x800 screen at depth 24.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x800x24")});
    QDeadlineTimer deadline(startTimeoutMs);
    // Waits for a whole line, stopping early if Xvfb exits or the 90-second deadline passes.
    while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_server.waitForReadyRead(int(deadline.remainingTime()));
    const QByteArray number = m_server.readLine().trimmed();
    // An empty line means no number arrived, whether Xvfb exited or the wait timed out.
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    // A reported 99, for example, gives ":99".
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

// The manager is ready once it answers for itself through the display.
bool PrivateDisplay::startWindowManager()
{
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QDeadlineTimer deadline(startTimeoutMs);
    // Polls every 50 ms, stopping early if openbox exits. wmctrl -m succeeds only once a window
    // manager answers on the display.
    while (!deadline.hasExpired() && m_windowManager.state() != QProcess::NotRunning) {
        if (runClient(QStringLiteral("wmctrl"), {QStringLiteral("-m")}))
            return true;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("openbox did not come up on %1: %2")
                  .arg(m_display, QString::fromLocal8Bit(m_windowManager.readAllStandardError()));
    return false;
}
