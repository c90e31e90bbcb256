/*
 * Picks an entry from a popup menu opened by a simulated user action. A 10 ms timer started before
 * the opening call keeps firing inside the menu's own event loop, where it finds the active popup
 * and chooses the entry by its text with Return, or closes the menu. fromArrow and fromContextMenu
 * differ only in how they open the menu.
 */
#include "menuchooser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

bool chooseWhileOpen(const std::function<void()> &open, const QString &text)
{
    bool chosen = false;
    QTimer timer;
    // Ticks before any popup exists return early; the timer stops at the first menu found, so only
    // one menu is ever handled.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
                return;
            }
        }
        menu->close();
    });
    timer.start(10);
    open();
    return chosen;
}

} // namespace

bool MenuChooser::fromArrow(QToolButton *button, const QString &text)
{
    return chooseWhileOpen([button] {
        // The click lands 4 pixels inside the right edge at half height, where the arrow sits,
        // rather than on the icon.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 4, button->height() / 2));
    }, text);
}

bool MenuChooser::fromContextMenu(QWidget *widget, const QPoint &position, const QString &text)
{
    return chooseWhileOpen([widget, position] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
        QApplication::sendEvent(widget, &event);
    }, text);
}
