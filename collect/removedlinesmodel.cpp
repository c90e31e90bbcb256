/*
 * Holds the source lines, the stop-word entries and the removal pairs given by setRemoved, and
 * shows only the pairs that pass both narrowing conditions. Each setter stores its value and calls
 * narrow, which rebuilds the list of shown indices inside one model reset, so views and the row
 * count follow it at once. A row is looked up in steps: row to shown index, to removal pair, to
 * the line or entry the pair points at.
 */
#include "removedlinesmodel.h"

RemovedLinesModel::RemovedLinesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RemovedLinesModel::setRemoved(const QStringList &lines, const QStringList &entries,
                                   const QVector<StopWordTally::Removed> &removed)
{
    // The removal pairs index into the two lists, so all three are replaced together before
    // narrowing runs again.
    m_lines = lines;
    m_entries = entries;
    m_removed = removed;
    narrow();
}

void RemovedLinesModel::setFilterText(const QString &text)
{
    // An unchanged text skips the reset, which would otherwise rebuild every row for nothing.
    if (text == m_filterText)
        return;
    m_filterText = text;
    narrow();
}

void RemovedLinesModel::setStopWord(const QString &entry)
{
    if (entry == m_stopWord)
        return;
    m_stopWord = entry;
    narrow();
}

void RemovedLinesModel::narrow()
{
    // Inside the reset the view asks for no rows, so old indices are never read while m_shown is
    // cleared and refilled.
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < m_removed.size(); ++i) {
        if (shows(m_removed.at(i)))
            m_shown.push_back(i);
    }
    endResetModel();
}

bool RemovedLinesModel::shows(const StopWordTally::Removed &removed) const
{
    // A pair shows when both conditions hold, and either one is off while its text is empty.
    // Example: filter "кот" with no stop word chosen shows each removed line containing "КОТ" in
    // any letter case.
    return (m_stopWord.isEmpty() || m_entries.at(removed.entry) == m_stopWord)
        && (m_filterText.isEmpty() || m_lines.at(removed.line).contains(m_filterText, Qt::CaseInsensitive));
}

QString RemovedLinesModel::stopWordAt(int row) const
{
    return m_entries.at(m_removed.at(m_shown.at(row)).entry);
}

const QString &RemovedLinesModel::lineAt(int row) const
{
    return m_lines.at(m_removed.at(m_shown.at(row)).line);
}

QStringList RemovedLinesModel::shownLines() const
{
    QStringList lines;
    lines.reserve(int(m_shown.size()));
    for (int row = 0; row < int(m_shown.size()); ++row)
        lines.append(lineAt(row));
    return lines;
}

int RemovedLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int RemovedLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RemovedLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    return index.column() == StopWordColumn ? stopWordAt(index.row()) : lineAt(index.row());
}

QVariant RemovedLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == StopWordColumn ? tr("Минус-слово") : tr("Строка");
}
