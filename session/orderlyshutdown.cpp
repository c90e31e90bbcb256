#include "orderlyshutdown.h"

#include "unixsignalbridge.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>

#include <csignal>

OrderlyShutdown::OrderlyShutdown(QWidget *window)
    : QObject(window), m_window(window), m_signals(new UnixSignalBridge({SIGTERM, SIGINT, SIGHUP}, this))
{
    connect(m_signals, SIGNAL(received(int)), this, SLOT(onSignalReceived(int)));
    connect(qApp, SIGNAL(commitDataRequest(QSessionManager&)), this, SLOT(onCommitDataRequest(QSessionManager&)),
            Qt::DirectConnection);
    connect(qApp, SIGNAL(saveStateRequest(QSessionManager&)), this, SLOT(onSaveStateRequest(QSessionManager&)),
            Qt::DirectConnection);
}

void OrderlyShutdown::onSignalReceived(int signalNumber)
{
    quit(signalExitBase + signalNumber);
}

void OrderlyShutdown::onCommitDataRequest(QSessionManager &)
{
    quit(0);
}

// The desktop may end the process right after this request.
void OrderlyShutdown::onSaveStateRequest(QSessionManager &)
{
    QMetaObject::invokeMethod(m_window, "saveSession");
}

// Leaves every running loop, a modal box's too; a request that comes while
// the first show's box is open, before the main loop runs, ends that loop
// as soon as it starts.
void OrderlyShutdown::quit(int exitCode)
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(exitCode);
    QTimer::singleShot(0, qApp, [exitCode] { QCoreApplication::exit(exitCode); });
}
