#include "standarddialogtranslator.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(CLEARLINES_VERSION));
    StandardDialogTranslator translator;
    if (translator.loadRussian())
        QApplication::installTranslator(&translator);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cleans a list of phrases of the lines holding stop words."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A source text to load after the session."),
                                 QStringLiteral("[FILE]"));
    parser.process(application);

    WidgetClearLinesWithUnneededWords window;
    // The first show reads the session, so the file given replaces its source text.
    window.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.loadSourceText(files.constFirst());
    return application.exec();
}
