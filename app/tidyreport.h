#pragma once

#include "stopwordtidy.h"

#include <QString>

// What tidying the stop-word list changed, in a sentence for the user:
// "Удалено пустых: 2, повторов: 3. …".
class TidyReport
{
public:
    static QString text(const StopWordTidy::Result &result);
};
