/*
 * Assigning current after an equal comparison makes both lists share one buffer.
 */
#include "listsharing.h"

bool ListSharing::sameAndShared(QStringList &kept, const QStringList &current)
{
    if (kept != current)
        return false;
    kept = current;
    return true;
}
