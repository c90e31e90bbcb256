#include "linefile.h"
#include "plainsearch.h"
#include "stringlisttextedit.h"
#include "textsample.h"
#include "widgetclearlineswithunneededwords.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// How the window shows one line: '.' unmarked, 'l' the line's marking,
// 'W' a stop word's.
QString expectedMarks(const QString &line, const QStringList &stopWords)
{
    const Occurrences found = plainSearch(stopWords, line, Qt::CaseInsensitive);
    QString marks(line.size(), found.isEmpty() ? QLatin1Char('.') : QLatin1Char('l'));
    for (const auto &occurrence : found)
        marks.replace(occurrence.start, occurrence.length, QString(occurrence.length, QLatin1Char('W')));
    return marks;
}

QString shownMarks(const QTextBlock &block)
{
    QString marks(block.length() - 1, QLatin1Char('.'));
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        const QColor colour = range.format.background().color();
        const QChar mark = colour == QColor(Qt::red) ? QLatin1Char('W') : QLatin1Char('l');
        marks.replace(range.start, range.length, QString(range.length, mark));
    }
    return marks;
}

// A long line is marked as far as the editor shows it: its start, never
// half a surrogate pair, and the sign that it goes on.
QString shownPart(const QString &line)
{
    const int limit = StringListTextEdit::shownLineLimit;
    if (line.size() <= limit)
        return line;
    return line.left(line.at(limit - 1).isHighSurrogate() ? limit - 1 : limit) + LineWindow::shownLineMark;
}

// As the text comes back from a UTF-8 file: a planted word can split a
// surrogate pair, and a lone half has no UTF-8 form.
QStringList throughUtf8(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines)
        result << QString::fromUtf8(line.toUtf8());
    return result;
}

} // namespace

// The window's filtering and marking, engine and all, against the plain
// search on random text full of the units where case and word boundaries
// get subtle.
class TestWindowAgainstPlainSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filteringAndMarking_data();
    void filteringAndMarking();

private:
    QTemporaryDir m_dir;
};

void TestWindowAgainstPlainSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestWindowAgainstPlainSearch::filteringAndMarking_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {11u, 12u, 13u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestWindowAgainstPlainSearch::filteringAndMarking()
{
    QFETCH(quint32, seed);
    TextSample sample(seed);
    WidgetClearLinesWithUnneededWords window;
    auto *source = window.findChild<StringListTextEdit *>(QStringLiteral("edtSourceText"));
    auto *result = window.findChild<StringListTextEdit *>(QStringLiteral("edtResultText"));
    const QString session = m_dir.filePath(QStringLiteral("session"));
    QVERIFY(QDir().mkpath(session));

    for (int round = fuzzRounds(40); round > 0; --round) {
        QStringList planted = sample.lines(100);
        const QStringList stopWords = throughUtf8(sample.words(planted));
        sample.plant(stopWords, planted);
        const QStringList lines = throughUtf8(planted);
        QVERIFY(LineFile::write(session + QStringLiteral("/source_text.txt"), lines,
                                LineFile::FinalLineFeedIsEmptyLine));
        QVERIFY(LineFile::write(session + QStringLiteral("/stop_words.txt"), stopWords, LineFile::EveryLineTerminated));
        window.loadSession(session);
        QCOMPARE(source->lines(), lines);

        QStringList kept;
        for (const QString &line : qAsConst(lines)) {
            if (plainSearch(stopWords, line, Qt::CaseInsensitive).isEmpty())
                kept << line;
        }
        window.findChild<QPushButton *>(QStringLiteral("btnProcessSourceText"))->click();
        QCOMPARE(result->lines(), kept);

        for (QTextBlock block = source->document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(shownMarks(block), expectedMarks(shownPart(lines.at(block.blockNumber())), stopWords));
    }
}

QTEST_MAIN(TestWindowAgainstPlainSearch)
#include "tst_windowagainstplainsearch.moc"
