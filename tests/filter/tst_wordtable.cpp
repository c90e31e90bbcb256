/*
 * Tests WordTable, which gives ids to the distinct folded words of source lines and answers
 * lookups by id. These lookups cover lemmas from a LemmaLookupPool, words sharing a lemma or stem,
 * words by prefix, and each line's word ids. Cases check folding and id order, lemma and stem
 * groups including words the dictionary lacks, and prefix search as words arrive in bulk and
 * singly. They also check that one long list builds the same table as slices added in turn.
 */
#include "lemmalookuppool.h"
#include "wordtable.h"

#include <QtTest>

namespace {

QStringList wordsOf(const WordTable &table, std::vector<int> ids)
{
    // Ids are sorted first so results compare regardless of the order the table returns them.
    std::sort(ids.begin(), ids.end());
    QStringList words;
    for (int id : ids)
        words.append(table.word(id));
    return words;
}

} // namespace

class TestWordTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void distinctWordsFolded();
    void wordsSharingLemmasAndStems();
    void prefixesAsWordsArrive();
    void linesSplitBetweenCores();

private:
    std::shared_ptr<const LemmaLookupPool> m_lookups;
};

void TestWordTable::initTestCase()
{
    m_lookups = std::make_shared<const LemmaLookupPool>();
    QVERIFY2(m_lookups->isAvailable(), qPrintable(m_lookups->errorString()));
}

// Case and ё fold into one word, spelt as first met; ids follow the lines.
void TestWordTable::distinctWordsFolded()
{
    WordTable table(m_lookups);
    // addLines returns the first new id; "Ёлка", "елка" and "ЕЛКА" fold to one word, the empty
    // line adds nothing, and "2024_елки" splits at the underscore.
    QCOMPARE(table.addLines({"Ёлка, елка-ЕЛКА", "", "ёлки  2024_елки"}), 0);
    QCOMPARE(wordsOf(table, {0, 1, 2}), (QStringList{"елка", "елки", "2024"}));
    QCOMPARE(table.size(), 3);
    // Only Диван is new, so the returned id is 3.
    QCOMPARE(table.addLines({"елки Диван"}), 3);
    QCOMPARE(table.size(), 4);
    // add returns the existing id for a folded duplicate and the next free id for a new word.
    QCOMPARE(table.add(QStringLiteral("ДИВАН")), 3);
    QCOMPARE(table.add(QStringLiteral("кресло")), 4);
    QCOMPARE(table.find(QStringLiteral("ЁЛКИ")), 1);
    // find matches whole words only, so a prefix gives -1.
    QCOMPARE(table.find(QStringLiteral("елк")), -1);
}

void TestWordTable::wordsSharingLemmasAndStems()
{
    WordTable table(m_lookups);
    table.addLines({"сталь стали стать стал ютуб ютубе ютубом"});
    const auto withLemmasOf = [&](const char *word) {
        std::vector<int> ids;
        // Gathers every word sharing any lemma of the given word, then deduplicates them.
        for (int lemma : table.lemmas(table.find(QString::fromUtf8(word)))) {
            const std::vector<int> &same = table.wordsWithLemma(lemma);
            ids.insert(ids.end(), same.cbegin(), same.cend());
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return wordsOf(table, ids);
    };
    QCOMPARE(withLemmasOf("сталь"), (QStringList{"сталь", "стали"}));
    // стали has lemmas of both сталь and стать, so the union covers all four words.
    QCOMPARE(withLemmasOf("стали"), (QStringList{"сталь", "стали", "стать", "стал"}));
    // ютубе has no dictionary lemma; its group is found by stem instead.
    QVERIFY(table.lemmas(table.find(QStringLiteral("ютубе"))).empty());
    QCOMPARE(wordsOf(table, table.wordsWithStem(table.stem(table.find(QStringLiteral("ютубом"))))),
             (QStringList{"ютуб", "ютубе", "ютубом"}));
}

// Words come in bulk and one at a time, past the point where the late ones
// are sorted in; every prefix still finds exactly the words that begin so.
void TestWordTable::prefixesAsWordsArrive()
{
    WordTable table(m_lookups);
    QStringList lines;
    for (int i = 0; i < 6000; ++i)
        lines.append(QStringLiteral("w%1 диван%2").arg(i * 7919 % 6000).arg(i));
    table.addLines(lines.mid(0, 2000));
    const QStringList prefixes{"w1", "w59", "w5999", "диван1", "диван", "x", "w"};
    const auto check = [&] {
        for (const QString &prefix : prefixes) {
            std::vector<int> expected;
            // Expected ids come from a linear scan over every word.
            for (int id = 0; id < table.size(); ++id) {
                if (table.word(id).startsWith(prefix))
                    expected.push_back(id);
            }
            QCOMPARE(wordsOf(table, table.wordsWithPrefix(prefix)), wordsOf(table, expected));
        }
    };
    check();
    // Only the first word of each of these lines is added singly; the same lines then arrive again
    // through addLines.
    for (int i = 2000; i < 2100; ++i)
        table.add(lines.at(i).section(QLatin1Char(' '), 0, 0));
    check();
    table.addLines(lines.mid(2000));
    check();
    // Five thousand new words such as w12x extend existing prefixes after the bulk loads.
    for (int i = 0; i < 5000; ++i)
        table.add(QStringLiteral("w%1x").arg(i));
    check();
}

// A long list is gathered in slices, one per core; the table and the lines'
// words come out as from small lists added one after another.
void TestWordTable::linesSplitBetweenCores()
{
    QStringList lines;
    for (int i = 0; i < 60000; ++i)
        lines.append(QStringLiteral("Слово%1 и w%2, слово%3").arg(i % 7000).arg(i * 7919 % 50000).arg(i % 13));
    WordTable whole(m_lookups);
    whole.addLines(lines);
    WordTable pieces(m_lookups);
    for (int first = 0; first < lines.size(); first += 10000)
        pieces.addLines(lines.mid(first, 10000));
    QCOMPARE(whole.size(), pieces.size());
    // Ids must match one by one, so slicing keeps first-met order.
    for (int id = 0; id < whole.size(); ++id)
        QCOMPARE(whole.word(id), pieces.word(id));
    QVERIFY(whole.holdsLines(lines));
    for (int line = 0; line < lines.size(); line += 997) {
        QStringList words;
        for (int id : whole.lineWords(line))
            words.append(whole.word(id));
        // lineWords lists ids in line order, repeats included; lowering the line and dropping its
        // comma gives the expected words joined by spaces.
        QCOMPARE(words.join(QLatin1Char(' ')), lines.at(line).toLower().remove(QLatin1Char(',')));
    }
}

QTEST_APPLESS_MAIN(TestWordTable)
#include "tst_wordtable.moc"
