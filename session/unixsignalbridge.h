#pragma once

#include <QObject>

class QSocketNotifier;

// Turns Unix signals into a Qt signal in the event loop. The handler only
// writes the signal's number to a socket, which is safe inside a handler;
// everything else happens in the loop. One bridge per process.
class UnixSignalBridge : public QObject
{
    Q_OBJECT

public:
    explicit UnixSignalBridge(const QList<int> &signalNumbers, QObject *parent = nullptr);
    ~UnixSignalBridge() override;

signals:
    void received(int signalNumber);

private slots:
    void onSocketReadable();

private:
    static void handle(int signalNumber);

    QList<int> m_signalNumbers;
    QSocketNotifier *m_notifier = nullptr;
};
