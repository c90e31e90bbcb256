// clearlines-filter: the window's filter for scripts and for lists too long
// to click through.

#include "linefile.h"
#include "linefilter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int failure = 2;

int fail(const QString &message)
{
    QTextStream(stderr) << "clearlines-filter: " << message << '\n';
    return failure;
}

bool readLines(const QString &fileName, LineFile::Ending ending, QStringList *lines, QString *error)
{
    QFile file(fileName);
    if (fileName.isEmpty() ? !file.open(stdin, QIODevice::ReadOnly) : !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2")
                     .arg(fileName.isEmpty() ? QStringLiteral("standard input") : fileName, file.errorString());
        return false;
    }
    *lines = LineFile::read(file, ending);
    return true;
}

bool writeLines(const QString &fileName, const QStringList &lines)
{
    if (!fileName.isEmpty())
        return LineFile::write(fileName, lines, LineFile::FinalLineFeedIsEmptyLine);
    QFile out;
    return out.open(stdout, QIODevice::WriteOnly)
        && LineFile::write(out, lines, LineFile::FinalLineFeedIsEmptyLine) && out.flush();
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
        "Stop words: one per line, UTF-8 (the format of last_session/stop_words.txt).\n"
        "Input and output: UTF-8 lines, read and written as the window loads and saves\n"
        "a text. Without INPUT the lines come from standard input; without -o they go\n"
        "to standard output. A missing or unreadable file exits with status 2 and\n"
        "writes nothing.\n\n"
        "Example: clearlines-filter -s stop_words.txt phrases.txt -o clean.txt"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption stopWordsOption({QStringLiteral("s"), QStringLiteral("stop-words")},
                                             QStringLiteral("The stop-word file."), QStringLiteral("STOPWORDS"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("Write the kept lines to OUTPUT."), QStringLiteral("OUTPUT"));
    parser.addOption(stopWordsOption);
    parser.addOption(outputOption);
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

    QString error;
    QStringList stopWords;
    QStringList lines;
    if (!readLines(parser.value(stopWordsOption), LineFile::EveryLineTerminated, &stopWords, &error)
        || !readLines(parser.positionalArguments().value(0), LineFile::FinalLineFeedIsEmptyLine, &lines, &error))
        return fail(error);
    const QString output = parser.value(outputOption);
    if (!writeLines(output, LineFilter::linesWithoutStopWords(lines, stopWords)))
        return fail(QStringLiteral("cannot write %1").arg(output.isEmpty() ? QStringLiteral("standard output") : output));
    return 0;
}
