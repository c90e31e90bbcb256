#include "visiblewhitespacedelegate.h"

const QChar VisibleWhitespaceDelegate::spaceMark(0x2423); // ␣
const QChar VisibleWhitespaceDelegate::tabMark(0x21E5);   // ⇥

namespace {

bool isEdgeSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

void markAt(QString &text, int i)
{
    text[i] = text.at(i) == QLatin1Char(' ') ? VisibleWhitespaceDelegate::spaceMark
                                             : VisibleWhitespaceDelegate::tabMark;
}

} // namespace

QString VisibleWhitespaceDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    QString text = QStyledItemDelegate::displayText(value, locale);
    int first = 0;
    while (first < text.size() && isEdgeSpace(text.at(first)))
        markAt(text, first++);
    for (int last = text.size() - 1; last >= first && isEdgeSpace(text.at(last)); --last)
        markAt(text, last);
    return text;
}
