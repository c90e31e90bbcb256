#include "commandline.h"
#include "orderlyshutdown.h"
#include "standarddialogtranslator.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>

namespace {

void installRussian(StandardDialogTranslator *translator)
{
    if (translator->loadRussian())
        QCoreApplication::installTranslator(translator);
}

// Only what the terminal is told; a QApplication would need a display.
int answerWithoutWindow(int argc, char *argv[], CommandLine &commandLine)
{
    QCoreApplication application(argc, argv);
    StandardDialogTranslator translator;
    installRussian(&translator);
    commandLine.process(application);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(CLEARLINES_VERSION));
    CommandLine commandLine;
    if (commandLine.needsNoWindow(argc, argv))
        return answerWithoutWindow(argc, argv, commandLine);

    QApplication application(argc, argv);
    // Lets a Wayland desktop give the window the menu entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("clearlines"));
    StandardDialogTranslator translator;
    installRussian(&translator);
    commandLine.process(application);

    WidgetClearLinesWithUnneededWords window;
    new OrderlyShutdown(&window);
    // The first show reads the session, so the file given replaces its source text.
    window.show();
    const QStringList files = commandLine.files();
    if (!files.isEmpty())
        window.loadSourceText(files.constFirst());
    return application.exec();
}
