/*
 * Exercises the result panel's duplicate removal and its out-of-date state. A result becomes out
 * of date when the source, the stop words or the matching mode change after processing. Its
 * heading then ends in " устарел", and saving or copying it first asks whether to process again.
 * Tests seed the state with loadState or loadSource, use buttons, menu entries and clicks on
 * source words, and then read the heading label, the result lines, the saved file or the
 * clipboard. Ctrl+Z shows what each step takes back.
 */
#include "filedialoganswer.h"
#include "menuchooser.h"
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

// Registers the enum so it can serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

// The result's own commands through the real window: duplicate removal,
// and the out-of-date mark with the question before saving or copying.
class TstResultTools : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void removesDuplicates_data();
    void removesDuplicates();
    void outdatedHeadingFollowsTheInputs();
    void outdatedMarkStandsOut();
    void askedBeforeUsingOutdatedResult_data();
    void askedBeforeUsingOutdatedResult();

private:
    void undo();
    // The source "купить кота", "кот и пёс", "пёс", processed exactly with
    // "кот"; then "пёс" is clicked, or word-form mode switched on, so the
    // result is out of date.
    void prepareOutdatedResult(bool byModeSwitch = false);
};

namespace {

const QStringList source{QStringLiteral("купить кота"), QStringLiteral("кот и пёс"), QStringLiteral("пёс")};
// In exact mode only "кот и пёс" is dropped; "кота" is another word and stays.
const QStringList processedWithKot{QStringLiteral("купить кота"), QStringLiteral("пёс")};

} // namespace

void TstResultTools::initTestCase()
{
    enterCaseDirectory();
}

void TstResultTools::init()
{
    createWindow();
    showWindow();
}

void TstResultTools::cleanup()
{
    leaveWorkDirectory();
}

void TstResultTools::undo()
{
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
}

void TstResultTools::prepareOutdatedResult(bool byModeSwitch)
{
    // The first argument is the source lines, the second the stop words.
    loadState(source, {QStringLiteral("кот")});
    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(resultLines(), processedWithKot);
    if (byModeSwitch)
        click(QStringLiteral("btnWordForms"));
    else
        clickSourceWord(QStringLiteral("пёс"));
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова 2 из 3 устарел"));
}

void TstResultTools::removesDuplicates_data()
{
    QTest::addColumn<bool>("wordForms");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("anyOrder");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("shown");

    // In the same word order, "купить, кота!" and the last "купить кота" repeat "Купить кота"
    // despite case and punctuation, so 2 are removed. With any order, "кота купить" goes too, so
    // 3.
    const QStringList lines{"Купить кота", "купить, кота!", "кота купить", "пёс", "купить кота"};
    QTest::newRow("same order, from the button")
        << false << lines << false << QStringList{"Купить кота", "кота купить", "пёс"}
        << QStringLiteral("Рабочие слова 3 · повторов убрано: 2");
    QTest::newRow("any order, from the menu")
        << false << lines << true << QStringList{"Купить кота", "пёс"}
        << QStringLiteral("Рабочие слова 2 · повторов убрано: 3");
    QTest::newRow("nothing repeated") << false << QStringList{"кот", "пёс"} << false << QStringList{"кот", "пёс"}
                                      << QStringLiteral("Рабочие слова 2 · повторов нет");
    // In exact mode ё and е differ, so only "зеленая ЕЛКА" repeats "Зеленая елка". In word-form
    // mode the first three match, and with any order "елка зеленая" matches as well.
    const QStringList trees{"зелёная ёлка", "Зеленая елка", "зеленая ЕЛКА", "елка зеленая"};
    QTest::newRow("ё and е apart in exact mode")
        << false << trees << false << QStringList{"зелёная ёлка", "Зеленая елка", "елка зеленая"}
        << QStringLiteral("Рабочие слова 3 · повторов убрано: 1");
    QTest::newRow("ё as е in word-form mode")
        << true << trees << false << QStringList{"зелёная ёлка", "елка зеленая"}
        << QStringLiteral("Рабочие слова 2 · повторов убрано: 2");
    QTest::newRow("ё as е in word-form mode, any order")
        << true << trees << true << QStringList{"зелёная ёлка"} << QStringLiteral("Рабочие слова 1 · повторов убрано: 3");
}

// One step to undo; with nothing repeated there is no step at all, so an
// undo takes back the processing.
void TstResultTools::removesDuplicates()
{
    QFETCH(bool, wordForms);
    QFETCH(QStringList, lines);
    QFETCH(bool, anyOrder);
    QFETCH(QStringList, kept);
    QFETCH(QString, shown);
    // The mode is switched before loading, so processing and duplicate removal both run in
    // word-form mode.
    if (wordForms)
        click(QStringLiteral("btnWordForms"));
    loadSource(lines);
    click(QStringLiteral("btnProcessSourceText"));
    // With no stop words, processing keeps every line, so duplicate removal starts from the lines
    // as given.
    QCOMPARE(resultLines(), lines);
    auto *button = window()->findChild<QToolButton *>(QStringLiteral("btnRemoveDuplicates"));

    if (anyOrder)
        QVERIFY(MenuChooser::fromArrow(button, QStringLiteral("Убрать повторы, не глядя на порядок слов")));
    else
        click(QStringLiteral("btnRemoveDuplicates"));

    QCOMPARE(resultLines(), kept);
    QCOMPARE(heading("lblResult"), shown);
    undo();
    // When nothing was removed there is no undo step, so this undo takes back the processing and
    // the result becomes empty.
    QCOMPARE(resultLines(), kept == lines ? QStringList() : lines);
}

