/*
 * Table-driven test of how WordFormEntry parses one stop-word entry. Each row gives an entry text
 * and the expected rendering from describe, or "exact mode" when the entry is not accepted as an
 * expression. The first group covers folding of case and ё, the ! and + exact-form operators, a
 * trailing * for beginnings, square brackets and punctuation that joins words. The second group
 * lists texts that must fall back to exact mode.
 */
#include "wordformentry.h"

#include <QtTest>

namespace {

// "купить & =диван*": sequences joined by " & ", a "=" before an exact
// form, a "*" after a beginning.
QString describe(const WordFormEntry &entry)
{
    // Non-expression entries render as one fixed marker, so rows can name it as their expected
    // value.
    if (!entry.isExpression())
        return QStringLiteral("exact mode");
    QStringList sequences;
    for (const WordFormEntry::Sequence &sequence : entry.sequences()) {
        QStringList words;
        for (const WordFormEntry::Word &word : sequence) {
            // Each word prints in its folded spelling, with = before an exact form and * after a
            // prefix, while other words get neither; for example, "+Диван" renders as "=диван".
            words.append((word.kind == WordFormEntry::Exact ? QStringLiteral("=") : QString()) + word.folded
                         + (word.kind == WordFormEntry::Prefix ? QStringLiteral("*") : QString()));
        }
        // Words of one sequence are joined by single spaces, so "[купить !диван]" reads "купить
        // =диван".
        sequences.append(words.join(QLatin1Char(' ')));
    }
    return sequences.join(QStringLiteral(" & "));
}

} // namespace

class TestWordFormEntry : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestWordFormEntry::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Rows are written as UTF-8 literals; the lambda converts both strings so Cyrillic and Greek
    // text reach the test intact.
    const auto row = [](const char *name, const char *text, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(expected);
    };
    row("one word", "диван", "диван");
    row("case and ё folded", "Ёлка", "елка");
    row("exact form", "!диван", "=диван");
    row("exact form with a plus", "+Диван", "=диван");
    row("beginning", "диван*", "диван*");
    row("words anywhere", "купить  диван", "купить & диван");
    row("each word its own operator", "купить !диван кресл*", "купить & =диван & кресл*");
    row("brackets: side by side", "[купить !диван]", "купить =диван");
    row("brackets with spaces inside", "[ купить диван ]", "купить диван");
    // A hyphen inside a bare word yields one sequence of two words, and a ! before it applies to
    // both, as the next row expects.
    row("punctuation joins", "интернет-магазин", "интернет магазин");
    row("exact form of joined words", "!интернет-магазин", "=интернет =магазин");
    row("beginning of the last joined word", "интернет-маг*", "интернет маг*");
    row("joined words inside brackets", "[купить интернет-магазин]", "купить интернет магазин");
    row("punctuation around a word", "\"диван\",", "диван");
    row("punctuation between words", "купить - диван", "купить & диван");
    row("surrounding spaces", "  диван\t", "диван");
    row("digits are words", "iphone 15", "iphone & 15");

    // Every row from here on is expected to be rejected: stray operators, malformed brackets,
    // operators inside or before words, and texts with no word at all.
    row("lone !", "!", "exact mode");
    row("lone +", "+", "exact mode");
    row("lone *", "*", "exact mode");
    row("lone ! among words", "купить ! диван", "exact mode");
    row("! and * alone", "!*", "exact mode");
    row("empty brackets", "[]", "exact mode");
    row("brackets holding a space", "[ ]", "exact mode");
    row("unclosed bracket", "[купить диван", "exact mode");
    row("closing bracket only", "купить диван]", "exact mode");
    row("brackets not around the entry", "[купить] диван", "exact mode");
    row("nested brackets", "[[купить]]", "exact mode");
    row("operator inside a word", "c++", "exact mode");
    row("two operators", "!!диван", "exact mode");
    row("star before a word", "*диван", "exact mode");
    row("star inside a word", "ди*ван", "exact mode");
    row("no word", "- , -", "exact mode");
    row("blank", "   ", "exact mode");
    // These two rows expect text holding U+0345 or Greek iota to be rejected rather than parsed.
    row("U+0345, not a word unit but folding like one", "кот\u0345", "exact mode");
    row("iota, folding like U+0345", "ιστος", "exact mode");
}

void TestWordFormEntry::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Each row parses its text afresh, so a mismatch is reported under that row's name.
    QCOMPARE(describe(WordFormEntry(text)), expected);
}

QTEST_APPLESS_MAIN(TestWordFormEntry)
#include "tst_wordformentry.moc"
