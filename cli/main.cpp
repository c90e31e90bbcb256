// clearlines-filter: the window's filter for scripts and for lists too long
// to click through.

#include "linefile.h"
#include "linefilter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

#include <new>

#include <unistd.h>

namespace {

constexpr int failure = 2;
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

QString shownName(const QString &fileName, const char *stream)
{
    return fileName == standardStream ? QString::fromLatin1(stream) : fileName;
}

struct Request
{
    QString stopWords;
    QString input;
    QString output;
    QByteArray encoding;
};

bool readFrom(const QString &fileName, LineFile::Ending ending, QStringList *lines, QString *error,
              LineFile::Decoding *decoding)
{
    if (fileName != standardStream)
        return LineFile::read(fileName, ending, lines, error, decoding);
    QFile in;
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    return LineFile::read(in, ending, lines, error, decoding);
}

bool readLines(const QString &fileName, LineFile::Ending ending, const QByteArray &encoding, QStringList *lines)
{
    QString error;
    LineFile::Decoding decoding;
    decoding.forced = encoding;
    const QString name = shownName(fileName, "standard input");
    if (!readFrom(fileName, ending, lines, &error, &decoding)) {
        say(QStringLiteral("cannot read %1: %2").arg(name, error));
        return false;
    }
    if (decoding.used != "UTF-8" && encoding.isEmpty())
        say(QStringLiteral("%1: not UTF-8, read as %2").arg(name, QString::fromLatin1(decoding.used)));
    else if (decoding.strayBytes > 0)
        say(QStringLiteral("%1: %2 bytes that are not %3 kept as they are")
                .arg(name).arg(decoding.strayBytes).arg(QString::fromLatin1(decoding.used)));
    return true;
}

bool writeTo(const QString &fileName, const QStringList &lines, QString *error)
{
    if (fileName != standardStream)
        return LineFile::write(fileName, lines, LineFile::FinalLineFeedIsEmptyLine, error);
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = out.errorString();
        return false;
    }
    return LineFile::write(out, lines, LineFile::FinalLineFeedIsEmptyLine, error);
}

int filter(const Request &request)
{
    QStringList stopWords;
    QStringList lines;
    if (!readLines(request.stopWords, LineFile::EveryLineTerminated, request.encoding, &stopWords)
        || !readLines(request.input, LineFile::FinalLineFeedIsEmptyLine, request.encoding, &lines))
        return failure;
    lines = LineFilter::linesWithoutStopWords(lines, stopWords);
    QString error;
    if (!writeTo(request.output, lines, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(shownName(request.output, "standard output"), error));
    return 0;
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
        "Stop words: one per line (the format of last_session/stop_words.txt).\n"
        "Input and output: lines read and written as the window loads and saves a text.\n"
        "A line ends at LF, CR LF or CR. Files are read as UTF-8; a byte-order mark\n"
        "picks UTF-16 or UTF-32, and a file that is not UTF-8 but reads as Russian\n"
        "is taken as Windows-1251 (said on standard error). Bytes that are not UTF-8\n"
        "in an otherwise UTF-8 file are written back unchanged. Output is UTF-8.\n"
        "Without INPUT, or with -, the lines come from standard input; without -o,\n"
        "or with -o -, they go to standard output. A file that cannot be read or\n"
        "written exits with status 2 and a message naming it; an existing output\n"
        "file is replaced only when the new one is complete.\n\n"
        "Example: clearlines-filter -s stop_words.txt phrases.txt -o clean.txt"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption stopWordsOption({QStringLiteral("s"), QStringLiteral("stop-words")},
                                             QStringLiteral("The stop-word file."), QStringLiteral("STOPWORDS"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("Write the kept lines to OUTPUT."), QStringLiteral("OUTPUT"));
    const QCommandLineOption encodingOption(
        QStringLiteral("encoding"),
        QStringLiteral("Read both files as NAME (e.g. windows-1251, KOI8-R, UTF-16LE) instead of guessing."),
        QStringLiteral("NAME"));
    parser.addOption(stopWordsOption);
    parser.addOption(outputOption);
    parser.addOption(encodingOption);
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The lines to filter (default: standard input)."),
                                 QStringLiteral("[INPUT]"));
    if (!parser.parse(application.arguments()))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.value(stopWordsOption).isEmpty() || parser.positionalArguments().size() > 1)
        return fail(QStringLiteral("usage: clearlines-filter -s STOPWORDS [INPUT] [-o OUTPUT] (see --help)"));
    const QString output = parser.value(outputOption);
    const Request request{parser.value(stopWordsOption), parser.positionalArguments().value(0, standardStream),
                          output.isEmpty() ? standardStream : output, parser.value(encodingOption).toLatin1()};
    if (!request.encoding.isEmpty() && !QTextCodec::codecForName(request.encoding))
        return fail(QStringLiteral("unknown encoding %1").arg(QString::fromLatin1(request.encoding)));
    try {
        return filter(request);
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("not enough memory for these lines"));
    }
}
