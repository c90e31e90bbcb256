/*
 * Checks StopWordTidy::tidy over a table of word lists. For each list, it checks the words
 * returned, the counts of entries trimmed, dropped as empty and dropped as repeats, and whether
 * sorting moved anything. changedAnything must be true exactly when the result differs from the
 * input.
 */
#include "stopwordtidy.h"

#include <QtTest>

class TestStopWordTidy : public QObject
{
    Q_OBJECT

private slots:
    void tidy_data();
    void tidy();
};

void TestStopWordTidy::tidy_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("sort");
    QTest::addColumn<QStringList>("tidied");
    QTest::addColumn<int>("trimmed");
    QTest::addColumn<int>("empty");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("sorted");

    QTest::newRow("already tidy") << QStringList{"кот", "пёс"} << false << QStringList{"кот", "пёс"} << 0 << 0 << 0
                                  << false;
    QTest::newRow("empty list") << QStringList() << true << QStringList() << 0 << 0 << 0 << false;
    // No-break, zero-width, byte-order-mark and narrow no-break spaces all count as whitespace, so
    // all six entries are trimmed.
    QTest::newRow("whitespace of any kind at the ends")
        << QStringList{" кот", "пёс\t", "\u00a0мышь\u00a0", "\u200bслон", "\ufeffёж\u202f", "б/у  "} << false
        << QStringList{"кот", "пёс", "мышь", "слон", "ёж", "б/у"} << 6 << 0 << 0 << false;
    QTest::newRow("inner spaces stay") << QStringList{"купить  кота", " a b "} << false
                                       << QStringList{"купить  кота", "a b"} << 1 << 0 << 0 << false;
    // Blank entries count as empty, not as trimmed: four go and trimmed stays 0.
    QTest::newRow("empty and blank entries go")
        << QStringList{"", "кот", " ", "\t\u00a0", ""} << false << QStringList{"кот"} << 0 << 4 << 0 << false;
    // Repeats are found ignoring case, the first spelling is kept, and three entries go.
    QTest::newRow("repeats differing in case go, the first stays")
        << QStringList{"икеа", "ИКЕА", "кот", "Икеа", "кот"} << false << QStringList{"икеа", "кот"} << 0 << 0 << 3
        << false;
    // " Кот " is counted as a repeat only, not as trimmed.
    QTest::newRow("a repeat once trimmed goes")
        << QStringList{"кот", " Кот "} << false << QStringList{"кот"} << 0 << 0 << 1 << false;
    QTest::newRow("ё and е are different words")
        << QStringList{"ёж", "еж"} << false << QStringList{"ёж", "еж"} << 0 << 0 << 0 << false;
    // Digits first, then Cyrillic, then Latin, with ё ordered as е and case ignored: "Ёлка" before
    // "елка2" before "ель". sorted is true because the order changed.
    QTest::newRow("sorted in Russian order: ё with е, case aside, Cyrillic first")
        << QStringList{"яблоко", "ель", "елка2", "Ёлка", "Банан", "apple", "10"} << true
        << QStringList{"10", "Банан", "Ёлка", "елка2", "ель", "яблоко", "apple"} << 0 << 0 << 0 << true;
    // sorted is true only when sorting moved something.
    QTest::newRow("sorting an ordered list changes nothing")
        << QStringList{"арбуз", "банан"} << true << QStringList{"арбуз", "банан"} << 0 << 0 << 0 << false;
    // " пёс" and "кот " are trimmed, "" is empty and "ПЁС" repeats "пёс". Sorting then puts "кот"
    // first: 2, 1, 1 and true.
    QTest::newRow("everything at once")
        << QStringList{" пёс", "", "ПЁС", "кот "} << true << QStringList{"кот", "пёс"} << 2 << 1 << 1 << true;
}

void TestStopWordTidy::tidy()
{
    QFETCH(QStringList, words);
    QFETCH(bool, sort);
    QFETCH(QStringList, tidied);
    QFETCH(int, trimmed);
    QFETCH(int, empty);
    QFETCH(int, repeats);
    QFETCH(bool, sorted);

    const StopWordTidy::Result result = StopWordTidy::tidy(words, sort);

    QCOMPARE(result.words, tidied);
    QCOMPARE(result.trimmed, trimmed);
    QCOMPARE(result.empty, empty);
    QCOMPARE(result.repeats, repeats);
    QCOMPARE(result.sorted, sorted);
    QCOMPARE(result.changedAnything(), tidied != words);
}

QTEST_APPLESS_MAIN(TestStopWordTidy)
#include "tst_stopwordtidy.moc"
