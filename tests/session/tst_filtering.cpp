/*
 * Runs the stop-word filter end to end: each test loads source lines into a fresh window, puts the
 * stop words straight into the stop-word model, clicks the process button and reads back the
 * result lines. The data rows set out the matching rules. A stop word is matched regardless of
 * case and drops its line unless a letter or digit touches it on either side. Spaces, punctuation
 * and the underscore count as boundaries, and letters or digits of other scripts, including
 * superscript digits, block a match. Further tests cover an empty stop list, clearing the source,
 * repeating a run, and a line far beyond the part of the source the editor holds.
 */
#include "stringlisttextedit.h"
#include "windowfixture.h"

#include <QStringListModel>
#include <QTextDocument>
#include <QtTest>

// Filtering through the real window: the source comes from a file, the stop
// words from the model, and the process button runs the pass.
class TstFiltering : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keepsOrDropsLine_data();
    void keepsOrDropsLine();
    void withoutStopWordsResultEqualsSource();
    void emptySourceEmptiesResult();
    void secondRunGivesSameResult();
    void filtersLinesFarBeyondLoadedWindow();

private:
    // Replaces the model's whole list, so the words of an earlier call do not carry over.
    void setStopWords(const QStringList &words);
    // One click on the process button, then the result as lines.
    QStringList process();
};

void TstFiltering::initTestCase()
{
    enterCaseDirectory();
}

void TstFiltering::init()
{
    createWindow();
    showWindow();
}

void TstFiltering::cleanup()
{
    leaveWorkDirectory();
}

void TstFiltering::setStopWords(const QStringList &words)
{
    stopWordsModel()->setStringList(words);
}

QStringList TstFiltering::process()
{
    click(QStringLiteral("btnProcessSourceText"));
    return resultLines();
}

void TstFiltering::keepsOrDropsLine_data()
{
    QTest::addColumn<QStringList>("stopWords");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("kept");

    const QStringList cat{QStringLiteral("кот")};
    QTest::newRow("capitalised at start") << cat << QStringLiteral("Кот в сапогах") << false;
    QTest::newRow("at end") << cat << QStringLiteral("купить кот") << false;
    QTest::newRow("before comma") << cat << QStringLiteral("кот,") << false;
    QTest::newRow("underscore is a boundary") << cat << QStringLiteral("кот_корм") << false;
    QTest::newRow("whole line") << cat << QStringLiteral("кот") << false;
    QTest::newRow("letters after") << cat << QStringLiteral("котлета") << true;
    QTest::newRow("letter before") << cat << QStringLiteral("скот") << true;
    QTest::newRow("digit after") << cat << QStringLiteral("кот1") << true;
    QTest::newRow("digit before") << cat << QStringLiteral("1кот") << true;
    // The occurrence inside "котик" is rejected because a letter follows it, but the later
    // standalone "кот" still drops the line.
    QTest::newRow("rejected then counted") << cat << QStringLiteral("котик кот") << false;
    // In "yx-x-x" the occurrence at index 1 is rejected because 'y' comes before it. The
    // overlapping one at index 3 is never tried, because the search resumes after the end of the
    // rejected occurrence, so the line is kept.
    QTest::newRow("search resumes after rejected occurrence")
        << QStringList{QStringLiteral("x-x")} << QStringLiteral("yx-x-x") << true;
    QTest::newRow("two words, other case")
        << QStringList{QStringLiteral("купить кота")} << QStringLiteral("Купить кота дешево") << false;
    QTest::newRow("two words, longer second word")
        << QStringList{QStringLiteral("купить кота")} << QStringLiteral("купить котага") << true;
    // The leading space is part of the word: it matches the space in "купить кот", but the letter
    // 'ь' before that space blocks the match.
    QTest::newRow("leading space after letter")
        << QStringList{QStringLiteral(" кот")} << QStringLiteral("купить кот") << true;

    // Variants of a word that differ only in case behave exactly like a single entry.
    const QStringList caseTwins{QStringLiteral("кот"), QStringLiteral("КОТ")};
    QTest::newRow("case twins drop like one") << caseTwins << QStringLiteral("Кот в сапогах") << false;
    QTest::newRow("case twins keep like one") << caseTwins << QStringLiteral("котлета") << true;

    // An empty stop word never drops a line by itself, whatever the line starts with; next to
    // "кот", only "кот" decides, whatever its position in the list.
    const QStringList empty{QString()};
    const QStringList emptyAndCat{QString(), QStringLiteral("кот")};
    QTest::newRow("empty word, empty line") << empty << QString() << true;
    QTest::newRow("empty word, punctuation first") << empty << QStringLiteral(",кот") << true;
    QTest::newRow("empty word, space first") << empty << QStringLiteral(" кот") << true;
    QTest::newRow("empty word, letter first") << empty << QStringLiteral("кот") << true;
    QTest::newRow("empty word among others, empty line") << emptyAndCat << QString() << true;
    QTest::newRow("empty word among others, punctuation first") << emptyAndCat << QStringLiteral("!") << true;
    QTest::newRow("empty word among others, match") << emptyAndCat << QStringLiteral("-кот-") << false;
    QTest::newRow("empty word last, match") << QStringList{QStringLiteral("кот"), QString()}
                                            << QStringLiteral(" кот") << false;

    // Inner and outer spaces must match exactly. In "где купить  кот дешево" the spaced word is
    // found, but the letters 'е' and 'д' just outside its outer spaces block the match, so the
    // line is kept.
    const QStringList spaced{QStringLiteral(" купить  кот ")};
    QTest::newRow("spaced word, bare line") << spaced << QStringLiteral("купить кот") << true;
    QTest::newRow("spaced word, single inner space") << spaced << QStringLiteral("где купить кот дешево") << true;
    QTest::newRow("spaced word, letters outside spaces")
        << spaced << QStringLiteral("где купить  кот дешево") << true;
    QTest::newRow("spaced word, exact spacing") << spaced << QStringLiteral("где  купить  кот  дешево") << false;
    QTest::newRow("spaced word, at both ends") << spaced << QStringLiteral(" купить  кот ") << false;

    // Letters of Greek, accented Latin and CJK count as word characters, as do superscript digits.
    QTest::newRow("Greek letter before") << cat << QStringLiteral("αкот") << true;
    QTest::newRow("Greek letter after") << cat << QStringLiteral("котω") << true;
    QTest::newRow("Latin with diacritic before") << cat << QStringLiteral("éкот") << true;
    QTest::newRow("Latin with diacritic after, Latin word")
        << QStringList{QStringLiteral("cat")} << QStringLiteral("catñ") << true;
    QTest::newRow("CJK before") << cat << QStringLiteral("中кот") << true;
    QTest::newRow("CJK after") << cat << QStringLiteral("кот中") << true;
    QTest::newRow("superscript two after") << cat << QStringLiteral("кот²") << true;
    QTest::newRow("superscript three before") << cat << QStringLiteral("³кот") << true;
    QTest::newRow("Latin word among Cyrillic") << QStringList{QStringLiteral("cat")} << QStringLiteral("кот cat")
                                               << false;
    QTest::newRow("surrogate pair before") << cat << QStringLiteral("𝐀кот") << false;
    QTest::newRow("surrogate pair after") << cat << QStringLiteral("кот𝐀") << false;
}

