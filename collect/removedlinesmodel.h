#pragma once

#include "stopwordtally.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The source lines that the stop words remove, each beside the entry that
// removes it, in source order; narrowed by a text in the line and by one
// stop word. Rows are kept as indices into the source, so a million of
// them cost little.
class RemovedLinesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { StopWordColumn, LineColumn, ColumnCount };

    explicit RemovedLinesModel(QObject *parent = nullptr);

    void setRemoved(const QStringList &lines, const QStringList &entries, const QVector<StopWordTally::Removed> &removed);
    const QString &stopWord() const { return m_stopWord; }

    int removedCount() const { return m_removed.size(); }
    int sourceCount() const { return m_lines.size(); }
    QString stopWordAt(int row) const;
    QStringList shownLines() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public slots:
    // Letter case aside; empty shows every line.
    void setFilterText(const QString &text);
    // Only the lines this entry removes; an empty entry shows them all.
    void setStopWord(const QString &entry);

private:
    void narrow();
    bool shows(const StopWordTally::Removed &removed) const;
    const QString &lineAt(int row) const;

    QStringList m_lines;
    QStringList m_entries;
    QVector<StopWordTally::Removed> m_removed;
    QString m_filterText;
    QString m_stopWord;
    std::vector<int> m_shown; // indices into m_removed
};
