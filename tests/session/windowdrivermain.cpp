// A window in a process of its own, driven through standard input.

#include "orderlyshutdown.h"
#include "widgetclearlineswithunneededwords.h"
#include "windowdriver.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    WidgetClearLinesWithUnneededWords window;
    new OrderlyShutdown(&window);
    new WindowDriver(&window);
    window.show();
    WindowDriver::announceReady();
    return application.exec();
}
