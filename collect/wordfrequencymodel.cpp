/*
 * Presents word frequencies as a two-column table of words and line counts, marking rows whose
 * word is a stop word with a red background, a check box and a minus sign. Marks come one of two
 * ways: by matching against the stop-word list, or through a coverage function that returns the
 * entries covering a word. Setting frequencies, stop words or coverage recomputes the marks; the
 * check box only emits toggleRequested, leaving the list to its owner. Sorting goes through
 * sortKey, with an alphabetical rank built lazily once per set of frequencies.
 */
#include "wordfrequencymodel.h"

#include "codeunittable.h"
#include "groupednumber.h"
#include "runtable.h"

#include <QBrush>
#include <QCollator>
#include <QColor>

#include <algorithm>
#include <numeric>

WordFrequencyModel::WordFrequencyModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void WordFrequencyModel::setFrequencies(const QVector<WordFrequencies::Entry> &entries)
{
    beginResetModel();
    m_entries = entries;
    // The old ranks belong to the old words, so they are dropped and rebuilt on the next sort.
    m_alphabeticalRank.clear();
    markStopWords();
    endResetModel();
}

void WordFrequencyModel::setStopWords(const QStringList &stopWords)
{
    m_stopWords = stopWords;
    markStopWords();
    // Only the marks change, not the rows, so one dataChanged over the whole table stands in for a
    // reset and the view keeps its rows.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, 0), index(m_entries.size() - 1, ColumnCount - 1));
}

void WordFrequencyModel::setCoverage(Coverage coverage)
{
    m_coverage = std::move(coverage);
    // Reapplies the current list so the marks follow the new coverage at once.
    setStopWords(m_stopWords);
}

// Folded the way the filter folds, so a row is a stop word exactly when
// the list holds an entry that removes the lines counted in it.
void WordFrequencyModel::markStopWords()
{
    // Cleared first so that on the list-matching path wordData finds no covering text.
    m_coveredBy.clear();
    if (m_coverage) {
        markCoveredWords();
        return;
    }
    RunTable stopWords(CodeUnitTable::instance().foldMap(Qt::CaseInsensitive));
    for (const QString &word : qAsConst(m_stopWords))
        stopWords.insert(word.utf16(), word.size());
    m_stop.assign(m_entries.size(), false);
    for (int row = 0; row < m_entries.size(); ++row) {
        const QString &word = m_entries.at(row).word;
        // find gives a negative value when the table holds no entry for the word.
        m_stop[row] = stopWords.find(word.utf16(), word.size()) >= 0;
    }
}

// The entry is shown beside a word only when it is not the word itself.
void WordFrequencyModel::markCoveredWords()
{
    m_stop.assign(m_entries.size(), false);
    m_coveredBy.assign(m_entries.size(), QString());
    for (int row = 0; row < m_entries.size(); ++row) {
        const QString &word = m_entries.at(row).word;
        const QStringList covering = m_coverage(word);
        // Any covering entry marks the row; the entries are shown beside the word unless the only
        // one is the word itself. Example: covering ["кот"] for "Кот" adds nothing, while ["кот",
        // "коты"] shows "Кот ← кот, коты".
        m_stop[row] = !covering.isEmpty();
        if (covering.size() != 1 || covering.first().compare(word, Qt::CaseInsensitive) != 0)
            m_coveredBy[row] = covering.join(QStringLiteral(", "));
    }
}

const QString &WordFrequencyModel::word(int row) const
{
    return m_entries.at(row).word;
}

bool WordFrequencyModel::isStopWord(int row) const
{
    return m_stop[row];
}

int WordFrequencyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

int WordFrequencyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WordFrequencyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const int row = index.row();
    // A stop-word row is tinted in both columns, before either column's own data is consulted.
    if (role == Qt::BackgroundRole && m_stop[row])
        return QBrush(QColor(Qt::red).lighter(170));
    if (index.column() == LinesColumn)
        return linesData(row, role);
    return wordData(row, role);
}

QVariant WordFrequencyModel::wordData(int row, int role) const
{
    // m_coveredBy is empty on the list-matching path, so it is checked before indexing.
    const bool covered = !m_coveredBy.empty() && !m_coveredBy[row].isEmpty();
    if (role == Qt::DisplayRole)
        return covered ? tr("%1 ← %2").arg(m_entries.at(row).word, m_coveredBy[row]) : m_entries.at(row).word;
    if (role == Qt::ToolTipRole && covered)
        return tr("Форма минус-слова: %1").arg(m_coveredBy[row]);
    if (role == Qt::CheckStateRole)
        return m_stop[row] ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

QVariant WordFrequencyModel::linesData(int row, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const QString lines = GroupedNumber::text(m_entries.at(row).lines);
    if (role == Qt::DisplayRole)
        return m_stop[row] ? QString(QChar(0x2212)) + lines : lines;
    return m_stop[row] ? tr("Удаляет строк: %1").arg(lines) : tr("Строк со словом: %1").arg(lines);
}

int WordFrequencyModel::sortKey(int row, int column) const
{
    // The lines column sorts on raw counts and the word column on a precomputed rank, so every
    // comparison in the proxy is an integer compare.
    return column == WordColumn ? alphabeticalRank(row) : m_entries.at(row).lines;
}

int WordFrequencyModel::alphabeticalRank(int row) const
{
    // Called from const sorting code, so the rank vector is filled lazily on the first sort after
    // new frequencies.
    if (m_alphabeticalRank.empty())
        rankAlphabetically();
    return m_alphabeticalRank[row];
}

// Each word collated once into a key, rather than at every comparison.
void WordFrequencyModel::rankAlphabetically() const
{
    QCollator collator{QLocale(QLocale::Russian)};
    // Numeric mode orders runs of digits by value, so "2" comes before "10".
    collator.setNumericMode(true);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_entries.size());
    for (const WordFrequencies::Entry &entry : m_entries)
        keys.push_back(collator.sortKey(entry.word));
    std::vector<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps words with equal keys in their source order.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    m_alphabeticalRank.resize(order.size());
    // The order lists rows by rank; this inverts it to give each row its rank. Example: order [2,
    // 0, 1] gives rows 0, 1 and 2 the ranks 1, 2 and 0.
    for (int rank = 0; rank < int(order.size()); ++rank)
        m_alphabeticalRank[order[rank]] = rank;
}

// A first click on a heading puts words from А and the most frequent first.
QVariant WordFrequencyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::InitialSortOrderRole)
        return int(section == WordColumn ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == WordColumn ? tr("Слово") : tr("Строк");
}

Qt::ItemFlags WordFrequencyModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the word column carries a check box.
    return index.column() == WordColumn ? flags | Qt::ItemIsUserCheckable : flags;
}

bool WordFrequencyModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    if (role != Qt::CheckStateRole || index.column() != WordColumn || index.row() >= m_entries.size())
        return false;
    // The value is ignored and no mark changes here; the row's mark follows only when the owner
    // calls setStopWords or setCoverage again.
    emit toggleRequested(index.row());
    return true;
}
