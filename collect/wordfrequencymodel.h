#pragma once

#include "wordfrequencies.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

// The words of the source text with the number of lines holding each, most
// frequent first, and which of them are stop words. A stop word's count is
// shown as the lines it removes. Ticking a word's box only asks for the
// toggle; the mark follows when the stop words come back changed.
class WordFrequencyModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { WordColumn, LinesColumn, ColumnCount };

    explicit WordFrequencyModel(QObject *parent = nullptr);

    void setFrequencies(const QVector<WordFrequencies::Entry> &entries);
    void setStopWords(const QStringList &stopWords);
    // The entries covering a word when the stop words match in all word
    // forms; an empty function for exact matching.
    using Coverage = std::function<QStringList(const QString &word)>;
    void setCoverage(Coverage coverage);

    const QString &word(int row) const;
    bool isStopWord(int row) const;
    // What a column sorts by: a word's place in Russian alphabetical order
    // (numbers by value), a count's value.
    int sortKey(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void toggleRequested(int row);

private:
    void markStopWords();
    QVariant linesData(int row, int role) const;
    QVariant wordData(int row, int role) const;
    void markCoveredWords();
    int alphabeticalRank(int row) const;
    void rankAlphabetically() const;

    QVector<WordFrequencies::Entry> m_entries;
    QStringList m_stopWords;
    std::vector<bool> m_stop;
    Coverage m_coverage;
    // Per row, the entries that cover a word of another spelling.
    std::vector<QString> m_coveredBy;
    // Made on the first sort by word: collating every word is far slower
    // than comparing numbers, and a sorted table sorts again as it filters.
    mutable std::vector<int> m_alphabeticalRank;
};
