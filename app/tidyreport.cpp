/*
 * Turns a StopWordTidy result into a short report of sentences, or a fixed sentence when nothing
 * changed. The sentences cover removed empty lines and repeats, trimmed entries and sorting, each
 * only when it happened.
 */
#include "tidyreport.h"

#include "groupednumber.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

QString removed(const StopWordTidy::Result &result)
{
    QStringList parts;
    if (result.empty)
        parts << tr("пустых: %1").arg(GroupedNumber::text(result.empty));
    if (result.repeats)
        parts << tr("повторов: %1").arg(GroupedNumber::text(result.repeats));
    // With empty 2 and repeats 3 this gives "Удалено пустых: 2, повторов: 3."; with neither it
    // gives an empty string.
    return parts.isEmpty() ? QString() : tr("Удалено %1.").arg(parts.join(QLatin1String(", ")));
}

} // namespace

QString TidyReport::text(const StopWordTidy::Result &result)
{
    if (!result.changedAnything())
        return tr("Минус-слова уже в порядке: ничего не изменилось.");
    // The removal sentence always comes first, even when empty, so it is removed further down.
    QStringList sentences{removed(result)};
    if (result.trimmed)
        sentences << tr("Убраны пробелы по краям: %1.").arg(GroupedNumber::text(result.trimmed));
    if (result.sorted)
        sentences << tr("Список упорядочен по алфавиту.");
    // Drops that empty removal sentence when only trimming or sorting changed, so the join leaves
    // no leading space.
    sentences.removeAll(QString());
    return sentences.join(QLatin1Char(' '));
}
