/*
 * Checks Utf8WordMatcher, which answers on raw UTF-8 bytes whether a line holds a stop word and
 * counts its stray bytes, against WholeWordMatcher on the same line after decoding. A table of
 * known cases pins both matchers. Fixed and random rows check the stray-byte count against
 * TextEncoding's decoder. Random planted lines compare the two matchers at scale, and a last test
 * queries one matcher from four threads at once. Bytes are escaped in failure messages so broken
 * sequences stay readable.
 */
#include "plainsearch.h"
#include "textencoding.h"
#include "textsample.h"
#include "utf8wordmatcher.h"
#include "wholewordmatcher.h"

#include <QtTest>

#include <random>
#include <thread>

namespace {

QString escaped(const QByteArray &bytes)
{
    QString result;
    for (const char c : bytes) {
        // char may be signed, so bytes from 0x80 up fail the first test and are escaped; the uchar
        // cast prints them as two hex digits rather than a negative number.
        if (c >= 0x20 && c < 0x7f)
            result += QLatin1Char(c);
        else
            result += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return result;
}

// The line as the window holds it, read from UTF-8.
QString decoded(const QByteArray &line)
{
    // The count is discarded, because only the decoded text is compared.
    qint64 strayBytes = 0;
    return TextEncoding::utf8().decode(line.constData(), line.size(), &strayBytes);
}

// Stray bytes, some of them lead bytes that lose their sequence.
QByteArray withStrayBytes(QByteArray line, std::mt19937 &random)
{
    // Six bytes: sizeof counts exactly these, since a brace list adds no terminator.
    static const char stray[] = {'\xFF', '\xD0', '\xC0', '\x80', '\xE2', '\xD1'};
    // Zero to two insertions, so some lines stay unchanged; positions run from the start to just
    // past the end.
    for (int n = int(random() % 3); n > 0; --n)
        line.insert(int(random() % quint32(line.size() + 1)), stray[random() % sizeof stray]);
    return line;
}

} // namespace

// The byte matcher against the window's engine on the same lines.
class TestUtf8WordMatcher : public QObject
{
    Q_OBJECT

private slots:
    void knownCases_data();
    void knownCases();
    void strayBytesCounted_data();
    void strayBytesCounted();
    void strayBytesCountedAsDecoded_data();
    void strayBytesCountedAsDecoded();
    void matchesTheWindowsEngine_data();
    void matchesTheWindowsEngine();
    void sharedBetweenThreads();
};

void TestUtf8WordMatcher::knownCases_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("holds");

    // Each row gives the stop words, the line as UTF-8 bytes, and whether it holds a stop word.
    const auto row = [](const char *name, const QStringList &words, const QByteArray &line, bool holds) {
        QTest::newRow(name) << words << line << holds;
    };
    const QStringList cat = {"кот"};
    row("case differs", cat, "Кот в сапогах", true);
    row("at the end", cat, "купить КОТ", true);
    row("underscore is a boundary", cat, "кот_корм", true);
    row("letter after", cat, "котлета", false);
    row("letter before", cat, "скот", false);
    row("digit after", cat, "кот1", false);
    row("rejected, then counted", cat, "котик кот", true);
    row("titlo is a boundary", cat, "кот\u0483", true);
    row("thousands sign is a boundary", cat, "\u0482кот", true);
    // The length is given because the literal starts with NUL: 1 byte plus 6 for the three
    // two-byte letters.
    row("NUL is a boundary", cat, QByteArray("\0кот", 7), true);
    row("yo folds", QStringList{"ёлка"}, "ЁЛКА", true);
    row("yo is not ye", QStringList{"ёлка"}, "елка", false);
    row("palochka folds", QStringList{"\u04c0"}, "\u04cf", true);
    row("Kelvin sign in a word", QStringList{"\u212aот"}, "kот", true);
    row("long s in a word", QStringList{"\u017fun"}, "SUN", true);
    row("rounded ve in a word", QStringList{"\u1c80ода"}, "Вода", true);
    row("rounded ve in the line", QStringList{"вода"}, "\u1c80ода", true);
    row("Kelvin sign in the line", QStringList{"kot"}, "\u212aot", true);
    row("Greek in the line", cat, "кот σ", true);
    row("Greek letter glued to the word", cat, "котσ", false);
    row("word of another script", QStringList{"σ"}, "Σ кот", true);
    row("word of another script, plain line", QStringList{"σ"}, "кот", false);
    row("stray byte is a boundary", cat, "кот\xFF", true);
    row("stray byte in the word's place", cat, "к\xD0т", false);
    row("phrase", QStringList{"купить кота"}, "Купить кота дешево", true);
    row("phrase, letters follow", QStringList{"купить кота"}, "купить котага", false);
    row("hyphenated", QStringList{"кот-пёс"}, "купить КОТ-ПЁС", true);
    row("hyphenated, letter before", QStringList{"кот-пёс"}, "скот-пёс", false);
    // The x-x at 1 follows y and is rejected; the one at 3 starts inside it and is not tried, so
    // the line holds nothing.
    row("rejected occurrence hides overlapping one", QStringList{"x-x"}, "yx-x-x", false);
    row("overlapping, first counts", QStringList{"a a"}, "a a a", true);
    // The a a at 1 follows b; the one at 3 overlaps it and is hidden in the same way.
    row("a a after b", QStringList{"a a"}, "ba a a", false);
    row("leading space after a letter", QStringList{" кот"}, "купить кот", false);
    row("leading space after a comma", QStringList{" кот"}, "купить, кот", true);
    row("no word character", QStringList{"-"}, "a - b", true);
    row("no word character, inside a word", QStringList{"-"}, "a-b", false);
    // An empty stop word matches nothing, not even an empty line.
    row("empty word", QStringList{""}, "кот", false);
    row("empty word, empty line", QStringList{""}, "", false);
    row("no words", QStringList(), "кот", false);
    row("U+0345 before the word", QStringList{"ιкот"}, "\u0345кот", true);
    row("Cyrillic supplement is a letter", cat, "\u0501кот", false);
}

