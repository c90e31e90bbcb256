/*
 * Tests WordFormMatcher, which finds stop-word entries in a line in any word form, using a
 * WordTable of the source lines' words and a shared LemmaLookupPool dictionary. Fixed Russian rows
 * check nouns, adjectives, verbs, homonyms, ё, joined words, exact forms, prefixes and bracketed
 * sequences. Malformed entries are compared against WholeWordMatcher as the exact-mode reference.
 * Randomised rounds from WordFormSample check that adding and removing entries singly, growing the
 * source after entries, and sharing a matcher between threads give the same answers as a matcher
 * built at once. The dictionary is loaded once in initTestCase and reused by every test.
 */
#include "lemmalookuppool.h"
#include "wholewordmatcher.h"
#include "wordformfilter.h"
#include "wordformmatcher.h"
#include "wordformsample.h"

#include <QtTest>

#include <thread>

namespace {

// "entry:marked text" for each occurrence, in the matcher's order.
QString describe(const WordFormMatcher &matcher, const QString &line)
{
    QStringList parts;
    // The entry text comes from the matcher with its operators, e.g. "!диван", while the marked
    // text is the line's own characters in their original case.
    for (const WordFormMatcher::Occurrence &o : matcher.occurrences(line))
        parts.append(matcher.entry(o.entry) + QLatin1Char(':') + line.mid(o.start, o.length));
    return parts.join(QStringLiteral(" | "));
}

QString describeExact(const QStringList &entries, const QString &line)
{
    QStringList parts;
    // Case-insensitive whole-word matching serves as the exact-mode reference; the parts are
    // sorted so the result compares with sorted(describe(...)) whatever order either matcher
    // reports.
    const WholeWordMatcher exact(entries, Qt::CaseInsensitive);
    for (const WholeWordMatcher::Occurrence &o : exact.occurrences(line))
        parts.append(entries.at(o.word) + QLatin1Char(':') + line.mid(o.start, o.length));
    std::sort(parts.begin(), parts.end());
    return parts.join(QStringLiteral(" | "));
}

QString sorted(const QString &description)
{
    // SkipEmptyParts turns an empty description into an empty list, so nothing still yields an
    // empty string after sorting.
    QStringList parts = description.split(QStringLiteral(" | "), Qt::SkipEmptyParts);
    std::sort(parts.begin(), parts.end());
    return parts.join(QStringLiteral(" | "));
}

QStringList withoutDuplicates(QStringList entries)
{
    // Yields distinct, non-empty entries for places where each entry must appear once, such as
    // being removed once or turned into one exact form.
    entries.removeDuplicates();
    entries.removeAll(QString());
    return entries;
}

QString failure(const QStringList &entries, const QString &line, const QString &expected, const QString &actual)
{
    // Entries are joined with "], [" inside the outer brackets, so {"a", "b"} prints as [a], [b]
    // and an empty entry shows as [].
    return QStringLiteral("entries [%1], line \"%2\": expected {%3}, got {%4}")
        .arg(entries.join(QStringLiteral("], [")), line, expected, actual);
}

} // namespace

class TestWordFormMatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void russianCases_data();
    void russianCases();
    void malformedEntriesAsExactMode_data();
    void malformedEntriesAsExactMode();
    void coveringEntries_data();
    void coveringEntries();
    void entriesAddedAndRemovedOneByOne();
    void sourceGrowingAfterEntries();
    void exactModeLinesAreRemoved();
    void exactFormsGiveExactMode();
    void filterKeepsSourceOrder();
    void sharedBetweenThreads();
    void unavailableDictionary();

private:
    WordFormMatcher matcherFor(const QStringList &lines, const QStringList &entries) const;

    // The dictionary pool is held as const and shared by every matcher these tests build,
    // including those read from several threads at once.
    std::shared_ptr<const LemmaLookupPool> m_lookups;
};

