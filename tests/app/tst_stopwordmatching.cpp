/*
 * Checks StopWordMatching, which marks and filters lines by stop words, either exactly or, after
 * setWordForms(true), by word forms found through a background analysis of the source. One test
 * replaces the source twice during an analysis and counts matchingChanged signals. Another changes
 * the stop words of an already analysed matching and compares marks, filtering and coveringEntries
 * with a matching that had the final list from the start. The last checks that marks stay empty in
 * exact mode and before the first analysis is ready. marksOf flattens marks into one string so
 * whole results compare at once.
 */
#include "stopwordmatching.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Nine lines in three rows of three; source.mid(0, 3) and mid(3, 3) below take the first and
// second rows.
const QStringList source = {
    QStringLiteral("купить диван"),  QStringLiteral("диваны недорого"), QStringLiteral("кухонный стол"),
    QStringLiteral("куплю стол"),    QStringLiteral("новые стулья"),    QStringLiteral("стул и столы"),
    QStringLiteral("диван диван"),   QStringLiteral("шкаф-купе"),       QStringLiteral("Шкафы"),
};

// The marks of every line as "start+length", lines separated by '|'.
QString marksOf(const StopWordMatching &matching, const QStringList &lines)
{
    QStringList shown;
    for (const QString &line : lines) {
        QStringList marks;
        for (const KeywordSyntaxHighlighter::Mark &mark : matching.marks(line))
            marks << QStringLiteral("%1+%2").arg(mark.start).arg(mark.length);
        // A line without marks adds an empty string, so each line keeps its place between the '|'
        // separators.
        shown << marks.join(' ');
    }
    return shown.join('|');
}

// Twenty distinct entries, so a single setStopWords call can add or drop many at once.
QStringList manyWords()
{
    QStringList words;
    for (int i = 0; i < 20; ++i)
        words << QStringLiteral("слово%1").arg(i);
    return words;
}

} // namespace

// The word-form matching the window uses: each source analysed in the
// background with the newest one winning, and a matcher updated entry by
// entry that answers as one built from the whole list.
class TstStopWordMatching : public QObject
{
    Q_OBJECT

private slots:
    void newestSourceWins();
    void stepChangesMatchRebuild_data();
    void stepChangesMatchRebuild();
    void exactModeHasNoMarks();
};

// Sources set while one is analysed are not analysed in turn: the first
// one's analysis is dropped, the last one's taken, once.
void TstStopWordMatching::newestSourceWins()
{
    StopWordMatching matching;
    QSignalSpy ready(&matching, &StopWordMatching::matchingChanged);
    matching.setStopWords({QStringLiteral("стол")});
    matching.setSource(source.mid(0, 3));
    QVERIFY(matching.setWordForms(true));
    // Both calls come while the first analysis may still run; only the last source should be
    // analysed to the end.
    matching.setSource(source.mid(3, 3));
    matching.setSource(source);
    QVERIFY(ready.wait(30000));
    // The extra wait gives a late second signal time to arrive, so a count of one shows the
    // earlier analyses were dropped.
    QTest::qWait(200);
    QCOMPARE(ready.count(), 1);
    // Three lines are removed from the full source, so the answer rests on the analysis of the
    // whole source, not of its first three lines.
    QCOMPARE(matching.linesWithoutStopWords(source, {QStringLiteral("стол")}),
             (QStringList{QStringLiteral("купить диван"), QStringLiteral("диваны недорого"),
                          QStringLiteral("новые стулья"), QStringLiteral("диван диван"), QStringLiteral("шкаф-купе"),
                          QStringLiteral("Шкафы")}));
}

void TstStopWordMatching::stepChangesMatchRebuild_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("one added") << QStringList{"стол"} << QStringList{"стол", "диван"};
    QTest::newRow("one removed") << QStringList{"стол", "диван"} << QStringList{"диван"};
    QTest::newRow("one copy of two removed") << QStringList{"диван", "стол", "диван"} << QStringList{"стол", "диван"};
    QTest::newRow("entry of two words") << QStringList{"стол"} << QStringList{"стол", "купить диван"};
    QTest::newRow("exact form and brackets") << QStringList{"!диван"} << QStringList{"[купить диван]", "!стол"};
    QTest::newRow("emptied") << QStringList{"стол", "диван", "шкаф"} << QStringList{};
    QTest::newRow("many at once") << QStringList{"стол"} << manyWords() + QStringList{"шкаф", "стул"};
    QTest::newRow("many gone at once") << manyWords() + QStringList{"шкаф", "диван"} << QStringList{"диван"};
}

void TstStopWordMatching::stepChangesMatchRebuild()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    StopWordMatching stepped;
    stepped.setSource(source);
    QVERIFY(stepped.setWordForms(true));
    // After the analysis is ready, both setStopWords calls change an existing matcher entry by
    // entry.
    stepped.waitForAnalysis();
    QVERIFY(stepped.isReady());
    stepped.setStopWords(before);
    stepped.setStopWords(after);

    // This one receives the final list before word forms are switched on, so its matcher is built
    // in one go from the whole list.
    StopWordMatching rebuilt;
    rebuilt.setSource(source);
    rebuilt.setStopWords(after);
    QVERIFY(rebuilt.setWordForms(true));
    rebuilt.waitForAnalysis();

    QCOMPARE(marksOf(stepped, source), marksOf(rebuilt, source));
    QCOMPARE(stepped.linesWithoutStopWords(source, after), rebuilt.linesWithoutStopWords(source, after));
    // coveringEntries is also compared for a word not in the list as written, so both matchers
    // must resolve word forms alike.
    QCOMPARE(stepped.coveringEntries(QStringLiteral("столы")), rebuilt.coveringEntries(QStringLiteral("столы")));
}

// The window's exact marking stays the highlighter's own, also until the
// first analysis is ready.
void TstStopWordMatching::exactModeHasNoMarks()
{
    StopWordMatching matching;
    matching.setSource(source);
    matching.setStopWords({QStringLiteral("стол")});
    QVERIFY(matching.marks(QStringLiteral("кухонный стол")).isEmpty());
    QVERIFY(matching.setWordForms(true));
    // Switching on starts the analysis without finishing it, so marks are still empty until
    // waitForAnalysis returns.
    QVERIFY(!matching.isReady());
    QVERIFY(matching.marks(QStringLiteral("кухонный стол")).isEmpty());
    matching.waitForAnalysis();
    QCOMPARE(matching.marks(QStringLiteral("кухонный стол")).size(), 1);
    QVERIFY(matching.setWordForms(false));
    QVERIFY(matching.marks(QStringLiteral("кухонный стол")).isEmpty());
    const QStringList lines{QStringLiteral("столы"), QStringLiteral("стол")};
    // Back in exact mode, filtering is literal: "столы" survives while the identical "стол" is
    // removed.
    QCOMPARE(matching.linesWithoutStopWords(lines, {QStringLiteral("стол")}), QStringList{QStringLiteral("столы")});
}

QTEST_GUILESS_MAIN(TstStopWordMatching)
#include "tst_stopwordmatching.moc"
