#include "buildkind.h"
#include "keyworddatagenerator.h"
#include "linefile.h"
#include "stringlisttextedit.h"
#include "testfiles.h"
#include "testtext.h"
#include "widgetclearlineswithunneededwords.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

struct Run
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run finish(QProcess &process, const QByteArray &input)
{
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

Run runFilter(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(QStringLiteral(CLEARLINES_FILTER_PROGRAM), arguments);
    return finish(process, input);
}

// The filter started by a shell that first runs `setup`, e.g. a ulimit; the
// launcher, when given, starts the shell.
Run runFilterAfter(const QString &setup, const QStringList &arguments, const QStringList &launcher = {},
                   const QString &program = QStringLiteral(CLEARLINES_FILTER_PROGRAM))
{
    const QStringList command =
            launcher + QStringList{"/bin/sh", "-c", setup + QStringLiteral("; exec \"$0\" \"$@\""), program} + arguments;
    QProcess process;
    process.start(command.first(), command.mid(1));
    return finish(process, QByteArray());
}

// Input of about 11 KB: under the 16 KB where only the last write fails.
QByteArray numberedInput()
{
    QByteArray input;
    for (int i = 0; i < 400; ++i)
        input += "строка номер " + QByteArray::number(i) + '\n';
    return input;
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
    void dashIsStandardStream_data();
    void dashIsStandardStream();
    void encodings_data();
    void encodings();
    void failures_data();
    void failures();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void deviceTargetsAreWrittenDirectly();
    void fifoReaderGetsTheLines();
    void readOnlyFolderWithWritableFile_data();
    void readOnlyFolderWithWritableFile();
    void folderOnStandardInput();
    void tooManyLinesForMemory();
    void help();
    void version();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeStopWordsAndInput();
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
    QTest::newRow("folder as stop words, reason") << QStringList{"-s", "folder", input, "-o", output}
                                                  << "cannot read folder: file to open is a directory";
    QTest::newRow("missing input, reason") << QStringList{"-s", stop, "missing.txt", "-o", output}
                                           << "cannot read missing.txt: No such file or directory";
    QTest::newRow("unknown encoding") << QStringList{"-s", stop, input, "--encoding", "klingon", "-o", output}
                                      << "unknown encoding klingon";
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

void TestClearLinesFilter::writeStopWordsAndInput()
{
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), "кот\nпёс\n"));
}

void TestClearLinesFilter::dashIsStandardStream_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("input and output") << QStringList{"-s", "stop.txt", "-", "-o", "-"};
    QTest::newRow("output as /dev/stdout") << QStringList{"-s", "stop.txt", "-", "-o", "/dev/stdout"};
    QTest::newRow("stop words") << QStringList{"-s", "-", "input.txt"};
}

