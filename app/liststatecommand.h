#pragma once

#include <QStringList>
#include <QUndoCommand>

#include <functional>

// One change of a list of lines (the stop words or an editor's text), kept
// as the whole list before and after: both are implicitly shared copies, so
// keeping them costs no copy of the text.
class ListStateCommand : public QUndoCommand
{
public:
    enum Side { Before, After };
    using Apply = std::function<void(const QStringList &, Side)>;

    ListStateCommand(const QString &text, const QStringList &before, const QStringList &after, Apply apply,
                     QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

    // The same change, as a child of parent, that takes its first redo as
    // done: it goes into a history whose state it already shows.
    ListStateCommand *copyApplied(QUndoCommand *parent = nullptr) const;
    // The lists this command keeps alive.
    const QStringList &before() const { return m_before; }
    const QStringList &after() const { return m_after; }

    // A change that the history keeps whatever it costs (the latest load).
    bool isPinned() const { return m_pinned; }
    void setPinned(bool pinned) { m_pinned = pinned; }

private:
    QStringList m_before;
    QStringList m_after;
    Apply m_apply;
    bool m_pinned = false;
    bool m_applied = false;
};
