/*
 * Tests WordFrequencies::count, which reports for each word the number of lines holding it. Rows
 * check that case groups words shown in lower case, that a line counts once per word, that digits
 * belong to words while hyphens, underscores, punctuation and tabs split them, and that results
 * run by count then by word. A large input checks that counting in slices adds up.
 */
#include "wordfrequencies.h"

#include <QtTest>

using Counts = QVector<QPair<QString, int>>;
Q_DECLARE_METATYPE(Counts)

namespace {

Counts counted(const QStringList &lines)
{
    Counts result;
    for (const WordFrequencies::Entry &entry : WordFrequencies::count(lines))
        result.append({entry.word, entry.lines});
    return result;
}

} // namespace

class TestWordFrequencies : public QObject
{
    Q_OBJECT

private slots:
    void count_data();
    void count();
    void sliceBoundariesAddUp();
};

void TestWordFrequencies::count_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Counts>("expected");

    QTest::newRow("no lines") << QStringList() << Counts();
    QTest::newRow("empty and blank lines") << QStringList{"", "   ", "\t", "-_-"} << Counts();
    QTest::newRow("letter cases group, shown in lower case")
        << QStringList{"Кот спит", "КОТ", "кОт"} << Counts{{"кот", 3}, {"спит", 1}};
    QTest::newRow("a line counts once")
        << QStringList{"кот кот КОТ", "пёс"} << Counts{{"кот", 1}, {"пёс", 1}};
    QTest::newRow("digits belong to words")
        << QStringList{"iphone 15 pro", "iphone15", "15"} << Counts{{"15", 2}, {"iphone", 1}, {"iphone15", 1}, {"pro", 1}};
    QTest::newRow("hyphens and underscores split")
        << QStringList{"кот-пёс", "snake_case", "кот_"} << Counts{{"кот", 2}, {"case", 1}, {"snake", 1}, {"пёс", 1}};
    QTest::newRow("punctuation and tabs split")
        << QStringList{"a,b.c\td", "(a)"} << Counts{{"a", 2}, {"b", 1}, {"c", 1}, {"d", 1}};
    QTest::newRow("equal counts in word order")
        << QStringList{"ёж яблоко банан", "Ёж", "apple"} << Counts{{"ёж", 2}, {"apple", 1}, {"банан", 1}, {"яблоко", 1}};
    // ẞ lowercases to ß, so both lines fall under straße.
    QTest::newRow("capital sharp s groups with its small letter")
        << QStringList{"STRAẞE", "straße"} << Counts{{"straße", 2}};
}

void TestWordFrequencies::count()
{
    QFETCH(QStringList, lines);
    QFETCH(Counts, expected);

    QCOMPARE(counted(lines), expected);
}

// Long texts are counted in slices on several threads; a word in every
// slice must add up to one count, spelt as it first appears.
void TestWordFrequencies::sliceBoundariesAddUp()
{
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << (i % 2 ? QStringLiteral("Кот и пёс %1").arg(i % 7) : QStringLiteral("КОТ"));
    const Counts counts = counted(lines);
    // Three words plus seven numbers give ten entries.
    QCOMPARE(counts.size(), 10);
    QCOMPARE(counts.at(0), qMakePair(QStringLiteral("кот"), 100000));
    QCOMPARE(counts.at(1), qMakePair(QStringLiteral("и"), 50000));
    QCOMPARE(counts.at(2), qMakePair(QStringLiteral("пёс"), 50000));
    int numbered = 0;
    for (int i = 3; i < counts.size(); ++i)
        numbered += counts.at(i).second;
    QCOMPARE(numbered, 50000);
}

QTEST_APPLESS_MAIN(TestWordFrequencies)
#include "tst_wordfrequencies.moc"
