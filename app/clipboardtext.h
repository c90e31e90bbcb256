#pragma once

#include <QString>
#include <QStringList>

// Puts lines on the clipboard joined by line feeds, once it is sure the
// text fits: the toolkit holds at most about 2^30 characters in one string
// and 2^31 bytes in one array, and the clipboard hands the text on as UTF-8.
class ClipboardText
{
public:
    // CLEARLINES_CLIPBOARD_LIMIT, a number of characters, sets a lower one.
    static qint64 characterLimit();
    // False, with the reason to show, when the text is not placed.
    static bool copy(const QStringList &lines, QString *reason);

private:
    static qint64 utf8Size(const QStringList &lines);
};
