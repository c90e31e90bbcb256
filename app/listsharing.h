#pragma once

#include <QStringList>

// A kept copy of a long list compares at once while it shares the list's
// data, and element by element once either side was copied apart.
class ListSharing
{
public:
    // Whether the two are equal; when they are, kept shares current's
    // data from then on, so the next comparison is immediate again.
    static bool sameAndShared(QStringList &kept, const QStringList &current);
};
