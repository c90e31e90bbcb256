#include "wordfrequencyfiltermodel.h"

#include "wordfrequencymodel.h"

WordFrequencyFilterModel::WordFrequencyFilterModel(WordFrequencyModel *words, QObject *parent)
    : QSortFilterProxyModel(parent), m_words(words)
{
    setSourceModel(words);
}

// Rebuilt in one go: taking rows out one range at a time costs the view
// a signal per range, far too slow on a large table.
void WordFrequencyFilterModel::setFilterText(const QString &text)
{
    m_text = text.toLower();
    invalidate();
}

bool WordFrequencyFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_text.isEmpty() || m_words->word(sourceRow).contains(m_text);
}

// Straight from the model: a sorted table sorts again at every keystroke in
// the filter, too often to go through a QVariant per comparison.
bool WordFrequencyFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return m_words->sortKey(left.row(), left.column()) < m_words->sortKey(right.row(), right.column());
}
