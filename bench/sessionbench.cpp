#include "sessionbench.h"

#include "stringlisttextedit.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAction>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>

#include <algorithm>

namespace {

constexpr int clickCount = 20;

QString ms(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

void SessionBench::clickFirstWord(StringListTextEdit *editor, const QTextBlock &block)
{
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + 1);
    const QPoint point = editor->cursorRect(cursor).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &event);
    }
}

QVector<SessionBench::Figure> SessionBench::measure(const QString &sessionDirectory)
{
    WidgetClearLinesWithUnneededWords window;
    window.show();
    window.loadSession(sessionDirectory);
    // The loaded text reaches the window's own session first, so the clicks
    // are measured with the writer idle between them, as in use.
    window.saveSession();
    auto *source = window.findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"));
    const int stopWordCount = window.findChild<QTableView *>(QStringLiteral("lstStopWords"))->model()->rowCount();
    int picked = 0;
    QObject::connect(source, &StringListTextEdit::wordClicked, [&picked] { ++picked; });
    QVector<double> times;
    for (int i = 0; i < clickCount; ++i) {
        // Each word twice: toggled on, then off again.
        const QTextBlock block = source->document()->findBlockByNumber(i / 2);
        QElapsedTimer timer;
        timer.start();
        clickFirstWord(source, block);
        QCoreApplication::processEvents();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const QString label = QStringLiteral("click on %1 lines x %2 words, %3")
                              .arg(source->lines().size())
                              .arg(stopWordCount);
    const QString target = picked == clickCount ? QStringLiteral("within 50 ms") : QStringLiteral("CLICKS MISSED");
    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton *>(QStringLiteral("btnClearSourceText"))->click();
    const double cleared = timer.nsecsElapsed() / 1e6;
    timer.restart();
    window.actions().at(0)->trigger();
    const double undone = timer.nsecsElapsed() / 1e6;
    const QString restored = source->lines().isEmpty() ? QStringLiteral("NOT RESTORED") : QStringLiteral("within 50 ms");
    return {{label.arg(QStringLiteral("median")), ms(times.at(times.size() / 2)), target},
            {label.arg(QStringLiteral("worst")), ms(times.last()), target},
            {QStringLiteral("source cleared, session following"), ms(cleared), QStringLiteral("within 50 ms")},
            {QStringLiteral("clear undone, session following"), ms(undone), restored}};
}