void TestUtf8WordMatcher::knownCases()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, line);
    QFETCH(bool, holds);

    // The table also pins down the engine it must agree with.
    QCOMPARE(WholeWordMatcher(words, Qt::CaseInsensitive).containsAny(decoded(line)), holds);
    // The byte overload and the QString overload must each agree with the table.
    const Utf8WordMatcher matcher(words);
    qint64 strayBytes = 0;
    QCOMPARE(matcher.holdsStopWord(line.constData(), line.size(), &strayBytes), holds);
    QCOMPARE(matcher.holdsStopWord(decoded(line)), holds);
}

void TestUtf8WordMatcher::strayBytesCounted_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("strayBytes");

    QTest::newRow("plain line") << QStringList{"кот"} << QByteArray("кот пёс") << 0;
    // The count covers the whole line, around the word as well as after it.
    QTest::newRow("stray bytes") << QStringList{"кот"} << QByteArray("\xFFкот\xD0 \x80") << 3;
    // The count goes on past the stop word, so an early answer must still scan the rest of the
    // line.
    QTest::newRow("stray bytes after a stop word") << QStringList{"кот"} << QByteArray("кот \xFF\xD0") << 2;
    QTest::newRow("no words") << QStringList() << QByteArray("\xFFкот\xD0 \x80") << 3;
    // A sequence cut off by the end of the line counts each of its bytes.
    QTest::newRow("cut sequence at the end") << QStringList() << QByteArray("a\xE2\x82") << 2;
}

void TestUtf8WordMatcher::strayBytesCounted()
{
    QFETCH(QStringList, words);
    QFETCH(QByteArray, line);
    QFETCH(int, strayBytes);

    qint64 counted = 0;
    // The answer is ignored; the counter starts at 0, so afterwards it holds the count alone.
    Utf8WordMatcher(words).holdsStopWord(line.constData(), line.size(), &counted);
    QCOMPARE(counted, qint64(strayBytes));
}

void TestUtf8WordMatcher::strayBytesCountedAsDecoded_data()
{
    QTest::addColumn<QStringList>("words");

    QTest::newRow("no words") << QStringList();
    // With a as a stop word most lines hold it early, so the count must still cover the bytes
    // after the match.
    QTest::newRow("a word that ends most lines early") << QStringList{"a"};
}

