#pragma once

#include <QStyledItemDelegate>

// Shows blanks at the ends of an entry and the line and paragraph separators
// inside it as visible marks, so "кот " no longer looks like "кот" and one
// entry never looks like two. Display only: the model's data and the
// editor's text stay exact.
class VisibleWhitespaceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
