/*
 * Compares clearlines-filter with wc -l and with ripgrep on a generated session, and times the
 * window opening that session. clearlines-datagen writes the data into a temporary folder. Every
 * command then runs through a fresh copy of this program started with --spawn. That copy spawns
 * the command, waits for it, and prints its time, peak resident size and exit code, which runChild
 * reads back. Each figure is set beside its target in the BenchTable.
 */
#include "filtercomparisonbench.h"

#include "benchtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// The environment is passed on to posix_spawnp, so children see the same PATH and settings as this
// process.
extern char **environ;

namespace {

constexpr int fewStopWords = 100;
constexpr int manyStopWords = 10000;
// memoryLimit holds each filter run; windowMemoryLimit the window until shown; uniqueMemoryLimit
// the --unique run. floorFactor is how many times wc -l's time a filter run may take.
constexpr double memoryLimit = 100;      // MB
constexpr double windowMemoryLimit = 1180;
constexpr double uniqueMemoryLimit = 500;
constexpr double floorFactor = 10;

// ok is true only for exit code 0. The other fields keep their defaults when the command could not
// be started or waited for.
struct ChildRun
{
    bool ok = false;
    int exitCode = -1;
    double ms = 0;
    double peakMegabytes = 0;
};

// The command with its standard output to `output`: the time until it ends
// and its peak resident size as wait4 tells it. That size starts at the
// size of the process that started it, so a small one must.
ChildRun spawnAndWait(char *const argv[], const char *output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 1 (standard output) is opened on `output`, created or truncated.
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildRun run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // When the spawn or the wait fails, the default run is returned with ok false.
    if (!started || ::wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ms = timer.nsecsElapsed() / 1e6;
    // ru_maxrss is taken as kilobytes: 102400 gives 102400 * 1024 / 1e6, about 104.9 MB.
    run.peakMegabytes = usage.ru_maxrss * 1024 / 1e6;
    // A child ended by a signal has no exit status, so it is given -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.ok = run.exitCode == 0;
    return run;
}

// The command run by a fresh copy of this program, small until then.
ChildRun runChild(const QStringList &command, const QString &output = QStringLiteral("/dev/null"))
{
    // The temporary folder, with the figures file in it, is removed when runChild returns, after
    // the file is read.
    QTemporaryDir folder;
    const QString figures = folder.filePath(QStringLiteral("figures"));
    // The copy gets --spawn, then the output path for the command, then the command itself;
    // spawnMeasured takes the output path as its first argument.
    std::vector<QByteArray> arguments{QFile::encodeName(QCoreApplication::applicationFilePath()), "--spawn",
                                      QFile::encodeName(output)};
    for (const QString &argument : command)
        arguments.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    // The pointers point into `arguments`, which therefore must outlive argv; both live until the
    // function returns.
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The copy's own standard output, its line of figures, goes to the figures file. If the copy
    // fails, a default run with ok false is returned.
    if (!spawnAndWait(argv.data(), QFile::encodeName(figures).constData()).ok)
        return ChildRun();
    QFile file(figures);
    file.open(QIODevice::ReadOnly);
    // The line holds time, peak and exit code separated by spaces. A missing field reads as 0, or
    // -1 for the exit code.
    const QList<QByteArray> numbers = file.readAll().trimmed().split(' ');
    ChildRun run;
    run.ms = numbers.value(0).toDouble();
    run.peakMegabytes = numbers.value(1).toDouble();
    run.exitCode = numbers.value(2, "-1").toInt();
    run.ok = run.exitCode == 0;
    return run;
}

// Copies up to `count` lines byte for byte, line feeds included. A count of 0 gives an empty file,
// and a shorter source is copied whole.
bool writeFirstLines(const QString &from, const QString &to, int count)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < count && !in.atEnd(); ++i) {
        if (out.write(in.readLine()) < 0)
            return false;
    }
    return out.flush();
}

struct Data
{
    QString source;
    // The order matches the word counts in run: 0, fewStopWords and manyStopWords.
    QString stopWords[3]; // none, a few, many
    double megabytes = 0;
};

