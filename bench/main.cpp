// clearlines-bench: prints one table of speed and memory figures on
// generated keyword data. Run through `make bench`.

#include "addwordsbench.h"
#include "benchtable.h"
#include "crossingbench.h"
#include "filtercomparisonbench.h"
#include "keyworddatagenerator.h"
#include "keywordsyntaxhighlighter.h"
#include "linefile.h"
#include "linefilter.h"
#include "navigationbench.h"
#include "sessionbench.h"
#include "stopwordeffectsbench.h"
#include "stringlisttextedit.h"
#include "wholewordmatcher.h"
#include "wordformwindowbench.h"
#include "widgetclearlineswithunneededwords.h"
#include "wordformbench.h"
#include "wordfrequencybench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>

#include <functional>

namespace {

// The fixed seed makes each run measure the same data. There are a million source lines and ten
// thousand stop words. The slice sizes only limit the slow literal comparison in benchSlice.
constexpr quint64 seed = 20261212;
constexpr int sourceLines = 1000000;
constexpr int stopWordCount = 10000;
constexpr int sliceLines = 100000;
constexpr int sliceStopWords = 1000;
constexpr int pastedLines = 100000;

// The benchmarks that print their own rows write them into this table.
BenchTable *rowTable = nullptr;

// rowTable is set in main before any bench is given row, so calls reach the live table.
void row(const QString &measure, const QString &figure, const QString &target)
{
    rowTable->marked(measure, figure, target);
}

QTextStream &out()
{
    // One static stream on stdout is shared by every caller. Qt::endl flushes it, so a parent
    // process can read the figures as soon as they are written.
    static QTextStream stream(stdout);
    return stream;
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    // Nanoseconds divided by 1e6 give milliseconds with a fraction. For example, 1 500 000 ns
    // becomes 1.5 ms.
    return timer.nsecsElapsed() / 1e6;
}

// The search as the window would run it without the engine: every stop word
// searched in every line, resuming at the end of each occurrence.
bool literalContains(const QString &line, const QStringList &words)
{
    for (const QString &word : words) {
        // An empty word would be found again at the same position, because it has size zero, so
        // the search would never move on.
        if (word.isEmpty())
            continue;
        // Resuming at the end of an occurrence means overlapping occurrences are never tried.
        for (int pos = line.indexOf(word, 0, Qt::CaseInsensitive); pos >= 0;
             pos = line.indexOf(word, pos + word.size(), Qt::CaseInsensitive)) {
            const int end = pos + word.size();
            // A match counts only when no letter or digit touches either end. For example,
            // "ремонт" is rejected in "ремонтный" and accepted in "ремонт,".
            if ((pos == 0 || !line.at(pos - 1).isLetterOrNumber())
                && (end >= line.size() || !line.at(end).isLetterOrNumber()))
                return true;
        }
    }
    return false;
}

int countKept(const QStringList &lines, const std::function<bool(const QString &)> &holdsStopWord)
{
    int kept = 0;
    for (const QString &line : lines)
        kept += holdsStopWord(line) ? 0 : 1;
    return kept;
}

// The field name includes its colon. For "VmHWM:   12345 kB", the text after the field is trimmed
// and its first space-separated token gives 12345 kilobytes. A missing field, or a file that
// cannot be read, gives -1.
qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QPushButton *processButton(WidgetClearLinesWithUnneededWords &window)
{
    // The button is looked up by object name, and the result is null if no such child exists.
    return window.findChild<QPushButton *>(QStringLiteral("btnProcessSourceText"));
}

// Run in a child process so that the peak covers this work alone.
int measureMemory(const QString &sessionDirectory)
{
    WidgetClearLinesWithUnneededWords window;
    // The idle figure is taken after the window is built but before the session loads, so the
    // window's own base size is not in the difference. The two numbers printed are kilobytes, read
    // by benchMemory.
    const qint64 idle = statusKilobytes("VmRSS:");
    window.loadSession(sessionDirectory);
    processButton(window)->click();
    out() << idle << ' ' << statusKilobytes("VmHWM:") << Qt::endl;
    return 0;
}

// The window started in `folder`, whose last_session it shows: the time to
// show it, the peak resident size by then and the time to process.
int measureWindow(const QString &folder)
{
    // The working folder is switched before the window is made and shown, because the window reads
    // its last_session from there.
    QDir::setCurrent(folder);
    WidgetClearLinesWithUnneededWords window;
    const double shown = millisecondsOf([&] {
        window.show();
        // Processing events inside the timed span counts the work that show() queues, not just the
        // call itself.
        QCoreApplication::processEvents();
    });
    const qint64 peak = statusKilobytes("VmHWM:");
    const double processed = millisecondsOf([&] { processButton(window)->click(); });
    // Three space-separated numbers go out: milliseconds to show, peak kilobytes and milliseconds
    // to process.
    out() << shown << ' ' << peak << ' ' << processed << Qt::endl;
    return 0;
}

void benchLoad(const QString &fileName, StringListTextEdit &editor, BenchTable &table)
{
    const double size = QFileInfo(fileName).size() / 1e6;
    const double elapsed = millisecondsOf([&] { editor.loadFromFile(fileName); });
    table.time(QStringLiteral("load %1 lines (%2 MB)").arg(editor.lines().size()).arg(size, 0, 'f', 1), elapsed, 1000);
}

// Text in a code page is read three times: as UTF-8 until stray bytes show,
// by the detector, and in the code page it names.
void benchLegacyLoad(const QStringList &phrases, const QString &fileName, BenchTable &table)
{
    QFile file(fileName);
    // The phrases are encoded in the code page so the reader has to fall back from UTF-8. If the
    // write fails, a failed check is recorded and nothing is timed.
    const QByteArray bytes = QTextCodec::codecForName("windows-1251")->fromUnicode(phrases.join(QLatin1Char('\n')));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return table.check(QStringLiteral("read in Windows-1251"), false, QString(), QStringLiteral("file written"));
    QStringList lines;
    LineFile::Decoding decoding;
    const double elapsed = millisecondsOf(
        [&] { LineFile::read(fileName, LineFile::FinalLineFeedIsEmptyLine, &lines, nullptr, &decoding); });
    table.time(QStringLiteral("read %1 lines in Windows-1251 (%2 MB)").arg(lines.size()).arg(bytes.size() / 1e6, 0, 'f', 1),
               elapsed, 1000);
    // The check only passes when the decoder chosen for the file is exactly windows-1251.
    table.check(QStringLiteral("  ... taken as Windows-1251"), decoding.used == "windows-1251",
                QString::fromLatin1(decoding.used), QStringLiteral("windows-1251"));
}

void benchEngine(const QStringList &lines, const QStringList &stopWords, BenchTable &table)
{
    int kept = 0;
    // The kept count is taken inside the timed lambda so it can appear in the label. The target is
    // one second.
    const double elapsed = millisecondsOf([&] { kept = LineFilter::linesWithoutStopWords(lines, stopWords).size(); });
    table.time(QStringLiteral("engine filter %1 x %2 (%3 kept)").arg(lines.size()).arg(stopWords.size()).arg(kept),
               elapsed, 1000);
}

void benchSlice(const QStringList &lines, const QStringList &stopWords, BenchTable &table)
{
    const QStringList slice = lines.mid(0, sliceLines);
    const QStringList words = stopWords.mid(0, sliceStopWords);
    int literalKept = 0;
    const double literal = millisecondsOf([&] {
        literalKept = countKept(slice, [&](const QString &line) { return literalContains(line, words); });
    });
    int engineKept = 0;
    const double engine = millisecondsOf([&] {
        // The matcher is built inside the timed span, so the figure for the engine includes
        // building it.
        const WholeWordMatcher matcher(words, Qt::CaseInsensitive);
        engineKept = countKept(slice, [&](const QString &line) { return matcher.containsAny(line); });
    });
    const QString label = QStringLiteral("%1 x %2, one core").arg(slice.size()).arg(words.size());
    table.note(QStringLiteral("literal search ") + label, QString::number(literal, 'f', 1) + QStringLiteral(" ms"));
    table.note(QStringLiteral("engine ") + label, QString::number(engine, 'f', 1) + QStringLiteral(" ms"));
    // Both searches must keep the same number of lines. Only then does the speed-up, which must be
    // at least 200x, compare like with like.
    table.check(QStringLiteral("  lines kept by both"), literalKept == engineKept,
                QStringLiteral("%1 / %2").arg(engineKept).arg(literalKept), QStringLiteral("the same"));
    table.atLeast(QStringLiteral("engine speed-up over the literal search"), literal / engine, 200, QStringLiteral("x"));
}

void benchWindow(const QString &sessionDirectory, BenchTable &table)
{
    WidgetClearLinesWithUnneededWords window;
    window.loadSession(sessionDirectory);
    auto *result = window.findChild<StringListTextEdit *>(QStringLiteral("edtResultText"));
    const double elapsed = millisecondsOf([&] { processButton(window)->click(); });
    // The whole click is timed against a target of 1.5 seconds. The result editor must then hold
    // at most 200 document blocks.
    table.time(QStringLiteral("processSourceText end to end (%1 kept)").arg(result->lines().size()), elapsed, 1500);
    table.atMost(QStringLiteral("result document blocks"), result->document()->blockCount(), 200, QString());

    auto *source = window.findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"));
    // The highlighter is found as a child of the source editor's document.
    auto *highlighter = source->document()->findChild<KeywordSyntaxHighlighter *>();
    // What a click on a word costs: the engine rebuilt, the window marked anew.
    const double rehighlight = millisecondsOf([&] { highlighter->addKeyword(QStringLiteral("ещёодно")); });
    table.time(QStringLiteral("keyword added: rehighlight of %1 lines, %2 keywords")
                   .arg(source->document()->blockCount())
                   .arg(highlighter->keywords().size()),
               rehighlight, 20);
}

void benchMemory(const QString &program, const QString &sessionDirectory, qint64 fileSize, BenchTable &table)
{
    QProcess child;
    // A fresh child process runs this program with --memory, so its peak reflects only that one
    // load and filter. Waiting with -1 sets no time limit.
    child.start(program, {QStringLiteral("--memory"), sessionDirectory});
    child.waitForFinished(-1);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    // The child prints kilobytes, and dividing by 1024 gives MiB. Missing output reads as 0.
    const double idle = figures.value(0).toDouble() / 1024;
    const double peak = figures.value(1).toDouble() / 1024;
    const double file = fileSize / 1048576.0;
    // The bound is three times the file size in MiB. For example, a 40 MiB file allows at most 120
    // MiB over idle.
    table.atMost(QStringLiteral("peak memory over idle %1 MiB, loaded and filtered (3x the file)").arg(idle, 0, 'f', 0),
                 peak - idle, 3 * file, QStringLiteral(" MiB"));
}

} // namespace

