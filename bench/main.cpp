// clearlines-bench: prints one table of speed and memory figures on
// generated keyword data. Run through `make bench`; `--word-forms` prints
// the word-form figures alone.

#include "addwordsbench.h"
#include "crossingbench.h"
#include "keyworddatagenerator.h"
#include "keywordsyntaxhighlighter.h"
#include "linefile.h"
#include "linefilter.h"
#include "navigationbench.h"
#include "sessionbench.h"
#include "stringlisttextedit.h"
#include "wholewordmatcher.h"
#include "wordformbench.h"
#include "wordformwindowbench.h"
#include "widgetclearlineswithunneededwords.h"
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

constexpr quint64 seed = 20261212;
constexpr int sourceLines = 1000000;
constexpr int stopWordCount = 10000;
constexpr int sliceLines = 100000;
constexpr int sliceStopWords = 1000;
constexpr int pastedLines = 100000;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

void row(const QString &measure, const QString &figure, const QString &target)
{
    out() << qSetFieldWidth(58) << Qt::left << measure << qSetFieldWidth(18) << figure
          << qSetFieldWidth(0) << target << Qt::endl;
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

// The search as the window would run it without the engine: every stop word
// searched in every line, resuming at the end of each occurrence.
bool literalContains(const QString &line, const QStringList &words)
{
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        for (int pos = line.indexOf(word, 0, Qt::CaseInsensitive); pos >= 0;
             pos = line.indexOf(word, pos + word.size(), Qt::CaseInsensitive)) {
            const int end = pos + word.size();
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
    return window.findChild<QPushButton *>(QStringLiteral("btnProcessSourceText"));
}

// Run in a child process so that the peak covers this work alone.
int measureMemory(const QString &sessionDirectory)
{
    WidgetClearLinesWithUnneededWords window;
    const qint64 idle = statusKilobytes("VmRSS:");
    window.loadSession(sessionDirectory);
    processButton(window)->click();
    out() << idle << ' ' << statusKilobytes("VmHWM:") << Qt::endl;
    return 0;
}

void benchLoad(const QString &fileName, StringListTextEdit &editor)
{
    const double size = QFileInfo(fileName).size() / 1e6;
    const double elapsed = millisecondsOf([&] { editor.loadFromFile(fileName); });
    row(QStringLiteral("load %1 lines (%2 MB)").arg(editor.lines().size()).arg(size, 0, 'f', 1), ms(elapsed),
        QStringLiteral("within 1000 ms"));
}

// Text in a code page is read three times: as UTF-8 until stray bytes show,
// by the detector, and in the code page it names.
void benchLegacyLoad(const QStringList &phrases, const QString &fileName)
{
    QFile file(fileName);
    const QByteArray bytes = QTextCodec::codecForName("windows-1251")->fromUnicode(phrases.join(QLatin1Char('\n')));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return row(QStringLiteral("read in Windows-1251"), QString(), QStringLiteral("NOT WRITTEN"));
    QStringList lines;
    LineFile::Decoding decoding;
    const double elapsed = millisecondsOf(
        [&] { LineFile::read(fileName, LineFile::FinalLineFeedIsEmptyLine, &lines, nullptr, &decoding); });
    row(QStringLiteral("read %1 lines in Windows-1251 (%2 MB)").arg(lines.size()).arg(bytes.size() / 1e6, 0, 'f', 1),
        ms(elapsed),
        decoding.used == "windows-1251" ? QStringLiteral("within 1000 ms")
                                        : QStringLiteral("READ AS ") + QString::fromLatin1(decoding.used));
}

void benchEngine(const QStringList &lines, const QStringList &stopWords)
{
    int kept = 0;
    const double elapsed = millisecondsOf([&] { kept = LineFilter::linesWithoutStopWords(lines, stopWords).size(); });
    row(QStringLiteral("engine filter %1 x %2 (%3 kept)").arg(lines.size()).arg(stopWords.size()).arg(kept),
        ms(elapsed), QStringLiteral("within 1000 ms"));
}

void benchSlice(const QStringList &lines, const QStringList &stopWords)
{
    const QStringList slice = lines.mid(0, sliceLines);
    const QStringList words = stopWords.mid(0, sliceStopWords);
    int literalKept = 0;
    const double literal = millisecondsOf([&] {
        literalKept = countKept(slice, [&](const QString &line) { return literalContains(line, words); });
    });
    int engineKept = 0;
    const double engine = millisecondsOf([&] {
        const WholeWordMatcher matcher(words, Qt::CaseInsensitive);
        engineKept = countKept(slice, [&](const QString &line) { return matcher.containsAny(line); });
    });
    const QString label = QStringLiteral("%1 x %2, one core").arg(slice.size()).arg(words.size());
    row(QStringLiteral("literal search ") + label, ms(literal), QString());
    row(QStringLiteral("engine ") + label, ms(engine),
        literalKept == engineKept ? QString() : QStringLiteral("RESULTS DIFFER"));
    row(QStringLiteral("engine speed-up over the literal search"), QString::number(literal / engine, 'f', 0) + "x",
        QStringLiteral("at least 200x"));
}

void benchWindow(const QString &sessionDirectory)
{
    WidgetClearLinesWithUnneededWords window;
    window.loadSession(sessionDirectory);
    auto *result = window.findChild<StringListTextEdit *>(QStringLiteral("edtResultText"));
    const double elapsed = millisecondsOf([&] { processButton(window)->click(); });
    row(QStringLiteral("processSourceText end to end (%1 kept)").arg(result->lines().size()), ms(elapsed),
        QStringLiteral("within 1500 ms"));
    row(QStringLiteral("result document blocks"), QString::number(result->document()->blockCount()),
        QStringLiteral("at most 200"));

    auto *source = window.findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"));
    auto *highlighter = source->document()->findChild<KeywordSyntaxHighlighter *>();
    // What a click on a word costs: the engine rebuilt, the window marked anew.
    const double rehighlight = millisecondsOf([&] { highlighter->addKeyword(QStringLiteral("ещёодно")); });
    row(QStringLiteral("keyword added: rehighlight of %1 lines, %2 keywords")
            .arg(source->document()->blockCount())
            .arg(highlighter->keywords().size()),
        ms(rehighlight), QStringLiteral("within 20 ms"));
}

void benchMemory(const QString &program, const QString &sessionDirectory, qint64 fileSize)
{
    QProcess child;
    child.start(program, {QStringLiteral("--memory"), sessionDirectory});
    child.waitForFinished(-1);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    const double idle = figures.value(0).toDouble() / 1024;
    const double peak = figures.value(1).toDouble() / 1024;
    const double file = fileSize / 1048576.0;
    row(QStringLiteral("peak memory, loaded and filtered (idle %1 MiB)").arg(idle, 0, 'f', 0),
        QStringLiteral("+%1 MiB").arg(peak - idle, 0, 'f', 0),
        QStringLiteral("at most +%1 MiB (3x the file)").arg(3 * file, 0, 'f', 0));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    const QString sessionDirectory = work.filePath(QStringLiteral("data"));
    if (argc == 3 && QByteArray(argv[1]) == "--memory")
        return measureMemory(QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && QByteArray(argv[1]) == "--word-forms") {
        WordFormBench::run(row);
        WordFormWindowBench::run(row);
        return 0;
    }

    KeywordDataGenerator generator(seed);
    const QStringList phrases = generator.phrases(sourceLines);
    const QStringList stopWords = generator.stopWords(stopWordCount);
    QDir().mkpath(sessionDirectory);
    const QString sourceFile = sessionDirectory + QStringLiteral("/source_text.txt");
    LineFile::write(sourceFile, phrases, LineFile::FinalLineFeedIsEmptyLine);
    LineFile::write(sessionDirectory + QStringLiteral("/stop_words.txt"), stopWords, LineFile::EveryLineTerminated);

    row(QStringLiteral("measure"), QStringLiteral("figure"), QStringLiteral("target"));
    StringListTextEdit editor;
    benchLoad(sourceFile, editor);
    benchLegacyLoad(phrases, work.filePath(QStringLiteral("windows-1251.txt")));
    benchEngine(editor.lines(), stopWords);
    benchWindow(sessionDirectory);
    benchSlice(editor.lines(), stopWords);
    WordFrequencyBench::run(editor.lines(), stopWords, row);
    WordFrequencyBench::runToggle(sessionDirectory, row);
    AddWordsBench::run(editor.lines().mid(0, pastedLines), stopWords, row);
    benchMemory(application.applicationFilePath(), sessionDirectory, QFileInfo(sourceFile).size());
    NavigationBench::run(row);
    for (const SessionBench::Figure &figure : SessionBench::measure(sessionDirectory))
        row(figure.measure, figure.figure, figure.target);
    benchCrossingLines(row);
    WordFormBench::run(row);
    WordFormWindowBench::run(row);
    return 0;
}
