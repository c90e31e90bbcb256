/*
 * Checks WholeWordMatcher against plainSearch, describing each result as word index, start and
 * length. A table of known cases pins both the engine and plainSearch on case folding, word
 * boundaries, overlap and surrogate pairs. Random runs from TextSample then trust plainSearch and
 * compare occurrences() and containsAny() line by line, with U+0345 sprinkled into the lines in
 * some rows. A last test queries one engine from four threads at once.
 */
#include "plainsearch.h"
#include "textsample.h"
#include "wholewordmatcher.h"

#include <QtTest>

#include <thread>

namespace {

// Each occurrence becomes word:start+length, joined by spaces, where word is the index into the
// stop word list; no occurrences give an empty string. For example, {"york", "new york"} on "new
// york york" give 0:4+4 0:9+4 1:0+8.
QString describe(const Occurrences &occurrences)
{
    QStringList parts;
    for (const auto &o : occurrences)
        parts << QStringLiteral("%1:%2+%3").arg(o.word).arg(o.start).arg(o.length);
    return parts.join(QLatin1Char(' '));
}

QString escaped(const QString &s)
{
    QString result;
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            result += c;
        else
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return result;
}

QString csName(Qt::CaseSensitivity cs)
{
    return cs == Qt::CaseSensitive ? QStringLiteral("case-sensitive") : QStringLiteral("case-insensitive");
}

// What differs between the engine and the plain search on one line, or an
// empty string.
QString mismatch(const WholeWordMatcher &matcher, const QStringList &words, const QString &line,
                 Qt::CaseSensitivity cs)
{
    const QString expected = describe(plainSearch(words, line, cs));
    const QString actual = describe(matcher.occurrences(line));
    const bool any = matcher.containsAny(line);
    // containsAny must be true exactly when plainSearch found something.
    if (actual == expected && any == !expected.isEmpty())
        return QString();
    QStringList quoted;
    for (const QString &w : words)
        quoted << QLatin1Char('"') + escaped(w) + QLatin1Char('"');
    // Names the case mode, the line, the quoted words and both results, all escaped so invisible
    // units show.
    return QStringLiteral("%1, line \"%2\", words [%3]: expected {%4}, occurrences() gave {%5}, containsAny() %6")
            .arg(csName(cs), escaped(line), quoted.join(QLatin1String(", ")), expected, actual,
                 any ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

class TestWholeWordMatcher : public QObject
{
    Q_OBJECT

private slots:
    void knownCases_data();
    void knownCases();
    void matchesPlainSearch_data();
    void matchesPlainSearch();
    void sharedBetweenThreads();
};

void TestWholeWordMatcher::knownCases_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QStringList &words, const QString &line,
                        bool caseSensitive, const QString &expected) {
        QTest::newRow(name) << words << line << caseSensitive << expected;
    };

    const QStringList cat = {"кот"};
    // Expected results are word index:start+length, counted in UTF-16 units of the line.
    row("case differs", cat, "Кот в сапогах", false, "0:0+3");
    // Six letters and a space put the word at 7.
    row("at the end", cat, "купить кот", false, "0:7+3");
    row("before a comma", cat, "кот,", false, "0:0+3");
    row("underscore is a boundary", cat, "кот_корм", false, "0:0+3");
    row("letter after", cat, "котлета", false, "");
    row("letter before", cat, "скот", false, "");
    row("digit after", cat, "кот1", false, "");
    row("digit before", cat, "1кот", false, "");
    row("superscript digit after", cat, "кот²", false, "");
    row("rejected, then counted", cat, "котик кот", false, "0:6+3");
    // The pair takes two units, so the word starts at 2.
    row("surrogate halves are boundaries", cat, "\U00010400кот", false, "0:2+3");
    row("U+0345 is a boundary", cat, "\u0345кот", false, "0:1+3");
    row("case-sensitive, other case", cat, "Кот", true, "");
    row("case-sensitive, same case", cat, "сам кот", true, "0:4+3");

    row("rejected occurrence hides overlapping one", QStringList{"x-x"}, "yx-x-x", false, "");
    row("a a after b", QStringList{"a a"}, "ba a a", false, "");
    row("overlap, first counts", QStringList{"a a"}, "a a a", false, "0:0+3");
    row("phrase", QStringList{"купить кота"}, "Купить кота дешево", false, "0:0+11");
    row("phrase, letters follow", QStringList{"купить кота"}, "купить котага", false, "");
    row("leading space after a letter", QStringList{" кот"}, "купить кот", false, "");
    // The match starts with the space at 7, after six letters and the comma, so its length is 4.
    row("leading space after a comma", QStringList{" кот"}, "купить, кот", false, "0:7+4");
    row("trailing comma, letter follows", QStringList{"кот,"}, "кот,пёс", false, "");
    row("trailing comma", QStringList{"кот,"}, "кот, пёс", false, "0:0+4");
    row("no word unit, inside a word", QStringList{"-"}, "a-b", false, "");
    row("no word unit", QStringList{"-"}, "a - b", false, "0:2+1");
    // The occurrences at 1 and 2 overlap, and only the first is reported.
    row("no word unit, overlapping", QStringList{"--"}, " ---", false, "0:1+2");

    row("empty word, empty line", QStringList{""}, "", false, "");
    row("empty word, line", QStringList{""}, " кот", false, "");
    // The empty word at index 0 finds nothing, while the other word still reports under index 1.
    row("empty word among others", QStringList{"", "кот"}, "кот", false, "1:0+3");
    row("no words", QStringList(), "кот", false, "");
    // Both words are reported at the same place, one entry each.
    row("words differing in case", QStringList{"кот", "КОТ"}, "Кот", false, "0:0+3 1:0+3");
    row("by word, then position", QStringList{"york", "new york"}, "new york york", false,
        "0:4+4 0:9+4 1:0+8");

    row("sigmas fold together", QStringList{"σ"}, "Σ ς", false, "0:0+1 0:2+1");
    row("sigmas, case-sensitive", QStringList{"σ"}, "Σ ς", true, "");
    row("capital sharp s", QStringList{"ß"}, "\u1e9e", false, "0:0+1");
    row("sharp s is not ss", QStringList{"ss"}, "ß", false, "");
    row("dotted and dotless i", QStringList{"i"}, "İ ı", false, "");
    row("U+0345 folds to iota", QStringList{"ι"}, "\u0345", false, "0:0+1");
    row("U+0345 after a letter", QStringList{"ι"}, "a\u0345", false, "");
    row("word across U+0345", QStringList{"ιкот"}, "\u0345кот", false, "0:0+4");
    row("U+0345 in a word", QStringList{"\u0345кот"}, "ιкот", false, "0:0+4");
    row("occurrence across U+0345 hides a run", QStringList{"ιι"}, "\u0345ιι", false, "");
    row("other words beside U+0345", QStringList{"кот", "ι"}, "кот\u0345 ι", false, "0:0+3 1:5+1");
    row("surrogate pair folds", QStringList{"\U00010400"}, "\U00010428", false, "0:0+2");
    row("surrogate pair, case-sensitive", QStringList{"\U00010400"}, "\U00010428", true, "");
    // Length 6: three letters, a space, and the two-unit pair.
    row("phrase with surrogate pair", QStringList{"кот \U00010428"}, "Кот \U00010400!", false, "0:0+6");
}

void TestWholeWordMatcher::knownCases()
{
    QFETCH(QStringList, words);
    QFETCH(QString, line);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, expected);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;

