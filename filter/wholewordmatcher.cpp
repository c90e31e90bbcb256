#include "wholewordmatcher.h"

namespace {

bool isWordChar(const QString &s, int i)
{
    return i >= 0 && i < s.size() && s.at(i).isLetterOrNumber();
}

template<typename Visit>
void forEachCounted(const QString &line, const QString &word, Qt::CaseSensitivity cs, Visit visit)
{
    if (word.isEmpty())
        return;
    for (int pos = line.indexOf(word, 0, cs); pos >= 0; pos = line.indexOf(word, pos + word.size(), cs)) {
        const int end = pos + word.size();
        if (!isWordChar(line, pos - 1) && !isWordChar(line, end) && !visit(pos))
            return;
    }
}

} // namespace

WholeWordMatcher::WholeWordMatcher(const QStringList &words, Qt::CaseSensitivity cs)
    : m_words(words), m_cs(cs)
{
}

bool WholeWordMatcher::containsAny(const QString &line) const
{
    for (const QString &word : m_words) {
        bool found = false;
        forEachCounted(line, word, m_cs, [&](int) { found = true; return false; });
        if (found)
            return true;
    }
    return false;
}

QVector<WholeWordMatcher::Occurrence> WholeWordMatcher::occurrences(const QString &line) const
{
    QVector<Occurrence> result;
    for (int i = 0; i < m_words.size(); ++i) {
        const int length = m_words.at(i).size();
        forEachCounted(line, m_words.at(i), m_cs, [&](int pos) {
            result.append({i, pos, length});
            return true;
        });
    }
    return result;
}
