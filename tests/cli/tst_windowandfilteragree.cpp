#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringListModel>
#include <QtTest>

// Stop words pasted into the add-words window hold exactly what was pasted,
// so the window's result and the filter's, run on the session file the
// window wrote, are the same.
class TstWindowAndFilterAgree : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pastedStopWords_data();
    void pastedStopWords();
    void wordForms_data();
    void wordForms();

private:
    void pasteIntoAddWordsWindow(const QString &text);
    QByteArray filterOutput(const QStringList &options = QStringList());
};

namespace {

const QStringList source{QStringLiteral("купить\u00A0диван"),  QStringLiteral("купить диван"),
                         QStringLiteral("кот\u2028пёс"),       QStringLiteral("кот пёс"),
                         QStringLiteral("пёс"),                QStringLiteral("знак \uFDD0 здесь"),
                         QStringLiteral("знак здесь")};

} // namespace

void TstWindowAndFilterAgree::initTestCase()
{
    enterCaseDirectory();
}

void TstWindowAndFilterAgree::init()
{
    createWindow();
    showWindow();
    loadSource(source);
}

void TstWindowAndFilterAgree::cleanup()
{
    leaveWorkDirectory();
}

void TstWindowAndFilterAgree::pasteIntoAddWordsWindow(const QString &text)
{
    QPlainTextEdit *editor = openAddWordsWindow();
    QVERIFY(editor);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(editor->window()->findChild<QPushButton *>(), Qt::LeftButton);
}

QByteArray TstWindowAndFilterAgree::filterOutput(const QStringList &options)
{
    QProcess filter;
    filter.start(QStringLiteral(CLEARLINES_FILTER_PROGRAM),
                 options
                     + QStringList{QStringLiteral("-s"), workPath(QStringLiteral("last_session/stop_words.txt")),
                                   workPath(QStringLiteral("last_session/source_text.txt"))});
    if (!filter.waitForFinished(60000) || filter.exitCode() != 0)
        return "<filter failed: " + filter.readAllStandardError() + '>';
    return filter.readAllStandardOutput();
}

void TstWindowAndFilterAgree::pastedStopWords_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("no-break space") << QStringLiteral("купить\u00A0диван")
                                    << QStringList{QStringLiteral("купить\u00A0диван")};
    QTest::newRow("line separator") << QStringLiteral("кот\u2028пёс") << QStringList{QStringLiteral("кот\u2028пёс")};
    QTest::newRow("noncharacter") << QStringLiteral("\uFDD0") << QStringList{QStringLiteral("\uFDD0")};
    QTest::newRow("CR LF and lone CR separate")
        << QStringLiteral("здесь\r\nкот\u2028пёс\rзнак")
        << QStringList{QStringLiteral("здесь"), QStringLiteral("кот\u2028пёс"), QStringLiteral("знак")};
}

void TstWindowAndFilterAgree::pastedStopWords()
{
    QFETCH(QString, pasted);
    QFETCH(QStringList, entries);

    pasteIntoAddWordsWindow(pasted);
    QCOMPARE(stopWordsModel()->stringList(), entries);
    click(QStringLiteral("btnProcessSourceText"));
    waitUntilSessionWritten();
    const QByteArray filtered = filterOutput();
    QCOMPARE(QString::fromUtf8(filtered), resultLines().join('\n'));
    QVERIFY(resultLines().size() < source.size());
}

void TstWindowAndFilterAgree::wordForms_data()
{
    QTest::addColumn<QString>("pasted");

    QTest::newRow("forms of one word") << QStringLiteral("диван");
    QTest::newRow("operators") << QStringLiteral("!кот\n[купить диван]\nзнак*");
    QTest::newRow("a word in two orders") << QStringLiteral("пёс кот");
}

// In the word-form mode too, the window's result is the filter's with
// --word-forms, byte for byte.
void TstWindowAndFilterAgree::wordForms()
{
    QFETCH(QString, pasted);

    loadSource({QStringLiteral("купить диваны недорого"), QStringLiteral("диване лежит кот"),
                QStringLiteral("кота покормить"), QStringLiteral("купить угловой диван"),
                QStringLiteral("пса и кота"), QStringLiteral("кот и пёс"), QStringLiteral("знаки здесь"),
                QStringLiteral("стол"), QString()});
    click(QStringLiteral("btnWordForms"));
    pasteIntoAddWordsWindow(pasted);
    click(QStringLiteral("btnProcessSourceText"));
    waitUntilSessionWritten();
    QCOMPARE(QString::fromUtf8(filterOutput({QStringLiteral("--word-forms")})), resultLines().join('\n'));
    QVERIFY(resultLines().size() < sourceLines().size());
}

QTEST_MAIN(TstWindowAndFilterAgree)
#include "tst_windowandfilteragree.moc"
