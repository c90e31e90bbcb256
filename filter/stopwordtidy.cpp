/*
 * Tidies a stop-word list in one pass. Each entry is trimmed of edge spaces, then dropped if it is
 * empty or if its case-folded form was seen before, and otherwise kept, with a count for each
 * outcome. A stable, case-insensitive sort in Russian collation may follow.
 */
#include "stopwordtidy.h"

#include "codeunittable.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

// QChar::isSpace leaves out the spaces that have no width, which a pasted
// list brings along as easily.
bool isEdgeSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x200B) || c == QChar(0x2060) || c == QChar(0xFEFF);
}

QString trimmed(const QString &word)
{
    int begin = 0;
    int end = word.size();
    // Spaces inside an entry stay; only the runs at the two ends go, and an entry of nothing but
    // spaces comes out empty.
    while (begin < end && isEdgeSpace(word.at(begin)))
        ++begin;
    while (end > begin && isEdgeSpace(word.at(end - 1)))
        --end;
    return word.mid(begin, end - begin);
}

QString folded(const QString &word)
{
    // Folds each UTF-16 unit on its own through the case-insensitive fold map, so a surrogate pair
    // is folded unit by unit.
    const ushort *fold = CodeUnitTable::instance().foldMap(Qt::CaseInsensitive);
    QString result = word;
    for (QChar &c : result)
        c = QChar(fold[c.unicode()]);
    return result;
}

// The interface is Russian: ё sorts with е, not after я.
bool sortAlphabetically(QStringList &words)
{
    QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The copy tells whether sorting moved anything; stable_sort keeps entries the collator ties
    // in list order, so a list already in order reports no change.
    const QStringList before = words;
    std::stable_sort(words.begin(), words.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return words != before;
}

} // namespace

StopWordTidy::Result StopWordTidy::tidy(const QStringList &words, bool sortAlphabetically)
{
    Result result;
    QSet<QString> seen;
    for (const QString &word : words) {
        const QString entry = trimmed(word);
        // Emptiness is judged after trimming, so an entry of only spaces counts as empty and not
        // as trimmed.
        if (entry.isEmpty()) {
            ++result.empty;
        } else if (seen.contains(folded(entry))) {
            ++result.repeats;
        } else {
            seen.insert(folded(entry));
            result.words.append(entry);
            // Only kept entries count as trimmed, and only when trimming shortened them.
            result.trimmed += entry.size() != word.size() ? 1 : 0;
        }
    }
    // result.sorted stays false when no sort is asked for.
    if (sortAlphabetically)
        result.sorted = ::sortAlphabetically(result.words);
    return result;
}