void TstFiltering::keepsOrDropsLine()
{
    QFETCH(QStringList, stopWords);
    QFETCH(QString, line);
    QFETCH(bool, kept);

    // Neighbouring lines show that only the tested line is concerned.
    const QStringList source{QStringLiteral("до"), line, QStringLiteral("после")};
    loadSource(source);
    setStopWords(stopWords);

    const QStringList expected = kept ? source : QStringList{QStringLiteral("до"), QStringLiteral("после")};
    QCOMPARE(process(), expected);
    // Processing leaves both the source and the stop-word list as they were.
    QCOMPARE(sourceLines(), source);
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
}

void TstFiltering::withoutStopWordsResultEqualsSource()
{
    // With no stop words, empty lines, lines of spaces and repeated lines all pass through in
    // place.
    const QStringList source{QString(), QStringLiteral("кот"), QString(), QStringLiteral("кот"),
                             QStringLiteral("  "), QString()};
    loadSource(source);
    QCOMPARE(process(), source);
}

void TstFiltering::emptySourceEmptiesResult()
{
    loadSource({QStringLiteral("пёс"), QStringLiteral("кот")});
    setStopWords({QStringLiteral("кот")});
    QCOMPARE(process(), QStringList{QStringLiteral("пёс")});

    // Clearing the source and processing again must also clear the earlier result "пёс".
    click(QStringLiteral("btnClearSourceText"));
    QCOMPARE(sourceLines(), QStringList());
    QCOMPARE(process(), QStringList());
}

void TstFiltering::secondRunGivesSameResult()
{
    const QStringList source{QStringLiteral("купить кот"), QStringLiteral("котлета"), QString(),
                             QStringLiteral("котлета")};
    const QStringList expected{QStringLiteral("котлета"), QString(), QStringLiteral("котлета")};
    loadSource(source);
    setStopWords({QStringLiteral("кот")});
    QCOMPARE(process(), expected);
    // A second run gives the same lines, so each run works from the source and not from the
    // previous result.
    QCOMPARE(process(), expected);
}

void TstFiltering::filtersLinesFarBeyondLoadedWindow()
{
    // 5200 numbered lines, with the two test lines at index 5000 and 5001.
    const int farLine = 5000;
    QStringList source;
    for (int i = 0; i < farLine + 200; ++i)
        source << QStringLiteral("строка %1").arg(i);
    source[farLine] = QStringLiteral("далеко кот");
    source[farLine + 1] = QStringLiteral("далеко котлета");
    loadSource(source);
    // The editor does not hold the far lines, so a correct result shows that filtering reads the
    // whole loaded source and not the editor text.
    QVERIFY(!editor(QStringLiteral("edtSourceText"))->document()->toPlainText().contains(QStringLiteral("далеко")));
    setStopWords({QStringLiteral("кот")});

    QStringList expected = source;
    expected.removeAt(farLine);
    const QStringList result = process();
    // The sizes are compared first, so a dropped or extra line gives a short failure message
    // before the full-list comparison.
    QCOMPARE(result.size(), expected.size());
    QCOMPARE(result, expected);
    QCOMPARE(result.at(farLine), QStringLiteral("далеко котлета"));
}

QTEST_MAIN(TstFiltering)
#include "tst_filtering.moc"
