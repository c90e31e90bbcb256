/*
 * Sends each character as its own key click: LF as Return, all others as text with no key code.
 */
#include "typedtext.h"

#include <QtTest>

void TypedText::type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
