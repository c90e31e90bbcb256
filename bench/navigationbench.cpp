#include "navigationbench.h"

#include "keyworddatagenerator.h"
#include "keywordsyntaxhighlighter.h"
#include "linefile.h"
#include "stringlisttextedit.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace {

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
    shown.repaint();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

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
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1 && clearRefs.flush();
}

void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&widget, &press);
}

} // namespace

void NavigationBench::run(const Row &row)
{
    benchMoves(row);
    benchHugeLineSession(row, 100);
}

void NavigationBench::benchMoves(const Row &row)
{
    KeywordDataGenerator generator(seed);
    StringListTextEdit editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.setReadOnly(true);
    editor.setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *highlighter = new KeywordSyntaxHighlighter(editor.document());
    highlighter->setCaseSensitivity(Qt::CaseInsensitive);
    highlighter->addKeywords(generator.stopWords(stopWords));
    editor.resize(700, 600);
    editor.show();
    editor.setLines(generator.phrases(listLines));
    QCoreApplication::processEvents();

    const QString lines = QString::number(listLines);
    row(QStringLiteral("Ctrl+End over %1 lines, marked").arg(lines),
        ms(millisecondsOf(editor, [&] { pressKey(editor, Qt::Key_End, Qt::ControlModifier); })),
        QStringLiteral("within 50 ms"));
    row(QStringLiteral("go to line %1 of %2").arg(listLines / 2 + 1).arg(lines),
        ms(millisecondsOf(editor, [&] { editor.showLine(listLines / 2); })), QStringLiteral("within 50 ms"));

    QScrollBar *bar = editor.listScrollBar();
    double slowest = 0;
    double total = 0;
    for (int step = 0; step <= dragSteps; ++step) {
        const int value = int(qint64(bar->maximum()) * step / dragSteps);
        const double elapsed = millisecondsOf(editor, [&] { bar->setValue(value); });
        slowest = qMax(slowest, elapsed);
        total += elapsed;
    }
    row(QStringLiteral("bar dragged over %1 lines in %2 steps, slowest").arg(lines).arg(dragSteps), ms(slowest),
        QStringLiteral("within 16 ms"));
    row(QStringLiteral("  mean step"), ms(total / (dragSteps + 1)), QString());
}

// The window reads the session from the working folder when first shown and
// writes it there when destroyed.
void NavigationBench::benchHugeLineSession(const Row &row, int megabytes)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QDir().mkpath(QStringLiteral("last_session"));
    const QString source = QStringLiteral("last_session/source_text.txt");
    const QByteArray bytes = QByteArray("слово ").repeated(megabytes * 1000000 / 11);
    QFile file(source);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    LineFile::write(QStringLiteral("last_session/stop_words.txt"), {QStringLiteral("слово")},
                    LineFile::EveryLineTerminated);

    QElapsedTimer reading;
    reading.start();
    QStringList lines;
    LineFile::read(source, LineFile::FinalLineFeedIsEmptyLine, &lines);
    const double readTime = reading.nsecsElapsed() / 1e6;
    lines.clear();

    const QString label = QStringLiteral("one %1 MB line").arg(bytes.size() / 1e6, 0, 'f', 0);
    const qint64 before = statusKilobytes("VmRSS:");
    const bool peakReset = resetPeakMemory();
    auto window = std::make_unique<WidgetClearLinesWithUnneededWords>();
    const double shown = millisecondsOf(*window, [&] { window->show(); });
    const double peak = (statusKilobytes("VmHWM:") - before) / 1024.0;
    window.reset();
    QFile saved(source);
    const bool same = written && saved.open(QIODevice::ReadOnly) && saved.readAll() == bytes;
    QDir::setCurrent(previous);

    row(QStringLiteral("read %1 (the files' part)").arg(label), ms(readTime), QString());
    row(QStringLiteral("first show of a session with %1").arg(label), ms(shown), QStringLiteral("within 1500 ms"));
    row(QStringLiteral("  its peak memory over the idle process"),
        peakReset ? QStringLiteral("+%1 MiB").arg(peak, 0, 'f', 0) : QStringLiteral("unknown"),
        QStringLiteral("at most +%1 MiB (3x the file)").arg(3 * bytes.size() / 1048576.0, 0, 'f', 0));
    row(QStringLiteral("  written back on closing"), same ? QStringLiteral("byte for byte") : QStringLiteral("CHANGED"),
        QStringLiteral("byte for byte"));
}
