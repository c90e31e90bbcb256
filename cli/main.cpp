// clearlines-filter: the window's filter for scripts and for lists too long
// to click through, streaming, so a list of any length passes.

#include "entrymatcher.h"
#include "lemmalookuppool.h"
#include "lineblockreader.h"
#include "linefile.h"
#include "streamfilter.h"
#include "utf8wordmatcher.h"
#include "wordformlinematcher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>

#include <functional>
#include <memory>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exit status of every failure, whether it goes through fail or is returned directly; success
// returns 0.
constexpr int failure = 2;
// Stands for standard input as INPUT or as a -s file, and for standard output as -o or --removed.
const QString standardStream = QStringLiteral("-");

void say(const QString &message)
{
    QTextStream(stderr) << "clearlines-filter: " << message << '\n';
}

int fail(const QString &message)
{
    say(message);
    return failure;
}

// Messages name the stream rather than "-"; "-" given as INPUT prints as "standard input".
QString shownName(const QString &fileName, const char *stream)
{
    return fileName == standardStream ? QString::fromLatin1(stream) : fileName;
}

// Everything the command line asks for. input and output always hold a name, "-" by default;
// encoding is empty when it is to be guessed.
struct Request
{
    QStringList stopWords;
    QString input;
    QString output;
    // Empty when removed lines are not wanted.
    QString removed;
    QByteArray encoding;
    // At least 1, as checked in main.
    int threads;
    bool inPlace;
    bool wordForms;
    // Set by --unique or by --unique-any-order; order tells the two apart.
    bool unique;
    DuplicateLines::Order order;
};

struct Matching
{
    // Decides whether a line is kept; null when no matcher could be built, which filter treats as
    // failure.
    std::unique_ptr<LineMatcher> lines;
    // Which entry removes a line; only for --removed.
    std::unique_ptr<EntryMatcher> reasons;
};

std::unique_ptr<EntryMatcher> reasonsFor(const Request &request, EntryMatcher matcher)
{
    // Takes the matcher by value and moves it to the heap only when --removed was given, so the
    // reasons cost nothing otherwise.
    return request.removed.isEmpty() ? nullptr : std::make_unique<EntryMatcher>(std::move(matcher));
}

// The one place that picks how lines are matched; no line matcher, said,
// when the word forms' dictionary cannot be used.
Matching matchingFor(const Request &request, const QStringList &stopWords)
{
    // Exact mode: whole-word matching for the lines and a whole-word entry matcher for the
    // reasons.
    if (!request.wordForms)
        return {std::make_unique<Utf8WordMatcher>(stopWords),
                reasonsFor(request, EntryMatcher::wholeWords(stopWords))};
    // Held as a shared pointer so that its ownership can pass into the line matcher below.
    auto lookups = std::make_shared<const LemmaLookupPool>();
    if (!lookups->isAvailable()) {
        say(QStringLiteral("word forms unavailable: %1").arg(lookups->errorString()));
        // An empty Matching; filter sees the null line matcher and exits with failure, the cause
        // already said here.
        return {};
    }
    auto lines = std::make_unique<WordFormLineMatcher>(stopWords, std::move(lookups));
    // The reasons are built from the line matcher's own matcher() rather than from a second pool.
    auto reasons = reasonsFor(request, EntryMatcher::wordForms(stopWords, lines->matcher()));
    return {std::move(lines), std::move(reasons)};
}

void tellDecoding(const QString &name, const QByteArray &forced, const QByteArray &used, qint64 strayBytes)
{
    // At most one message. A guessed encoding other than UTF-8 is always said; stray bytes are
    // said only otherwise, so a file guessed as windows-1251 with 12 stray bytes reports only the
    // guess.
    if (used != "UTF-8" && forced.isEmpty())
        say(QStringLiteral("%1: not UTF-8, read as %2").arg(name, QString::fromLatin1(used)));
    else if (strayBytes > 0)
        say(QStringLiteral("%1: %2 bytes that are not %3 kept as they are")
                .arg(name).arg(strayBytes).arg(QString::fromLatin1(used)));
}

bool openInput(QFile &file, const QString &fileName)
{
    // "-" opens the standard input descriptor instead of a file named "-".
    if (fileName == standardStream)
        return file.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered);
    file.setFileName(fileName);
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

QString cannotRead(const QString &name, const QString &reason)
{
    return QStringLiteral("cannot read %1: %2").arg(name, reason);
}

