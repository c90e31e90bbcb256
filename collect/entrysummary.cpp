/*
 * Counts entries that are empty, that repeat an earlier entry or a listed stop word with letter
 * case ignored, or that start or end with a blank, and joins the counts that are non-zero after
 * the total.
 */
#include "entrysummary.h"

#include "codeunittable.h"
#include "groupednumber.h"
#include "runtable.h"

EntrySummary::EntrySummary(const QStringList &entries, const QStringList &listed)
    : m_entries(entries.size())
{
    // The listed words go in first, so an entry equal to one of them counts as a repeat.
    RunTable seen(CodeUnitTable::instance().foldMap(Qt::CaseInsensitive));
    for (const QString &word : listed)
        seen.insert(word.utf16(), word.size());
    for (const QString &entry : entries) {
        if (entry.isEmpty()) {
            ++m_empty;
            continue;
        }
        const int known = seen.size();
        // An insert answering below the size held before means the text was already there; with 3
        // held, inserting "Кот" after "кот" answers below 3.
        if (seen.insert(entry.utf16(), entry.size()) < known)
            ++m_repeated;
        // Counted apart from repeats, so one entry may be both padded and repeated.
        if (entry.front().isSpace() || entry.back().isSpace())
            ++m_padded;
    }
}

QString EntrySummary::text() const
{
    QStringList parts{tr("Строк: %1").arg(GroupedNumber::text(m_entries))};
    if (m_empty > 0)
        parts << tr("пустых: %1").arg(GroupedNumber::text(m_empty));
    if (m_repeated > 0)
        parts << tr("повторов: %1").arg(GroupedNumber::text(m_repeated));
    if (m_padded > 0)
        parts << tr("с пробелами по краям: %1").arg(GroupedNumber::text(m_padded));
    return parts.join(QStringLiteral(", "));
}
