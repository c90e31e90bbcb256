/*
 * Checks LemmaLookup, which gives a word's lemmas and a stem. The shared lookup is built once with
 * its default dictionary, and if that dictionary is unavailable, initTestCase fails and the
 * remaining tests do not run. Lookups on a base path use hunspell .aff/.dic files written to a
 * temporary directory, to test unusable dictionaries and a non-UTF-8 encoding. LemmaLookupPool and
 * LemmaAnalysisStream must give, word for word and in the same order, what the single shared
 * lookup gives.
 */
#include "codeunittable.h"
#include "lemmaanalysisstream.h"
#include "lemmalookup.h"
#include "lemmalookuppool.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

// Used where a row's input is meant to be the folded form of a word rather than the word as
// written.
QString folded(const QString &word)
{
    return CodeUnitTable::instance().wordFormFolded(word);
}

// Sorts a copy, so rows can list homonym lemmas alphabetically whatever order analyse returns them
// in. No lemmas gives an empty string.
QString lemmasOf(const LemmaLookup::Analysis &analysis)
{
    QStringList lemmas = analysis.lemmas;
    lemmas.sort();
    return lemmas.join(QLatin1Char(' '));
}

// A hunspell dictionary of a few words with one suffix rule, in an encoding.
bool writeDictionary(const QString &base, const QByteArray &encoding, const QStringList &stems)
{
    QTextCodec *codec = QTextCodec::codecForName(encoding);
    // One suffix flag A with one rule: strip nothing, add "а", under the condition "." for any
    // stem. The suffix is encoded in the same codec that SET declares.
    const QByteArray aff = "SET " + encoding + "\nSFX A Y 1\nSFX A 0 " + codec->fromUnicode(QStringLiteral("а")) + " .\n";
    // The .dic starts with the number of stems, and each stem carries flag A, so both the stem and
    // stem plus "а" are words.
    QByteArray dic = QByteArray::number(stems.size()) + '\n';
    for (const QString &stem : stems)
        dic += codec->fromUnicode(stem) + "/A\n";
    return TestFiles::write(base + ".aff", aff) && TestFiles::write(base + ".dic", dic);
}

} // namespace

class TestLemmaLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void analyse_data();
    void analyse();
    void unusableDictionary_data();
    void unusableDictionary();
    void dictionaryInOtherEncoding();
    void streamMatchesOneHandle();

private:
    std::unique_ptr<LemmaLookup> m_lookup;
};

void TestLemmaLookup::initTestCase()
{
    m_lookup = std::make_unique<LemmaLookup>();
    QVERIFY2(m_lookup->isAvailable(), qPrintable(m_lookup->errorString()));
}

void TestLemmaLookup::analyse_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("lemmas");
    QTest::addColumn<QString>("stem");

    // The stem is checked apart from the lemmas because the two can differ: "диваны" stems to
    // "дива", while "диванов" stems to "диван".
    QTest::newRow("noun, plural") << "диваны" << "диван" << "дива";
    QTest::newRow("noun, genitive plural") << "диванов" << "диван" << "диван";
    QTest::newRow("adjective, feminine") << "красная" << "красный" << "красн";
    QTest::newRow("verb, first person") << "куплю" << "купить купля" << "купл";
    QTest::newRow("homonym") << "стали" << "сталь стать" << "стал";
    QTest::newRow("name, found capitalised") << "москвы" << "москва" << "москв";
    QTest::newRow("ё folded in lemmas") << folded("ёлки") << "елка" << "елк";
    QTest::newRow("capitals folded") << folded("ДИВАНЫ") << "диван" << "дива";
    // With no lemma, a stem is still made: an English one for Latin letters and a Russian one for
    // Cyrillic. Digits are left unchanged.
    QTest::newRow("Latin word: English stem") << "iphones" << "" << "iphon";
    QTest::newRow("unknown Cyrillic word: Russian stem") << "ютубе" << "" << "ютуб";
    QTest::newRow("digits: the word itself") << "2024" << "" << "2024";
    // 5000 letters "а" plus "ми" make 5002 characters, which must come back unchanged as the stem,
    // with no lemma.
    const QString huge = QString(5000, QChar(0x0430)) + QStringLiteral("ми");
    QTest::newRow("no word so long: itself") << huge << "" << huge;
}

void TestLemmaLookup::analyse()
{
    QFETCH(QString, word);
    QFETCH(QString, lemmas);
    QFETCH(QString, stem);
    const LemmaLookup::Analysis analysis = m_lookup->analyse(word);
    QCOMPARE(lemmasOf(analysis), lemmas);
    QCOMPARE(analysis.stem, stem);
}

