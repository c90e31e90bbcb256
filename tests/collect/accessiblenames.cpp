/*
 * Walks a window's accessibility tree depth first and collects a "role number class name" string
 * for each control of the listed roles whose name is blank after trimming. Cells under a table are
 * not visited.
 */
#include "accessiblenames.h"

#include <QAccessible>
#include <QWidget>

namespace {

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
        return true;
    default:
        return false;
    }
}

void collectUnnamed(QAccessibleInterface *node, QStringList &unnamed)
{
    if (!node)
        return;
    if (isControl(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
        const char *className = node->object() ? node->object()->metaObject()->className() : "?";
        // The role is written as its enum number. "?" stands in when no QObject backs the node.
        unnamed << QStringLiteral("%1 %2").arg(node->role()).arg(QLatin1String(className));
    }
    // A table's children are its cells, named by their data. The table itself was already checked
    // above.
    if (node->role() == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), unnamed);
}

} // namespace

QStringList AccessibleNames::unnamedControls(QWidget *window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}