// Random pieces of UTF-8, whole and broken, in lines long enough to be
// checked eight bytes at a time.
void TestUtf8WordMatcher::strayBytesCountedAsDecoded()
{
    QFETCH(QStringList, words);
    // Fourteen pieces; the first four are whole characters, and the rest are taken as they stand,
    // whole or broken.
    static const QByteArray pieces[] = {"a", " ", "ж", "Ё", "€", "\xF0\x9F\x98\x80", "\xD0", "\xE2\x82", "\x80",
                                        "\xC0\x80", "\xC1", "\xFF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    const Utf8WordMatcher matcher(words);
    // A fixed seed, so a failing line comes back on every run.
    std::mt19937 random(5);
    for (int round = 0; round < 5000; ++round) {
        QByteArray line;
        // Up to 39 pieces; two picks in three come from the first four pieces and the rest from
        // all fourteen.
        for (int n = int(random() % 40); n > 0; --n)
            line += random() % 3 ? pieces[random() % 4] : pieces[random() % (sizeof pieces / sizeof *pieces)];
        qint64 expected = 0;
        // The reference count is what the decoder reports for the same bytes.
        TextEncoding::utf8().decode(line.constData(), line.size(), &expected);
        qint64 counted = 0;
        matcher.holdsStopWord(line.constData(), line.size(), &counted);
        if (counted != expected)
            QFAIL(qPrintable(QStringLiteral("line \"%1\": %2 stray bytes, not %3").arg(escaped(line)).arg(expected).arg(counted)));
    }
}

void TestUtf8WordMatcher::matchesTheWindowsEngine_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("alphabet");
    for (quint32 seed : {1u, 2u, 3u}) {
        QTest::addRow("mixed, seed %u", seed) << seed << int(TextSample::Mixed);
        QTest::addRow("Cyrillic, seed %u", seed) << seed << int(TextSample::Cyrillic);
    }
}

// The random lines of the engine's own comparison, as UTF-8 bytes with
// some stray bytes thrown in.
void TestUtf8WordMatcher::matchesTheWindowsEngine()
{
    QFETCH(quint32, seed);
    QFETCH(int, alphabet);
    TextSample sample(seed, TextSample::Alphabet(alphabet));
    std::mt19937 random(seed);
    for (int round = fuzzRounds(600); round > 0; --round) {
        QStringList words;
        // Each round draws 48 lines with stop words planted in them, and both matchers are built
        // on the same words.
        const QStringList lines = sample.plantedLines(48, &words);
        const WholeWordMatcher engine(words, Qt::CaseInsensitive);
        const Utf8WordMatcher matcher(words);
        for (const QString &text : qAsConst(lines)) {
            // One line in eight gets stray bytes; the others are plain UTF-8.
            const QByteArray line = random() % 8 ? text.toUtf8() : withStrayBytes(text.toUtf8(), random);
            qint64 strayBytes = 0;
            // The decoded line is what the window would hold, so the engine's answer on it is the
            // reference.
            const bool expected = engine.containsAny(decoded(line));
            // The message only on a failure: building it takes longer than the check.
            if (matcher.holdsStopWord(line.constData(), line.size(), &strayBytes) != expected)
                QFAIL(qPrintable(QStringLiteral("line \"%1\", words \"%2\": expected %3")
                                     .arg(escaped(line), escaped(words.join(QLatin1Char('|')).toUtf8()))
                                     .arg(expected)));
        }
    }
}

// Worker threads ask at once; the matcher keeps no state between calls.
void TestUtf8WordMatcher::sharedBetweenThreads()
{
    // Seed 7 and 2000 lines, with the reference answers computed up front on the main thread.
    TextSample sample(7, TextSample::Cyrillic);
    QStringList words;
    const QStringList lines = sample.plantedLines(2000, &words);
    const WholeWordMatcher engine(words, Qt::CaseInsensitive);
    const Utf8WordMatcher matcher(words);
    QVector<bool> expected;
    for (const QString &line : qAsConst(lines))
        expected << engine.containsAny(decoded(line.toUtf8()));

    // Sized before any thread starts, so the vector never reallocates and each answer reference
    // taken by a lambda stays valid until the join.
    std::vector<QVector<bool>> answers(4);
    std::vector<std::thread> threads;
    for (QVector<bool> &answer : answers) {
        // Captured by reference: answer is this thread's own vector, while lines and matcher are
        // shared and only read.
        threads.emplace_back([&] {
            // Each thread has its own counter, so the matcher is the only shared object it calls.
            qint64 strayBytes = 0;
            for (const QString &line : qAsConst(lines)) {
                const QByteArray bytes = line.toUtf8();
                answer << matcher.holdsStopWord(bytes.constData(), bytes.size(), &strayBytes);
            }
        });
    }
    // Joined before comparing, so every answer is complete.
    for (std::thread &thread : threads)
        thread.join();
    for (const QVector<bool> &answer : answers)
        QCOMPARE(answer, expected);
}

QTEST_APPLESS_MAIN(TestUtf8WordMatcher)
#include "tst_utf8wordmatcher.moc"
