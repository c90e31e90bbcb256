#pragma once

#include "keywordsyntaxhighlighter.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

class LemmaLookupPool;
class WordFormMatcher;
class WordTable;

// How stop words meet the source: exactly, as always, or in all their word
// forms. In word-form mode it keeps a matcher in step with the stop words and
// analyses each new source off the GUI thread; the newest source wins. The
// first analysis after switching the mode on makes the matcher; until a later
// one is ready, the matcher of the previous source answers, analysing the
// words it has not seen as it meets them.
class StopWordMatching : public QObject
{
    Q_OBJECT

public:
    explicit StopWordMatching(QObject *parent = nullptr);
    ~StopWordMatching() override;

    bool wordForms() const;
    // False when the dictionary cannot be used; the mode then stays exact
    // and unavailableReason() says why.
    bool setWordForms(bool on);
    QString unavailableReason() const;
    // The dictionary's lookups, shared with work off the GUI thread; null
    // until word-form mode is first switched on.
    std::shared_ptr<const LemmaLookupPool> lookups() const;

    void setSource(const QStringList &lines);
    void setStopWords(const QStringList &words);

    // Whether word-form mode has its matcher: from the first analysis on.
    bool isReady() const;
    // In word-form mode only: what marks a line, and the entries that cover a
    // word alone.
    QVector<KeywordSyntaxHighlighter::Mark> marks(const QString &line) const;
    QStringList coveringEntries(const QString &word);
    // In either mode; the stop words become the current ones.
    QStringList linesWithoutStopWords(const QStringList &lines, const QStringList &stopWords);
    // Until the current source is analysed: work on all its words is far
    // slower without the analysis than the wait for it.
    void waitForAnalysis();

signals:
    // The mode changed; wordForms() says to which.
    void wordFormsSwitched();
    // The marking must follow: a source analysis is in place.
    void matchingChanged();

private:
    bool openDictionary();
    void startAnalysis();
    void takeAnalysis();
    void useTable(WordTable table);
    void joinAnalysis();

    bool m_wordForms = false;
    QString m_unavailable;
    std::shared_ptr<const LemmaLookupPool> m_lookups;
    std::unique_ptr<WordFormMatcher> m_matcher;
    QStringList m_source;
    QStringList m_stopWords;
    // Each source change counts; an analysis of an older one is dropped.
    quint64 m_generation = 0;
    bool m_analysisWanted = false;
    std::thread m_analysis;
    std::mutex m_readyMutex;
    std::unique_ptr<WordTable> m_ready;
    quint64 m_readyGeneration = 0;
};
