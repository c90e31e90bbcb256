#include "widgetclearlineswithunneededwords.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    WidgetClearLinesWithUnneededWords window;
    window.show();
    return application.exec();
}
