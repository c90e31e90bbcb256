/*
 * Formats a count with the Russian locale's thousands grouping.
 */
#include "groupednumber.h"

#include <QLocale>

QString GroupedNumber::text(qint64 number)
{
    return QLocale(QLocale::Russian).toString(number);
}
