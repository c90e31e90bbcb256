#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What a list of new stop words holds that the user may not mean: empty
// entries, repeats (of an earlier entry or of a word already listed, letter
// case aside as matching has it) and blanks at an entry's ends.
class EntrySummary
{
    Q_DECLARE_TR_FUNCTIONS(EntrySummary)

public:
    EntrySummary(const QStringList &entries, const QStringList &listed);

    // The number of entries, followed by the counts that are not zero.
    QString text() const;

private:
    int m_entries = 0;
    int m_empty = 0;
    int m_repeated = 0;
    int m_padded = 0;
};
