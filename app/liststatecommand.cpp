/*
 * Undoes and redoes a list change by handing the kept before or after list, with its side, to the
 * apply callback.
 */
#include "liststatecommand.h"

#include <utility>

ListStateCommand::ListStateCommand(const QString &text, const QStringList &before, const QStringList &after,
                                   Apply apply, QUndoCommand *parent)
    : QUndoCommand(text, parent), m_before(before), m_after(after), m_apply(std::move(apply))
{
}

void ListStateCommand::undo()
{
    m_apply(m_before, Before);
}

void ListStateCommand::redo()
{
    // A copy made by copyApplied skips only the first redo its history calls, since the list
    // already shows that state.
    if (m_applied)
        m_applied = false;
    else
        m_apply(m_after, After);
}

ListStateCommand *ListStateCommand::copyApplied(QUndoCommand *parent) const
{
    auto *copy = new ListStateCommand(text(), m_before, m_after, m_apply, parent);
    copy->m_pinned = m_pinned;
    copy->m_applied = true;
    return copy;
}
