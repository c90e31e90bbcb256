#pragma once

#include <QStyledItemDelegate>

// Shows spaces and tabs at the start and end of an entry as visible marks,
// so "кот " no longer looks like "кот". Display only: the model's data and
// the editor's text stay exact.
class VisibleWhitespaceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static const QChar spaceMark;
    static const QChar tabMark;

    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