    // The table also pins down the reference that the random runs trust.
    QCOMPARE(describe(plainSearch(words, line, cs)), expected);
    const WholeWordMatcher matcher(words, cs);
    QCOMPARE(describe(matcher.occurrences(line)), expected);
    // containsAny must agree with whether any occurrence was expected.
    QCOMPARE(matcher.containsAny(line), !expected.isEmpty());
}

void TestWholeWordMatcher::matchesPlainSearch_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("caseSensitive");
    // U+0345 at a few places of every line, where it is not by chance.
    QTest::addColumn<bool>("ypogegrammeni");
    for (quint32 seed : {1u, 2u, 3u}) {
        QTest::addRow("case-insensitive, seed %u", seed) << seed << false << false;
        QTest::addRow("case-sensitive, seed %u", seed) << seed << true << false;
        QTest::addRow("case-insensitive, U+0345 in every line, seed %u", seed) << seed << false << true;
    }
}

void TestWholeWordMatcher::matchesPlainSearch()
{
    QFETCH(quint32, seed);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, ypogegrammeni);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    TextSample sample(seed);
    for (int round = fuzzRounds(2500); round > 0; --round) {
        // Stop words are drawn from the lines themselves and then planted back into them.
        QStringList lines = sample.lines(16);
        const QStringList words = sample.words(lines);
        sample.plant(words, lines);
        // U+0345 folds to iota yet acts as a boundary where it stands alone, as the table rows
        // show.
        if (ypogegrammeni)
            sample.sprinkle(QChar(0x0345), lines);
        const WholeWordMatcher matcher(words, cs);
        for (const QString &line : qAsConst(lines)) {
            const QString difference = mismatch(matcher, words, line, cs);
            // The difference text doubles as the failure message.
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }
}

// The engine is queried from worker threads at once; it must not keep any
// state of its own between calls.
void TestWholeWordMatcher::sharedBetweenThreads()
{
    TextSample sample(7);
    // 2000 lines from seed 7, with the reference answers taken from plainSearch on the main
    // thread.
    const QStringList lines = sample.lines(2000);
    const QStringList words = sample.words(lines);
    const WholeWordMatcher matcher(words, Qt::CaseInsensitive);
    QVector<bool> expected;
    for (const QString &line : lines)
        expected << !plainSearch(words, line, Qt::CaseInsensitive).isEmpty();

    const int threadCount = 4;
    // Sized before any thread starts, so no answer reference held by a lambda is moved by
    // reallocation.
    std::vector<QVector<bool>> answers(threadCount);
    std::vector<std::thread> threads;
    for (QVector<bool> &answer : answers) {
        // Each lambda appends only to its own vector; lines and matcher are shared and only read.
        threads.emplace_back([&] {
            for (const QString &line : lines)
                answer << matcher.containsAny(line);
        });
    }
    // Joined before comparing, so every answer is complete.
    for (std::thread &thread : threads)
        thread.join();
    for (const QVector<bool> &answer : answers)
        QCOMPARE(answer, expected);
}

QTEST_APPLESS_MAIN(TestWholeWordMatcher)
#include "tst_wholewordmatcher.moc"
