#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A display server of the test's own (Xvfb on a free display number) with a
// window manager on it, so programs run as on a desktop whatever display the
// machine has. Both are stopped when it goes.
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();

    // False, with errorString() saying why, when either did not come up in time.
    bool start();
    QString errorString() const;

    // The machine's environment pointed at this display only.
    QProcessEnvironment environment() const;
    // Runs a client of the display (wmctrl, ...) to its end; its standard output.
    bool runClient(const QString &program, const QStringList &arguments, QByteArray *output = nullptr) const;

private:
    bool startServer();
    bool startWindowManager();

    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_error;
};
