/*
 * A QSyntaxHighlighter that formats whole-word keyword occurrences. Keywords and their formats
 * live in a QMap. Any change to the keys or the case sensitivity drops the cached
 * WholeWordMatcher, and matcher() rebuilds it at the next highlight. Each change calls
 * keywordsChanged, which rehighlights unless an update is marked in progress; addKeywords uses
 * that flag to rehighlight once for a whole list. While a mark finder is set, it takes the
 * matcher's place.
 */
#include "keywordsyntaxhighlighter.h"

#include "wholewordmatcher.h"

#include <QTextDocument>

namespace {

// Returns whether the value changed, so setters rehighlight only on a real change.
template<typename T>
bool assignIfDifferent(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

KeywordSyntaxHighlighter::KeywordSyntaxHighlighter(QTextDocument *parent)
    : QSyntaxHighlighter(parent)
{
    m_keywordFormat.setFontItalic(true);
    m_keywordFormat.setFontUnderline(true);
    m_lineFormat.setFontUnderline(true);
}

KeywordSyntaxHighlighter::~KeywordSyntaxHighlighter() = default;

void KeywordSyntaxHighlighter::addKeyword(const QString &keyword, const QTextCharFormat &format)
{
    // An empty keyword is ignored.
    if (keyword.isEmpty())
        return;
    const auto it = m_keywords.constFind(keyword);
    // Re-adding a keyword with the same format changes nothing. A new format replaces the old one
    // and rebuilds the matcher, so m_matcherFormats picks it up.
    if (it != m_keywords.cend() && it.value() == format)
        return;
    m_keywords.insert(keyword, format);
    invalidateMatcher();
    keywordsChanged();
}

void KeywordSyntaxHighlighter::addKeyword(const QString &keyword)
{
    addKeyword(keyword, m_keywordFormat);
}

void KeywordSyntaxHighlighter::addKeywords(const QStringList &keywords, const QTextCharFormat &format)
{
    // Each addKeyword skips its rehighlight while the flag is set; one rehighlight follows the
    // loop.
    m_keywordsUpdateInProgress = true;
    for (const QString &keyword : keywords)
        addKeyword(keyword, format);
    m_keywordsUpdateInProgress = false;
    keywordsChanged();
}

void KeywordSyntaxHighlighter::addKeywords(const QStringList &keywords)
{
    addKeywords(keywords, m_keywordFormat);
}

void KeywordSyntaxHighlighter::removeKeyword(const QString &keyword)
{
    // remove returns how many entries went; none means nothing to redo.
    if (m_keywords.remove(keyword) == 0)
        return;
    invalidateMatcher();
    keywordsChanged();
}

void KeywordSyntaxHighlighter::clearKeywords()
{
    if (m_keywords.isEmpty())
        return;
    m_keywords.clear();
    invalidateMatcher();
    keywordsChanged();
}

const QMap<QString, QTextCharFormat> &KeywordSyntaxHighlighter::keywords() const
{
    return m_keywords;
}

void KeywordSyntaxHighlighter::setKeywordFormat(const QTextCharFormat &format)
{
    // Only keywords added later with no format, and the finder's marks, use this format; entries
    // already in the map keep theirs, so the matcher stays valid.
    if (assignIfDifferent(m_keywordFormat, format))
        keywordsChanged();
}

QTextCharFormat KeywordSyntaxHighlighter::keywordFormat() const
{
    return m_keywordFormat;
}

void KeywordSyntaxHighlighter::setLineFormat(const QTextCharFormat &format)
{
    if (assignIfDifferent(m_lineFormat, format))
        keywordsChanged();
}

QTextCharFormat KeywordSyntaxHighlighter::lineFormat() const
{
    return m_lineFormat;
}

void KeywordSyntaxHighlighter::setHighlightWholeLine(bool on)
{
    if (assignIfDifferent(m_highlightWholeLine, on))
        keywordsChanged();
}

bool KeywordSyntaxHighlighter::highlightWholeLine() const
{
    return m_highlightWholeLine;
}

void KeywordSyntaxHighlighter::setCaseSensitivity(Qt::CaseSensitivity cs)
{
    // Case sensitivity changes what matches, so the matcher must be rebuilt.
    if (!assignIfDifferent(m_caseSensitivity, cs))
        return;
    invalidateMatcher();
    keywordsChanged();
}

Qt::CaseSensitivity KeywordSyntaxHighlighter::caseSensitivity() const
{
    return m_caseSensitivity;
}

bool KeywordSyntaxHighlighter::keywordsUpdateInProgress() const
{
    return m_keywordsUpdateInProgress;
}

void KeywordSyntaxHighlighter::setKeywordsUpdateInProgress(bool inProgress)
{
    // Lets callers batch their own changes and then call keywordsChanged once.
    m_keywordsUpdateInProgress = inProgress;
}

void KeywordSyntaxHighlighter::keywordsChanged()
{
    // rehighlight redoes every block of the document.
    if (!m_keywordsUpdateInProgress)
        rehighlight();
}

void KeywordSyntaxHighlighter::setMarkFinder(MarkFinder finder)
{
    // An empty function object tests false in highlightBlock, which gives the keywords back.
    m_markFinder = std::move(finder);
    keywordsChanged();
}

// The matcher lists occurrences by key order, then position, so applying
// them in turn lets a later key win where occurrences overlap.
void KeywordSyntaxHighlighter::highlightBlock(const QString &text)
{
    if (m_markFinder) {
        // The finder's marks replace the keyword matching entirely.
        markFound(text);
        return;
    }
    const QVector<WholeWordMatcher::Occurrence> found = matcher().occurrences(text);
    if (found.isEmpty())
        return;
    // The line format goes first, so word formats set after it win on their own ranges.
    if (m_highlightWholeLine)
        setFormat(0, text.size(), m_lineFormat);
    for (const WholeWordMatcher::Occurrence &occurrence : found)
        setFormat(occurrence.start, occurrence.length, m_matcherFormats.at(occurrence.word));
}

void KeywordSyntaxHighlighter::markFound(const QString &text)
{
    const QVector<Mark> found = m_markFinder(text);
    if (found.isEmpty())
        return;
    if (m_highlightWholeLine)
        setFormat(0, text.size(), m_lineFormat);
    for (const Mark &mark : found)
        setFormat(mark.start, mark.length, m_keywordFormat);
}

void KeywordSyntaxHighlighter::invalidateMatcher()
{
    m_matcher.reset();
}

const WholeWordMatcher &KeywordSyntaxHighlighter::matcher()
{
    if (!m_matcher) {
        // Rebuilt only when the matcher was reset; the formats are taken at the same moment so
        // that both stay in step.
        m_matcher = std::make_unique<WholeWordMatcher>(m_keywords.keys(), m_caseSensitivity);
        m_matcherFormats = m_keywords.values();
    }
    return *m_matcher;
}