void TestWordFormMatcher::initTestCase()
{
    m_lookups = std::make_shared<const LemmaLookupPool>();
    // QVERIFY2 stops the run with the pool's own error text if the dictionary cannot be opened,
    // since every later test depends on it.
    QVERIFY2(m_lookups->isAvailable(), qPrintable(m_lookups->errorString()));
}

WordFormMatcher TestWordFormMatcher::matcherFor(const QStringList &lines, const QStringList &entries) const
{
    // forLines gathers the words of the given lines up front; words from other lines are analysed
    // when met, which russianCases exercises with an empty source.
    return WordFormMatcher::forLines(lines, entries, m_lookups);
}

void TestWordFormMatcher::russianCases_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QStringList &entries, const char *line, const char *expected) {
        QTest::newRow(name) << entries << QString::fromUtf8(line) << QString::fromUtf8(expected);
    };
    const QStringList sofa{"диван"};
    row("noun, plural", sofa, "купить диваны", "диван:диваны");
    row("noun, genitive plural", sofa, "нет диванов", "диван:диванов");
    row("noun, two cases in a line", sofa, "о диване и диванах", "диван:диване | диван:диванах");
    // An entry written in the plural still matches other forms of its lemma, here the instrumental
    // singular.
    row("noun entry in the plural", {"диваны"}, "Диваном", "диваны:Диваном");
    row("noun, another word", sofa, "диванчик", "");
    row("noun, another word of the same stem", sofa, "дива", "");
    row("noun, inside a word", sofa, "надиван", "");
    const QStringList red{"красный"};
    row("adjective, feminine", red, "красная машина", "красный:красная");
    row("adjective, neuter", red, "красное платье", "красный:красное");
    row("adjective, plural", red, "красных", "красный:красных");
    row("adjective, capitals", red, "КРАСНОМУ", "красный:КРАСНОМУ");
    const QStringList buy{"купить"};
    row("verb, first person", buy, "куплю", "купить:куплю");
    row("verb, second person", buy, "купишь", "купить:купишь");
    row("verb, third person", buy, "где купит", "купить:купит");
    row("verb, past", buy, "купила", "купить:купила");
    row("verb, past plural", buy, "купили", "купить:купили");
    row("verb, changing stem", {"бежать"}, "бегут бежал", "бежать:бегут | бежать:бежал");
    row("homonym, as a noun", {"сталь"}, "стали", "сталь:стали");
    row("homonym, as a verb", {"стать"}, "стали", "стать:стали");
    row("homonym, the other word", {"сталь"}, "стать", "");
    // The entry "стали" has lemmas of both сталь and стать, so it covers both, while "сталь" alone
    // misses стать in the row above.
    row("homonym entry covers both", {"стали"}, "сталь и стать", "стали:сталь | стали:стать");
    row("ё in the entry", {"ёлка"}, "елки", "ёлка:елки");
    row("ё in the line", {"елка"}, "под Ёлкой", "елка:Ёлкой");
    row("exact form, ё folded", {"!ёлка"}, "елка", "!ёлка:елка");
    row("exact form, another form", {"!ёлка"}, "ёлки", "");
    row("joined words", {"интернет-магазин"}, "интернет-магазины одежды",
        "интернет-магазин:интернет-магазины");
    row("joined words, a space between", {"интернет-магазин"}, "интернет магазин", "интернет-магазин:интернет магазин");
    row("joined words, other order", {"интернет-магазин"}, "магазин интернет", "");
    row("joined words, apart", {"интернет-магазин"}, "интернет и магазин", "");
    row("Latin brand", {"iphone"}, "чехол на iPhones", "iphone:iPhones");
    row("Latin brand, capital", {"samsung"}, "Samsung galaxy", "samsung:Samsung");
    row("unknown word", {"ютуб"}, "видео на ютубе", "ютуб:ютубе");
    row("name known capitalised", {"москва"}, "доставка по Москве", "москва:Москве");
    // дивано is not a dictionary word, so this match goes by stem rather than by lemma.
    row("unknown and known words: stems", {"дивана"}, "дивано", "дивана:дивано");
    row("exact form", {"!диван"}, "Диван", "!диван:Диван");
    row("exact form, plural", {"!диван"}, "диваны", "");
    row("exact form, plus", {"+диван"}, "ДИВАН", "+диван:ДИВАН");
    const QStringList buySofa{"купить диван"};
    // Without brackets, a multi-word entry matches when every word occurs somewhere in the line,
    // in any order; each found word is reported as its own occurrence.
    row("two words, other order", buySofa, "диван купить", "купить диван:диван | купить диван:купить");
    row("two words, other forms", buySofa, "куплю диваны недорого", "купить диван:куплю | купить диван:диваны");
    row("two words, one missing", buySofa, "купить кресло", "");
    // The ! binds only to диван, and диваны fails it, so the whole entry fails even though купить
    // matches.
    row("two words, one exact, another form", {"купить !диван"}, "купить диваны", "");
    row("two words, one exact", {"купить !диван"}, "куплю диван", "купить !диван:куплю | купить !диван:диван");
    const QStringList buySofaInOrder{"[купить диван]"};
    // A bracketed entry yields one occurrence spanning its first to its last word, in order and
    // adjacent; punctuation between them is allowed, but another word is not.
    row("brackets, other forms", buySofaInOrder, "купила диваны в кредит", "[купить диван]:купила диваны");
    row("brackets, other order", buySofaInOrder, "диван купить", "");
    row("brackets, a word between", buySofaInOrder, "купить новый диван", "");
    row("brackets, punctuation between", buySofaInOrder, "купить, диван", "[купить диван]:купить, диван");
    row("brackets, twice", buySofaInOrder, "купить диван, купить диваны",
        "[купить диван]:купить диван | [купить диван]:купить диваны");
    row("beginning", {"диван*"}, "диванчик и диванный", "диван*:диванчик | диван*:диванный");
    row("beginning, the word itself", {"Диван*"}, "ДИВАН", "Диван*:ДИВАН");
    row("beginning, inside a word", {"диван*"}, "надиван", "");
    // Occurrences follow line order, not entry order: купить comes before диван in the result.
    row("several entries", {"диван", "купить"}, "купить диван", "купить:купить | диван:диван");
    // One word is reported once for each entry that covers it.
    row("one word of two entries", {"диван", "диваны"}, "диванов", "диван:диванов | диваны:диванов");
    row("no entries", {}, "купить диван", "");
    row("empty line", sofa, "", "");
}

