#include "keyworddatagenerator.h"
#include "linefile.h"
#include "stringlisttextedit.h"
#include "testfiles.h"
#include "widgetclearlineswithunneededwords.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run runFilter(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(QStringLiteral(CLEARLINES_FILTER_PROGRAM), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestClearLinesFilter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sameResultAsTheWindow_data();
    void sameResultAsTheWindow();
    void standardInputAndOutput();
    void failures_data();
    void failures();
    void help();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray windowResult(const QString &sessionDirectory);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestClearLinesFilter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
}

// The window's result for a session folder, as its save writes it.
QByteArray TestClearLinesFilter::windowResult(const QString &sessionDirectory)
{
    WidgetClearLinesWithUnneededWords window;
    window.loadSession(sessionDirectory);
    window.findChild<QPushButton *>(QStringLiteral("btnProcessSourceText"))->click();
    const QString saved = path(QStringLiteral("window-result.txt"));
    window.findChild<StringListTextEdit *>(QStringLiteral("edtResultText"))->saveToFile(saved);
    return TestFiles::read(saved);
}

void TestClearLinesFilter::sameResultAsTheWindow_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("stopWords");

    QTest::newRow("hand-picked") << QByteArray("Кот в сапогах\nкотлета\nкупить кот\nx-x\nyx-x-x\n\n"
                                               "(кот)\r\nскот\nкотик кот")
                                 << QByteArray("кот\nx-x\n\n");
    QTest::newRow("no stop words") << QByteArray("a\n\nb\n") << QByteArray();
    QTest::newRow("empty source") << QByteArray() << QByteArray("кот\n");

    KeywordDataGenerator generator(7);
    const QStringList phrases = generator.phrases(20000);
    const QStringList stopWords = generator.stopWords(300);
    QTest::newRow("generated") << phrases.join(QLatin1Char('\n')).toUtf8()
                               << (stopWords.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

void TestClearLinesFilter::sameResultAsTheWindow()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, stopWords);
    const QString session = path(QStringLiteral("session"));
    QVERIFY(QDir().mkpath(session));
    QVERIFY(TestFiles::write(session + QStringLiteral("/source_text.txt"), source));
    QVERIFY(TestFiles::write(session + QStringLiteral("/stop_words.txt"), stopWords));

    const QString output = path(QStringLiteral("filtered.txt"));
    const Run run = runFilter({QStringLiteral("-s"), session + QStringLiteral("/stop_words.txt"),
                               session + QStringLiteral("/source_text.txt"), QStringLiteral("-o"), output});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(TestFiles::read(output), windowResult(session));
}

void TestClearLinesFilter::standardInputAndOutput()
{
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    const Run run = runFilter({QStringLiteral("-s"), path(QStringLiteral("stop.txt"))},
                              "Кот в сапогах\nкотлета\n\nскот");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("котлета\n\nскот"));
}

void TestClearLinesFilter::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    const QString stop = QStringLiteral("stop.txt");
    const QString input = QStringLiteral("input.txt");
    const QString output = QStringLiteral("out.txt");
    QTest::newRow("missing stop words") << QStringList{"-s", "missing.txt", input, "-o", output} << "missing.txt";
    QTest::newRow("missing input") << QStringList{"-s", stop, "missing.txt", "-o", output} << "missing.txt";
    QTest::newRow("folder as input") << QStringList{"-s", stop, "folder", "-o", output} << "folder";
    QTest::newRow("folder as stop words") << QStringList{"-s", "folder", input, "-o", output} << "folder";
    QTest::newRow("output in a missing folder")
        << QStringList{"-s", stop, input, "-o", "nowhere/out.txt"} << "nowhere/out.txt";
    QTest::newRow("no stop words named") << QStringList{input, "-o", output} << "usage";
    QTest::newRow("two inputs") << QStringList{"-s", stop, input, input, "-o", output} << "usage";
    QTest::newRow("unknown option") << QStringList{"-s", stop, "-x", input} << "Unknown option";
}

void TestClearLinesFilter::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), "кот\nпёс\n"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("folder"))));

    const Run run = runFilter(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.txt"))));
}

void TestClearLinesFilter::help()
{
    const Run run = runFilter({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("-s, --stop-words <STOPWORDS>"));
    QVERIFY(run.out.contains("-o, --output <OUTPUT>"));
    QVERIFY(run.out.contains("Example:"));
}

QTEST_MAIN(TestClearLinesFilter)
#include "tst_clearlinesfilter.moc"
