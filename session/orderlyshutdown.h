#pragma once

#include <QObject>

class QSessionManager;
class QWidget;
class UnixSignalBridge;

// Ends the run in order when the system asks for it (SIGTERM, SIGINT,
// SIGHUP, the desktop's log-out): every window is closed and the event loop
// left, so the window is destroyed and saves its session as at a normal end.
class OrderlyShutdown : public QObject
{
    Q_OBJECT

public:
    // The exit status after a signal, as a shell reports one.
    static constexpr int signalExitBase = 128;

    explicit OrderlyShutdown(QWidget *window);

private slots:
    void onSignalReceived(int signalNumber);
    void onCommitDataRequest(QSessionManager &manager);
    void onSaveStateRequest(QSessionManager &manager);

private:
    void quit(int exitCode);

    QWidget *m_window;
    UnixSignalBridge *m_signals;
};
