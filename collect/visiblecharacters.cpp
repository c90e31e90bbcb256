/*
 * Maps hidden characters of an entry to visible symbols: each inner separator to one of three
 * marks, and blanks at either end to a tab, no-break or space mark. shown applies both rules to a
 * copy of the entry.
 */
#include "visiblecharacters.h"

const QChar VisibleCharacters::spaceMark(0x2423);
const QChar VisibleCharacters::tabMark(0x21E5);
const QChar VisibleCharacters::noBreakMark(0x237D);
const QChar VisibleCharacters::lineMark(0x21B5);
const QChar VisibleCharacters::paragraphMark(0x00B6);
const QChar VisibleCharacters::nonCharMark(0x2370);

bool VisibleCharacters::isInnerSeparator(QChar c)
{
    const ushort u = c.unicode();
    return u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

QChar VisibleCharacters::separatorMark(QChar c)
{
    switch (c.unicode()) {
    case 0x2028:
        return lineMark;
    case 0x2029:
        return paragraphMark;
    default:
        return nonCharMark;
    }
}

bool VisibleCharacters::isSeparatorMark(QChar c)
{
    return c == lineMark || c == paragraphMark || c == nonCharMark;
}

// A blank at an end makes the entry match where it seems it should not,
// whatever the kind of blank.
bool VisibleCharacters::isEdgeBlank(QChar c)
{
    // U+2028 and U+2029 also pass isSpace, so they are left out here and get separator marks
    // instead.
    return c.isSpace() && !isInnerSeparator(c);
}

QChar VisibleCharacters::edgeMark(QChar c)
{
    if (c == QLatin1Char('\t'))
        return tabMark;
    if (c == QChar::Nbsp)
        return noBreakMark;
    return spaceMark;
}

QString VisibleCharacters::shown(const QString &entry)
{
    QString text = entry;
    int first = 0;
    for (; first < text.size() && isEdgeBlank(text.at(first)); ++first)
        text[first] = edgeMark(text.at(first));
    // The back scan stops at first, so an entry made only of blanks is marked once, from the
    // front. Example: " a b\t" becomes "␣a b⇥", the inner space left as it is.
    for (int last = text.size() - 1; last >= first && isEdgeBlank(text.at(last)); --last)
        text[last] = edgeMark(text.at(last));
    for (QChar &c : text) {
        if (isInnerSeparator(c))
            c = separatorMark(c);
    }
    return text;
}