// Each case also with the line's words missing from the table, analysed as
// they are met.
void TestWordFormMatcher::russianCases()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // The first pass builds the table from the line itself and the second from an empty source, so
    // each expected result must hold whether words were gathered ahead or looked up on demand.
    for (const QStringList &source : {QStringList{line}, QStringList()}) {
        const WordFormMatcher matcher = matcherFor(source, entries);
        QCOMPARE(describe(matcher, line), expected);
        // containsAny must agree with occurrences, true exactly when describe finds something.
        QCOMPARE(matcher.containsAny(line), !expected.isEmpty());
    }
}

void TestWordFormMatcher::malformedEntriesAsExactMode_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("matches");

    // Exact-mode entries match their raw text as a whole word: "!" matches between spaces but not
    // inside "ура!ура".
    QTest::newRow("lone !") << "!" << "ура ! ура" << true;
    QTest::newRow("lone ! in a word") << "!" << "ура!ура" << false;
    QTest::newRow("lone *") << "*" << "a * b" << true;
    QTest::newRow("empty brackets") << "[]" << "скобки [] тут" << true;
    QTest::newRow("empty brackets, none") << "[]" << "скобки тут" << false;
    QTest::newRow("unclosed bracket, as written") << "[купить диван" << "[купить диван" << true;
    QTest::newRow("unclosed bracket, words alone") << "[купить диван" << "купить диван" << false;
    QTest::newRow("operator inside a word") << "c++" << "язык C++" << true;
    QTest::newRow("operator inside a word, word alone") << "c++" << "язык c" << false;
    QTest::newRow("iota, exact letters") << "ιστος" << "ΙΣΤΟΣ" << true;
}