// The output is a pipe to the test; /dev/stdout is written, not replaced.
void TestClearLinesFilter::dashIsStandardStream()
{
    QFETCH(QStringList, arguments);
    writeStopWordsAndInput();

    const bool stopWordsPiped = arguments.at(1) == QLatin1String("-");
    const Run run = runFilter(arguments, stopWordsPiped ? QByteArray("кот\n") : QByteArray("кот\nпёс\n"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray("пёс\n"));
}

void TestClearLinesFilter::encodings_data()
{
    QTest::addColumn<QByteArray>("stopWords");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("said");

    QTest::newRow("lone CR") << QByteArray("one\n") << QByteArray("a one\rb two") << QStringList()
                             << QByteArray("b two") << QByteArray();
    QTest::newRow("Windows-1251 stop words") << TestText::encoded("кот\nскот\n", "windows-1251")
                                             << QByteArray("пёс\nкот в сапогах\nёж\nлиса\nкотлета")
                                             << QStringList() << QByteArray("пёс\nёж\nлиса\nкотлета")
                                             << QByteArray("stop.txt: not UTF-8, read as windows-1251");
    QTest::newRow("Windows-1251 input") << QByteArray("кот\n")
                                        << TestText::encoded("Кот в сапогах\nкотлета\n", "windows-1251")
                                        << QStringList() << QByteArray("котлета\n")
                                        << QByteArray("input.txt: not UTF-8, read as windows-1251");
    QTest::newRow("KOI8-R input")
        << QByteArray("диван\n")
        << TestText::encoded("купить диван недорого москва\nшкаф купе в прихожую фото\nдиван угловой с доставкой\n"
                             "ремонт холодильников на дому цены\nдетская кровать от 3 лет\nёлка искусственная\n",
                             "KOI8-R")
        << QStringList()
        << QByteArray("шкаф купе в прихожую фото\nремонт холодильников на дому цены\nдетская кровать от 3 лет\n"
                      "ёлка искусственная\n")
        << QByteArray("input.txt: not UTF-8, read as KOI8-R");
    QTest::newRow("Greek Windows-1253 input")
        << QByteArray("ξενοδοχεία\n")
        << TestText::encoded("Άγιος Νικόλαος ξενοδοχεία τιμές\nενοικίαση αυτοκινήτου Αθήνα φθηνά\n"
                             "ξενοδοχεία στη Θεσσαλονίκη\nΆνδρος διακοπές 2024\nκαιρός αύριο στην Κρήτη\n",
                             "windows-1253")
        << QStringList()
        << QByteArray("ενοικίαση αυτοκινήτου Αθήνα φθηνά\nΆνδρος διακοπές 2024\nκαιρός αύριο στην Κρήτη\n")
        << QByteArray("input.txt: not UTF-8, read as windows-1253");
    QTest::newRow("UTF-16 input keeps its last line end")
        << QByteArray("кот\n") << TestText::encoded("пёс\nкот\nёж\n", "UTF-16LE", true) << QStringList()
        << QByteArray("пёс\nёж\n") << QByteArray("input.txt: not UTF-8, read as UTF-16LE");
    QTest::newRow("stray bytes carried through") << QByteArray("кот\n") << QByteArray("кот \xFF\nпёс \xFF\n")
                                                 << QStringList() << QByteArray("пёс \xFF\n")
                                                 << QByteArray("input.txt: 2 bytes that are not UTF-8 kept");
    QTest::newRow("forced KOI8-R") << QByteArray("\xCB\xCF\xD4\n") << QByteArray("\xCB\xCF\xD4\nx")
                                   << QStringList{"--encoding", "KOI8-R"} << QByteArray("x") << QByteArray();
}

void TestClearLinesFilter::encodings()
{
    QFETCH(QByteArray, stopWords);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, said);
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), stopWords));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), input));

    const Run run = runFilter(QStringList{"-s", "stop.txt", "input.txt", "-o", "out.txt"} + options);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(said.isEmpty() ? run.err.isEmpty() : run.err.contains(said), run.err.constData());
    QCOMPARE(TestFiles::read(path(QStringLiteral("out.txt"))), output);
}

void TestClearLinesFilter::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("file size limit") << "trap '' XFSZ; ulimit -f 4" << "old.txt" << "File too large";
    QTest::newRow("folder in the target's place") << ":" << "folder" << "folder";
}

void TestClearLinesFilter::failedWriteKeepsOldFile()
{
    QFETCH(QString, setup);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), numberedInput()));
    QVERIFY(TestFiles::write(path(QStringLiteral("old.txt")), "old\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("folder/inside.txt")), "inside\n"));
    const QStringList before = TestFiles::entries(m_dir->path());

    const Run run = runFilterAfter(setup, {"-s", "stop.txt", "input.txt", "-o", target});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("cannot write " + target.toUtf8() + ": "), run.err.constData());
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QCOMPARE(TestFiles::read(path(QStringLiteral("old.txt"))), QByteArray("old\n"));
    QCOMPARE(TestFiles::read(path(QStringLiteral("folder/inside.txt"))), QByteArray("inside\n"));
    QCOMPARE(TestFiles::entries(m_dir->path()), before);
}

