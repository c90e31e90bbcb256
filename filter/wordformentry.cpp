/*
 * Turns a stop-word entry into sequences of folded words for the word-form mode, or rejects it so
 * that it is matched as in exact mode. The constructor runs parse() and empties the sequences when
 * it fails, so isExpression() only checks for a non-empty list. parse() removes one outer pair of
 * brackets and splits the body on spaces. It hands each term to parseTerm(), which reads the
 * "!"/"+" and "*" operators and breaks the rest into word runs.
 */
#include "wordformentry.h"

#include "codeunittable.h"
#include "wordruns.h"

#include <QStringList>

#include <algorithm>

namespace {

bool foldsLikeNonWord(const QString &text)
{
    // The case-insensitive class map is used, so a unit that only folds like a Crossing unit also
    // rejects the entry.
    const unsigned char *classes = CodeUnitTable::instance().classMap(Qt::CaseInsensitive);
    return std::any_of(text.cbegin(), text.cend(), [&](QChar c) {
        return classes[c.unicode()] & (CodeUnitTable::Crossing | CodeUnitTable::FoldsLikeCrossing);
    });
}

bool holdsAnyOf(const QString &text, QLatin1String units)
{
    return std::any_of(text.cbegin(), text.cend(), [&](QChar c) { return units.contains(c); });
}

} // namespace

WordFormEntry::WordFormEntry(const QString &text)
{
    // The clearing matters because parse can fail after appending sequences: in "купить c++",
    // "купить" is kept before "c++" fails.
    if (!parse(text))
        m_sequences.clear();
}

bool WordFormEntry::isExpression() const
{
    return !m_sequences.isEmpty();
}

const QVector<WordFormEntry::Sequence> &WordFormEntry::sequences() const
{
    return m_sequences;
}

bool WordFormEntry::parse(const QString &text)
{
    if (foldsLikeNonWord(text))
        return false;
    QString body = text.simplified();
    const bool bracketed = body.startsWith(QLatin1Char('['));
    if (bracketed) {
        // A lone "[" simplifies to size 1 and fails here. "[]" passes but leaves an empty body,
        // which yields no sequence and fails at the end.
        if (body.size() < 2 || !body.endsWith(QLatin1Char(']')))
            return false;
        body = body.mid(1, body.size() - 2);
    }
    if (holdsAnyOf(body, QLatin1String("[]")))
        return false;
    Sequence joined;
    for (const QString &term : body.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Sequence words;
        if (!parseTerm(term, words))
            return false;
        // Inside brackets the words of every term join one sequence, so they must stand side by
        // side. Without brackets each term is its own sequence, which may be found anywhere in the
        // line.
        if (bracketed)
            joined += words;
        else if (!words.isEmpty())
            m_sequences.append(words);
    }
    if (!joined.isEmpty())
        m_sequences.append(joined);
    return !m_sequences.isEmpty();
}

// A term without words is punctuation between words, unless it carried an
// operator, which then stands alone.
bool WordFormEntry::parseTerm(QString term, Sequence &words)
{
    Kind kind = Forms;
    const bool exact = term.startsWith(QLatin1Char('!')) || term.startsWith(QLatin1Char('+'));
    if (exact) {
        kind = Exact;
        term.remove(0, 1);
    }
    const bool prefix = term.endsWith(QLatin1Char('*'));
    if (prefix)
        term.chop(1);
    if (holdsAnyOf(term, QLatin1String("!+*")))
        return false;
    WordRuns::forEach(term, [&](int start, int length) {
        words.append({kind, CodeUnitTable::instance().wordFormFolded(term.mid(start, length))});
        // Returning false keeps WordRuns::forEach going over every run of the term.
        return false;
    });
    // A bare term such as "-" yields no words and is skipped as punctuation. "!" or "*" standing
    // alone fails the whole entry.
    if (words.isEmpty())
        return !exact && !prefix;
    if (prefix)
        words.last().kind = Prefix;
    return true;
}
