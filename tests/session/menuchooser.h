#pragma once

#include <QPoint>
#include <QString>

class QToolButton;
class QWidget;

// Opens a popup menu as the user does and picks the entry with the given
// text by keyboard, while the menu's own event loop runs; a menu without
// that entry is closed. False when no such entry was picked.
class MenuChooser
{
public:
    // Through the arrow beside the button's icon.
    static bool fromArrow(QToolButton *button, const QString &text);
    // Through the context menu the platform sends for a right click.
    static bool fromContextMenu(QWidget *widget, const QPoint &position, const QString &text);
};
