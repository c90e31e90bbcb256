#pragma once

#include "visiblewhitespacedelegate.h"

#include <QHash>
#include <QStringList>
#include <QVector>

// The stop-word table's rows with the number of source lines each entry
// matches, right-aligned in a lighter colour; the tool tip adds how many of
// them no other entry matches. Counts are kept by the entry's text, which
// alone decides its lines, so a row keeps its figure while the list around
// it changes and a recount is on its way; a row not counted yet shows none.
class StopWordCountDelegate : public VisibleWhitespaceDelegate
{
    Q_OBJECT

public:
    using VisibleWhitespaceDelegate::VisibleWhitespaceDelegate;

    // Per entry of the list: lines it matches, and lines only it matches.
    void setCounts(const QStringList &entries, const QVector<int> &matched, const QVector<int> &alone);
    void clearCounts();

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    // The tool tip of an entry, empty when it has not been counted.
    QString countText(const QString &entry) const;

    struct Count
    {
        int matched;
        int alone;
    };

    QHash<QString, Count> m_counts;
};
