#include "windowdriver.h"

#include "stringlisttextedit.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QStringListModel>
#include <QTableView>
#include <QTextBlock>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

WindowDriver::WindowDriver(WidgetClearLinesWithUnneededWords *window)
    : QObject(window), m_window(window), m_input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    connect(m_input, SIGNAL(activated(int)), this, SLOT(onInputReadable()));
    connect(&m_boxTimer, SIGNAL(timeout()), this, SLOT(answerMessageBox()));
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
    if (count <= 0) {
        m_input->setEnabled(false);
        return;
    }
    m_pending.append(buffer, int(count));
    for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        const int space = line.indexOf(QLatin1Char(' '));
        perform(line.left(space), space < 0 ? QString() : line.mid(space + 1));
    }
}

void WindowDriver::perform(const QString &command, const QString &argument)
{
    if (command == QLatin1String("click")) {
        clickWord(argument);
    } else if (command == QLatin1String("session")) {
        QMetaObject::invokeMethod(m_window, "loadSession", Q_ARG(QString, argument));
    } else if (command == QLatin1String("undo")) {
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
    } else if (command == QLatin1String("words")) {
        const auto *table = m_window->findChild<QTableView *>(QStringLiteral("lstStopWords"));
        say(QStringList{QStringLiteral("words")} + qobject_cast<QStringListModel *>(table->model())->stringList());
    }
    say({QStringLiteral("ok"), command});
}

void WindowDriver::clickWord(const QString &word)
{
    auto *source = m_window->findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"));
    for (QTextBlock block = source->document()->begin(); block.isValid(); block = block.next()) {
        const int column = block.text().indexOf(word);
        if (column < 0)
            continue;
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + column + 1);
        QTest::mouseClick(source->viewport(), Qt::LeftButton, Qt::NoModifier, source->cursorRect(cursor).center());
        return;
    }
}

void WindowDriver::answerMessageBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    say({QStringLiteral("box"), box->windowTitle(), box->text()});
    box->done(QMessageBox::Ok);
}

void WindowDriver::say(const QStringList &fields)
{
    const QByteArray line = fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}
