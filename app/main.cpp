#include "orderlyshutdown.h"
#include "standarddialogtranslator.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(CLEARLINES_VERSION));
    // Lets a Wayland desktop give the window the menu entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("clearlines"));
    StandardDialogTranslator translator;
    if (translator.loadRussian())
        QApplication::installTranslator(&translator);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Очистка списка фраз от строк с минус-словами."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QCoreApplication::translate("main", "Исходный текст, загружаемый после сессии."),
                                 QStringLiteral("[FILE]"));
    parser.process(application);

    WidgetClearLinesWithUnneededWords window;
    new OrderlyShutdown(&window);
    // The first show reads the session, so the file given replaces its source text.
    window.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.loadSourceText(files.constFirst());
    return application.exec();
}
