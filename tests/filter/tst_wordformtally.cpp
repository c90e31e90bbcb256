/*
 * Tests StopWordTally::count driven by EntryMatcher::wordForms, which matches stop words through a
 * shared WordFormMatcher. A fixed five-line source checks, per entry, the lines it matches, the
 * lines it matches alone, and the removed lines with the entry blamed for each. Randomised rounds
 * then rebuild WordFormFilter's kept lines from the source by dropping the tally's removed lines
 * in order.
 */
#include "entrymatcher.h"
#include "lemmalookuppool.h"
#include "stopwordtally.h"
#include "wordformfilter.h"
#include "wordformmatcher.h"
#include "wordformsample.h"

#include <QtTest>

using Reasons = QVector<QPair<int, int>>;
// Registers the list of (line, entry) index pairs so QTest can carry it as a data column.
Q_DECLARE_METATYPE(Reasons)

// The counts per stop word and the removed lines when stop words match in
// every word form: they must agree with what word-form processing keeps.
class TestWordFormTally : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixture_data();
    void fixture();
    void removedAndKeptSplitTheSource_data();
    void removedAndKeptSplitTheSource();

private:
    std::shared_ptr<const WordFormMatcher> matcherFor(const QStringList &lines, const QStringList &entries) const;

    std::shared_ptr<const LemmaLookupPool> m_lookups;
};

void TestWordFormTally::initTestCase()
{
    m_lookups = std::make_shared<const LemmaLookupPool>();
    QVERIFY2(m_lookups->isAvailable(), qPrintable(m_lookups->errorString()));
}

std::shared_ptr<const WordFormMatcher> TestWordFormTally::matcherFor(const QStringList &lines,
                                                                    const QStringList &entries) const
{
    // The matcher is built over the same lines it will tally and handed out as a shared_ptr, the
    // form EntryMatcher::wordForms takes.
    return std::make_shared<WordFormMatcher>(WordFormMatcher::forLines(lines, entries, m_lookups));
}

void TestWordFormTally::fixture_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QVector<int>>("matched");
    QTest::addColumn<QVector<int>>("alone");
    QTest::addColumn<Reasons>("removed");

    QTest::newRow("forms of a word") << QStringList{"диван"} << QVector<int>{2} << QVector<int>{2}
                                     << Reasons{{0, 0}, {1, 0}};
    QTest::newRow("a word matching nothing, nor any form")
        << QStringList{"слон"} << QVector<int>{0} << QVector<int>{0} << Reasons();
    QTest::newRow("two words removing the same line, the first in list order is the reason")
        << QStringList{"красный", "диван"} << QVector<int>{1, 2} << QVector<int>{0, 1} << Reasons{{0, 1}, {1, 0}};
    QTest::newRow("ё and letter case")
        << QStringList{"ёлка", "ЁЛКА"} << QVector<int>{1, 1} << QVector<int>{0, 0} << Reasons{{3, 0}};
    QTest::newRow("the same entry twice, both match")
        << QStringList{"купить", "купить"} << QVector<int>{2, 2} << QVector<int>{0, 0} << Reasons{{0, 0}, {2, 0}};
    QTest::newRow("an empty entry and an exact form")
        << QStringList{"", "!дивана"} << QVector<int>{0, 0} << QVector<int>{0, 0} << Reasons();
    QTest::newRow("an operator phrase") << QStringList{"[красный диван]"} << QVector<int>{1} << QVector<int>{1}
                                        << Reasons{{1, 0}};
}

void TestWordFormTally::fixture()
{
    QFETCH(QStringList, words);
    QFETCH(QVector<int>, matched);
    QFETCH(QVector<int>, alone);
    QFETCH(Reasons, removed);
    // The last line is empty, and no row expects it to be matched.
    const QStringList lines{"купить диваны", "красный диван", "куплю кота", "под елкой", QString()};

    const StopWordTally tally = StopWordTally::count(lines, EntryMatcher::wordForms(words, matcherFor(lines, words)));

    QVERIFY(tally.complete);
    QCOMPARE(tally.matched, matched);
    QCOMPARE(tally.matchedAlone, alone);
    Reasons reasons;
    for (const StopWordTally::Removed &r : tally.removed)
        reasons.append({r.line, r.entry});
    QCOMPARE(reasons, removed);
}

void TestWordFormTally::removedAndKeptSplitTheSource_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("withYo");

    QTest::newRow("plain") << 7u << false;
    QTest::newRow("with ё") << 11u << true;
}

// Every source line is either kept by processing or removed by an entry
// that the line holds, never both and never neither.
void TestWordFormTally::removedAndKeptSplitTheSource()
{
    QFETCH(quint32, seed);
    QFETCH(bool, withYo);
    WordFormSample sample(seed, withYo);
    int removedLines = 0;
    int keptLines = 0;
    for (int round = 0; round < 60; ++round) {
        const QStringList lines = sample.lines(50);
        const QStringList entries = sample.entries(lines);
        const std::shared_ptr<const WordFormMatcher> matcher = matcherFor(lines, entries);

        const StopWordTally tally = StopWordTally::count(lines, EntryMatcher::wordForms(entries, matcher));
        const QStringList kept = WordFormFilter::linesWithoutStopWords(lines, *matcher);

        QStringList rebuilt;
        int next = 0;
        // tally.removed is walked in line order; lines before each removed index are copied to
        // rebuilt as kept.
        for (const StopWordTally::Removed &removed : tally.removed) {
            while (next < removed.line)
                rebuilt << lines.at(next++);
            // The removed line is skipped, but the entry the tally blames must be among those the
            // matcher finds in it.
            const QString &line = lines.at(next++);
            const QVector<WordFormMatcher::Occurrence> found = matcher->occurrences(line);
            QVERIFY2(std::any_of(found.cbegin(), found.cend(),
                                 [&](const auto &o) { return matcher->entry(o.entry) == entries.at(removed.entry); }),
                     qPrintable(line));
        }
        while (next < lines.size())
            rebuilt << lines.at(next++);
        // The rebuilt remainder must equal the filter's kept lines exactly, so no line is both
        // removed and kept, or neither.
        QCOMPARE(rebuilt, kept);
        removedLines += tally.removed.size();
        keptLines += kept.size();
    }
    QVERIFY(removedLines > 0);
    QVERIFY(keptLines > 0);
}

QTEST_APPLESS_MAIN(TestWordFormTally)
#include "tst_wordformtally.moc"
