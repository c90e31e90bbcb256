#pragma once

#include <QProcess>
#include <QStringList>

// The window in a process of its own (see windowdriver.h), in the given
// working directory, driven through its standard input.
class WindowProcess
{
public:
    struct Launch
    {
        // A command the driver runs under, such as one that changes the user.
        QStringList prefix;
        // The driver itself; the build's own when empty.
        QString program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    };

    explicit WindowProcess(const QString &directory, const QStringList &arguments = QStringList());
    WindowProcess(const QString &directory, const Launch &launch);
    ~WindowProcess();

    static QString driverProgram();

    // The fields of the first line tagged so; lines before it are kept in
    // skipped(). Empty when the process ends or time runs out first.
    QStringList waitFor(const QString &tag, int timeout = 120000);
    bool command(const QString &line);
    QStringList stopWords();
    bool endWith(int signalNumber);

    QStringList skipped() const { return m_skipped; }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QStringList m_skipped;
};