void TestClearLinesFilter::deviceTargetsAreWrittenDirectly()
{
    writeStopWordsAndInput();
    const Run full = runFilter({"-s", "stop.txt", "input.txt", "-o", "/dev/full"});
    QCOMPARE(full.exitCode, 2);
    QVERIFY2(full.err.contains("cannot write /dev/full: No space left on device"), full.err.constData());
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists() && !QFileInfo(QStringLiteral("/dev/full")).isFile());
}

void TestClearLinesFilter::fifoReaderGetsTheLines()
{
    writeStopWordsAndInput();
    const QString fifo = path(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());

    const Run run = runFilter({"-s", "stop.txt", "input.txt", "-o", "fifo"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.readAllStandardOutput(), QByteArray("пёс\n"));
    struct stat status;
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

void TestClearLinesFilter::readOnlyFolderWithWritableFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("written in place") << ":" << 0 << numberedInput();
    QTest::newRow("failed write puts the old bytes back") << "trap '' XFSZ; ulimit -f 4" << 2 << QByteArray("old\n");
}

// Root writes anywhere, so the filter runs as nobody: the folder is root's,
// the file in it writable by all. No temporary file can be made beside it.
void TestClearLinesFilter::readOnlyFolderWithWritableFile()
{
    QFETCH(QString, setup);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, content);
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), numberedInput()));
    const QString folder = path(QStringLiteral("locked"));
    const QString target = folder + QStringLiteral("/out.txt");
    QVERIFY(TestFiles::write(target, "old\n"));
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(m_dir->path(), readable));
    QVERIFY(QFile::setPermissions(folder, readable));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                              | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    const QStringList asNobody{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    QProcess probe;
    probe.start(asNobody.first(), asNobody.mid(1) + QStringList{"true"});
    if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("cannot run as nobody here");

    // The build may lie in a folder only root can enter.
    const QString program = path(QStringLiteral("clearlines-filter"));
    QVERIFY(QFile::copy(QStringLiteral(CLEARLINES_FILTER_PROGRAM), program));
    QVERIFY(QFile::setPermissions(program, readable));

    const Run run = runFilterAfter(setup, {"-s", "stop.txt", "input.txt", "-o", target}, asNobody, program);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(exitCode == 0 ? run.err.isEmpty() : run.err.contains("File too large"), run.err.constData());
    QCOMPARE(TestFiles::read(target), content);
    QCOMPARE(TestFiles::entries(folder), QStringList{QStringLiteral("out.txt")});
}

void TestClearLinesFilter::folderOnStandardInput()
{
    writeStopWordsAndInput();
    QVERIFY(QDir().mkpath(path(QStringLiteral("folder"))));
    QProcess process;
    process.setStandardInputFile(path(QStringLiteral("folder")));
    process.start(QStringLiteral(CLEARLINES_FILTER_PROGRAM), {"-s", "stop.txt", "-o", "out.txt"});
    const Run run = finish(process, QByteArray());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("cannot read standard input: Is a directory"), run.err.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.txt"))));
}

// Twenty million empty lines do not fit in 150 MB of address space.
void TestClearLinesFilter::tooManyLinesForMemory()
{
    if (isAsanBuild())
        QSKIP("the address sanitizer needs more address space than the limit leaves");
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), QByteArray(20000000, '\n')));
    const Run run = runFilterAfter(QStringLiteral("ulimit -v 150000"), {"-s", "stop.txt", "input.txt", "-o", "out.txt"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("cannot read input.txt: not enough memory"), run.err.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.txt"))));
}

void TestClearLinesFilter::help()
{
    const Run run = runFilter({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("-s, --stop-words <STOPWORDS>"));
    QVERIFY(run.out.contains("-o, --output <OUTPUT>"));
    QVERIFY(run.out.contains("Example:"));
    QVERIFY(run.out.contains("--encoding <NAME>"));
}

void TestClearLinesFilter::version()
{
    const Run run = runFilter({QStringLiteral("--version")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^clearlines-filter \\d+\\.\\d+\\.\\d+\n$"))
                 .match(QString::fromUtf8(run.out)).hasMatch(), run.out.constData());
}

QTEST_MAIN(TestClearLinesFilter)
#include "tst_clearlinesfilter.moc"
