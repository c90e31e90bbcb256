#include "accessiblenames.h"
#include "wordfrequencywindow.h"
#include "typedtext.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Each word in one line fewer than the one before it: кот in all seven
// lines, abc in one.
QStringList sourceLines()
{
    const QStringList words{"кот", "ёж", "яма", "жук", "10", "9", "abc"};
    QStringList lines;
    for (int count = words.size(); count > 0; --count)
        lines << QStringList(words.mid(0, count)).join(QLatin1Char(' '));
    return lines;
}

} // namespace

// The word-frequency window on its own: sorting, the keys between its
// filter and its table, Esc, the height of its rows and the names a screen
// reader says.
class TstFrequencyWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sortsOnHeadingClick_data();
    void sortsOnHeadingClick();
    void keysBetweenFilterAndTable();
    void downWithNothingListedStaysInFilter();
    void escCloses_data();
    void escCloses();
    void rowsAsHighAsTheirText();
    void controlsNamed();

private:
    QStringList shownWords() const;
    void clickHeading(int section);

    std::unique_ptr<WordFrequencyWindow> window;
    QLineEdit *filter = nullptr;
    QTableView *table = nullptr;
};

void TstFrequencyWindow::init()
{
    window.reset(new WordFrequencyWindow);
    window->setSourceLines(sourceLines());
    window->show();
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    filter = window->findChild<QLineEdit *>(QStringLiteral("edtWordFilter"));
    table = window->findChild<QTableView *>(QStringLiteral("lstWordFrequencies"));
    QVERIFY(filter && table);
    filter->setFocus();
}

void TstFrequencyWindow::cleanup()
{
    window.reset();
}

QStringList TstFrequencyWindow::shownWords() const
{
    QStringList words;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        words << table->model()->index(row, 0).data().toString();
    return words;
}

void TstFrequencyWindow::clickHeading(int section)
{
    QHeaderView *header = table->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void TstFrequencyWindow::sortsOnHeadingClick_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("words");

    const QStringList mostFirst{"кот", "ёж", "яма", "жук", "10", "9", "abc"};
    const QStringList alphabetical{"9", "10", "ёж", "жук", "кот", "яма", "abc"};
    QStringList backwards = alphabetical;
    std::reverse(backwards.begin(), backwards.end());
    QTest::newRow("as counted, most frequent first") << QList<int>() << mostFirst;
    QTest::newRow("words: Russian order, ё with е, numbers by value") << QList<int>{0} << alphabetical;
    QTest::newRow("words again: backwards") << QList<int>{0, 0} << backwards;
    QTest::newRow("lines: most first") << QList<int>{1} << mostFirst;
    QTest::newRow("lines again: fewest first") << QList<int>{1, 1}
                                               << QStringList{"abc", "9", "10", "жук", "яма", "ёж", "кот"};
    QTest::newRow("words, then lines: most first") << QList<int>{0, 1} << mostFirst;
}

// The order holds while the filter narrows the table and the source changes.
void TstFrequencyWindow::sortsOnHeadingClick()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, words);

    for (const int section : clicks)
        clickHeading(section);
    QCOMPARE(shownWords(), words);

    TypedText::type(filter, QStringLiteral("ж"));
    QCOMPARE(shownWords(), words.filter(QStringLiteral("ж")));
    QTest::keyClick(filter, Qt::Key_Backspace);
    window->setSourceLines(sourceLines() << QStringLiteral("жук ёж"));
    QCOMPARE(shownWords().size(), words.size());
    window->setSourceLines(sourceLines());
    QCOMPARE(shownWords(), words);
}

// Down enters the table on its first row, Up from the first row goes back;
// keys in the table act on the table and leave the filter's text alone.
void TstFrequencyWindow::keysBetweenFilterAndTable()
{
    QSignalSpy toggled(window.get(), SIGNAL(wordsToggled(QStringList)));
    QTest::keyClick(filter, Qt::Key_Down);
    QVERIFY(table->hasFocus());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().data().toString(), QStringLiteral("кот"));
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentIndex().data().toString(), QStringLiteral("ёж"));
    QTest::keyClick(table, Qt::Key_Up);
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Up);
    QVERIFY(filter->hasFocus());

    TypedText::type(filter, QStringLiteral("я"));
    QCOMPARE(shownWords(), QStringList{"яма"});
    QTest::keyClick(filter, Qt::Key_Down);
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(filter->text(), QStringLiteral("я"));
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.first().first().toStringList(), QStringList{"яма"});
}

void TstFrequencyWindow::downWithNothingListedStaysInFilter()
{
    TypedText::type(filter, QStringLiteral("щ"));
    QCOMPARE(shownWords(), QStringList());
    QTest::keyClick(filter, Qt::Key_Down);
    QVERIFY(filter->hasFocus());
}

void TstFrequencyWindow::escCloses_data()
{
    QTest::addColumn<bool>("inTable");

    QTest::newRow("from the filter, with text") << false;
    QTest::newRow("from the table") << true;
}

void TstFrequencyWindow::escCloses()
{
    QFETCH(bool, inTable);

    TypedText::type(filter, QStringLiteral("к"));
    if (inTable)
        QTest::keyClick(filter, Qt::Key_Down);
    QCOMPARE(table->hasFocus(), inTable);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

// As high as the view itself would size each row to its contents, which
// it does not do on its own for a long table.
void TstFrequencyWindow::rowsAsHighAsTheirText()
{
    const QAbstractItemView *view = table;
    QVERIFY(table->model()->rowCount() > 0);
    for (int row = 0; row < table->model()->rowCount(); ++row)
        QCOMPARE(table->rowHeight(row), view->sizeHintForRow(row));
}

// The filter's clear button appears with text, is named, and clears.
void TstFrequencyWindow::controlsNamed()
{
    auto *clear = filter->findChild<QToolButton *>();
    QVERIFY(clear);
    QVERIFY(!clear->isVisible());
    TypedText::type(filter, QStringLiteral("к"));
    QVERIFY(clear->isVisible());
    QCOMPARE(AccessibleNames::unnamedControls(window.get()), QStringList());

    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(filter->text(), QString());
    QVERIFY(!clear->isVisible());
}

QTEST_MAIN(TstFrequencyWindow)
#include "tst_frequencywindow.moc"
