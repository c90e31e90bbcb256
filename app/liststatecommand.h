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

    ListStateCommand(const QString &text, const QStringList &before, const QStringList &after, Apply apply);

    void undo() override;
    void redo() override;

private:
    QStringList m_before;
    QStringList m_after;
    Apply m_apply;
};
