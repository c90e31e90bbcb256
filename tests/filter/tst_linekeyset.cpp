/*
 * Checks LineKeySet::insert, which must return true only the first time a key is met, so that size
 * counts distinct keys. It is tested on edge keys and against QSet over 200,000 random inserts.
 */
#include "linekeyset.h"

#include <QSet>
#include <QtTest>

#include <random>

// The set a streaming filter keeps of the lines it has let through.
class TestLineKeySet : public QObject
{
    Q_OBJECT

private slots:
    void edgeKeys_data();
    void edgeKeys();
    void agreesWithQSetWhileGrowing();
};

void TestLineKeySet::edgeKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVector<bool>>("taken");

    // The empty string is a key like any other, taken once.
    QTest::newRow("the empty key") << QStringList{"", "", "a", ""} << QVector<bool>{true, false, true, false};
    QTest::newRow("a prefix is another key")
        << QStringList{"кот", "кот пёс", "ко", "кот"} << QVector<bool>{true, true, true, false};
    QTest::newRow("letter case is the caller's") << QStringList{"Кот", "кот"} << QVector<bool>{true, true};
    // 3 << 20 = 3,145,728 characters. The same length again is a repeat, while one more character
    // makes a new key.
    QTest::newRow("longer than a chunk, twice")
        << QStringList{QString(3 << 20, QChar(u'я')), "a", QString(3 << 20, QChar(u'я')), QString((3 << 20) + 1, QChar(u'я'))}
        << QVector<bool>{true, true, false, true};
    // 70000 − 65536 = 4464, so a length cut to 16 bits would confuse the first key with the
    // second. The second key must still count as new.
    QTest::newRow("a length past 16 bits")
        << QStringList{QString(70000, QChar(u'x')), QString(70000 - 65536, QChar(u'x')), QString(70000, QChar(u'x'))}
        << QVector<bool>{true, true, false};
}

void TestLineKeySet::edgeKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(QVector<bool>, taken);

    LineKeySet set;
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(set.insert(keys.at(i)), taken.at(i));
    QCOMPARE(set.size(), qint64(taken.count(true)));
}

// Far more keys than the first table holds, most of them met again later,
// with chunks filled to their ends.
void TestLineKeySet::agreesWithQSetWhileGrowing()
{
    // A fixed seed, so every run inserts the same keys.
    std::mt19937 random(5);
    QSet<QString> expected;
    LineKeySet set;
    for (int i = 0; i < 200000; ++i) {
        // At most 60000 numbers times 40 tail lengths of ё, so many of the 200,000 keys repeat,
        // which the last check confirms.
        const QString key = QStringLiteral("фраза %1").arg(random() % 60000) + QString(int(random() % 40), QChar(u'ё'));
        const bool isNew = !expected.contains(key);
        expected.insert(key);
        QCOMPARE(set.insert(key), isNew);
    }
    QCOMPARE(set.size(), qint64(expected.size()));
    QVERIFY(expected.size() < 200000);
}

QTEST_APPLESS_MAIN(TestLineKeySet)
#include "tst_linekeyset.moc"
