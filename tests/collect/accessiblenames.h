#pragma once

#include <QStringList>

class QWidget;

// What a screen reader finds in a window, read through QAccessible as the
// desktop's accessibility bus reads it.
class AccessibleNames
{
public:
    // "role class" of every control below the window (buttons, editors,
    // tables, check boxes) whose accessible name is empty. Scroll bars and
    // the cells of a table, which the toolkit names by themselves or by
    // their data, are left out.
    static QStringList unnamedControls(QWidget *window);
};
