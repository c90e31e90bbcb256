#pragma once

#include <QString>

class QWidget;

// Asks for the number of a line to go to, in a small modal input.
class GoToLineDialog
{
public:
    // The 0-based index of the chosen line, or -1 when the user cancels or
    // the answer names no line of a list of lineCount lines.
    static int ask(QWidget *parent, int currentLine, int lineCount);
    static int lineOf(const QString &answer, int lineCount);
};
