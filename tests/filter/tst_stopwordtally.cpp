/*
 * Checks StopWordTally::count. For a list of lines and a whole-word EntryMatcher, it gives, per
 * entry, the number of lines it matched and the number it matched alone, and, in source order, the
 * removed lines with the entry kept as each line's reason. Results are compared with fixed rows,
 * with plainTally built from plainSearch over generated samples, and with what
 * LineFilter::linesWithoutStopWords keeps. EntryMatcher::firstMatch and
 * StopWordTally::removedRecord are checked on their own tables.
 */
#include "entrymatcher.h"
#include "linefilter.h"
#include "plainsearch.h"
#include "stopwordtally.h"
#include "textsample.h"

#include <QtTest>

#include <set>

using Reasons = QVector<QPair<int, int>>;
// Declared so Reasons can be a QTest column type.
Q_DECLARE_METATYPE(Reasons)

namespace {

Reasons reasonsOf(const StopWordTally &tally)
{
    Reasons reasons;
    for (const StopWordTally::Removed &removed : tally.removed)
        reasons.append({removed.line, removed.entry});
    return reasons;
}

// What the tally must say, worked out with the plain search line by line.
StopWordTally plainTally(const QStringList &lines, const QStringList &words)
{
    StopWordTally tally;
    tally.matched.fill(0, words.size());
    tally.matchedAlone.fill(0, words.size());
    for (int i = 0; i < lines.size(); ++i) {
        // A set per line, so an entry met twice in one line counts once. Its first element is the
        // smallest entry index, so the reason is the first matching entry in list order, not in
        // line order.
        std::set<int> entries;
        for (const WholeWordMatcher::Occurrence &o : plainSearch(words, lines.at(i), Qt::CaseInsensitive))
            entries.insert(o.word);
        for (int entry : entries)
            ++tally.matched[entry];
        // An entry counts as alone only when it is the single distinct entry in the line.
        if (entries.size() == 1)
            ++tally.matchedAlone[*entries.begin()];
        if (!entries.empty())
            tally.removed.append({i, *entries.begin()});
    }
    tally.complete = true;
    return tally;
}

} // namespace

// The counts per stop word and the removed lines with their reasons.
class TestStopWordTally : public QObject
{
    Q_OBJECT

private slots:
    void fixture_data();
    void fixture();
    void agreesWithPlainSearch();
    void removedAndKeptSplitTheSource();
    void slicesAddUp();
    void stopEndsEarly();
    void firstMatchIsTheReason_data();
    void firstMatchIsTheReason();
    void removedRecord_data();
    void removedRecord();
};

void TestStopWordTally::fixture_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QVector<int>>("matched");
    QTest::addColumn<QVector<int>>("alone");
    QTest::addColumn<Reasons>("removed");

    const QStringList lines{QStringLiteral("купить кота"), QStringLiteral("кот и пёс"), QStringLiteral("пёс"),
                            QStringLiteral("б/у холодильник"), QString(), QStringLiteral("как купить")};
    QTest::newRow("a word matching nothing")
        << lines << QStringList{"кот", "слон"} << QVector<int>{1, 0} << QVector<int>{1, 0} << Reasons{{1, 0}};
    QTest::newRow("two words removing the same line")
        << lines << QStringList{"пёс", "кот"} << QVector<int>{2, 1} << QVector<int>{1, 0}
        << Reasons{{1, 0}, {2, 0}};
    QTest::newRow("the first in list order is the reason")
        << lines << QStringList{"кот", "пёс"} << QVector<int>{1, 2} << QVector<int>{0, 1}
        << Reasons{{1, 0}, {2, 1}};
    QTest::newRow("letter case variants match the same lines, neither alone")
        << lines << QStringList{"КУПИТЬ", "купить"} << QVector<int>{2, 2} << QVector<int>{0, 0}
        << Reasons{{0, 0}, {5, 0}};
    QTest::newRow("an empty entry and a phrase")
        << lines << QStringList{"", "б/у", "у"} << QVector<int>{0, 1, 1} << QVector<int>{0, 0, 0}
        << Reasons{{3, 1}};
    QTest::newRow("no words") << lines << QStringList() << QVector<int>() << QVector<int>() << Reasons();
    QTest::newRow("no lines") << QStringList() << QStringList{"кот"} << QVector<int>{0} << QVector<int>{0}
                              << Reasons();
}

void TestStopWordTally::fixture()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, words);
    QFETCH(QVector<int>, matched);
    QFETCH(QVector<int>, alone);
    QFETCH(Reasons, removed);

    const StopWordTally tally = StopWordTally::count(lines, EntryMatcher::wholeWords(words));

    QVERIFY(tally.complete);
    QCOMPARE(tally.matched, matched);
    QCOMPARE(tally.matchedAlone, alone);
    QCOMPARE(reasonsOf(tally), removed);
}

void TestStopWordTally::agreesWithPlainSearch()
{
    TextSample sample(1812);
    const int rounds = fuzzRounds(300);
    for (int round = 0; round < rounds; ++round) {
        QStringList lines = sample.lines(40);
        const QStringList words = sample.words(lines);
        sample.plant(words, lines);
        const StopWordTally expected = plainTally(lines, words);
        const StopWordTally tally = StopWordTally::count(lines, EntryMatcher::wholeWords(words));
        QCOMPARE(tally.matched, expected.matched);
        QCOMPARE(tally.matchedAlone, expected.matchedAlone);
        QCOMPARE(reasonsOf(tally), reasonsOf(expected));
    }
}

