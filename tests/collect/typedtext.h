#pragma once

#include <QString>

class QWidget;

// Typing as the user does, key by key.
class TypedText
{
public:
    // Any character, also outside Latin-1; a line feed is the Return key.
    static void type(QWidget *widget, const QString &text);
};
