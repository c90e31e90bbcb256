/*
 * Runs commands read from standard input against the window and writes tab-separated replies to
 * standard output. Bytes gather in m_pending until a full line is there, so a command split across
 * reads waits for the rest of its line. A 20 ms timer looks for a visible modal message box and
 * reports it once. Depending on m_answerBoxes it then closes the box, or remembers it so it is not
 * reported again. Every command, known or not, ends with an "ok" line.
 */
#include "windowdriver.h"

#include "stringlisttextedit.h"
#include "widgetclearlineswithunneededwords.h"
#include "wordclicker.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStringListModel>
#include <QTableView>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

WindowDriver::WindowDriver(WidgetClearLinesWithUnneededWords *window, bool answerBoxes)
    : QObject(window),
      m_window(window),
      m_input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this)),
      m_answerBoxes(answerBoxes)
{
    connect(m_input, SIGNAL(activated(int)), this, SLOT(onInputReadable()));
    connect(&m_boxTimer, SIGNAL(timeout()), this, SLOT(answerMessageBox()));
    // Polling works while a box is open because a box shown with exec() runs a nested event loop,
    // and this timer still fires inside it.
    m_boxTimer.start(20);
}

void WindowDriver::announceReady()
{
    say({QStringLiteral("ready")});
}

void WindowDriver::onInputReadable()
{
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // End of input (0) or a read error (-1) turns the notifier off, so a closed stdin does not
    // keep firing.
    if (count <= 0) {
        m_input->setEnabled(false);
        return;
    }
    m_pending.append(buffer, int(count));
    // Runs one command per complete line. For example, pending "undo\nwor" runs "undo" and keeps
    // "wor" for the next read.
    for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        // With no space, such as "undo", space is -1, so left(-1) gives the whole line and the
        // argument is empty. "click foo bar" gives the command "click" and the argument "foo bar".
        const int space = line.indexOf(QLatin1Char(' '));
        perform(line.left(space), space < 0 ? QString() : line.mid(space + 1));
    }
}

void WindowDriver::perform(const QString &command, const QString &argument)
{
    if (command == QLatin1String("click")) {
        WordClicker::click(m_window->findChild<StringListTextEdit *>(QStringLiteral("edtSourceText")), argument);
    } else if (command == QLatin1String("session")) {
        // The call is made by name through the meta-object system, so loadSession must be a slot
        // or invokable for it to run.
        QMetaObject::invokeMethod(m_window, "loadSession", Q_ARG(QString, argument));
    } else if (command == QLatin1String("undo")) {
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
    } else if (command == QLatin1String("words")) {
        const auto *table = m_window->findChild<QTableView *>(QStringLiteral("lstStopWords"));
        say(QStringList{QStringLiteral("words")} + qobject_cast<QStringListModel *>(table->model())->stringList());
    }
    // "ok" follows any output of the command itself, so a reader waiting for it has already seen
    // the "words" line.
    say({QStringLiteral("ok"), command});
}

void WindowDriver::answerMessageBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // m_reported stops a box that was left open from being reported on every tick; being a
    // QPointer, it turns null once that box is destroyed.
    if (!box || !box->isVisible() || box == m_reported)
        return;
    say({QStringLiteral("box"), box->windowTitle(), box->text()});
    if (m_answerBoxes)
        box->done(QMessageBox::Ok);
    else
        m_reported = box;
}

void WindowDriver::say(const QStringList &fields)
{
    // For example, {"box", "Title", "Text"} becomes "box\tTitle\tText\n".
    const QByteArray line = fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // stdout to a pipe is block-buffered; flushing lets the parent see each line at once.
    std::fflush(stdout);
}