QString filterLabel(int words)
{
    return QStringLiteral("clearlines-filter, %L1 stop words").arg(words);
}

void checkExit(const ChildRun &run, BenchTable &table)
{
    table.check(QStringLiteral("  exit status"), run.ok, QString::number(run.exitCode), QStringLiteral("0"));
}

void benchFilter(const QString &filter, const QString &stopWords, int words, const Data &data, double floor,
                 BenchTable &table, ChildRun *run)
{
    *run = runChild({filter, QStringLiteral("-s"), stopWords, data.source});
    const QString label = filterLabel(words);
    // With no stop words the time is only noted. The floor ratio, peak memory and exit status are
    // still checked.
    if (words > 0)
        table.time(label, run->ms, 1000);
    else
        table.note(label, QString::number(run->ms, 'f', 0) + QStringLiteral(" ms"));
    // For example, 600 ms against a 100 ms floor is 6x, within the factor of 10.
    table.atMost(QStringLiteral("  times the reading floor"), run->ms / floor, floorFactor, QStringLiteral("x"));
    table.atMost(QStringLiteral("  peak memory"), run->peakMegabytes, memoryLimit, QStringLiteral(" MB"));
    checkExit(*run, table);
}

// Every removed line written with its reason, and the repeats of kept
// lines dropped, which holds one key per distinct kept line.
void benchRemovedAndRepeats(const QString &filter, const Data &data, const QString &folder, BenchTable &table)
{
    // Both runs use the many-word list, and each adds its own option to the same command.
    const QStringList plain{filter, QStringLiteral("-s"), data.stopWords[2], data.source};
    const ChildRun removed = runChild(plain + QStringList{QStringLiteral("--removed"), folder + QStringLiteral("/removed.txt")});
    table.time(QStringLiteral("clearlines-filter --removed, %L1 stop words").arg(manyStopWords), removed.ms, 5000);
    checkExit(removed, table);
    const ChildRun unique = runChild(plain + QStringList{QStringLiteral("--unique")});
    table.time(QStringLiteral("clearlines-filter --unique, %L1 stop words").arg(manyStopWords), unique.ms, 2000);
    table.atMost(QStringLiteral("  peak memory"), unique.peakMegabytes, uniqueMemoryLimit, QStringLiteral(" MB"));
    checkExit(unique, table);
}

void benchRipgrep(const Data &data, const ChildRun &filter, BenchTable &table)
{
    const QString ripgrep = QStandardPaths::findExecutable(QStringLiteral("rg"));
    if (ripgrep.isEmpty()) {
        table.note(QStringLiteral("rg -vwiF -f, %1 stop words").arg(fewStopWords), QStringLiteral("not installed"));
        return;
    }
    // ripgrep reads the few-word list as fixed patterns (-F -f), matching whole words (-w) without
    // case (-i) and printing the lines that hold none (-v).
    const ChildRun run = runChild({ripgrep, QStringLiteral("-vwiF"), QStringLiteral("-f"), data.stopWords[1], data.source});
    table.note(QStringLiteral("rg -vwiF -f, %1 stop words").arg(fewStopWords),
               QString::number(run.ms, 'f', 0) + QStringLiteral(" ms"));
    // ripgrep counts "_" as part of a word: only the times compare.
    table.atLeast(QStringLiteral("  ripgrep's time over clearlines-filter's"), run.ms / filter.ms, 3, QStringLiteral("x"));
}

