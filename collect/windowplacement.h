#pragma once

#include <QRect>
#include <QSize>

// Where a window opens beside another: to its right, else to its left, else
// over its right part; level with its top where the screen allows; always
// inside the screen's available area (without panels and docks), shrunk to
// fit it when larger. All rectangles are frames, as the window system
// places windows.
class WindowPlacement
{
public:
    static QRect beside(const QRect &anchor, const QSize &size, const QRect &available);
};
