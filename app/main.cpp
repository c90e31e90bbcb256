#include "orderlyshutdown.h"
#include "widgetclearlineswithunneededwords.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    WidgetClearLinesWithUnneededWords window;
    new OrderlyShutdown(&window);
    window.show();
    return application.exec();
}
