#pragma once

#include <QChar>
#include <QString>

// Marks for characters that would otherwise hide in a stop word: blanks at
// its ends, and the separators that a text view breaks a line at although
// they are no line end of the list (U+2028, U+2029 and the text document's
// frame markers U+FDD0 and U+FDD1), shown wherever they stand.
class VisibleCharacters
{
public:
    static const QChar spaceMark;      // ␣
    static const QChar tabMark;        // ⇥
    static const QChar noBreakMark;    // ⍽ for U+00A0
    static const QChar lineMark;       // ↵ for U+2028
    static const QChar paragraphMark;  // ¶ for U+2029
    static const QChar nonCharMark;    // ⍰ for U+FDD0 and U+FDD1

    static bool isInnerSeparator(QChar c);
    // The mark of an inner separator.
    static QChar separatorMark(QChar c);
    // Whether the character is one that separatorMark gives.
    static bool isSeparatorMark(QChar c);
    // The entry as a list shows it; the entry itself stays as it is.
    static QString shown(const QString &entry);

private:
    static bool isEdgeBlank(QChar c);
    static QChar edgeMark(QChar c);
};
