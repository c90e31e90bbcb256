/*
 * Tests DuplicateLines::withoutRepeats against table rows of expected output for each word order,
 * checks the ё-folding mode, cross-checks key() against withoutRepeats on random lines, and runs a
 * large list. The tables define the equivalence: case and separators between words are ignored,
 * word order matters only in SameOrder, and the first line of each group is the one kept. The
 * reported removed count must equal the input size minus the kept size.
 */
#include "duplicatelines.h"

#include <QtTest>

#include <random>

// Registered so that the enums can serve as table columns in keysAgreeWithRemoval_data.
Q_DECLARE_METATYPE(DuplicateLines::Order)
Q_DECLARE_METATYPE(DuplicateLines::Folding)

// Repeated lines in both orders of words, through the whole-list removal
// and through the key a streaming filter keeps per line.
class TestDuplicateLines : public QObject
{
    Q_OBJECT

private slots:
    void withoutRepeats_data();
    void withoutRepeats();
    void yoFoldedAsWordFormsFold_data();
    void yoFoldedAsWordFormsFold();
    void keysAgreeWithRemoval_data();
    void keysAgreeWithRemoval();
    void manyLinesOnEveryCore();
};

void TestDuplicateLines::withoutRepeats_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sameOrder");
    QTest::addColumn<QStringList>("anyOrder");

    QTest::newRow("nothing") << QStringList() << QStringList() << QStringList();
    QTest::newRow("exact repeats, the first stays")
        << QStringList{"кот", "пёс", "кот", "кот"} << QStringList{"кот", "пёс"} << QStringList{"кот", "пёс"};
    QTest::newRow("letter case does not count")
        << QStringList{"Купить Кота", "купить кота", "КУПИТЬ КОТА"} << QStringList{"Купить Кота"}
        << QStringList{"Купить Кота"};
    QTest::newRow("spaces and punctuation between words do not count")
        << QStringList{"кот пёс", "  кот,  пёс!", "кот\tпёс", "кот-пёс", "кот_пёс"} << QStringList{"кот пёс"}
        << QStringList{"кот пёс"};
    QTest::newRow("another order is another line unless any order")
        << QStringList{"купить кота", "кота купить"} << QStringList{"купить кота", "кота купить"}
        << QStringList{"купить кота"};
    // Repeats count as a multiset under AnyOrder: "кот кот пёс" and "кот пёс пёс" both stay, while
    // "пёс кот кот" goes because it holds the same words as the first.
    QTest::newRow("repeats of a word count")
        << QStringList{"кот кот пёс", "кот пёс пёс", "пёс кот кот"}
        << QStringList{"кот кот пёс", "кот пёс пёс", "пёс кот кот"} << QStringList{"кот кот пёс", "кот пёс пёс"};
    // Digits are word characters and a missing space is no separator, so "iphone15" is one word
    // and "iphone 15" is two.
    QTest::newRow("a word split differently is another line")
        << QStringList{"iphone15", "iphone 15", "15 iphone"} << QStringList{"iphone15", "iphone 15", "15 iphone"}
        << QStringList{"iphone15", "iphone 15"};
    QTest::newRow("ё and е differ") << QStringList{"ёж", "еж"} << QStringList{"ёж", "еж"}
                                   << QStringList{"ёж", "еж"};
    // Every line without words reduces to the same key, so only the first blank line survives
    // while "  ", "---" and the last "" go.
    QTest::newRow("lines without words say the same")
        << QStringList{"", "кот", "  ", "---", ""} << QStringList{"", "кот"} << QStringList{"", "кот"};
    QTest::newRow("a prefix is another line")
        << QStringList{"кот", "кот пёс", "кот пёс мышь"} << QStringList{"кот", "кот пёс", "кот пёс мышь"}
        << QStringList{"кот", "кот пёс", "кот пёс мышь"};
    // ß and the capital ẞ are treated as one letter under Case folding.
    QTest::newRow("sharp s folds with its capital")
        << QStringList{"straße", "STRAẞE"} << QStringList{"straße"} << QStringList{"straße"};
}

void TestDuplicateLines::withoutRepeats()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sameOrder);
    QFETCH(QStringList, anyOrder);

    // Starts at -1 so that the comparison proves withoutRepeats wrote the count.
    int removed = -1;
    QCOMPARE(DuplicateLines::withoutRepeats(lines, DuplicateLines::SameOrder, DuplicateLines::Case, &removed),
             sameOrder);
    QCOMPARE(removed, lines.size() - sameOrder.size());
    QCOMPARE(DuplicateLines::withoutRepeats(lines, DuplicateLines::AnyOrder, DuplicateLines::Case, &removed),
             anyOrder);
    QCOMPARE(removed, lines.size() - anyOrder.size());
}

