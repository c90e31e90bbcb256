/*
 * Drives a real main window through a fixture: a source text and a stop-word list are loaded, and
 * each stop word's counts are read from the tooltip of its row in the stop-word table. The lines
 * it removes are read from the removed-lines window. Each test gets a freshly created and shown
 * window from init, and cleanup leaves the work directory. Helpers send synthetic tooltip events,
 * grab the viewport to spot painted figures, and read the removed-lines table as "stop word|line"
 * rows. These are compared with counts worked out by hand for a fixed source, in exact and
 * word-form mode, as the list, source and mode change.
 */
#include "filedialoganswer.h"
#include "filesizelimit.h"
#include "menuchooser.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

// What each stop word does, through the real window: the counts in the
// stop-word table and the removed-lines window, recounted off the GUI
// thread as the source and the list change.
class TstStopWordEffects : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void countsPerStopWord_data();
    void countsPerStopWord();
    void countsFollowListAndSource();
    void countsAndWindowFollowTheMode();
    void figuresArePaintedOnceCounted();
    void removedLinesAndResultSplitTheSource_data();
    void removedLinesAndResultSplitTheSource();
    void removedLinesNarrow_data();
    void removedLinesNarrow();
    void copiesShownLines();
    void savesShownLines();
    void failedSaveKeepsOldFile();
    void contextMenuTakesStopWordOut();
    void windowGoesWhileCounting();

private:
    // Word-form mode is switched on before the texts come, so no count made
    // in exact mode can show.
    void loadInMode(bool wordForms, const QStringList &lines, const QStringList &words);
    QTableView *stopWordTable() const;
    QString toolTipOf(int row) const;
    bool figurePainted(int row) const;
    QWidget *openRemovedLines();
    QTableView *removedTable() const;
    QStringList removedRows() const;
    QPushButton *removedButton(const QString &name) const;
};

namespace {

// Seven lines, one of them empty; the expected counts and rows below are worked out against them.
const QStringList source{QStringLiteral("купить кота"), QStringLiteral("кот и пёс"), QStringLiteral("пёс"),
                         QStringLiteral("б/у холодильник"), QString(), QStringLiteral("как купить"),
                         QStringLiteral("купить слона")};
// Two entries remove the same line, one matches nothing, one only differs
// in case from another; in word-form mode "кот" also takes "кота".
const QStringList stopWords{QStringLiteral("пёс"), QStringLiteral("кот"), QStringLiteral("бегемот"),
                            QStringLiteral("слона"), QStringLiteral("КОТ")};

// Tooltip text for a counted entry: matched is the number of source lines it hits, alone how many
// of those no other entry hits.
QString counted(int matched, int alone)
{
    return QStringLiteral("Строк с этим минус-словом: %1, из них без других минус-слов: %2").arg(matched).arg(alone);
}

const QString matchesNothing = QStringLiteral("Не встречается ни в одной строке исходного текста");

// Rows in source order, each with the first list entry that removes the line: in exact mode кот
// does not reach кота, and кот и пёс goes to пёс because пёс comes first in the list.
const QStringList removedExactly{"пёс|кот и пёс", "пёс|пёс", "слона|купить слона"};
// Word-form mode adds купить кота under кот; the other rows stay as in exact mode.
const QStringList removedInWordForms{"кот|купить кота", "пёс|кот и пёс", "пёс|пёс", "слона|купить слона"};

} // namespace

void TstStopWordEffects::initTestCase()
{
    enterCaseDirectory();
}

void TstStopWordEffects::init()
{
    // Each test starts with a new, shown window, so no list, source or mode survives from the
    // previous test.
    createWindow();
    showWindow();
}

void TstStopWordEffects::cleanup()
{
    leaveWorkDirectory();
}

QTableView *TstStopWordEffects::stopWordTable() const
{
    return window()->findChild<QTableView *>(QStringLiteral("lstStopWords"));
}

// As the view asks for it when the mouse rests on the row.
QString TstStopWordEffects::toolTipOf(int row) const
{
    QTableView *table = stopWordTable();
    // Centre of the row's first cell in viewport coordinates; the event also carries that point
    // mapped to global coordinates.
    const QPoint centre = table->visualRect(table->model()->index(row, 0)).center();
    QHelpEvent event(QEvent::ToolTip, centre, table->viewport()->mapToGlobal(centre));
    QApplication::sendEvent(table->viewport(), &event);
    // An empty string while no tooltip is up, which makes QTRY_COMPARE retry until the count is
    // in.
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    // Hidden again so the next query cannot read a stale tooltip.
    QToolTip::hideText();
    return text;
}

