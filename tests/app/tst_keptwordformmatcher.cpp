/*
 * Checks that KeptWordFormMatcher, which keeps one word-form matcher across tallies, always yields
 * the same StopWordTally as a matcher built from scratch for the same lines and entries, and that
 * madeAnew reports whether the last tally rebuilt it. Each data row starts from a tally over
 * furniture, then tallies again after changing the entries, the lines or the round, or after a
 * release. The reference comes from fresh, which builds with WordFormMatcher::forLines and
 * EntryMatcher::wordForms over the single LemmaLookupPool made in initTestCase. Further slots
 * cover a tally stopped before it starts and two tallies running at once on one kept matcher.
 */
#include "entrymatcher.h"
#include "keptwordformmatcher.h"
#include "lemmalookuppool.h"
#include "wordformmatcher.h"

#include <QtConcurrent>
#include <QtTest>

namespace {

// The null QString puts a line with no text into the source, so counting and removal also cover
// it.
const QStringList furniture{"купить диваны", "красный диван", "куплю кота", "под елкой", QString(), "кухонный стол"};
// No line here equals a furniture line, so switching to this list is a real change of source.
const QStringList others{"столы и стулья", "диванчик", "ёлки зелёные"};

// Counts, counts alone and removed lines with their reasons, comparable at once.
QString shown(const StopWordTally &tally)
{
    QStringList removed;
    for (const StopWordTally::Removed &r : tally.removed)
        removed << QStringLiteral("%1:%2").arg(r.line).arg(r.entry);
    const auto numbers = [](const QVector<int> &values) {
        QStringList texts;
        for (int value : values)
            texts << QString::number(value);
        return texts.join(',');
    };
    // The three-argument arg fills %1 to %3 and the chained arg fills the lowest remaining marker,
    // %4, with the completion state.
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(numbers(tally.matched), numbers(tally.matchedAlone), removed.join(' '))
        .arg(tally.complete ? "complete" : "stopped");
}

} // namespace

// The word-form matcher the recounts keep between them: after any change it
// must count as one made for that source and list alone, and it is made anew
// only when the source, the dictionary or the round changes.
class TstKeptWordFormMatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followsEachChange_data();
    void followsEachChange();
    void stoppedCountKeepsTheMatcher();
    void callsAtOnceTakeTurns();

private:
    QString fresh(const QStringList &lines, const QStringList &entries) const;

    // Made once in initTestCase and shared by every kept and fresh matcher, so both sides look
    // words up in the same dictionary.
    std::shared_ptr<const LemmaLookupPool> m_lookups;
};

void TstKeptWordFormMatcher::initTestCase()
{
    m_lookups = std::make_shared<const LemmaLookupPool>();
    // A failing initTestCase stops the remaining slots, so no case runs without the dictionary.
    QVERIFY2(m_lookups->isAvailable(), qPrintable(m_lookups->errorString()));
}

QString TstKeptWordFormMatcher::fresh(const QStringList &lines, const QStringList &entries) const
{
    // The reference is built for exactly these lines and entries with nothing kept, so any state
    // left over in the kept matcher would show as a difference.
    const auto matcher = std::make_shared<WordFormMatcher>(WordFormMatcher::forLines(lines, entries, m_lookups));
    return shown(StopWordTally::count(lines, EntryMatcher::wordForms(entries, matcher)));
}

