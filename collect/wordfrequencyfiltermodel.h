#pragma once

#include <QSortFilterProxyModel>

class WordFrequencyModel;

// Narrows the word table to the words holding a piece of text, in any
// letter case. Unsorted, the rows keep the source's order (most frequent
// first).
class WordFrequencyFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit WordFrequencyFilterModel(WordFrequencyModel *words, QObject *parent = nullptr);

public slots:
    void setFilterText(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    WordFrequencyModel *m_words;
    QString m_text; // lower case, as the words are
};
