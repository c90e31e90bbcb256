/*
 * Times, in the main window, what a stop-word click and a clear of the source with its undo cost
 * on the GUI thread, each followed by the window's session. measure loads a large session and
 * saves it once so the session writer is idle. It then sends synthetic mouse clicks through
 * clickFirstWord and sorts the per-click times to report a median and a worst row. It counts
 * wordClicked signals to check that each click landed on a word, and checks that the line count
 * comes back after the undo.
 */
#include "sessionbench.h"

#include "benchtable.h"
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

// Twenty clicks over ten blocks, since each block is clicked twice.
constexpr int clickCount = 20;

} // namespace

// Press and release on the middle of the block's first word, as a mouse does.
void SessionBench::clickFirstWord(StringListTextEdit *editor, const QTextBlock &block)
{
    QTextCursor cursor(block);
    // One character into the block, so the cursor rectangle lies inside the first word rather than
    // on its left edge.
    cursor.setPosition(block.position() + 1);
    const QPoint point = editor->cursorRect(cursor).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The buttons state is LeftButton while pressed and NoButton on release, as a real release
        // reports.
        QMouseEvent event(type, point, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &event);
    }
}

void SessionBench::measure(const QString &sessionDirectory, BenchTable &table)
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
        // Work the click posted to the event queue runs inside the timing, so the figure covers it
        // too.
        QCoreApplication::processEvents();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const QString label = QStringLiteral("click on %1 lines x %2 words, %3")
                              .arg(source->lines().size())
                              .arg(stopWordCount);
    // With 20 sorted times, index 10 is the eleventh, the upper of the two middle values.
    table.time(label.arg(QStringLiteral("median")), times.at(times.size() / 2), 50);
    table.time(label.arg(QStringLiteral("worst")), times.last(), 50);
    table.check(QStringLiteral("  clicks that picked a word"), picked == clickCount,
                QStringLiteral("%1 of %2").arg(picked).arg(clickCount), QStringLiteral("all"));
    const int lineCount = source->lines().size();
    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton *>(QStringLiteral("btnClearSourceText"))->click();
    const double cleared = timer.nsecsElapsed() / 1e6;
    timer.restart();
    // The window's first action is triggered as the undo of the clear; the check below compares
    // the line count with lineCount, taken before the clear.
    window.actions().at(0)->trigger();
    const double undone = timer.nsecsElapsed() / 1e6;
    table.time(QStringLiteral("source cleared, session following"), cleared, 50);
    table.time(QStringLiteral("clear undone, session following"), undone, 50);
    table.check(QStringLiteral("  source lines back after the undo"), source->lines().size() == lineCount,
                QString::number(source->lines().size()), QString::number(lineCount));
}
