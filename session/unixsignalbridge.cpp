/*
 * Hands Unix signals to the event loop: the handler writes each signal's number as one byte into
 * one end of a socket pair, and a QSocketNotifier on the other end runs onSocketReadable(), which
 * reads every waiting byte and emits received() for each. The pair lives at file scope because the
 * static handler cannot reach the object.
 */
#include "unixsignalbridge.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int sockets[2] = {-1, -1};

} // namespace

UnixSignalBridge::UnixSignalBridge(const QList<int> &signalNumbers, QObject *parent)
    : QObject(parent), m_signalNumbers(signalNumbers)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        qFatal("UnixSignalBridge: socketpair failed: %s", strerror(errno));
    // A burst of signals must never block the handler, nor draining the loop.
    for (int socket : sockets)
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, SIGNAL(activated(int)), this, SLOT(onSocketReadable()));
    for (int signalNumber : m_signalNumbers) {
        struct sigaction action = {};
        action.sa_handler = handle;
        sigemptyset(&action.sa_mask);
        // SA_RESTART resumes system calls the signal interrupts instead of having them fail with
        // EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

UnixSignalBridge::~UnixSignalBridge()
{
    // The default actions come back before the sockets close, so no handler writes to a closed
    // descriptor.
    for (int signalNumber : m_signalNumbers)
        ::signal(signalNumber, SIG_DFL);
    ::close(sockets[0]);
    ::close(sockets[1]);
    sockets[0] = sockets[1] = -1;
}

void UnixSignalBridge::handle(int signalNumber)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // When the socket is full the non-blocking write fails and that signal's byte is dropped.
    const ssize_t written = ::write(sockets[0], &byte, 1);
    static_cast<void>(written);
    errno = savedErrno;
}

void UnixSignalBridge::onSocketReadable()
{
    unsigned char byte = 0;
    // Reading stops once the non-blocking socket is empty.
    while (::read(sockets[1], &byte, 1) == 1)
        emit received(byte);
}
