/*
 * Adapts a WordFormMatcher to the streaming LineMatcher interface: each UTF-8 line is decoded and
 * checked by the matcher, whose table holds no source lines.
 */
#include "wordformlinematcher.h"

#include "textencoding.h"
#include "wordtable.h"

#include <utility>

WordFormLineMatcher::WordFormLineMatcher(const QStringList &stopWords,
                                         std::shared_ptr<const LemmaLookupPool> lookups)
    : m_matcher(std::make_shared<WordFormMatcher>(WordTable(std::move(lookups))))
{
    // With no source lines in the table, each line word is looked up or analysed when it is met.
    m_matcher->setEntries(stopWords);
}

bool WordFormLineMatcher::holdsStopWord(const char *utf8, int size, qint64 *strayBytes) const
{
    return m_matcher->containsAny(TextEncoding::utf8().decode(utf8, size, strayBytes));
}
