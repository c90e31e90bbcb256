#pragma once

#include "linematcher.h"
#include "wordformmatcher.h"

#include <QStringList>

#include <memory>

class LemmaLookupPool;

// The window's word-form rule for a filter that streams: each line is
// decoded and its words looked up as met, so no source needs analysing
// first; the result is the window's, line for line.
class WordFormLineMatcher : public LineMatcher
{
public:
    WordFormLineMatcher(const QStringList &stopWords, std::shared_ptr<const LemmaLookupPool> lookups);

    bool holdsStopWord(const char *utf8, int size, qint64 *strayBytes) const override;
    bool holdsStopWord(const QString &line) const override { return m_matcher->containsAny(line); }
    // Holding these stop words, for telling which of them a line holds.
    std::shared_ptr<const WordFormMatcher> matcher() const { return m_matcher; }

private:
    std::shared_ptr<WordFormMatcher> m_matcher;
};
