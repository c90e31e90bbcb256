/*
 * Measures how a StringListTextEdit holding a million highlighted lines responds to jumps and
 * scroll-bar drags, and how the main window copes with a session made of one huge line. Each move
 * is timed together with the repaint and event processing it causes. The huge-line case moves the
 * working folder to a temporary one and writes a session there. It resets the peak resident size,
 * shows and destroys the window, and restores the previous folder before reporting. Every figure
 * goes into the given BenchTable as a time, a note, a bound or a check.
 */
#include "navigationbench.h"

#include "benchtable.h"
#include "keyworddatagenerator.h"
#include "keywordsyntaxhighlighter.h"
#include "linefile.h"
#include "stringlisttextedit.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace {

// This seed differs from the one in main, so the list here is separate data from the main bench's.
constexpr quint64 seed = 20261213;
constexpr int listLines = 1000000;
constexpr int stopWords = 10000;
constexpr int dragSteps = 100;

// The work and the repaint it causes, as the user waits for both.
double millisecondsOf(QWidget &shown, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    // repaint() paints synchronously, and processEvents() then handles whatever the work queued.
    shown.repaint();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// The parsing is the same as in main.cpp, but an unreadable file gives -1 at once.
qint64 statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Lets the peak resident size start again from the present one.
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // The result is true only when the file opened and the one byte was written and flushed. When
    // it is false, the peak is reported as infinity, so the bound fails.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1 && clearRefs.flush();
}

void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers)
{
    // sendEvent delivers the press synchronously and sends no release event.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&widget, &press);
}

} // namespace

void NavigationBench::run(BenchTable &table)
{
    benchMoves(table);
    benchHugeLineSession(table, 100);
}

void NavigationBench::benchMoves(BenchTable &table)
{
    KeywordDataGenerator generator(seed);
    StringListTextEdit editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.setReadOnly(true);
    editor.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The highlighter is parented to the document, which owns it. Its stop words make the lines
    // carry markings while they are being moved over.
    auto *highlighter = new KeywordSyntaxHighlighter(editor.document());
    highlighter->setCaseSensitivity(Qt::CaseInsensitive);
    highlighter->addKeywords(generator.stopWords(stopWords));
    editor.resize(700, 600);
    editor.show();
    editor.setLines(generator.phrases(listLines));
    QCoreApplication::processEvents();

    const QString lines = QString::number(listLines);
    table.time(QStringLiteral("Ctrl+End over %1 lines, marked").arg(lines),
               millisecondsOf(editor, [&] { pressKey(editor, Qt::Key_End, Qt::ControlModifier); }), 50);
    table.time(QStringLiteral("go to line %1 of %2").arg(listLines / 2 + 1).arg(lines),
               millisecondsOf(editor, [&] { editor.showLine(listLines / 2); }), 50);

    QScrollBar *bar = editor.listScrollBar();
    double slowest = 0;
    double total = 0;
    for (int step = 0; step <= dragSteps; ++step) {
        // qint64 keeps maximum × step from overflowing int. Step 0 gives 0 and step 100 gives the
        // maximum, which is 101 positions in all, hence the mean divides by dragSteps + 1.
        const int value = int(qint64(bar->maximum()) * step / dragSteps);
        const double elapsed = millisecondsOf(editor, [&] { bar->setValue(value); });
        slowest = qMax(slowest, elapsed);
        total += elapsed;
    }
    // The slowest step is held to 16 ms, about one frame at 60 Hz.
    table.time(QStringLiteral("bar dragged over %1 lines in %2 steps, slowest").arg(lines).arg(dragSteps), slowest, 16);
    table.note(QStringLiteral("  mean step"), QString::number(total / (dragSteps + 1), 'f', 1) + QStringLiteral(" ms"));
}

// The window reads the session from the working folder when first shown and
// writes it there when destroyed.
void NavigationBench::benchHugeLineSession(BenchTable &table, int megabytes)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QDir().mkpath(QStringLiteral("last_session"));
    const QString source = QStringLiteral("last_session/source_text.txt");
    // "слово " is 11 UTF-8 bytes and holds no newline. For 100 MB, 100 000 000 / 11 = 9 090 909
    // repeats give 99 999 999 bytes on one line.
    const QByteArray bytes = QByteArray("слово ").repeated(megabytes * 1000000 / 11);
    QFile file(source);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    LineFile::write(QStringLiteral("last_session/stop_words.txt"), {QStringLiteral("слово")},
                    LineFile::EveryLineTerminated);

    QElapsedTimer reading;
    reading.start();
    QStringList lines;
    // Reading the file on its own separates the file layer's cost from the window's. The lines are
    // then cleared so they do not count toward the memory that follows.
    LineFile::read(source, LineFile::FinalLineFeedIsEmptyLine, &lines);
    const double readTime = reading.nsecsElapsed() / 1e6;
    lines.clear();

    const QString label = QStringLiteral("one %1 MB line").arg(bytes.size() / 1e6, 0, 'f', 0);
    // The current size is taken and the peak is reset, so VmHWM − before measures only what
    // showing the window adds.
    const qint64 before = statusKilobytes("VmRSS:");
    const bool peakReset = resetPeakMemory();
    // The modification time is recorded so that a rewrite when the window is destroyed would show
    // up.
    const QDateTime modified = QFileInfo(source).lastModified();
    auto window = std::make_unique<WidgetClearLinesWithUnneededWords>();
    const double shown = millisecondsOf(*window, [&] { window->show(); });
    const double peak = (statusKilobytes("VmHWM:") - before) / 1024.0;
    const QStringList shownLines = window->findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"))->lines();
    // The check passes only if the file was written whole and the editor holds exactly one line
    // equal to the bytes decoded.
    const bool whole = written && shownLines.size() == 1 && shownLines.first() == QString::fromUtf8(bytes);
    // Destroying the window here is the point where it would write the session.
    window.reset();
    // An unchanged session is not written again.
    const bool untouched = QFileInfo(source).lastModified() == modified;
    // The previous folder comes back before the QTemporaryDir removes its own folder at scope end.
    QDir::setCurrent(previous);

    table.note(QStringLiteral("read %1 (the files' part)").arg(label),
               QString::number(readTime, 'f', 1) + QStringLiteral(" ms"));
    table.time(QStringLiteral("first show of a session with %1").arg(label), shown, 1500);
    table.atMost(QStringLiteral("  its peak memory over the idle process"), peakReset ? peak : qInf(),
                 3 * bytes.size() / 1048576.0, QStringLiteral(" MiB"));
    table.check(QStringLiteral("  shown as one line, whole"), whole, QString::number(shownLines.size()),
                QStringLiteral("1"));
    table.check(QStringLiteral("  left as it was on closing"), untouched,
                untouched ? QStringLiteral("not written") : QStringLiteral("written again"),
                QStringLiteral("not written"));
}
