/*
 * Applies VisibleCharacters::shown to the base display text, leaving the data itself untouched.
 */
#include "visiblewhitespacedelegate.h"

#include "visiblecharacters.h"

QString VisibleWhitespaceDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    return VisibleCharacters::shown(QStyledItemDelegate::displayText(value, locale));
}
