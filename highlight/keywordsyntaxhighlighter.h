#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

#include <functional>
#include <memory>

class QTextDocument;
class WholeWordMatcher;

// Marks every whole-word occurrence of its keywords, each with the keyword's
// own format, and optionally the whole line that holds one.
class KeywordSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    struct Mark
    {
        int start;
        int length;
    };
    // What to mark in a line, found elsewhere (word forms, say).
    using MarkFinder = std::function<QVector<Mark>(const QString &line)>;

    explicit KeywordSyntaxHighlighter(QTextDocument *parent);
    ~KeywordSyntaxHighlighter() override;

    void addKeyword(const QString &keyword, const QTextCharFormat &format);
    void addKeyword(const QString &keyword);
    void addKeywords(const QStringList &keywords, const QTextCharFormat &format);
    void addKeywords(const QStringList &keywords);
    void removeKeyword(const QString &keyword);
    void clearKeywords();
    const QMap<QString, QTextCharFormat> &keywords() const;

    void setKeywordFormat(const QTextCharFormat &format);
    QTextCharFormat keywordFormat() const;
    void setLineFormat(const QTextCharFormat &format);
    QTextCharFormat lineFormat() const;
    void setHighlightWholeLine(bool on);
    bool highlightWholeLine() const;
    void setCaseSensitivity(Qt::CaseSensitivity cs);
    Qt::CaseSensitivity caseSensitivity() const;

    bool keywordsUpdateInProgress() const;
    void setKeywordsUpdateInProgress(bool inProgress);

    virtual void keywordsChanged();

    // While set, the finder's marks take the keywords' place, all in the
    // keyword format; an empty finder gives the keywords back.
    void setMarkFinder(MarkFinder finder);

protected:
    void highlightBlock(const QString &text) override;

private:
    void markFound(const QString &text);
    void invalidateMatcher();
    const WholeWordMatcher &matcher();

    QMap<QString, QTextCharFormat> m_keywords;
    bool m_highlightWholeLine = false;
    QTextCharFormat m_keywordFormat;
    QTextCharFormat m_lineFormat;
    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseSensitive;
    bool m_keywordsUpdateInProgress = false;

    // Built from the keys and the case sensitivity at the first highlight
    // after they change, so that overriding keywordsChanged() cannot skip it;
    // null while stale. m_matcherFormats holds the formats in matcher order.
    std::unique_ptr<WholeWordMatcher> m_matcher;
    QList<QTextCharFormat> m_matcherFormats;
    MarkFinder m_markFinder;
};
