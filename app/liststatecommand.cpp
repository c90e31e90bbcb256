#include "liststatecommand.h"

#include <utility>

ListStateCommand::ListStateCommand(const QString &text, const QStringList &before, const QStringList &after,
                                   Apply apply)
    : QUndoCommand(text), m_before(before), m_after(after), m_apply(std::move(apply))
{
}

void ListStateCommand::undo()
{
    m_apply(m_before, Before);
}

void ListStateCommand::redo()
{
    m_apply(m_after, After);
}