void TestWordFormMatcher::malformedEntriesAsExactMode()
{
    QFETCH(QString, entry);
    QFETCH(QString, line);
    QFETCH(bool, matches);
    // "кресло" sits beside the malformed entry so the matcher also holds an ordinary word-form
    // entry, and the reference gets the same two entries.
    const WordFormMatcher matcher = matcherFor({line}, {"кресло", entry});
    QCOMPARE(matcher.containsAny(line), matches);
    // Both sides are sorted, so only the set of occurrences and their spans must agree.
    QCOMPARE(sorted(describe(matcher, line)), describeExact({"кресло", entry}, line));
}

void TestWordFormMatcher::coveringEntries_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");

    // Covering entries are expected in the order they appear in the matcher's entry list.
    QTest::newRow("a form of two entries") << "Диванов" << QStringList{"диваны", "диван*"};
    QTest::newRow("exact form") << "ДИВАН" << QStringList{"диваны", "!диван", "диван*"};
    QTest::newRow("only by beginning") << "диванчик" << QStringList{"диван*"};
    // A multi-word entry covers no single word, even a form of one of its own words such as купил.
    QTest::newRow("entry of two words covers no word alone") << "купил" << QStringList();
    QTest::newRow("entry matched as in exact mode") << "c" << QStringList();
    QTest::newRow("word of an entry matched as in exact mode") << "ιστος" << QStringList{"ιστος"};
    // Only one bare word is accepted: a phrase, or a word wrapped in punctuation, gets no entries.
    QTest::newRow("not a word") << "диваны и" << QStringList();
    QTest::newRow("punctuation around") << "(диваны)" << QStringList();
    QTest::newRow("word the source lacks") << "диванах" << QStringList{"диваны", "диван*"};
}

void TestWordFormMatcher::coveringEntries()
{
    QFETCH(QString, word);
    QFETCH(QStringList, expected);
    // "диванах" is absent from these source lines, so the last row checks covering for a word
    // looked up on demand.
    const WordFormMatcher matcher = matcherFor({"Диванов ДИВАН диванчик купил", "ιστος"},
                                               {"диваны", "!диван", "купить диван", "диван*", "c++", "ιστος"});
    QCOMPARE(matcher.coveringEntries(word), expected);
}

// A click changes the matcher one entry at a time; it must end where a
// matcher built at once from the same list starts.
void TestWordFormMatcher::entriesAddedAndRemovedOneByOne()
{
    // A fixed seed makes every round repeatable; the second argument is the same withYo flag the
    // tally test passes.
    WordFormSample sample(11, true);
    for (int round = 0; round < 40; ++round) {
        const QStringList lines = sample.lines(30);
        const QStringList kept = sample.entries(lines);
        // A second draw, deduplicated, is the list the stepped matcher starts from; entries it
        // shares with kept stay and the rest are removed.
        const QStringList dropped = withoutDuplicates(sample.entries(lines));
        WordFormMatcher stepped = matcherFor(lines, dropped);
        // Entries already present from dropped are added again; the comparison below still
        // requires the same result as a matcher built straight from kept.
        for (const QString &entry : kept)
            stepped.addEntry(entry);
        for (const QString &entry : dropped) {
            // Only entries absent from kept are removed, each present once since dropped holds no
            // duplicates, so removeEntry must report success.
            if (!kept.contains(entry))
                QVERIFY(stepped.removeEntry(entry));
        }
        // Removing an entry the matcher never held reports false.
        QVERIFY(!stepped.removeEntry(QStringLiteral("нет такого")));
        const WordFormMatcher whole = matcherFor(lines, kept);
        for (const QString &line : lines) {
            // Both sides are sorted, since entries reached the stepped matcher in a different
            // order than the whole one.
            const QString expected = sorted(describe(whole, line));
            const QString actual = sorted(describe(stepped, line));
            QVERIFY2(actual == expected, qPrintable(failure(kept, line, expected, actual)));
        }
    }
}

