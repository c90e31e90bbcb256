/*
 * Computes the frame for a new window beside an anchor window, within the available screen area.
 */
#include "windowplacement.h"

#include <QtGlobal>

QRect WindowPlacement::beside(const QRect &anchor, const QSize &size, const QRect &available)
{
    QRect placed(anchor.topLeft(), size.boundedTo(available.size()));
    // QRect's right and left are inclusive, hence the one-pixel step to stand just beside the
    // anchor.
    if (anchor.right() + placed.width() <= available.right())
        placed.moveLeft(anchor.right() + 1);
    else if (anchor.left() - placed.width() >= available.left())
        placed.moveRight(anchor.left() - 1);
    else
        placed.moveRight(available.right());
    // The size was already bounded to the area, so each clamp range is never empty.
    placed.moveLeft(qBound(available.left(), placed.left(), available.right() - placed.width() + 1));
    placed.moveTop(qBound(available.top(), placed.top(), available.bottom() - placed.height() + 1));
    return placed;
}
