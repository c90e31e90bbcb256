#include "undobudget.h"

#include "liststatecommand.h"

#include <QSet>
#include <QUndoStack>

#include <unistd.h>

namespace {

constexpr qint64 mebi = 1024 * 1024;

// What a list costs: its array, and each line's header and characters.
qint64 listBytes(const QStringList &lines)
{
    qint64 bytes = 0;
    for (const QString &line : lines)
        bytes += 8 + 32 + 2 * qint64(line.size());
    return bytes;
}

// The lists of a step and its children; shared lists are one list, known
// by their first element's place in memory.
template<typename Visit>
void forEachList(const QUndoCommand *command, Visit visit)
{
    if (const auto *change = dynamic_cast<const ListStateCommand *>(command)) {
        for (const QStringList *lines : {&change->before(), &change->after()}) {
            if (!lines->isEmpty())
                visit(static_cast<const void *>(&lines->constFirst()), *lines);
        }
    }
    for (int i = 0; i < command->childCount(); ++i)
        forEachList(command->child(i), visit);
}

bool isPinned(const QUndoCommand *command)
{
    const auto *change = dynamic_cast<const ListStateCommand *>(command);
    if (change && change->isPinned())
        return true;
    for (int i = 0; i < command->childCount(); ++i) {
        if (isPinned(command->child(i)))
            return true;
    }
    return false;
}

} // namespace

qint64 UndoBudget::bytes()
{
    bool set = false;
    const qint64 megabytes = qEnvironmentVariable("CLEARLINES_UNDO_BUDGET_MB").toLongLong(&set);
    if (set && megabytes >= 0)
        return megabytes * mebi;
    const qint64 memory = qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    return qMin(memory > 0 ? memory / 4 : 2048 * mebi, 2048 * mebi);
}

// Only right after a push, when nothing waits to be redone; putting the
// kept steps back pushes again, which needs no trimming.
void UndoBudget::trim(QUndoStack *stack)
{
    static bool trimming = false;
    if (trimming || stack->index() != stack->count())
        return;
    trimming = true;
    const int first = firstKept(stack, bytes());
    if (first > 0)
        keepFrom(stack, first);
    trimming = false;
}

// Counting from the newest step back, the oldest step that still fits, or
// the latest pinned one when that is older.
int UndoBudget::firstKept(const QUndoStack *stack, qint64 budget)
{
    QSet<const void *> counted;
    qint64 total = 0;
    int first = -1;
    int pinned = -1;
    for (int i = stack->count() - 1; i >= 0 && (first < 0 || pinned < 0); --i) {
        const QUndoCommand *command = stack->command(i);
        forEachList(command, [&](const void *identity, const QStringList &lines) {
            if (!counted.contains(identity)) {
                counted.insert(identity);
                total += listBytes(lines);
            }
        });
        if (first < 0 && total > budget)
            first = i + 1;
        if (pinned < 0 && isPinned(command))
            pinned = i;
    }
    if (first < 0)
        return 0;
    return pinned >= 0 ? qMin(first, pinned) : first;
}

// The history cannot drop its oldest steps in place, so the steps kept are
// put into it anew, as done, once the old ones and their texts are gone.
void UndoBudget::keepFrom(QUndoStack *stack, int first)
{
    QList<QUndoCommand *> kept;
    for (int i = first; i < stack->count(); ++i)
        kept << copyApplied(stack->command(i));
    stack->clear();
    for (QUndoCommand *command : kept)
        stack->push(command);
}

QUndoCommand *UndoBudget::copyApplied(const QUndoCommand *command)
{
    if (const auto *change = dynamic_cast<const ListStateCommand *>(command))
        return change->copyApplied();
    auto *macro = new QUndoCommand(command->text());
    for (int i = 0; i < command->childCount(); ++i) {
        const auto *child = dynamic_cast<const ListStateCommand *>(command->child(i));
        if (child)
            child->copyApplied(macro);
    }
    return macro;
}
