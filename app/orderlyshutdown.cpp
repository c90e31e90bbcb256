#include "orderlyshutdown.h"

#include "unixsignalbridge.h"

#include <QApplication>
#include <QSessionManager>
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

// Also leaves a modal box's loop, so nothing open stops the end.
void OrderlyShutdown::quit(int exitCode)
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(exitCode);
}