// The streaming filter adds lines to a matcher that has its entries already,
// and a line may hold words the table lacks: the answers stay the same.
void TestWordFormMatcher::sourceGrowingAfterEntries()
{
    WordFormSample sample(12, true);
    for (int round = 0; round < 40; ++round) {
        const QStringList lines = sample.lines(40);
        const QStringList entries = sample.entries(lines);
        // The first ten lines build the table; the other thirty arrive through addSourceLines
        // after the entries are set.
        WordFormMatcher grown = matcherFor(lines.mid(0, 10), entries);
        grown.addSourceLines(lines.mid(10));
        const WordFormMatcher whole = matcherFor(lines, entries);
        // A third matcher with an empty source has to look every word up as it is met.
        const WordFormMatcher unlisted = matcherFor({}, entries);
        // Growing must leave the table as large as one built from all forty lines at once.
        QCOMPARE(grown.table().size(), whole.table().size());
        for (const QString &line : lines) {
            const QString expected = describe(whole, line);
            // Descriptions are compared unsorted here, so the order of occurrences must agree too.
            for (const WordFormMatcher *matcher : {static_cast<const WordFormMatcher *>(&grown), &unlisted}) {
                const QString actual = describe(*matcher, line);
                QVERIFY2(actual == expected, qPrintable(failure(entries, line, expected, actual)));
            }
        }
    }
}

void TestWordFormMatcher::exactModeLinesAreRemoved()
{
    WordFormSample sample(13, true);
    int removed = 0;
    int removedByFormsOnly = 0;
    for (int round = 0; round < 300; ++round) {
        const QStringList lines = sample.lines(20);
        const QStringList entries = sample.entries(lines);
        const WholeWordMatcher exact(entries, Qt::CaseInsensitive);
        const WordFormMatcher forms = matcherFor(lines, entries);
        for (const QString &line : lines) {
            const bool byForms = forms.containsAny(line);
            // Every line the exact mode removes must be removed by word forms as well; lines that
            // only word forms remove are counted separately.
            if (exact.containsAny(line)) {
                QVERIFY2(byForms, qPrintable(failure(entries, line, "a match", "none")));
                ++removed;
            } else {
                removedByFormsOnly += byForms ? 1 : 0;
            }
        }
    }
    // The sample must give both sides work.
    QVERIFY(removed > 500);
    QVERIFY(removedByFormsOnly > 500);
}

// Without ё, an exact form finds what the exact mode finds, where it finds it.
void TestWordFormMatcher::exactFormsGiveExactMode()
{
    WordFormSample sample(14, false);
    int matched = 0;
    for (int round = 0; round < 300; ++round) {
        const QStringList lines = sample.lines(20);
        // Distinct single words of the lines become exact forms by a leading !.
        const QStringList words = withoutDuplicates(sample.singleWords(lines));
        QStringList exactForms;
        for (const QString &word : words)
            exactForms.append(QLatin1Char('!') + word);
        const WordFormMatcher forms = matcherFor(lines, exactForms);
        for (const QString &line : lines) {
            const QString expected = describeExact(words, line);
            // The ! is stripped from the entry names so the description reads like
            // WholeWordMatcher's over the bare words.
            const QString actual = sorted(describe(forms, line).remove(QLatin1Char('!')));
            QVERIFY2(actual == expected, qPrintable(failure(exactForms, line, expected, actual)));
            QCOMPARE(forms.containsAny(line), !expected.isEmpty());
            matched += expected.isEmpty() ? 0 : 1;
        }
    }
    // Bounds on the number of matching lines keep the sample from matching nearly nothing or
    // nearly everything.
    QVERIFY(matched > 500 && matched < 5500);
}