void benchWindow(const QStringList &window, const QString &folder, BenchTable &table)
{
    QTemporaryDir result;
    // The window command gets the work folder as its last argument. Its standard output goes to
    // the figures file in `result`, which is read below.
    const ChildRun run = runChild(window + QStringList{folder}, result.filePath(QStringLiteral("figures")));
    QFile figures(result.filePath(QStringLiteral("figures")));
    figures.open(QIODevice::ReadOnly);
    // Three numbers are expected: the time until shown in ms, the peak size (converted from
    // kilobytes as in spawnAndWait), and the processing time in ms.
    const QList<QByteArray> numbers = figures.readAll().trimmed().split(' ');
    const QString label = QStringLiteral("window shown with a session of %L1 lines").arg(FilterComparisonBench::lineCount);
    // A failed run, or any count of numbers other than three, gives one failed row instead of the
    // three figures.
    if (!run.ok || numbers.size() != 3) {
        table.check(label, false, QStringLiteral("failed"), QStringLiteral("shown"));
        return;
    }
    table.time(label, numbers.at(0).toDouble(), 2000);
    table.atMost(QStringLiteral("  its peak memory until shown"), numbers.at(1).toDouble() * 1024 / 1e6,
                 windowMemoryLimit, QStringLiteral(" MB"));
    table.note(QStringLiteral("  processed, %L1 stop words").arg(manyStopWords),
               QString::number(numbers.at(2).toDouble(), 'f', 0) + QStringLiteral(" ms"));
}

} // namespace

// argv[0] is the output path and the rest is the command. Prints one line of time, peak and exit
// code. It returns 0 even when the command failed, since the exit code travels in that line.
int FilterComparisonBench::spawnMeasured(char *argv[])
{
    const ChildRun run = spawnAndWait(argv + 1, argv[0]);
    std::printf("%f %f %d\n", run.ms, run.peakMegabytes, run.exitCode);
    return 0;
}

void FilterComparisonBench::run(const QString &programs, const QStringList &window, BenchTable &table)
{
    QTemporaryDir work;
    // The generated files go into a folder named last_session, the layout the window's session
    // uses.
    const QString session = work.filePath(QStringLiteral("last_session"));
    Data data;
    data.source = session + QStringLiteral("/source_text.txt");
    data.stopWords[0] = work.filePath(QStringLiteral("none.txt"));
    data.stopWords[1] = work.filePath(QStringLiteral("few.txt"));
    data.stopWords[2] = session + QStringLiteral("/stop_words.txt");
    // clearlines-datagen writes the source and the many-word list into the session. Then none.txt
    // gets no lines and few.txt the first 100 stop words.
    const bool written = runChild({programs + QStringLiteral("/clearlines-datagen"), QStringLiteral("--lines"),
                                   QString::number(lineCount), QStringLiteral("--stop-words"),
                                   QString::number(manyStopWords), session})
                             .ok
            && writeFirstLines(data.stopWords[2], data.stopWords[0], 0)
            && writeFirstLines(data.stopWords[2], data.stopWords[1], fewStopWords);
    if (!written) {
        table.check(QStringLiteral("%L1 generated lines").arg(lineCount), false, QStringLiteral("not written"),
                    QStringLiteral("written"));
        return;
    }
    data.megabytes = QFileInfo(data.source).size() / 1e6;
    const QStringList count{QStringLiteral("wc"), QStringLiteral("-l"), data.source};
    // wc -l runs twice and only the second time is kept, so the floor does not pay for reading the
    // file cold.
    runChild(count);
    const double floor = runChild(count).ms;
    table.note(QStringLiteral("wc -l, the reading floor (%L1 lines, %2 MB)").arg(lineCount).arg(data.megabytes, 0, 'f', 0),
               QString::number(floor, 'f', 0) + QStringLiteral(" ms"));
    const QString filter = programs + QStringLiteral("/clearlines-filter");
    ChildRun runs[3];
    const int words[3] = {0, fewStopWords, manyStopWords};
    // Each result is kept; runs[1], with the few-word list, is the one ripgrep is compared with.
    for (int i = 0; i < 3; ++i)
        benchFilter(filter, data.stopWords[i], words[i], data, floor, table, &runs[i]);
    benchRipgrep(data, runs[1], table);
    // The same many-word filter, now with -o to write the kept lines to a file instead of
    // discarding them.
    const ChildRun toFile = runChild({filter, QStringLiteral("-s"), data.stopWords[2], data.source, QStringLiteral("-o"),
                                      work.filePath(QStringLiteral("clean.txt"))});
    table.note(QStringLiteral("  the same to a file, written and synced (the disk's cost)"),
               QString::number(toFile.ms, 'f', 0) + QStringLiteral(" ms"));
    benchRemovedAndRepeats(filter, data, work.path(), table);
    benchWindow(window, work.path(), table);
}