void TstKeptWordFormMatcher::followsEachChange_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<quint64>("round");
    QTest::addColumn<bool>("releasedBetween");
    QTest::addColumn<bool>("madeAnew");

    const QStringList first{"диван", "кот"};
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("слово%1").arg(i);

    // Rows with the furniture source, round 0 and no release change only the entry list and expect
    // an update; the last four change source, round or release and expect a rebuild.
    QTest::newRow("an entry added") << furniture << first + QStringList{"стол"} << quint64(0) << false << false;
    QTest::newRow("an entry removed") << furniture << QStringList{"кот"} << quint64(0) << false << false;
    QTest::newRow("an entry repeated, one of two gone")
        << furniture << QStringList{"кот", "диван", "кот"} << quint64(0) << false << false;
    QTest::newRow("many entries at once") << furniture << many + QStringList{"елка", "стол"} << quint64(0) << false
                                          << false;
    QTest::newRow("list emptied") << furniture << QStringList() << quint64(0) << false << false;
    QTest::newRow("another source") << others << first << quint64(0) << false << true;
    QTest::newRow("a line added to the source") << furniture + QStringList{"диваны"} << first << quint64(0) << false
                                                << true;
    QTest::newRow("another round, as a switch back on") << furniture << first << quint64(1) << false << true;
    QTest::newRow("released, as in exact mode") << furniture << first << quint64(0) << true << true;
}

void TstKeptWordFormMatcher::followsEachChange()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    QFETCH(quint64, round);
    QFETCH(bool, releasedBetween);
    QFETCH(bool, madeAnew);

    KeptWordFormMatcher kept;
    const QStringList firstEntries{"диван", "кот"};
    QCOMPARE(shown(kept.tally({m_lookups, 0, furniture, firstEntries})), fresh(furniture, firstEntries));
    // The first tally of a new KeptWordFormMatcher has nothing to keep, so it must build.
    QVERIFY(kept.madeAnew());
    if (releasedBetween)
        kept.release();

    QCOMPARE(shown(kept.tally({m_lookups, round, lines, entries})), fresh(lines, entries));
    // madeAnew describes only the second tally, after the entries, lines, round or release of this
    // row.
    QCOMPARE(kept.madeAnew(), madeAnew);
}

// A count superseded before it starts leaves the matcher as it was: the
// next one updates it rather than analysing the source again.
void TstKeptWordFormMatcher::stoppedCountKeepsTheMatcher()
{
    KeptWordFormMatcher kept;
    kept.tally({m_lookups, 0, furniture, {"диван"}});
    // The flag is already set when the tally is called, so the tally gives up without counting and
    // its result is not complete.
    const std::atomic_bool stop(true);
    QVERIFY(!kept.tally({m_lookups, 0, others, {"стол"}}, &stop).complete);
    // Even though this call asked for the others source, the matcher kept from the furniture tally
    // is not replaced.
    QVERIFY(!kept.madeAnew());

    QCOMPARE(shown(kept.tally({m_lookups, 0, furniture, {"кот"}})), fresh(furniture, {"кот"}));
    // Back on furniture with a new entry list, the kept matcher is updated, not rebuilt, and still
    // counts like a fresh one.
    QVERIFY(!kept.madeAnew());
}

// Each count reads the matcher that the other would change; taking turns,
// each still counts its own list.
void TstKeptWordFormMatcher::callsAtOnceTakeTurns()
{
    QStringList lines;
    // 300 copies give 1800 lines, making each tally long enough for the two calls to overlap.
    for (int i = 0; i < 300; ++i)
        lines += furniture;
    const QStringList one{"диван", "кот"};
    const QStringList other{"стол", "елка", "купить"};
    const QString expectedOne = fresh(lines, one);
    const QString expectedOther = fresh(lines, other);
    KeptWordFormMatcher kept;

    // Each round starts one tally on a pool thread and runs the other here at once; result()
    // blocks until the worker is done.
    for (int round = 0; round < 20; ++round) {
        QFuture<QString> first = QtConcurrent::run([&] { return shown(kept.tally({m_lookups, 0, lines, one})); });
        const QString second = shown(kept.tally({m_lookups, 0, lines, other}));
        QCOMPARE(second, expectedOther);
        QCOMPARE(first.result(), expectedOne);
    }
}

QTEST_APPLESS_MAIN(TstKeptWordFormMatcher)
#include "tst_keptwordformmatcher.moc"