void TestWordFormMatcher::filterKeepsSourceOrder()
{
    WordFormSample sample(15, true);
    const QStringList lines = sample.lines(50000);
    // The entries mix a plain word, a bracketed pair, an exact form, a ё prefix and a malformed
    // entry, so every kind takes part in one pass.
    const QStringList entries{"диван", "[купить красный]", "!iphone", "ёлка*", "c++"};
    QStringList expected;
    const WordFormMatcher matcher = matcherFor(lines, entries);
    for (const QString &line : lines) {
        if (!matcher.containsAny(line))
            expected.append(line);
    }
    // At least a thousand lines must fall on each side.
    QVERIFY(expected.size() > 1000 && expected.size() < lines.size() - 1000);
    QCOMPARE(WordFormFilter::linesWithoutStopWords(lines, matcher), expected);
    // The filter is checked with a prebuilt matcher and with the entries plus the dictionary; both
    // must keep lines in source order.
    QCOMPARE(WordFormFilter::linesWithoutStopWords(lines, entries, m_lookups), expected);
    // Equal lines, but not the list the table analysed: looked up word by word.
    QStringList copy;
    // Copying line by line gives a new list with equal content, which holdsLines shows the table
    // does not treat as its own source.
    for (const QString &line : lines)
        copy.append(line);
    QVERIFY(!matcher.table().holdsLines(copy));
    QCOMPARE(WordFormFilter::linesWithoutStopWords(copy, matcher), expected);
}

// Lines whose words the table lacks send every thread to the dictionary.
void TestWordFormMatcher::sharedBetweenThreads()
{
    WordFormSample sample(16, true);
    const QStringList lines = sample.lines(3000);
    // Three fixed entries join the sample's: a bracketed pair, a word absent from the dictionary
    // and one more plain word.
    const QStringList entries = sample.entries(lines) + QStringList{"[купить диван]", "ютуб", "квартира"};
    const WordFormMatcher listed = matcherFor(lines, entries);
    const WordFormMatcher unlisted = matcherFor({}, entries);
    QVector<bool> expected;
    // Expected answers are computed on this thread before any worker starts.
    for (const QString &line : lines)
        expected << listed.containsAny(line);

    std::vector<QVector<bool>> answers(4);
    std::vector<std::thread> threads;
    // Four threads read the matchers and lines at once: odd ones use the matcher with an empty
    // table and even ones the prebuilt one, each writing only its own answers vector.
    for (int t = 0; t < int(answers.size()); ++t) {
        threads.emplace_back([&, t] {
            for (const QString &line : lines)
                answers[t] << (t % 2 ? unlisted : listed).containsAny(line);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const QVector<bool> &answer : answers)
        QCOMPARE(answer, expected);
}

// The mode is then unavailable; asked all the same, the matcher still finds
// the exact forms and never fails.
void TestWordFormMatcher::unavailableDictionary()
{
    QTemporaryDir dir;
    // The pool is pointed at a path inside an empty temporary directory, so its dictionary files
    // cannot be found.
    WordTable table(std::make_shared<const LemmaLookupPool>(dir.filePath(QStringLiteral("missing"))));
    table.addLines({"купить диваны", "диван"});
    WordFormMatcher matcher(std::move(table));
    QVERIFY(!matcher.isAvailable());
    // The error text names the missing .aff file by its full path.
    QVERIFY(matcher.errorString().contains(dir.filePath(QStringLiteral("missing.aff"))));
    matcher.setEntries({"диван", "купить*"});
    // Without the dictionary диван no longer reaches диваны, but the prefix entry купить* still
    // finds купить.
    QCOMPARE(describe(matcher, QStringLiteral("купить диваны")), QStringLiteral("купить*:купить"));
    // A spelling that differs only in case still matches.
    QCOMPARE(describe(matcher, QStringLiteral("Диван")), QStringLiteral("диван:Диван"));
}

QTEST_APPLESS_MAIN(TestWordFormMatcher)
#include "tst_wordformmatcher.moc"