int main(int argc, char *argv[])
{
    // --spawn is handled before the QApplication and the temporary folder exist, so the measured
    // child starts small.
    if (argc > 3 && QByteArray(argv[1]) == "--spawn")
        return FilterComparisonBench::spawnMeasured(argv + 2);
    QApplication application(argc, argv);
    QTemporaryDir work;
    // The temporary folder becomes the working folder, and it is removed when work goes out of
    // scope at the end of main.
    QDir::setCurrent(work.path());
    const QString sessionDirectory = work.filePath(QStringLiteral("data"));
    // The --memory and --window modes build the window, so they come after the QApplication
    // exists.
    if (argc == 3 && QByteArray(argv[1]) == "--memory")
        return measureMemory(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--window")
        return measureWindow(QString::fromLocal8Bit(argv[2]));
    BenchTable table;
    rowTable = &table;
    // --word-forms runs only the two word-form benches and prints the same summary line.
    if (argc == 2 && QByteArray(argv[1]) == "--word-forms") {
        table.heading();
        WordFormBench::run(row);
        WordFormWindowBench::run(row);
        out() << table.missed() << " of " << table.missed() + table.held() << " figures missed their targets" << Qt::endl;
        return 0;
    }

    // The same seed and the same order of calls give the same phrases and stop words on every run.
    KeywordDataGenerator generator(seed);
    const QStringList phrases = generator.phrases(sourceLines);
    const QStringList stopWords = generator.stopWords(stopWordCount);
    QDir().mkpath(sessionDirectory);
    const QString sourceFile = sessionDirectory + QStringLiteral("/source_text.txt");
    LineFile::write(sourceFile, phrases, LineFile::FinalLineFeedIsEmptyLine);
    LineFile::write(sessionDirectory + QStringLiteral("/stop_words.txt"), stopWords, LineFile::EveryLineTerminated);

    table.heading();
    StringListTextEdit editor;
    benchLoad(sourceFile, editor, table);
    benchLegacyLoad(phrases, work.filePath(QStringLiteral("windows-1251.txt")), table);
    // The engine, slice and later benches use the editor's lines as loaded, not the generated
    // list.
    benchEngine(editor.lines(), stopWords, table);
    benchWindow(sessionDirectory, table);
    benchSlice(editor.lines(), stopWords, table);
    WordFrequencyBench::run(editor.lines(), stopWords, row);
    WordFrequencyBench::runToggle(sessionDirectory, row);
    AddWordsBench::run(editor.lines().mid(0, pastedLines), stopWords, row);
    StopWordEffectsBench::run(editor.lines(), stopWords, row);
    StopWordEffectsBench::runWindow(sessionDirectory, row);
    benchMemory(application.applicationFilePath(), sessionDirectory, QFileInfo(sourceFile).size(), table);
    NavigationBench::run(table);
    SessionBench::measure(sessionDirectory, table);
    benchCrossingLines(table);
    WordFormBench::run(row);
    WordFormWindowBench::run(row);
    editor.clear();
    // The programs folder is this program's own folder. The window command is this program with
    // --window, which ends up in measureWindow.
    FilterComparisonBench::run(application.applicationDirPath(),
                               {application.applicationFilePath(), QStringLiteral("--window")}, table);
    // The summary counts every figure the table judged against a target.
    out() << table.missed() << " of " << table.missed() + table.held() << " figures missed their targets" << Qt::endl;
    return 0;
}
