#pragma once

#include <QByteArray>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QSocketNotifier;
class WidgetClearLinesWithUnneededWords;

// Drives a real window in a separate process, for tests that need real
// signals and kills: it reads commands from standard input, one a line,
// performs them with real input events and answers every message box,
// reporting on standard output:
//   click WORD     a mouse click on the first WORD in the source text
//   session DIR    loadSession(DIR)
//   undo           Ctrl+Z in the window
//   words          prints "words" and the stop words, tab-separated
// "ready" is printed once the window is shown, "ok" after each command and
// "box", the title and the text for each message box, which is answered
// unless the driver is told to leave boxes open.
class WindowDriver : public QObject
{
    Q_OBJECT

public:
    WindowDriver(WidgetClearLinesWithUnneededWords *window, bool answerBoxes);

    // Once the window is shown and its session loaded.
    static void announceReady();

private slots:
    void onInputReadable();
    void answerMessageBox();

private:
    void perform(const QString &command, const QString &argument);
    static void say(const QStringList &fields);

    WidgetClearLinesWithUnneededWords *m_window;
    QSocketNotifier *m_input;
    QByteArray m_pending;
    QTimer m_boxTimer;
    bool m_answerBoxes;
    QPointer<QMessageBox> m_reported;
};