void TstResultTools::outdatedHeadingFollowsTheInputs()
{
    prepareOutdatedResult();
    // Undoing the word click restores the inputs the result was made from, so the mark goes away.
    undo();
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова 2 из 3"));

    // Clearing the source is also a change of inputs.
    click(QStringLiteral("btnClearSourceText"));
    QVERIFY(heading("lblResult").endsWith(QStringLiteral(" устарел")));
    undo();
    QVERIFY(!heading("lblResult").endsWith(QStringLiteral(" устарел")));

    // A result made from an out-of-date one is out of date too.
    clickSourceWord(QStringLiteral("пёс"));
    click(QStringLiteral("btnRemoveDuplicates"));
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова 2 · повторов нет устарел"));

    // Gone with the result, back with it.
    click(QStringLiteral("btnClearResultText"));
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова"));
    undo();
    QVERIFY(heading("lblResult").endsWith(QStringLiteral(" устарел")));

    // Processing again with "кот" and "пёс" keeps only "купить кота", and the mark disappears.
    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(heading("lblResult"), QStringLiteral("Рабочие слова 1 из 3"));
    // Undoing the processing brings back the result and what it was made from.
    undo();
    QCOMPARE(resultLines(), processedWithKot);
    QVERIFY(heading("lblResult").endsWith(QStringLiteral(" устарел")));
    undo();
    QCOMPARE(stopWordsModel()->stringList(), QStringList{QStringLiteral("кот")});
    QVERIFY(!heading("lblResult").endsWith(QStringLiteral(" устарел")));
}

// The mark is in a colour of its own, apart from the title and the count.
void TstResultTools::outdatedMarkStandsOut()
{
    prepareOutdatedResult();
    // The label's HTML is parsed, and each fragment of its first block is mapped from its trimmed
    // text to its foreground colour.
    QTextDocument shown;
    shown.setHtml(window()->findChild<QLabel *>(QStringLiteral("lblResult"))->text());
    QMap<QString, QColor> colours;
    for (auto fragment = shown.firstBlock().begin(); !fragment.atEnd(); ++fragment)
        colours.insert(fragment.fragment().text().trimmed(), fragment.fragment().charFormat().foreground().color());
    QVERIFY(colours.contains(QStringLiteral("устарел")));
    // The mark's colour appears only once among all fragments, so it differs from the title's and
    // the count's.
    QCOMPARE(colours.values().count(colours.value(QStringLiteral("устарел"))), 1);
}

void TstResultTools::askedBeforeUsingOutdatedResult_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("byModeSwitch");
    // The result saved or copied; empty when nothing was.
    QTest::addColumn<QStringList>("used");

    const QString save = QStringLiteral("btnSaveResultToFile");
    const QString copy = QStringLiteral("btnCopyResultToClipboard");
    // Processing again after "пёс" was added drops both "кот и пёс" and "пёс".
    const QStringList reprocessed{QStringLiteral("купить кота")};
    QTest::newRow("save, processed again") << save << QMessageBox::Yes << false << reprocessed;
    QTest::newRow("save as it is") << save << QMessageBox::No << false << processedWithKot;
    QTest::newRow("save cancelled") << save << QMessageBox::Cancel << false << QStringList();
    QTest::newRow("copy, processed again") << copy << QMessageBox::Yes << false << reprocessed;
    QTest::newRow("copy as it is") << copy << QMessageBox::No << false << processedWithKot;
    QTest::newRow("copy cancelled") << copy << QMessageBox::Cancel << false << QStringList();
    // Processed again in the mode now in use, where "кот" also takes "кота".
    QTest::newRow("mode switched, save processed again") << save << QMessageBox::Yes << true
                                                         << QStringList{QStringLiteral("пёс")};
    QTest::newRow("mode switched, copy as it is") << copy << QMessageBox::No << true << processedWithKot;
}

void TstResultTools::askedBeforeUsingOutdatedResult()
{
    QFETCH(QString, button);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, byModeSwitch);
    QFETCH(QStringList, used);
    prepareOutdatedResult(byModeSwitch);
    const QString fileName = workPath(QStringLiteral("result.txt"));
    // The clipboard is preset so that a cancelled copy, which leaves it as it was, can be told
    // apart from a copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));

    QStringList questions;
    {
        // The file dialog that follows the question gets fileName; each box's title and Yes and No
        // texts are recorded, and the row's button is clicked.
        const ModalWatcher watcher([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                FileDialogAnswer::answer(modal, fileName);
                return;
            }
            questions << box->windowTitle() + QLatin1Char('|') + box->button(QMessageBox::Yes)->text() + QLatin1Char('|')
                    + box->button(QMessageBox::No)->text();
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        click(button);
    }

    QCOMPARE(questions, QStringList{QStringLiteral("Результат устарел|Обработать заново|Оставить как есть")});
    const bool saving = button == QLatin1String("btnSaveResultToFile");
    if (saving && used.isEmpty())
        QVERIFY(!QFile::exists(fileName));
    else if (saving)
        QCOMPARE(TestFiles::read(fileName), used.join('\n').toUtf8());
    else
        QCOMPARE(QGuiApplication::clipboard()->text(), used.isEmpty() ? QStringLiteral("прежнее") : used.join('\n'));
    // Only Yes replaces the shown result; No and Cancel leave the old one, which keeps its mark.
    QCOMPARE(resultLines(), answer == QMessageBox::Yes ? used : processedWithKot);
    QCOMPARE(heading("lblResult").endsWith(QStringLiteral(" устарел")), answer != QMessageBox::Yes);
}

QTEST_MAIN(TstResultTools)
#include "tst_resulttools.moc"
