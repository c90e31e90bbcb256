#pragma once

#include <QString>

// Counts as the window shows them: thousands grouped the Russian way, 1 000 000.
class GroupedNumber
{
public:
    static QString text(qint64 number);
};
