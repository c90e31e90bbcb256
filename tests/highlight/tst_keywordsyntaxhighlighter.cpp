/*
 * Tests KeywordSyntaxHighlighter on a QTextDocument by reading back the format ranges it leaves in
 * each block's layout and printing them as text, so each data row states its marks as
 * "start+length:format". Formats are named through namedFormats(), whose "kw" and "line" entries
 * are the highlighter's default keyword and line formats. Table-driven tests cover word-boundary
 * matching, case sensitivity and the whole-line format. The change tables share checkChange(),
 * which counts highlightBlock passes and keywordsChanged() notifications through
 * CountingHighlighter, and the last tests set a mark finder that replaces keyword matching.
 */
#include "keywordsyntaxhighlighter.h"

#include <QPair>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVector>
#include <QtTest>

#include <functional>

using Action = std::function<void(KeywordSyntaxHighlighter &)>;
// Keyword and the name of its format in namedFormats().
using KeywordList = QVector<QPair<QString, QString>>;
// Registering both types lets QTest data columns and QFETCH carry the lambdas and the keyword
// lists.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(KeywordList)

namespace {

QTextCharFormat background(Qt::GlobalColor color)
{
    QTextCharFormat format;
    format.setBackground(QBrush(color, Qt::SolidPattern));
    return format;
}

// Must equal the highlighter's default keyword format; initialState() checks this, and every "kw"
// expectation depends on it.
QTextCharFormat initialKeywordFormat()
{
    QTextCharFormat format;
    format.setFontItalic(true);
    format.setFontUnderline(true);
    return format;
}

QTextCharFormat initialLineFormat()
{
    QTextCharFormat format;
    format.setFontUnderline(true);
    return format;
}

// Data rows use these names both to pick a keyword's format and, through formatName(), to print
// marks back; the four formats differ, so each name maps back to itself.
QMap<QString, QTextCharFormat> namedFormats()
{
    return {
        {"kw", initialKeywordFormat()},
        {"line", initialLineFormat()},
        {"red", background(Qt::red)},
        {"blue", background(Qt::blue)},
    };
}

QString formatName(const QTextCharFormat &format)
{
    const QMap<QString, QTextCharFormat> named = namedFormats();
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        // Formats compare by their properties; a range whose format matches no named one prints as
        // "?", which makes an unexpected format visible in a failed comparison.
        if (it.value() == format)
            return it.key();
    }
    return QStringLiteral("?");
}

// "start+length:format" per range, ranges separated by spaces, blocks by '|'.
QString marks(const QTextDocument &document)
{
    QStringList blocks;
    // Every block adds an entry even when it has no ranges, so "|0+6:kw" means an unmarked first
    // block and a marked second one.
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        QStringList ranges;
        // QSyntaxHighlighter puts its formats among the layout's format ranges, which are what
        // this reads back.
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            ranges << QStringLiteral("%1+%2:%3").arg(range.start).arg(range.length).arg(formatName(range.format));
        blocks << ranges.join(' ');
    }
    return blocks.join('|');
}

// Laid out as in a QPlainTextEdit: without a layout the document does not
// report text changes, and nothing would be highlighted when text is set.
class PlainTextDocument : public QTextDocument
{
public:
    PlainTextDocument() { setDocumentLayout(new QPlainTextDocumentLayout(this)); }
};

class CountingHighlighter : public KeywordSyntaxHighlighter
{
public:
    using KeywordSyntaxHighlighter::KeywordSyntaxHighlighter;

    // Calls the base after counting so that the notification still rehighlights as the base does.
    void keywordsChanged() override
    {
        ++notifications;
        KeywordSyntaxHighlighter::keywordsChanged();
    }

    int notifications = 0;
    int passes = 0;

protected:
    // Counts every block highlighted; with single-line text, one rehighlight is one pass.
    void highlightBlock(const QString &text) override
    {
        ++passes;
        KeywordSyntaxHighlighter::highlightBlock(text);
    }
};