// Every source line is either kept by the filter or removed, never both.
void TestStopWordTally::removedAndKeptSplitTheSource()
{
    TextSample sample(2024);
    QStringList lines = sample.lines(3000);
    const QStringList words = sample.words(lines);
    sample.plant(words, lines);

    const StopWordTally tally = StopWordTally::count(lines, EntryMatcher::wholeWords(words));
    const QStringList kept = LineFilter::linesWithoutStopWords(lines, words);

    QStringList rebuilt;
    // Walks the source, skipping lines in the order removed lists them. Ending with next at the
    // end shows that removed is ascending and names only real lines.
    int next = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (next < tally.removed.size() && tally.removed.at(next).line == i)
            ++next;
        else
            rebuilt.append(lines.at(i));
    }
    QCOMPARE(next, tally.removed.size());
    QCOMPARE(rebuilt, kept);
}

// Long texts are counted on every core; the slices add up, in source order.
void TestStopWordTally::slicesAddUp()
{
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << (i % 3 ? QStringLiteral("кот %1").arg(i % 5) : QStringLiteral("пёс и кот"));
    const StopWordTally tally = StopWordTally::count(lines, EntryMatcher::wholeWords({"пёс", "кот", "4"}));

    QVERIFY(tally.complete);
    // "кот" is in every line. "4" appears where i % 5 == 4 but not i % 3 == 0, that is 20000 −
    // 6667 = 13333 lines.
    QCOMPARE(tally.matched, (QVector<int>{33334, 100000, 13333}));
    // "кот" is alone in the 66666 "кот N" lines minus the 13333 with "4", which gives 53333.
    QCOMPARE(tally.matchedAlone, (QVector<int>{0, 53333, 0}));
    QCOMPARE(tally.removed.size(), 100000);
    for (int i = 0; i < lines.size(); ++i) {
        // Every line is removed. Its reason is "пёс" (0) where it appears; otherwise it is "кот"
        // (1), which comes before "4" in the list.
        if (tally.removed.at(i).line != i || tally.removed.at(i).entry != (i % 3 ? 1 : 0))
            QFAIL(qPrintable(QStringLiteral("line %1").arg(i)));
    }
}

void TestStopWordTally::stopEndsEarly()
{
    QStringList lines;
    for (int i = 0; i < 50000; ++i)
        lines << QStringLiteral("кот");
    // Stop is set before counting starts, so count must return incomplete, with fewer than the
    // 50000 removals a full run would give.
    const std::atomic_bool stop(true);

    const StopWordTally tally = StopWordTally::count(lines, EntryMatcher::wholeWords({"кот"}), &stop);

    QVERIFY(!tally.complete);
    QVERIFY(tally.removed.size() < lines.size());
}

void TestStopWordTally::firstMatchIsTheReason_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("entry");

    // "котлета" holds "кот" only as part of a word, so nothing matches and the result is -1.
    QTest::newRow("none") << QStringLiteral("котлета") << -1;
    QTest::newRow("the only one") << QStringLiteral("кот") << 1;
    QTest::newRow("the last one") << QStringLiteral("злой пёс") << 3;
    // List order decides: "кот" (1) wins over "пёс" (3), whatever their order in the line.
    QTest::newRow("earlier in the list, later in the line") << QStringLiteral("кот и пёс") << 1;
    QTest::newRow("phrase with punctuation") << QStringLiteral("холодильник б/у") << 2;
    // The empty entry at index 0 matches nothing, not even an empty line.
    QTest::newRow("empty line") << QString() << -1;
}

void TestStopWordTally::firstMatchIsTheReason()
{
    QFETCH(QString, line);
    QFETCH(int, entry);

    const EntryMatcher matcher = EntryMatcher::wholeWords({"", "кот", "б/у", "пёс"});

    QCOMPARE(matcher.firstMatch(line), entry);
}

void TestStopWordTally::removedRecord_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("record");

    // A record is the entry, a tab, then the line unchanged.
    QTest::newRow("plain") << QStringLiteral("кот") << QStringLiteral("кот и пёс")
                           << QStringLiteral("кот\tкот и пёс");
    QTest::newRow("tabs in the line stay") << QStringLiteral("кот") << QStringLiteral("кот\t12\t3")
                                           << QStringLiteral("кот\tкот\t12\t3");
    // Tabs in the entry become spaces, so the first tab still ends the entry, as the last check
    // shows.
    QTest::newRow("tabs in the entry become spaces") << QStringLiteral("a\tb") << QStringLiteral("a\tb")
                                                     << QStringLiteral("a b\ta\tb");
    QTest::newRow("empty line") << QStringLiteral("x") << QString() << QStringLiteral("x\t");
}

void TestStopWordTally::removedRecord()
{
    QFETCH(QString, entry);
    QFETCH(QString, line);
    QFETCH(QString, record);

    QCOMPARE(StopWordTally::removedRecord(entry, line), record);
    // Everything after the first tab gives back the line exactly, including its own tabs.
    QCOMPARE(record.section(QLatin1Char('\t'), 1), line);
}

QTEST_APPLESS_MAIN(TestStopWordTally)
#include "tst_stopwordtally.moc"
