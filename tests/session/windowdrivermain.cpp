// A window in a process of its own, driven through standard input;
// "--keep-boxes" leaves message boxes open.

#include "orderlyshutdown.h"
#include "widgetclearlineswithunneededwords.h"
#include "windowdriver.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    WidgetClearLinesWithUnneededWords window;
    new OrderlyShutdown(&window);
    new WindowDriver(&window, !QCoreApplication::arguments().contains(QStringLiteral("--keep-boxes")));
    window.show();
    WindowDriver::announceReady();
    return application.exec();
}
