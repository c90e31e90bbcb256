/*
 * Writes one-line reports of saves, copies and removed stop-word entries into a single label.
 * Every report also sets the tooltip, so the full path from an earlier save does not linger under
 * a later note.
 */
#include "statusnote.h"

#include "groupednumber.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>

namespace {

// Uses the window's translation context, so these texts are translated alongside the window's own.
QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

QString counted(const QStringList &lines)
{
    // Lines that are empty after trimming are not counted: {"a", "", "  ", " b"} gives 2.
    return GroupedNumber::text(std::count_if(lines.cbegin(), lines.cend(),
                                             [](const QString &line) { return !line.trimmed().isEmpty(); }));
}

} // namespace

StatusNote::StatusNote(QLabel *label) : m_label(label)
{
}

void StatusNote::saved(const QStringList &lines, const QString &fileName)
{
    m_label->setText(tr("Сохранено строк: %1 в файл «%2»").arg(counted(lines), QFileInfo(fileName).fileName()));
    // The visible text names only the file; the tooltip carries its absolute path.
    m_label->setToolTip(QFileInfo(fileName).absoluteFilePath());
}

void StatusNote::copied(const QStringList &lines)
{
    m_label->setText(tr("Скопировано строк: %1").arg(counted(lines)));
    m_label->setToolTip(QString());
}

void StatusNote::copiedStopWords(const QStringList &words)
{
    // Stop words are counted by list size, blank entries included, unlike the line counts above.
    m_label->setText(tr("Скопировано минус-слов: %1").arg(GroupedNumber::text(words.size())));
    m_label->setToolTip(QString());
}

void StatusNote::removedCoveringEntries(const QStringList &entries)
{
    QStringList quoted;
    for (const QString &entry : entries)
        quoted << QStringLiteral("«%1»").arg(entry);
    // One entry gives the singular sentence. Any other count joins the quoted entries with commas,
    // as in «a», «b».
    m_label->setText(entries.size() == 1 ? tr("Удалено минус-слово %1").arg(quoted.first())
                                         : tr("Удалены минус-слова %1").arg(quoted.join(QStringLiteral(", "))));
    m_label->setToolTip(QString());
}

void StatusNote::clear()
{
    m_label->clear();
    m_label->setToolTip(QString());
}