void TestLemmaLookup::unusableDictionary_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("named"); // file the message names

    // named is the file whose path the message must contain. A missing or unreadable .aff names
    // the .aff. An .aff alone, empty files, or a dictionary without Russian words names the .dic.
    QTest::newRow("no files") << "none" << "ru.aff";
    QTest::newRow("no .dic") << "aff only" << "ru.dic";
    QTest::newRow("folder in place of .aff") << "folder" << "ru.aff";
    QTest::newRow("empty files") << "empty" << "ru.dic";
    QTest::newRow("not Russian") << "english" << "ru.dic";
}

// A dictionary that cannot be used is said, naming the file, and every word
// is then unknown: no crash, no lemma.
void TestLemmaLookup::unusableDictionary()
{
    QFETCH(QString, setUp);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("ru"));
    if (setUp == "aff only")
        QVERIFY(TestFiles::write(base + ".aff", "SET UTF-8\n"));
    if (setUp == "folder")
        QVERIFY(QDir().mkpath(base + ".aff"));
    if (setUp == "empty")
        QVERIFY(TestFiles::write(base + ".aff", "") && TestFiles::write(base + ".dic", ""));
    if (setUp == "english")
        QVERIFY(writeDictionary(base, "UTF-8", {"house", "cat"}));

    LemmaLookup lookup(base);
    QVERIFY(!lookup.isAvailable());
    QVERIFY2(lookup.errorString().contains(dir.filePath(named)), qPrintable(lookup.errorString()));
    // With no dictionary, the stem is the word itself, "диваны", not the "дива" a working lookup
    // gives.
    const LemmaLookup::Analysis analysis = lookup.analyse(QStringLiteral("диваны"));
    QVERIFY(analysis.lemmas.isEmpty());
    QCOMPARE(analysis.stem, QStringLiteral("диваны"));

    // A pool on the same base must fail too, with the very same message.
    const LemmaLookupPool pool(base);
    QVERIFY(!pool.isAvailable());
    QCOMPARE(pool.errorString(), lookup.errorString());
}

void TestLemmaLookup::dictionaryInOtherEncoding()
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("ru"));
    QVERIFY(writeDictionary(base, "KOI8-R", {"дом", "кот"}));
    LemmaLookup lookup(base);
    QVERIFY2(lookup.isAvailable(), qPrintable(lookup.errorString()));
    // "кота" is the stem "кот" plus the suffix rule's "а", so it gives the lemma "кот".
    QCOMPARE(lemmasOf(lookup.analyse(QStringLiteral("кота"))), QStringLiteral("кот"));
    // Not in KOI8-R: no lemma rather than a word made of question marks.
    QVERIFY(lookup.analyse(QStringLiteral("їжак")).lemmas.isEmpty());
}

// The stream hands words to other threads in batches and gives the results
// back in the order the words came.
void TestLemmaLookup::streamMatchesOneHandle()
{
    QStringList words;
    // 8 stems times 12 endings give 96 words. Doubling stops at 96 × 64 = 6144 words, so the
    // stream sees many repeats.
    for (const char *stem : {"диван", "стол", "красн", "куп", "ютуб", "iphone", "москв", "стал"}) {
        for (const char *ending : {"", "а", "ы", "ов", "е", "ом", "ами", "ил", "ит", "ой", "ую", "s"})
            words.append(QString::fromUtf8(stem) + QString::fromUtf8(ending));
    }
    while (words.size() < 5000)
        words += words;
    const LemmaLookupPool pool;
    LemmaAnalysisStream stream(pool);
    for (const QString &word : qAsConst(words))
        stream.add(word);
    const std::vector<LemmaLookup::Analysis> streamed = stream.finish();
    // A second way through the pool over the whole list, checked against the same per-word
    // results.
    const std::vector<LemmaLookup::Analysis> here = pool.analyseHere(words);
    QCOMPARE(int(streamed.size()), words.size());
    QCOMPARE(int(here.size()), words.size());
    for (int i = 0; i < words.size(); ++i) {
        const LemmaLookup::Analysis expected = m_lookup->analyse(words.at(i));
        QCOMPARE(streamed[i].lemmas, expected.lemmas);
        QCOMPARE(streamed[i].stem, expected.stem);
        QCOMPARE(here[i].lemmas, expected.lemmas);
        // Only every 500th word is also checked through a single pool.analyse call.
        if (i % 500 == 0)
            QCOMPARE(pool.analyse(words.at(i)).stem, expected.stem);
    }
    // A stream that was given no words must finish with an empty result.
    LemmaAnalysisStream empty(pool);
    QVERIFY(empty.finish().empty());
}

QTEST_APPLESS_MAIN(TestLemmaLookup)
#include "tst_lemmalookup.moc"