// Never rehighlights on its own; only an explicit rehighlight() shows changes.
class SilentHighlighter : public KeywordSyntaxHighlighter
{
public:
    using KeywordSyntaxHighlighter::KeywordSyntaxHighlighter;

    void keywordsChanged() override {}
};

} // namespace

class TestKeywordSyntaxHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void destroyedWithDocument();
    void marking_data();
    void marking();
    void keywordChanges_data();
    void keywordChanges();
    void settingChanges_data();
    void settingChanges();
    void batchChanges_data();
    void batchChanges();
    void overriddenNotificationKeepsMatchingCurrent();
    void marksFromFinder_data();
    void marksFromFinder();
    void emptyFinderGivesKeywordsBack();
};

void TestKeywordSyntaxHighlighter::initialState()
{
    QTextDocument document;
    KeywordSyntaxHighlighter highlighter(&document);

    // Comparing the class name confirms the highlighter carries its own meta-object rather than
    // QSyntaxHighlighter's.
    QCOMPARE(highlighter.metaObject()->className(), "KeywordSyntaxHighlighter");
    QCOMPARE(highlighter.document(), &document);
    QVERIFY(highlighter.keywords().isEmpty());
    QVERIFY(highlighter.keywordFormat() == initialKeywordFormat());
    QVERIFY(highlighter.lineFormat() == initialLineFormat());
    QCOMPARE(highlighter.caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(highlighter.highlightWholeLine(), false);
    QCOMPARE(highlighter.keywordsUpdateInProgress(), false);
}

void TestKeywordSyntaxHighlighter::destroyedWithDocument()
{
    auto *document = new QTextDocument;
    // The document becomes the parent, so deleting it deletes the highlighter and the QPointer
    // turns null.
    QPointer<KeywordSyntaxHighlighter> highlighter = new KeywordSyntaxHighlighter(document);
    QCOMPARE(highlighter->parent(), document);
    delete document;
    QVERIFY(highlighter.isNull());
}

void TestKeywordSyntaxHighlighter::marking_data()
{
    QTest::addColumn<KeywordList>("keywords");
    QTest::addColumn<Qt::CaseSensitivity>("cs");
    QTest::addColumn<bool>("wholeLine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const KeywordList cat{{"cat", "kw"}};
    const Qt::CaseSensitivity sensitive = Qt::CaseSensitive;
    const Qt::CaseSensitivity insensitive = Qt::CaseInsensitive;

    QTest::newRow("whole line") << cat << sensitive << false << "cat" << "0+3:kw";
    QTest::newRow("line start") << cat << sensitive << false << "cat a" << "0+3:kw";
    QTest::newRow("line end") << cat << sensitive << false << "a cat" << "2+3:kw";
    QTest::newRow("underscore") << cat << sensitive << false << "cat_food" << "0+3:kw";
    QTest::newRow("hyphen") << cat << sensitive << false << "cat-food" << "0+3:kw";
    QTest::newRow("parentheses") << cat << sensitive << false << "(cat)" << "1+3:kw";
    QTest::newRow("apostrophe") << cat << sensitive << false << "cat's" << "0+3:kw";
    QTest::newRow("letter after") << cat << sensitive << false << "cats" << "";
    QTest::newRow("letter before") << cat << sensitive << false << "bobcat" << "";
    QTest::newRow("digit after") << cat << sensitive << false << "cat5" << "";
    QTest::newRow("digit before") << cat << sensitive << false << "5cat" << "";
    // The leading four-byte UTF-8 character becomes two UTF-16 code units, which count as
    // boundaries, so "cat" starts at 2.
    QTest::newRow("surrogate halves are boundaries")
        << cat << sensitive << false << QString::fromUtf8("\xF0\x9D\x90\x80" "cat") << "2+3:kw";
    QTest::newRow("cyrillic inside word")
        << KeywordList{{"кот", "kw"}} << sensitive << false << "котик" << "";
    QTest::newRow("cyrillic before comma")
        << KeywordList{{"кот", "kw"}} << sensitive << false << "кот, пёс" << "0+3:kw";
    QTest::newRow("every occurrence") << cat << sensitive << false << "cat cat" << "0+3:kw 4+3:kw";
    // "a a" first occurs at 1, after "b", and fails; the search resumes past its end at 4, so the
    // occurrence at 3 is never tried and nothing is marked.
    QTest::newRow("search resumes after failed occurrence")
        << KeywordList{{"a a", "kw"}} << sensitive << false << "ba a a" << "";

    // Keys apply in sorted order, "new york" before "york", and the later one overwrites columns 4
    // to 7; the next row gets the same result with the keys added in reverse.
    QTest::newRow("later key wins overlap")
        << KeywordList{{"new york", "red"}, {"york", "blue"}} << sensitive << false << "new york"
        << "0+4:red 4+4:blue";
    QTest::newRow("key order, not insertion order")
        << KeywordList{{"york", "blue"}, {"new york", "red"}} << sensitive << false << "new york"
        << "0+4:red 4+4:blue";

    // The line format fills the block wherever no keyword mark lies, here only the space at 3, and
    // only in blocks with a whole-word match.
    QTest::newRow("line format under keywords") << cat << sensitive << true << "cat cat"
                                                << "0+3:kw 3+1:line 4+3:kw";
    QTest::newRow("line format around keyword") << cat << sensitive << true << "the cat sat"
                                                << "0+4:line 4+3:kw 7+4:line";
    QTest::newRow("no whole word, no line format") << cat << sensitive << true << "cats and dogs" << "";
    // Only the middle block matches, so the first and last entries are empty.
    QTest::newRow("blocks marked independently") << cat << sensitive << true << "dog\ncat cat\ncats"
                                                 << "|0+3:kw 3+1:line 4+3:kw|";

    const KeywordList upperCat{{"Cat", "kw"}};
    QTest::newRow("sensitive, same case") << upperCat << sensitive << false << "Cat" << "0+3:kw";
    QTest::newRow("sensitive, other case") << upperCat << sensitive << false << "cat" << "";
    QTest::newRow("insensitive, lower") << upperCat << insensitive << false << "cat" << "0+3:kw";
    QTest::newRow("insensitive, upper") << upperCat << insensitive << false << "CAT" << "0+3:kw";
    QTest::newRow("insensitive, same case") << upperCat << insensitive << false << "Cat" << "0+3:kw";
    QTest::newRow("insensitive, cyrillic")
        << KeywordList{{"слово", "kw"}} << insensitive << false << "Слово" << "0+5:kw";
    // Under case-sensitive matching "Cat" and "cat" are separate keys, each with its own format;
    // "Cat" sorts first.
    QTest::newRow("both case variants as keys")
        << KeywordList{{"cat", "red"}, {"Cat", "blue"}} << sensitive << false << "Cat cat"
        << "0+3:blue 4+3:red";
}

void TestKeywordSyntaxHighlighter::marking()
{
    QFETCH(KeywordList, keywords);
    QFETCH(Qt::CaseSensitivity, cs);
    QFETCH(bool, wholeLine);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    PlainTextDocument document;
    KeywordSyntaxHighlighter highlighter(&document);
    // Settings and keywords come before the text, so setPlainText() runs the highlighting pass
    // that is compared.
    highlighter.setCaseSensitivity(cs);
    highlighter.setHighlightWholeLine(wholeLine);
    const QMap<QString, QTextCharFormat> formats = namedFormats();
    // A name missing from namedFormats() would give a default QTextCharFormat, which prints as
    // "?".
    for (const auto &keyword : keywords)
        highlighter.addKeyword(keyword.first, formats.value(keyword.second));
    document.setPlainText(text);

    QCOMPARE(marks(document), expected);
}

namespace {

const Action none = [](KeywordSyntaxHighlighter &) {};
// addKeyword() without a format uses the current keyword format, printed as "kw".
const Action withCat = [](KeywordSyntaxHighlighter &h) { h.addKeyword("cat"); };

// Every change table runs on the one-line text "cat Cat dog", so a rehighlight
// is one pass of highlightBlock.
void addChangeColumns()
{
    QTest::addColumn<Action>("setup");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("batchAfter");
    QTest::addColumn<QString>("expected");
}

void checkChange()
{
    QFETCH(Action, setup);
    QFETCH(Action, action);
    QFETCH(int, passes);
    QFETCH(int, notifications);
    QFETCH(QStringList, keys);
    QFETCH(bool, batchAfter);
    QFETCH(QString, expected);

    PlainTextDocument document;
    CountingHighlighter highlighter(&document);
    document.setPlainText("cat Cat dog");
    // setup runs after the text is set and the counters are zeroed after it, so only the action's
    // passes and notifications are compared.
    setup(highlighter);
    highlighter.passes = 0;
    highlighter.notifications = 0;

    action(highlighter);

    QCOMPARE(highlighter.passes, passes);
    QCOMPARE(highlighter.notifications, notifications);
    // Map keys come back sorted, so "Cat" precedes "dog" whatever the order of adding.
    QCOMPARE(QStringList(highlighter.keywords().keys()), keys);
    QCOMPARE(highlighter.keywordsUpdateInProgress(), batchAfter);
    QCOMPARE(marks(document), expected);
}

} // namespace

void TestKeywordSyntaxHighlighter::keywordChanges_data()
{
    addChangeColumns();
    const Action withCatAndDog = [](KeywordSyntaxHighlighter &h) { h.addKeywords({"cat", "dog"}); };
    const QTextCharFormat red = background(Qt::red);
    const QTextCharFormat kw = initialKeywordFormat();

    QTest::newRow("add keyword")
        << none << Action([](KeywordSyntaxHighlighter &h) { h.addKeyword("cat"); })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:kw";
    // An empty keyword is ignored without a notification or a pass.
    QTest::newRow("add empty keyword")
        << none << Action([](KeywordSyntaxHighlighter &h) { h.addKeyword(""); })
        << 0 << 0 << QStringList{} << false << "";
    // Re-adding a key with the format it already has changes nothing: no notification, no pass.
    QTest::newRow("add present keyword, equal format")
        << withCat << Action([kw](KeywordSyntaxHighlighter &h) { h.addKeyword("cat", kw); })
        << 0 << 0 << QStringList{"cat"} << false << "0+3:kw";
    QTest::newRow("add present keyword, other format")
        << withCat << Action([red](KeywordSyntaxHighlighter &h) { h.addKeyword("cat", red); })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:red";
    // The counts fit one notification per keyword added, "dog" and "Cat", the repeated "dog"
    // adding none, plus one at the end, with a single pass for the whole list.
    QTest::newRow("add keywords")
        << none << Action([](KeywordSyntaxHighlighter &h) { h.addKeywords({"dog", "Cat", "dog"}); })
        << 1 << 3 << QStringList{"Cat", "dog"} << false << "4+3:kw 8+3:kw";
    // Unlike addKeyword(), addKeywords() notifies and rehighlights once even when nothing changes.
    QTest::newRow("add keywords, empty list")
        << none << Action([](KeywordSyntaxHighlighter &h) { h.addKeywords({}); })
        << 1 << 1 << QStringList{} << false << "";
    QTest::newRow("add keywords, only empty string")
        << none << Action([](KeywordSyntaxHighlighter &h) { h.addKeywords({""}); })
        << 1 << 1 << QStringList{} << false << "";
    QTest::newRow("add keywords, all present")
        << withCat << Action([](KeywordSyntaxHighlighter &h) { h.addKeywords({"cat"}); })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:kw";
    QTest::newRow("add keywords with format")
        << withCat << Action([red](KeywordSyntaxHighlighter &h) { h.addKeywords({"cat", "dog"}, red); })
        << 1 << 3 << QStringList{"cat", "dog"} << false << "0+3:red 8+3:red";
    QTest::newRow("remove keyword")
        << withCatAndDog << Action([](KeywordSyntaxHighlighter &h) { h.removeKeyword("cat"); })
        << 1 << 1 << QStringList{"dog"} << false << "8+3:kw";
    // Removal matches the key exactly, so "CAT" leaves "cat" in place.
    QTest::newRow("remove absent keyword")
        << withCat << Action([](KeywordSyntaxHighlighter &h) { h.removeKeyword("CAT"); })
        << 0 << 0 << QStringList{"cat"} << false << "0+3:kw";
    QTest::newRow("remove one of two case variants")
        << Action([](KeywordSyntaxHighlighter &h) { h.addKeywords({"Cat", "cat"}); })
        << Action([](KeywordSyntaxHighlighter &h) { h.removeKeyword("cat"); })
        << 1 << 1 << QStringList{"Cat"} << false << "4+3:kw";
    QTest::newRow("clear keywords")
        << withCatAndDog << Action([](KeywordSyntaxHighlighter &h) { h.clearKeywords(); })
        << 1 << 1 << QStringList{} << false << "";
    QTest::newRow("clear no keywords")
        << none << Action([](KeywordSyntaxHighlighter &h) { h.clearKeywords(); })
        << 0 << 0 << QStringList{} << false << "";
}

void TestKeywordSyntaxHighlighter::keywordChanges()
{
    checkChange();
}

void TestKeywordSyntaxHighlighter::settingChanges_data()
{
    addChangeColumns();
    const Action catOnWholeLine = [](KeywordSyntaxHighlighter &h) {
        h.addKeyword("cat");
        h.setHighlightWholeLine(true);
    };
    const QTextCharFormat red = background(Qt::red);
    const QTextCharFormat kw = initialKeywordFormat();
    const QTextCharFormat line = initialLineFormat();

    QTest::newRow("keyword format, current")
        << withCat << Action([kw](KeywordSyntaxHighlighter &h) { h.setKeywordFormat(kw); })
        << 0 << 0 << QStringList{"cat"} << false << "0+3:kw";
    // A keyword's format is stored when it is added, so a new keyword format notifies and
    // rehighlights, yet "cat" keeps "kw".
    QTest::newRow("keyword format keeps present keywords")
        << withCat << Action([red](KeywordSyntaxHighlighter &h) { h.setKeywordFormat(red); })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:kw";
    QTest::newRow("keyword format for later keywords")
        << Action([red](KeywordSyntaxHighlighter &h) { h.addKeyword("cat"); h.setKeywordFormat(red); })
        << Action([](KeywordSyntaxHighlighter &h) { h.addKeyword("dog"); })
        << 1 << 1 << QStringList{"cat", "dog"} << false << "0+3:kw 8+3:red";
    // Setting the current value, as in every "current" row, neither notifies nor rehighlights;
    // with the whole line on, "cat" covers 0 to 2 and the line format the eight characters from 3.
    QTest::newRow("line format, current")
        << catOnWholeLine << Action([line](KeywordSyntaxHighlighter &h) { h.setLineFormat(line); })
        << 0 << 0 << QStringList{"cat"} << false << "0+3:kw 3+8:line";
    QTest::newRow("line format, new")
        << catOnWholeLine << Action([red](KeywordSyntaxHighlighter &h) { h.setLineFormat(red); })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:kw 3+8:red";
    QTest::newRow("whole line, current")
        << withCat << Action([](KeywordSyntaxHighlighter &h) { h.setHighlightWholeLine(false); })
        << 0 << 0 << QStringList{"cat"} << false << "0+3:kw";
    QTest::newRow("whole line, on")
        << withCat << Action([](KeywordSyntaxHighlighter &h) { h.setHighlightWholeLine(true); })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:kw 3+8:line";
    QTest::newRow("whole line, off")
        << catOnWholeLine << Action([](KeywordSyntaxHighlighter &h) { h.setHighlightWholeLine(false); })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:kw";
    QTest::newRow("case sensitivity, current")
        << withCat << Action([](KeywordSyntaxHighlighter &h) { h.setCaseSensitivity(Qt::CaseSensitive); })
        << 0 << 0 << QStringList{"cat"} << false << "0+3:kw";
    // Insensitive matching adds the mark for "Cat" at 4.
    QTest::newRow("case sensitivity, insensitive")
        << withCat << Action([](KeywordSyntaxHighlighter &h) { h.setCaseSensitivity(Qt::CaseInsensitive); })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:kw 4+3:kw";
}

void TestKeywordSyntaxHighlighter::settingChanges()
{
    checkChange();
}

void TestKeywordSyntaxHighlighter::batchChanges_data()
{
    addChangeColumns();
    const Action batch = [](KeywordSyntaxHighlighter &h) { h.setKeywordsUpdateInProgress(true); };
    const Action batchWithCat = [](KeywordSyntaxHighlighter &h) {
        h.addKeyword("cat");
        h.setKeywordsUpdateInProgress(true);
    };

    // While the update flag is set, changes still notify but no block is rehighlighted, so marks
    // stay as they were.
    QTest::newRow("add keyword")
        << batch << Action([](KeywordSyntaxHighlighter &h) { h.addKeyword("cat"); })
        << 0 << 1 << QStringList{"cat"} << true << "";
    // The key is gone, yet its old mark remains because no pass has run.
    QTest::newRow("remove keyword")
        << batchWithCat << Action([](KeywordSyntaxHighlighter &h) { h.removeKeyword("cat"); })
        << 0 << 1 << QStringList{} << true << "0+3:kw";
    QTest::newRow("setting")
        << batch << Action([](KeywordSyntaxHighlighter &h) { h.setHighlightWholeLine(true); })
        << 0 << 1 << QStringList{} << true << "";
    // addKeywords() rehighlights and ends the batch, leaving the flag false; its two notifications
    // and the one from addKeyword() make 3.
    QTest::newRow("ended by add keywords")
        << batch << Action([](KeywordSyntaxHighlighter &h) { h.addKeyword("cat"); h.addKeywords({"dog"}); })
        << 1 << 3 << QStringList{"cat", "dog"} << false << "0+3:kw 8+3:kw";
    // Clearing the flag neither notifies nor rehighlights, so the marks wait for an explicit
    // rehighlight().
    QTest::newRow("flag cleared without rehighlight")
        << batch << Action([](KeywordSyntaxHighlighter &h) {
               h.addKeyword("cat");
               h.setKeywordsUpdateInProgress(false);
           })
        << 0 << 1 << QStringList{"cat"} << false << "";
    QTest::newRow("explicit rehighlight shows keywords")
        << batch << Action([](KeywordSyntaxHighlighter &h) {
               h.addKeyword("cat");
               h.setKeywordsUpdateInProgress(false);
               h.rehighlight();
           })
        << 1 << 1 << QStringList{"cat"} << false << "0+3:kw";
    // rehighlight() works with the flag still set and uses the case sensitivity set during the
    // batch.
    QTest::newRow("explicit rehighlight uses new case sensitivity")
        << batchWithCat << Action([](KeywordSyntaxHighlighter &h) {
               h.setCaseSensitivity(Qt::CaseInsensitive);
               h.rehighlight();
           })
        << 1 << 1 << QStringList{"cat"} << true << "0+3:kw 4+3:kw";
    // The flag holds back only notification-driven passes; an edit rehighlights the changed block
    // with the current keywords, and "dog cat Cat dog" gets marks at 0 and 12.
    QTest::newRow("edit uses current keywords")
        << batch << Action([](KeywordSyntaxHighlighter &h) {
               h.addKeyword("dog");
               QTextCursor(h.document()).insertText("dog ");
           })
        << 1 << 1 << QStringList{"dog"} << true << "0+3:kw 12+3:kw";
}

void TestKeywordSyntaxHighlighter::batchChanges()
{
    checkChange();
}

// With keywordsChanged() doing nothing, the setters must still update what matching uses, so a
// plain rehighlight() shows the new case sensitivity and keyword.
void TestKeywordSyntaxHighlighter::overriddenNotificationKeepsMatchingCurrent()
{
    PlainTextDocument document;
    SilentHighlighter highlighter(&document);
    document.setPlainText("cat Cat dog");

    highlighter.addKeyword("cat");
    highlighter.rehighlight();
    QCOMPARE(marks(document), QString("0+3:kw"));

    highlighter.setCaseSensitivity(Qt::CaseInsensitive);
    highlighter.addKeyword("dog");
    highlighter.rehighlight();
    QCOMPARE(marks(document), QString("0+3:kw 4+3:kw 8+3:kw"));
}

namespace {

using Marks = QVector<KeywordSyntaxHighlighter::Mark>;

// Marks "диван" and its forms: every word that begins so.
Marks formsOfDivan(const QString &line)
{
    Marks found;
    // Splits on single spaces, so start matches text positions only when words are one space
    // apart; "диваны и диванов" gives 0+6 and 9+7.
    const QStringList words = line.split(' ');
    int start = 0;
    for (const QString &word : words) {
        if (word.startsWith(QStringLiteral("диван")))
            found.append({start, int(word.size())});
        // The added 1 steps over the space that split() removed.
        start += word.size() + 1;
    }
    return found;
}

} // namespace

// The finder's marks replace the keywords' (here "диваны", a keyword, goes
// unmarked where the finder does not mark it), in the keyword format, with
// the line format under them.
void TestKeywordSyntaxHighlighter::marksFromFinder_data()
{
    QTest::addColumn<bool>("wholeLine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("forms marked") << false << "диваны и диванов" << "0+6:kw 9+7:kw";
    // "много " is six characters, so the line format covers 0 to 5 and the finder mark starts at
    // 6.
    QTest::newRow("line format under forms") << true << "много диванов" << "0+6:line 6+7:kw";
    // The finder marks nothing, so the keyword "стол" stays unmarked and no line format is laid
    // either.
    QTest::newRow("keyword the finder misses") << true << "стол" << "";
    // The mark covers the whole second block, leaving no room for a line format range.
    QTest::newRow("blocks apart") << true << "стол\nдиване" << "|0+6:kw";
}

void TestKeywordSyntaxHighlighter::marksFromFinder()
{
    QFETCH(bool, wholeLine);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    PlainTextDocument document;
    KeywordSyntaxHighlighter highlighter(&document);
    highlighter.setHighlightWholeLine(wholeLine);
    // Adding "стол" shows that, once a finder is set, keywords no longer produce marks.
    highlighter.addKeyword(QStringLiteral("стол"));
    highlighter.setMarkFinder(formsOfDivan);
    document.setPlainText(text);

    QCOMPARE(marks(document), expected);
}

void TestKeywordSyntaxHighlighter::emptyFinderGivesKeywordsBack()
{
    PlainTextDocument document;
    CountingHighlighter highlighter(&document);
    document.setPlainText(QStringLiteral("стол и диваны"));
    // Before any finder is set, the keyword is marked in its own red format.
    highlighter.addKeyword(QStringLiteral("стол"), background(Qt::red));
    QCOMPARE(marks(document), QString("0+4:red"));

    highlighter.passes = 0;
    // Setting a finder rehighlights once, the text being one block, and marks "диваны" at 7, since
    // "стол и " is seven characters.
    highlighter.setMarkFinder(formsOfDivan);
    QCOMPARE(highlighter.passes, 1);
    QCOMPARE(marks(document), QString("7+6:kw"));

    // Clearing the finder rehighlights again and brings back keyword matching with the stored red
    // format.
    highlighter.setMarkFinder(nullptr);
    QCOMPARE(highlighter.passes, 2);
    QCOMPARE(marks(document), QString("0+4:red"));
}

// The .moc include that follows is needed because the Q_OBJECT test class is declared in this
// file.
QTEST_MAIN(TestKeywordSyntaxHighlighter)
#include "tst_keywordsyntaxhighlighter.moc"
