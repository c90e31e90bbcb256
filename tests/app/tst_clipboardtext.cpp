/*
 * Checks ClipboardText::copy() against the real clipboard: a small text lands there whole, and
 * texts too long for a string or for UTF-8 bytes are refused with a reason while the clipboard
 * keeps its earlier text.
 */
#include "clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

// The clipboard's limits, on texts past them built of one shared line, so
// no test needs gigabytes: a refused text is never joined.
class TestClipboardText : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
};

void TestClipboardText::limits_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<QChar>("character");
    QTest::addColumn<bool>("copied");

    QTest::newRow("a small text") << 3 << QChar('a') << true;
    QTest::newRow("more characters than a string holds") << 1025 << QChar('a') << false;
    // A character from U+0800 to U+FFFF takes three UTF-8 bytes, so 700 lines make 700 × 1,048,576
    // × 3 = 2,202,009,600 bytes, past 2,147,483,647.
    QTest::newRow("more UTF-8 bytes than an array holds") << 700 << QChar(0x4E2D) << false;
}

void TestClipboardText::limits()
{
    QFETCH(int, copies);
    QFETCH(QChar, character);
    QFETCH(bool, copied);

    // Each line is 1,048,576 characters; 3 copies join into 3 × 1,048,577 − 1 = 3,145,730
    // characters with their two line feeds.
    const QString line(1 << 20, character);
    QStringList lines;
    for (int i = 0; i < copies; ++i)
        lines << line;
    // Set first, so a refused copy can be seen to leave it in place.
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
    QString reason;
    QCOMPARE(ClipboardText::copy(lines, &reason), copied);
    QCOMPARE(reason.isEmpty(), copied);
    if (copied)
        QCOMPARE(QGuiApplication::clipboard()->text().size(), copies * ((1 << 20) + 1) - 1);
    else
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("прежнее"));
}

QTEST_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
