#pragma once

#include <QtGlobal>

class QUndoCommand;
class QUndoStack;

// Keeps the texts an undo history holds within a memory budget: after a
// step is added, the oldest steps go until the rest fit, except that the
// latest load can always be undone. The history holds ListStateCommand
// steps and macros of them.
class UndoBudget
{
public:
    // A quarter of the machine's memory, at most 2 GiB;
    // CLEARLINES_UNDO_BUDGET_MB sets another.
    static qint64 bytes();
    // Call after every change of the history.
    static void trim(QUndoStack *stack);

private:
    static int firstKept(const QUndoStack *stack, qint64 budget);
    static void keepFrom(QUndoStack *stack, int first);
    static QUndoCommand *copyApplied(const QUndoCommand *command);
};
