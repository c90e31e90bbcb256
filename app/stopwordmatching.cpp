#include "stopwordmatching.h"

#include "lemmalookuppool.h"
#include "linefilter.h"
#include "wordformfilter.h"
#include "wordformmatcher.h"
#include "wordtable.h"

namespace {

// One pool for the run, so the dictionary is read once however often the
// mode is switched or windows are made; a different dictionary file (as the
// tests set) gets a pool of its own.
std::shared_ptr<const LemmaLookupPool> sharedLookups()
{
    static QString dictionary;
    static std::shared_ptr<const LemmaLookupPool> lookups;
    const QString wanted = LemmaLookup::defaultDictionary();
    if (!lookups || wanted != dictionary) {
        lookups = std::make_shared<const LemmaLookupPool>(wanted);
        dictionary = wanted;
    }
    return lookups;
}

} // namespace

StopWordMatching::StopWordMatching(QObject *parent) : QObject(parent)
{
}

// A running analysis must end before the members it reports to go.
StopWordMatching::~StopWordMatching()
{
    joinAnalysis();
}

bool StopWordMatching::wordForms() const
{
    return m_wordForms;
}

bool StopWordMatching::setWordForms(bool on)
{
    if (on == m_wordForms)
        return true;
    if (on && !openDictionary())
        return false;
    m_wordForms = on;
    ++m_generation;
    m_analysisWanted = false;
    if (on)
        startAnalysis();
    else
        m_matcher.reset();
    emit wordFormsSwitched();
    return true;
}

std::shared_ptr<const LemmaLookupPool> StopWordMatching::lookups() const
{
    return m_lookups;
}

QString StopWordMatching::unavailableReason() const
{
    return m_unavailable;
}

// Opened on first use: the dictionary takes a while to read, and a window
// in exact mode never needs it.
bool StopWordMatching::openDictionary()
{
    if (!m_lookups)
        m_lookups = sharedLookups();
    if (m_lookups->isAvailable())
        return true;
    m_unavailable = tr("Словоформы недоступны: словарь русского языка не открывается (%1). "
                       "Минус-слова сравниваются в точной форме. Установите пакет hunspell-ru.")
                        .arg(m_lookups->errorString());
    return false;
}

void StopWordMatching::setSource(const QStringList &lines)
{
    m_source = lines;
    if (!m_wordForms)
        return;
    ++m_generation;
    startAnalysis();
}

// A click adds or removes an entry or two; the matcher updates those alone.
void StopWordMatching::setStopWords(const QStringList &words)
{
    m_stopWords = words;
    if (m_matcher)
        m_matcher->followEntries(words);
}

QVector<KeywordSyntaxHighlighter::Mark> StopWordMatching::marks(const QString &line) const
{
    QVector<KeywordSyntaxHighlighter::Mark> found;
    if (!m_matcher)
        return found;
    for (const WordFormMatcher::Occurrence &occurrence : m_matcher->occurrences(line))
        found.append({occurrence.start, occurrence.length});
    return found;
}

// Before the first analysis there is nothing to answer with; the wait is
// short beside a click that adds a word an entry covers.
QStringList StopWordMatching::coveringEntries(const QString &word)
{
    if (m_wordForms && !m_matcher)
        waitForAnalysis();
    return m_matcher ? m_matcher->coveringEntries(word) : QStringList();
}

bool StopWordMatching::isReady() const
{
    return m_matcher != nullptr;
}

// The analysis of the source is awaited: processing it without one would
// analyse every word on this thread alone.
QStringList StopWordMatching::linesWithoutStopWords(const QStringList &lines, const QStringList &stopWords)
{
    if (!m_wordForms)
        return LineFilter::linesWithoutStopWords(lines, stopWords);
    if (stopWords != m_stopWords)
        setStopWords(stopWords);
    waitForAnalysis();
    return WordFormFilter::linesWithoutStopWords(lines, *m_matcher);
}

// One analysis at a time, so they do not share the cores; a source that
// changes meanwhile is analysed once the running one ends.
void StopWordMatching::startAnalysis()
{
    if (m_analysis.joinable()) {
        m_analysisWanted = true;
        return;
    }
    m_analysis = std::thread([this, lines = m_source, lookups = m_lookups, generation = m_generation] {
        auto table = std::make_unique<WordTable>(lookups);
        table->addLines(lines);
        {
            std::lock_guard<std::mutex> lock(m_readyMutex);
            m_ready = std::move(table);
            m_readyGeneration = generation;
        }
        QMetaObject::invokeMethod(this, [this] { takeAnalysis(); }, Qt::QueuedConnection);
    });
}

// Called when an analysis reports, and by waitForAnalysis(); a report that
// comes after its analysis was taken finds nothing and leaves the next one be.
void StopWordMatching::takeAnalysis()
{
    std::unique_ptr<WordTable> table;
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_readyMutex);
        table = std::move(m_ready);
        generation = m_readyGeneration;
    }
    if (!table)
        return;
    joinAnalysis();
    if (m_wordForms && generation == m_generation) {
        useTable(std::move(*table));
        // Told from the event loop: a caller waiting for the analysis may be
        // in the middle of reading what the listeners would change.
        QMetaObject::invokeMethod(this, &StopWordMatching::matchingChanged, Qt::QueuedConnection);
    }
    if (m_wordForms && m_analysisWanted) {
        m_analysisWanted = false;
        startAnalysis();
    }
}

void StopWordMatching::waitForAnalysis()
{
    while (m_analysis.joinable()) {
        joinAnalysis();
        takeAnalysis();
    }
}

void StopWordMatching::useTable(WordTable table)
{
    m_matcher = std::make_unique<WordFormMatcher>(std::move(table));
    m_matcher->setEntries(m_stopWords);
}

void StopWordMatching::joinAnalysis()
{
    if (m_analysis.joinable())
        m_analysis.join();
}
