/*
 * Runs the window driver as a child process and talks to it over pipes. Commands go to its
 * standard input, replies are read line by line from its standard output, and its standard error
 * passes straight through. waitFor is the only reader. command and stopWords write a line and then
 * wait for their tag, so other lines, such as "box" reports, are set aside in m_skipped. The
 * destructor kills a child that is still running.
 */
#include "windowprocess.h"

#include <QDeadlineTimer>

#include <signal.h>

WindowProcess::WindowProcess(const QString &directory, const QStringList &arguments)
{
    m_process.setWorkingDirectory(directory);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(driverProgram(), arguments);
}

WindowProcess::WindowProcess(const QString &directory, const Launch &launch)
{
    m_process.setWorkingDirectory(directory);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setProcessEnvironment(launch.environment);
    // The prefix comes first. For example, prefix {"A", "-b"} with an empty program runs A with
    // the arguments "-b" and driverProgram().
    const QStringList command = launch.prefix + QStringList{launch.program.isEmpty() ? driverProgram() : launch.program};
    m_process.start(command.first(), command.mid(1));
}

WindowProcess::~WindowProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString WindowProcess::driverProgram()
{
    return QStringLiteral(WINDOW_DRIVER);
}

QStringList WindowProcess::waitFor(const QString &tag, int timeout)
{
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        while (m_process.canReadLine()) {
            // chopped(1) drops the newline, so "box\tTitle\tText\n" becomes {"box", "Title",
            // "Text"}. A skipped line is kept joined with spaces.
            const QStringList fields = QString::fromUtf8(m_process.readLine()).chopped(1).split('\t');
            if (fields.first() == tag)
                return fields;
            m_skipped << fields.join(' ');
        }
        // Ends with an empty list once the deadline passes, or when no more data arrives in the
        // remaining time, as when the process has exited.
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
}

bool WindowProcess::command(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    return !waitFor(QStringLiteral("ok")).isEmpty();
}

QStringList WindowProcess::stopWords()
{
    m_process.write("words\n");
    // mid(1) drops the tag; the result is empty when no "words" line came.
    return waitFor(QStringLiteral("words")).mid(1);
}

bool WindowProcess::endWith(int signalNumber)
{
    // The signal is sent with kill(2) rather than QProcess::kill or terminate, so any signal
    // number can be used. Success needs both delivery and an exit within 120 seconds.
    return ::kill(pid_t(m_process.processId()), signalNumber) == 0 && m_process.waitForFinished(120000);
}