// Anything drawn at the right end of the row, where the figure stands; the
// entries here are short and never reach it.
bool TstStopWordEffects::figurePainted(int row) const
{
    QTableView *table = stopWordTable();
    const QRect rect = table->visualRect(table->model()->index(row, 0));
    const QImage image = table->viewport()->grab().toImage();
    // The background is sampled one pixel inside the row's top-right corner.
    const QRgb background = image.pixel(rect.right() - 1, rect.top() + 1);
    // Scans the 30 columns left of the right edge over the row's height; any pixel that differs
    // from the background counts as a figure.
    for (int x = rect.right() - 30; x < rect.right(); ++x) {
        for (int y = rect.top(); y < rect.bottom(); ++y) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

void TstStopWordEffects::loadInMode(bool wordForms, const QStringList &lines, const QStringList &words)
{
    if (wordForms)
        click(QStringLiteral("btnWordForms"));
    loadState(lines, words);
}

QWidget *TstStopWordEffects::openRemovedLines()
{
    click(QStringLiteral("btnShowRemovedLines"));
    auto *removed = window()->findChild<QWidget *>(QStringLiteral("RemovedLinesWindow"));
    // nullptr if the window was not found or never got exposed, so callers can QVERIFY the result.
    return removed && QTest::qWaitForWindowExposed(removed) ? removed : nullptr;
}

QTableView *TstStopWordEffects::removedTable() const
{
    return window()->findChild<QTableView *>(QStringLiteral("lstRemovedLines"));
}

// "stop word|line" for every row shown.
QStringList TstStopWordEffects::removedRows() const
{
    QStringList rows;
    const QAbstractItemModel *model = removedTable()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString() + QLatin1Char('|') + model->index(row, 1).data().toString();
    return rows;
}

QPushButton *TstStopWordEffects::removedButton(const QString &name) const
{
    // Only usable after openRemovedLines, as it dereferences the removed-lines window found by
    // name.
    return window()->findChild<QWidget *>(QStringLiteral("RemovedLinesWindow"))->findChild<QPushButton *>(name);
}

void TstStopWordEffects::countsPerStopWord_data()
{
    QTest::addColumn<bool>("wordForms");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("toolTip");

    // пёс hits кот и пёс and пёс; only пёс holds no other entry, so 2 and 1.
    QTest::newRow("пёс: one line alone, one shared") << false << 0 << counted(2, 1);
    QTest::newRow("кот: its line also holds others") << false << 1 << counted(1, 0);
    QTest::newRow("бегемот: nothing") << false << 2 << matchesNothing;
    QTest::newRow("слона: its own line") << false << 3 << counted(1, 1);
    // Matching ignores case, so КОТ hits кот и пёс like кот, and each makes the other's alone
    // count 0.
    QTest::newRow("КОТ: the same line as кот") << false << 4 << counted(1, 0);
    QTest::newRow("word forms, пёс: as in exact mode") << true << 0 << counted(2, 1);
    // In word forms кот hits купить кота and кот и пёс; КОТ hits both as well, so alone stays 0.
    QTest::newRow("word forms, кот: also кота, where КОТ is too") << true << 1 << counted(2, 0);
    QTest::newRow("word forms, бегемот: nothing in any form") << true << 2 << matchesNothing;
    QTest::newRow("word forms, слона: through its lemma") << true << 3 << counted(1, 1);
    QTest::newRow("word forms, КОТ: the same lines as кот") << true << 4 << counted(2, 0);
}

void TstStopWordEffects::countsPerStopWord()
{
    QFETCH(bool, wordForms);
    QFETCH(int, row);
    QFETCH(QString, toolTip);

    loadInMode(wordForms, source, stopWords);

    // Counts are made off the GUI thread, so the tooltip is polled until it shows the expected
    // text.
    QTRY_COMPARE(toolTipOf(row), toolTip);
}

void TstStopWordEffects::countsFollowListAndSource()
{
    loadState(source, stopWords);
    QTRY_COMPARE(toolTipOf(2), matchesNothing);

    // Clicking a source word appends it as the sixth entry; it hits only б/у холодильник, which no
    // other entry touches, so 1 and 1.
    clickSourceWord(QStringLiteral("холодильник"));
    QCOMPARE(stopWordsModel()->stringList().last(), QStringLiteral("холодильник"));
    QTRY_COMPARE(toolTipOf(5), counted(1, 1));
    QCOMPARE(toolTipOf(2), matchesNothing);

    // The list is set again after the new source, and everything is recounted: бегемот hits both
    // lines, but бегемот и кот also holds кот, so 2 and 1.
    loadSource({QStringLiteral("бегемот и кот"), QStringLiteral("бегемот")});
    stopWordsModel()->setStringList(stopWords);
    QTRY_COMPARE(toolTipOf(2), counted(2, 1));
    QCOMPARE(toolTipOf(0), matchesNothing);
    QCOMPARE(toolTipOf(1), counted(1, 0));
}

void TstStopWordEffects::figuresArePaintedOnceCounted()
{
    // With no source yet кот matches nothing, and that result still gets a painted figure.
    stopWordsModel()->setStringList({QStringLiteral("кот")});
    QTRY_COMPARE(toolTipOf(0), matchesNothing);
    QVERIFY(figurePainted(0));

    // A new entry shows no figure until its count is in.
    loadSource(source);
    stopWordsModel()->setStringList({QStringLiteral("пёс")});
    // As the only entry, both of пёс's lines count as alone: 2 and 2.
    QTRY_COMPARE(toolTipOf(0), counted(2, 2));
    QVERIFY(figurePainted(0));
}

// The mode is switched with the window open; the counts and the window
// follow it either way.
void TstStopWordEffects::countsAndWindowFollowTheMode()
{
    loadState(source, stopWords);
    QVERIFY(openRemovedLines());
    QTRY_COMPARE(removedRows(), removedExactly);
    QCOMPARE(toolTipOf(1), counted(1, 0));

    // Word forms add купить кота to the window and raise кот to 2 lines, while пёс keeps 2 and 1.
    click(QStringLiteral("btnWordForms"));
    QTRY_COMPARE(removedRows(), removedInWordForms);
    QCOMPARE(toolTipOf(1), counted(2, 0));
    QCOMPARE(toolTipOf(0), counted(2, 1));

    // Switching back restores the exact rows and counts, КОТ's included.
    click(QStringLiteral("btnWordForms"));
    QTRY_COMPARE(removedRows(), removedExactly);
    QCOMPARE(toolTipOf(1), counted(1, 0));
    QCOMPARE(toolTipOf(4), counted(1, 0));
}

void TstStopWordEffects::removedLinesAndResultSplitTheSource_data()
{
    QTest::addColumn<bool>("wordForms");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("count");

    // 3 of the 7 lines go in exact mode; word forms add купить кота, making 4.
    QTest::newRow("exact") << false << removedExactly << QStringLiteral("Удаляется строк: 3 из 7, показано: 3");
    QTest::newRow("word forms") << true << removedInWordForms
                                << QStringLiteral("Удаляется строк: 4 из 7, показано: 4");
}

// Every source line is either kept in the result or listed as removed,
// with the first stop word in list order that removes it.
void TstStopWordEffects::removedLinesAndResultSplitTheSource()
{
    QFETCH(bool, wordForms);
    QFETCH(QStringList, expected);
    QFETCH(QString, count);

    loadInMode(wordForms, source, stopWords);
    // Processes the source so resultLines holds the kept lines for the walk below.
    click(QStringLiteral("btnProcessSourceText"));
    QWidget *removed = openRemovedLines();
    QVERIFY(removed);
    QCOMPARE(removed->windowTitle(), QStringLiteral("Удалённые строки"));

    QTRY_COMPARE(removedRows(), expected);
    QCOMPARE(removed->findChild<QLabel *>(QStringLiteral("lblRemovedLinesCount"))->text(), count);

    // Walked in step: each source line is the next kept or the next removed one.
    QStringList removedLines;
    // The line part of each row, in table order.
    for (const QString &row : removedRows())
        removedLines << row.section(QLatin1Char('|'), 1);
    int kept = 0;
    int dropped = 0;
    // In exact mode, for example, купить кота matches the first kept line and кот и пёс the first
    // removed one; the empty source line must be among the kept ones, and a line that fits neither
    // fails with its own text.
    for (const QString &line : source) {
        if (kept < resultLines().size() && resultLines().at(kept) == line)
            ++kept;
        else if (dropped < removedLines.size() && removedLines.at(dropped) == line)
            ++dropped;
        else
            QFAIL(qPrintable(line));
    }
    // No kept or removed line may be left over after the walk.
    QCOMPARE(kept, resultLines().size());
    QCOMPARE(dropped, removedLines.size());
}

void TstStopWordEffects::removedLinesNarrow_data()
{
    QTest::addColumn<QString>("filter");
    // A row whose stop word is clicked, or -1.
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<QStringList>("shown");
    // Once the button shows every stop word's lines again.
    QTest::addColumn<QStringList>("allStopWords");

    const QStringList all = removedExactly;
    QTest::newRow("everything") << QString() << -1 << all << all;
    // The filter ignores letter case: КУП finds купить слона.
    QTest::newRow("filter, letter case aside") << QStringLiteral("КУП") << -1
                                               << QStringList{"слона|купить слона"} << QStringList{"слона|купить слона"};
    QTest::newRow("filter matching nothing") << QStringLiteral("мышь") << -1 << QStringList() << QStringList();
    // Row 2 belongs to слона, so the click narrows the table to its line, and the button brings
    // all rows back.
    QTest::newRow("click on a stop word") << QString() << 2 << QStringList{"слона|купить слона"} << all;
    // Row 1 belongs to пёс, and both its lines pass the filter, so the button changes nothing.
    QTest::newRow("click and filter") << QStringLiteral("пёс") << 1 << QStringList{"пёс|кот и пёс", "пёс|пёс"}
                                      << QStringList{"пёс|кот и пёс", "пёс|пёс"};
    // Row 0 belongs to пёс, none of whose lines holds купить, so nothing is shown; the filter
    // stays after the button, leaving купить слона.
    QTest::newRow("click and another filter") << QStringLiteral("купить") << 0 << QStringList()
                                              << QStringList{"слона|купить слона"};
}

void TstStopWordEffects::removedLinesNarrow()
{
    QFETCH(QString, filter);
    QFETCH(int, clickedRow);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, allStopWords);

    loadState(source, stopWords);
    QWidget *removed = openRemovedLines();
    // Three exact rows show the counts are in before any interaction.
    QTRY_COMPARE(removedRows().size(), 3);
    QTableView *table = removedTable();
    auto *showAll = removedButton(QStringLiteral("btnShowAllRemovedLines"));
    // The show-all button stays hidden until a stop word is clicked.
    QVERIFY(!showAll->isVisible());

    if (clickedRow >= 0) {
        const QRect cell = table->visualRect(table->model()->index(clickedRow, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QVERIFY(showAll->isVisible());
    }
    // The filter comes after any click, so both narrowings combine.
    typeText(removed->findChild<QLineEdit *>(QStringLiteral("edtRemovedLinesFilter")), filter);
    QCOMPARE(removedRows(), shown);

    if (clickedRow >= 0) {
        QTest::mouseClick(showAll, Qt::LeftButton);
        QVERIFY(!showAll->isVisible());
    }
    QCOMPARE(removedRows(), allStopWords);
}

void TstStopWordEffects::copiesShownLines()
{
    loadState(source, stopWords);
    QWidget *removed = openRemovedLines();
    QTRY_COMPARE(removedRows().size(), 3);
    typeText(removed->findChild<QLineEdit *>(QStringLiteral("edtRemovedLinesFilter")), QStringLiteral("пёс"));
    // A known earlier value, so a copy that did nothing fails the comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));

    QTest::mouseClick(removedButton(QStringLiteral("btnCopyRemovedLines")), Qt::LeftButton);

    // Only the line column of the shown rows, joined by newlines without a trailing one.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("кот и пёс\nпёс"));
}

void TstStopWordEffects::savesShownLines()
{
    loadState(source, stopWords);
    openRemovedLines();
    QTRY_COMPARE(removedRows().size(), 3);
    const QString fileName = workPath(QStringLiteral("удалённые.txt"));

    // The click opens a save dialog; whileRunning is given fileName for it, and what it saw is
    // checked below.
    const FileDialogAnswer::Seen seen = FileDialogAnswer::whileRunning(
        [&] { QTest::mouseClick(removedButton(QStringLiteral("btnSaveRemovedLines")), Qt::LeftButton); }, fileName);

    QVERIFY(seen.found);
    QCOMPARE(seen.title, QStringLiteral("Сохранение удалённых строк"));
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
    // All three removed lines in table order, with no trailing newline.
    QCOMPARE(TestFiles::read(fileName), QStringLiteral("кот и пёс\nпёс\nкупить слона").toUtf8());
}

// A file size limit under the lines' size fails the write, as a full disk does.
void TstStopWordEffects::failedSaveKeepsOldFile()
{
    QStringList many;
    // Each line holds кот, so all 1000 are removed.
    for (int i = 0; i < 1000; ++i)
        many << QStringLiteral("кот номер %1").arg(i);
    loadState(many, {QStringLiteral("кот")});
    openRemovedLines();
    QTRY_COMPARE(removedRows().size(), 1000);
    // The session follows the texts; its own writes must be done before the limit.
    waitUntilSessionWritten();
    const QString fileName = workPath(QStringLiteral("removed.txt"));
    // A known old content that must survive the failed save.
    QVERIFY(TestFiles::write(fileName, "old\n"));

    FileDialogAnswer::Boxes boxes;
    {
        // 4096 bytes, far under the roughly 21 KB the 1000 lines take.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        boxes = FileDialogAnswer::whileRunningWithBoxes(
            [&] { QTest::mouseClick(removedButton(QStringLiteral("btnSaveRemovedLines")), Qt::LeftButton); }, fileName);
    }

    // The dialog's question whether to replace the file comes first.
    QCOMPARE(boxes.titles.size(), 2);
    QCOMPARE(boxes.titles.at(1), QStringLiteral("Ошибка сохранения удалённых строк"));
    QCOMPARE(boxes.icons.at(1), QMessageBox::Critical);
    QVERIFY2(boxes.texts.at(1).contains(fileName) && boxes.texts.at(1).contains(QStringLiteral("файл слишком велик")),
             qPrintable(boxes.texts.at(1)));
    // The old content is still there, so the failed save did not cut the file short in place.
    QCOMPARE(TestFiles::read(fileName), QByteArray("old\n"));
}

// Entries that differ only in case go together, in one step to undo.
void TstStopWordEffects::contextMenuTakesStopWordOut()
{
    loadState(source, stopWords);
    openRemovedLines();
    QTRY_COMPARE(removedRows().size(), 3);
    QTableView *table = removedTable();
    // Right-click point on the line cell of row 0, which is пёс|кот и пёс.
    const QPoint onLine = table->visualRect(table->model()->index(0, 1)).center();

    QVERIFY(MenuChooser::fromContextMenu(table->viewport(), onLine, QStringLiteral("Убрать «пёс» из минус-слов")));

    const QStringList without{QStringLiteral("кот"), QStringLiteral("бегемот"), QStringLiteral("слона"),
                              QStringLiteral("КОТ")};
    // Only пёс goes, as no other entry differs from it only in case.
    QCOMPARE(stopWordsModel()->stringList(), without);
    // кот и пёс is now removed by кот, the next entry in list order that hits it.
    QTRY_COMPARE(removedRows(), (QStringList{"кот|кот и пёс", "слона|купить слона"}));

    // The same point now lies on кот's row; taking кот out takes КОТ with it.
    QVERIFY(MenuChooser::fromContextMenu(table->viewport(), onLine, QStringLiteral("Убрать «кот» из минус-слов")));
    QCOMPARE(stopWordsModel()->stringList(), (QStringList{"бегемот", "слона"}));

    // Each undo reverts one menu action: first кот and КОТ come back together, then пёс.
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stopWordsModel()->stringList(), without);
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
}

// A word-form recount of a long source is under way when the window goes:
// it ends on its own, and the next window counts as usual. The recount
// starts with the marking's analysis and takes longer, yielding to it.
void TstStopWordEffects::windowGoesWhileCounting()
{
    // A sanitizer build beside other tests analyses this slowly.
    constexpr int analysisTimeoutMs = 60000;
    QStringList many;
    // 20000 lines make the word-form recount long enough to still be going when the window is
    // destroyed.
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("диваны модели %1 серии товар%1").arg(i);
    loadInMode(true, many, {QStringLiteral("диван")});
    // The first line's mark shows the analysis has reached the source, so the recount comes after
    // it and is not yet done when the window goes.
    QTRY_COMPARE_WITH_TIMEOUT(sourceMarks().value(0), QStringLiteral("!диваны"), analysisTimeoutMs);
    destroyWindow();

    createWindow();
    showWindow();
    // The new window's counts for the usual source must still arrive, so nothing left by the old
    // recount holds them up.
    loadState(source, stopWords);
    QTRY_COMPARE(toolTipOf(1), counted(1, 0));
}

// QTEST_MAIN creates the application object the real window needs.
QTEST_MAIN(TstStopWordEffects)
#include "tst_stopwordeffects.moc"