void TestDuplicateLines::yoFoldedAsWordFormsFold_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sameOrder");
    QTest::addColumn<QStringList>("anyOrder");

    // Under CaseAndYo ё folds to е along with case, so all four lines collapse into the first.
    QTest::newRow("ё is е") << QStringList{"ёж", "еж", "ЁЖ", "Еж"} << QStringList{"ёж"} << QStringList{"ёж"};
    QTest::newRow("ё inside a word and in another order")
        << QStringList{"зелёная ёлка", "зеленая елка", "елка зелёная"} << QStringList{"зелёная ёлка", "елка зелёная"}
        << QStringList{"зелёная ёлка"};
    QTest::newRow("other letters still differ")
        << QStringList{"ёж", "ож", "эж"} << QStringList{"ёж", "ож", "эж"} << QStringList{"ёж", "ож", "эж"};
}

void TestDuplicateLines::yoFoldedAsWordFormsFold()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sameOrder);
    QFETCH(QStringList, anyOrder);

    QCOMPARE(DuplicateLines::withoutRepeats(lines, DuplicateLines::SameOrder, DuplicateLines::CaseAndYo), sameOrder);
    QCOMPARE(DuplicateLines::withoutRepeats(lines, DuplicateLines::AnyOrder, DuplicateLines::CaseAndYo), anyOrder);
}

void TestDuplicateLines::keysAgreeWithRemoval_data()
{
    QTest::addColumn<DuplicateLines::Order>("order");
    QTest::addColumn<DuplicateLines::Folding>("folding");

    QTest::newRow("same order") << DuplicateLines::SameOrder << DuplicateLines::Case;
    QTest::newRow("any order") << DuplicateLines::AnyOrder << DuplicateLines::Case;
    QTest::newRow("same order, ё as е") << DuplicateLines::SameOrder << DuplicateLines::CaseAndYo;
    QTest::newRow("any order, ё as е") << DuplicateLines::AnyOrder << DuplicateLines::CaseAndYo;
}

// A filter that keeps the key of every line let through drops exactly what
// the removal of the whole list drops.
void TestDuplicateLines::keysAgreeWithRemoval()
{
    QFETCH(DuplicateLines::Order, order);
    QFETCH(DuplicateLines::Folding, folding);
    // The fixed seed keeps the 5000 random lines the same on every run.
    std::mt19937 rng(1812);
    // Case pairs, ё and е spellings and both lowercase sigmas make duplicate keys frequent.
    const QStringList words{"кот", "Кот", "пёс", "ПЁС", "пес", "a", "A", "1", "σ", "ς"};
    const QStringList gaps{" ", "  ", ",", "-", "\t", ". "};
    QStringList lines;
    for (int i = 0; i < 5000; ++i) {
        QString line;
        // Each line gets zero to three words; zero gives an empty line, so the empty key repeats
        // too.
        for (int n = int(rng() % 4); n > 0; --n)
            line += words.at(int(rng() % words.size())) + gaps.at(int(rng() % gaps.size()));
        lines << line;
    }

    QSet<QString> seen;
    QStringList streamed;
    for (const QString &line : lines) {
        // Keeps the first line of each key, the same rule the table rows expect of withoutRepeats.
        const QString key = DuplicateLines::key(line, order, folding);
        if (!seen.contains(key)) {
            seen.insert(key);
            streamed << line;
        }
    }

    QCOMPARE(DuplicateLines::withoutRepeats(lines, order, folding), streamed);
    // Guards against a run where nothing repeats, which would make the comparison trivial.
    QVERIFY(streamed.size() < lines.size());
}

void TestDuplicateLines::manyLinesOnEveryCore()
{
    QStringList lines;
    // i % 1000 gives 1000 distinct lines repeated 120 times each, so 119000 are removed and the
    // first 1000 stay in order.
    for (int i = 0; i < 120000; ++i)
        lines << QStringLiteral("фраза %1 номер").arg(i % 1000);
    int removed = 0;
    const QStringList kept = DuplicateLines::withoutRepeats(lines, DuplicateLines::SameOrder, DuplicateLines::Case, &removed);
    QCOMPARE(removed, 119000);
    QCOMPARE(kept, lines.mid(0, 1000));
}

QTEST_APPLESS_MAIN(TestDuplicateLines)
#include "tst_duplicatelines.moc"
