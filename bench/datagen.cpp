// clearlines-datagen: writes generated keyword phrases and stop words, the
// data the benchmarks run on, for trying the program on realistic lists.

#include "keyworddatagenerator.h"
#include "linefile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

// Reads a phrase count, a stop-word count and a seed. Both lists are drawn from one generator and
// written as the two files of a session folder. Exits with 0 when everything is written, or 2 on a
// wrong command line or a failed write.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes DIR/source_text.txt and DIR/stop_words.txt (the layout of last_session)."));
    parser.addHelpOption();
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Phrases to write."), QStringLiteral("N"),
                                   QStringLiteral("1000000"));
    const QCommandLineOption words(QStringLiteral("stop-words"), QStringLiteral("Stop words to write."),
                                   QStringLiteral("N"), QStringLiteral("10000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("S"),
                                  QStringLiteral("1"));
    parser.addOptions({lines, words, seed});
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Output folder."));
    parser.process(application);
    // Exactly one folder must be named; otherwise showHelp prints the help and ends the process
    // with code 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QDir dir(parser.positionalArguments().first());
    KeywordDataGenerator generator(parser.value(seed).toULongLong());
    // toInt gives 0 for text that is not a number, so such a count asks for no lines.
    const QStringList phrases = generator.phrases(parser.value(lines).toInt());
    const QStringList stopWords = generator.stopWords(parser.value(words).toInt());
    // The && chain stops at the first failure. mkpath of "." creates the folder and any missing
    // parents. The two files are written in different LineFile modes for their final line feed.
    const bool written = dir.mkpath(QStringLiteral("."))
        && LineFile::write(dir.filePath(QStringLiteral("source_text.txt")), phrases, LineFile::FinalLineFeedIsEmptyLine)
        && LineFile::write(dir.filePath(QStringLiteral("stop_words.txt")), stopWords, LineFile::EveryLineTerminated);
    return written ? 0 : 2;
}
