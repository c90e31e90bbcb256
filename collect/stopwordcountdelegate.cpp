/*
 * Keeps a table of counts keyed by entry text and uses it both to draw a grouped count at the
 * right of each counted row and to answer tool-tip requests with a sentence about it. A row whose
 * text has no count falls back to the base delegate for painting and for help. setCounts replaces
 * the whole table, and clearCounts empties it so no figures show.
 */
#include "stopwordcountdelegate.h"

#include "groupednumber.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int figureMargin = 6;
const QColor figureColor(0x8c, 0x8c, 0x8c);

// The edit-role text is the entry itself, the same text setCounts keys the table by.
QString entryOf(const QModelIndex &index)
{
    return index.data(Qt::EditRole).toString();
}

} // namespace

void StopWordCountDelegate::setCounts(const QStringList &entries, const QVector<int> &matched,
                                      const QVector<int> &alone)
{
    m_counts.clear();
    // The three lists are read in step, so matched and alone need at least as many items as
    // entries; a repeated entry keeps the counts of its last occurrence.
    for (int i = 0; i < entries.size(); ++i)
        m_counts.insert(entries.at(i), Count{matched.at(i), alone.at(i)});
}

void StopWordCountDelegate::clearCounts()
{
    m_counts.clear();
}

QString StopWordCountDelegate::countText(const QString &entry) const
{
    const auto count = m_counts.constFind(entry);
    if (count == m_counts.cend())
        return QString();
    // An entry that matches no line gets its own sentence rather than two zeros.
    if (count->matched == 0)
        return tr("Не встречается ни в одной строке исходного текста");
    return tr("Строк с этим минус-словом: %1, из них без других минус-слов: %2")
        .arg(GroupedNumber::text(count->matched), GroupedNumber::text(count->alone));
}

// The row's background spans the whole width; the entry's text stops short
// of the figure.
void StopWordCountDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const auto count = m_counts.constFind(entryOf(index));
    if (count == m_counts.cend()) {
        VisibleWhitespaceDelegate::paint(painter, option, index);
        return;
    }
    const QString figure = GroupedNumber::text(count->matched);
    // The figure's width plus a margin on each side is kept free at the right. Example: a figure
    // 30 pixels wide keeps 42.
    const int figureWidth = option.fontMetrics.horizontalAdvance(figure) + 2 * figureMargin;
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    // The background goes down first with no text, so selection and hover cover the full row
    // before the narrowed text is drawn over it.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QStyleOptionViewItem text(option);
    // The text's cell ends where the figure's space begins, so a long entry stops before the
    // figure rather than running under it.
    text.rect.setRight(option.rect.right() - figureWidth);
    VisibleWhitespaceDelegate::paint(painter, text, index);

    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    // On a selected row the figure takes the highlighted text colour so it stays readable;
    // elsewhere it is the fixed grey.
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : figureColor);
    painter->drawText(option.rect.adjusted(0, 0, -figureMargin, 0), Qt::AlignRight | Qt::AlignVCenter, figure);
    painter->restore();
}

bool StopWordCountDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QString text = countText(entryOf(index));
    // Any other help event, or an entry without a count, goes to the base delegate.
    if (event->type() != QEvent::ToolTip || text.isEmpty())
        return VisibleWhitespaceDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), text, view, view->visualRect(index));
    return true;
}