bool readStopWordList(const QString &fileName, const QByteArray &encoding, QStringList *stopWords)
{
    const QString name = shownName(fileName, "standard input");
    QFile file;
    if (!openInput(file, fileName)) {
        say(cannotRead(name, file.errorString()));
        return false;
    }
    QStringList words;
    QString error;
    LineFile::Decoding decoding;
    decoding.forced = encoding;
    // Lines go into a local list and are appended only on success, so an unreadable list adds
    // nothing, while the lists read before it stay.
    if (!LineFile::read(file, LineFile::EveryLineTerminated, &words, &error, &decoding)) {
        say(cannotRead(name, error));
        return false;
    }
    tellDecoding(name, encoding, decoding.used, decoding.strayBytes);
    *stopWords += words;
    return true;
}

// Several lists add up, as grep -f takes them.
bool readStopWords(const Request &request, QStringList *stopWords)
{
    // Stops at the first list that cannot be read; its message has already been said.
    for (const QString &fileName : request.stopWords) {
        if (!readStopWordList(fileName, request.encoding, stopWords))
            return false;
    }
    return true;
}

// Two names are the same file when they share device and inode, so different paths, links, or "-"
// against the file behind it compare equal. A name that cannot be stat'ed, such as an output not
// yet created, is never the same.
bool sameFile(const QString &first, const QString &second)
{
    struct stat a;
    struct stat b;
    const auto status = [](const QString &name, struct stat *s) {
        return name == standardStream ? ::fstat(STDIN_FILENO, s) == 0
                                      : ::stat(QFile::encodeName(name).constData(), s) == 0;
    };
    return status(first, &a) && status(second, &b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why this output may not be written, or nothing.
QString refusal(const Request &request, const QString &output)
{
    // Standard output is never refused.
    if (output == standardStream)
        return QString();
    // Compared by inode, so even another path to the input is caught before --in-place could write
    // over it.
    if (request.inPlace && sameFile(request.input, output))
        return QStringLiteral("cannot write %1: it is the input, which --in-place would overwrite before reading it")
                .arg(output);
    // Without --in-place the output goes through a temporary that replaces it, which this output
    // does not allow.
    if (!request.inPlace && !LineFile::canReplaceWhole(output))
        return QStringLiteral("cannot write %1: it cannot be replaced whole (its folder cannot be written to, or it "
                              "has other names as hard links); --in-place writes into it instead, where a failure "
                              "half-way leaves it half old, half new")
                .arg(output);
    return QString();
}

// Both outputs are written at once, so they must be two.
QString removedRefusal(const Request &request)
{
    if (request.removed.isEmpty())
        return QString();
    const bool bothStandard = request.removed == standardStream && request.output == standardStream;
    // Paths are compared cleaned and absolute, which catches one file named two ways even before
    // it exists, when sameFile answers false; the inode check catches links.
    const bool oneFile = request.removed != standardStream && request.output != standardStream
            && (QDir::cleanPath(QFileInfo(request.removed).absoluteFilePath())
                    == QDir::cleanPath(QFileInfo(request.output).absoluteFilePath())
                || sameFile(request.removed, request.output));
    if (bothStandard || oneFile)
        return QStringLiteral("cannot write %1: the kept lines go there; --removed needs a file of its own")
                .arg(shownName(request.removed, "standard output"));
    // Otherwise the removed lines' file faces the same rules as the output.
    return refusal(request, request.removed);
}

bool toStandardOutput(const std::function<bool(QIODevice &)> &content, QString *error)
{
    QFile out;
    // Standard output is opened on its descriptor; when that fails the error is set and content
    // never runs.
    if (out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return content(out);
    *error = out.errorString();
    return false;
}

// Lines go out as they are filtered: to standard output directly, to a
// file through a temporary that replaces it once complete.
bool writeTo(const QString &fileName, const std::function<bool(QIODevice &)> &content, QString *error)
{
    return fileName == standardStream ? toStandardOutput(content, error)
                                      : LineFile::writeAtomically(fileName, content, error);
}

QString cannotWrite(const QString &name, const QString &reason)
{
    return QStringLiteral("cannot write %1: %2").arg(name, reason);
}

// The removed lines' file, when wanted, is complete before the kept lines'
// one is replaced.
int stream(const Request &request, LineBlockReader &reader, const Matching &matching)
{
    StreamFilter filter(*matching.lines, request.threads);
    if (request.unique)
        filter.dropRepeats(request.order, request.wordForms ? DuplicateLines::CaseAndYo : DuplicateLines::Case);
    // Starts as Done, so that when the output cannot be opened and the filter never runs, only the
    // written flags report the failure.
    StreamFilter::Outcome outcome = StreamFilter::Done;
    const auto run = [&](QIODevice &out) {
        outcome = filter.run(reader, out);
        return outcome == StreamFilter::Done;
    };
    QString removedError;
    bool removedWritten = true;
    // With --removed, the removed file is opened from inside the output's writer, and its content
    // sets up writeRemoved and then runs the filter, so one pass fills both. The inner writeTo
    // returns, replacing that file, before the outer one can replace the output.
    const auto runWithRemoved = [&](QIODevice &out) {
        if (!matching.reasons)
            return run(out);
        const auto both = [&](QIODevice &removed) {
            filter.writeRemoved(*matching.reasons, removed);
            return run(out);
        };
        // Keeps the removed file's own result, so that its failure can be told apart from a
        // failure of the output.
        return removedWritten = writeTo(request.removed, both, &removedError);
    };
    QString error;
    const bool written = writeTo(request.output, runWithRemoved, &error);
    const QString input = shownName(request.input, "standard input");
    const QString output = shownName(request.output, "standard output");
    const QString removed = shownName(request.removed, "standard output");
    // Filter outcomes come first, since they carry the filter's error string; then the removed
    // file's and the output's own write results.
    if (outcome == StreamFilter::ReadFailed)
        return fail(cannotRead(input, filter.errorString()));
    if (outcome == StreamFilter::OutOfMemory)
        return fail(QStringLiteral("not enough memory for the lines of %1").arg(input));
    if (outcome == StreamFilter::WriteFailed)
        return fail(cannotWrite(output, filter.errorString()));
    if (outcome == StreamFilter::RemovedWriteFailed)
        return fail(cannotWrite(removed, filter.errorString()));
    if (!removedWritten)
        return fail(cannotWrite(removed, removedError));
    if (!written)
        return fail(cannotWrite(output, error));
    // Decoding is reported only after a successful run.
    tellDecoding(input, request.encoding, reader.encodingName(), filter.strayBytes());
    return 0;
}

// Reads the stop words and checks both outputs before any matcher is built or the input opened, so
// a refused run never reads the input.
int filter(const Request &request)
{
    QStringList stopWords;
    if (!readStopWords(request, &stopWords))
        return failure;
    // Both refusals are computed, and the first non-empty one is reported.
    for (const QString &refused : {refusal(request, request.output), removedRefusal(request)}) {
        if (!refused.isEmpty())
            return fail(refused);
    }
    const Matching matching = matchingFor(request, stopWords);
    if (!matching.lines)
        return failure;
    QFile input;
    const QString name = shownName(request.input, "standard input");
    if (!openInput(input, request.input))
        return fail(cannotRead(name, input.errorString()));
    LineBlockReader reader(input);
    // An empty encoding lets the reader guess; a named one is forced.
    if (!reader.start(request.encoding))
        return fail(cannotRead(name, reader.errorString()));
    return stream(request, reader, matching);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(CLEARLINES_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes every line of INPUT that holds none of the stop words as a whole word,\n"
        "ignoring letter case, exactly as the clearlines window filters.\n"
        "Stop words: one per line (the format of last_session/stop_words.txt); several\n"
        "-s options add their lists together.\n"
        "Input and output: lines read and written as the window loads and saves a text.\n"
        "With --word-forms a stop word also removes every inflection of itself, as the\n"
        "window's word-form mode does (the Russian hunspell dictionary, Snowball stems,\n"
        "and the operators !, +, [...] and *).\n"
        "A line ends at LF, CR LF or CR. Files are read as UTF-8; a byte-order mark\n"
        "picks UTF-16 or UTF-32, and a file that is not UTF-8 is read in the code page\n"
        "uchardet names (said on standard error), judged by its first 4 MiB.\n"
        "Bytes that are not valid in the encoding are written back unchanged. Output\n"
        "is UTF-8.\n"
        "Without INPUT, or with -, the lines come from standard input; without -o,\n"
        "or with -o -, they go to standard output. The input streams through in\n"
        "blocks of a few MiB matched on every core, in bounded memory whatever its\n"
        "size, and the kept lines come out in their order as the blocks are done.\n"
        "A file that cannot be read or written exits with status 2 and a message\n"
        "naming it; after a read error, standard output holds the lines written so\n"
        "far. An existing output file is replaced only when the new one is complete;\n"
        "one that cannot be replaced whole (its folder is read-only, or it has other\n"
        "names as hard links) is refused unless --in-place is given.\n"
        "With --removed, every line that a stop word removes goes to a file of its\n"
        "own as that stop word (the first in the list that the line holds), a tab,\n"
        "and the line as it stands; tabs inside a stop word are written as spaces,\n"
        "so the reason splits off at the first tab. Each input line is then in\n"
        "exactly one of the two outputs, unless --unique drops it as a repeat.\n"
        "--unique keeps the first of the kept lines that say the same: the same\n"
        "words in the same order, letter case ignored (ё taken for е with\n"
        "--word-forms), whatever spaces and punctuation stand between them;\n"
        "--unique-any-order also takes the same words in another order as the\n"
        "same. Both hold each distinct kept line in memory, for the whole input.\n\n"
        "Example: clearlines-filter -s stop_words.txt phrases.txt -o clean.txt"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption stopWordsOption({QStringLiteral("s"), QStringLiteral("stop-words")},
                                             QStringLiteral("A stop-word file; may be given several times."),
                                             QStringLiteral("STOPWORDS"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("Write the kept lines to OUTPUT."), QStringLiteral("OUTPUT"));
    const QCommandLineOption encodingOption(
        QStringLiteral("encoding"),
        QStringLiteral("Read both files as NAME (e.g. windows-1251, KOI8-R, UTF-16LE) instead of guessing."),
        QStringLiteral("NAME"));
    const QCommandLineOption jobsOption({QStringLiteral("j"), QStringLiteral("jobs")},
                                        QStringLiteral("Match on N threads (default: one per core)."),
                                        QStringLiteral("N"));
    const QCommandLineOption inPlaceOption(
        QStringLiteral("in-place"),
        QStringLiteral("Write into an OUTPUT that cannot be replaced whole; a failure half-way leaves it "
                       "half old, half new. Never onto INPUT itself."));
    const QCommandLineOption wordFormsOption(
        QStringLiteral("word-forms"),
        QStringLiteral("Match every word form of the stop words, as the window's word-form mode does."));
    const QCommandLineOption removedOption(
        QStringLiteral("removed"),
        QStringLiteral("Write each removed line to REMOVED: its stop word, a tab, the line."),
        QStringLiteral("REMOVED"));
    const QCommandLineOption uniqueOption(
        QStringLiteral("unique"), QStringLiteral("Drop kept lines with the same words as an earlier kept line."));
    const QCommandLineOption uniqueAnyOrderOption(
        QStringLiteral("unique-any-order"),
        QStringLiteral("As --unique, also taking the same words in another order as the same."));
    parser.addOptions({stopWordsOption, outputOption, encodingOption, jobsOption, inPlaceOption, wordFormsOption,
                       removedOption, uniqueOption, uniqueAnyOrderOption});
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The lines to filter (default: standard input)."),
                                 QStringLiteral("[INPUT]"));
    // parse rather than process, so that bad options go through fail with status 2.
    if (!parser.parse(application.arguments()))
        return fail(parser.errorText());
    // Help goes to standard output with status 0.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList stopWords = parser.values(stopWordsOption);
    // At least one -s, none of them empty, and at most one INPUT.
    if (stopWords.isEmpty() || stopWords.contains(QString()) || parser.positionalArguments().size() > 1)
        return fail(QStringLiteral("usage: clearlines-filter -s STOPWORDS [INPUT] [-o OUTPUT] (see --help)"));
    bool jobsValid = true;
    // Without -j, one thread per core. "abc" fails toInt and "0" is below 1; both are refused.
    const int threads = parser.isSet(jobsOption) ? parser.value(jobsOption).toInt(&jobsValid) : QThread::idealThreadCount();
    if (!jobsValid || threads < 1)
        return fail(QStringLiteral("-j wants a number of threads, 1 or more"));
    const QString output = parser.value(outputOption);
    // An empty --removed value is refused, since an empty name in Request means the removed lines
    // are not wanted.
    if (parser.isSet(removedOption) && parser.value(removedOption).isEmpty())
        return fail(QStringLiteral("--removed wants a file name"));
    // --unique-any-order implies --unique.
    const bool anyOrder = parser.isSet(uniqueAnyOrderOption);
    const Request request{stopWords,
                          parser.positionalArguments().value(0, standardStream),
                          output.isEmpty() ? standardStream : output,
                          parser.value(removedOption),
                          parser.value(encodingOption).toLatin1(),
                          threads,
                          parser.isSet(inPlaceOption),
                          parser.isSet(wordFormsOption),
                          anyOrder || parser.isSet(uniqueOption),
                          anyOrder ? DuplicateLines::AnyOrder : DuplicateLines::SameOrder};
    // An unknown encoding name is refused before any file is opened.
    if (!request.encoding.isEmpty() && !QTextCodec::codecForName(request.encoding))
        return fail(QStringLiteral("unknown encoding %1").arg(QString::fromLatin1(request.encoding)));
    // A failed allocation anywhere in filter becomes a status-2 message, apart from the
    // OutOfMemory outcome the stream filter reports itself.
    try {
        return filter(request);
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("not enough memory"));
    }
}
