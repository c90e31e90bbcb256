#include "wordfrequencyfiltermodel.h"

#include "wordfrequencymodel.h"

WordFrequencyFilterModel::WordFrequencyFilterModel(WordFrequencyModel *words, QObject *parent)
    : QSortFilterProxyModel(parent), m_words(words)
{
    setSourceModel(words);
    setSortRole(WordFrequencyModel::SortRole);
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
