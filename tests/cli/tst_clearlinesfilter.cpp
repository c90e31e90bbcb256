/*
 * Tests the clearlines-filter program end to end, running it as a child process through the Run
 * helpers and checking its exit code, both output streams and the files it leaves. init gives each
 * test a fresh temporary folder and makes it the current directory, so relative names such as
 * stop.txt and out.txt resolve there, in the test and in the child alike. The cases compare the
 * filter with the window's own result, then cover standard streams, encoding detection, failure
 * messages with exit code 2, how a target is replaced or written in place, and memory use on huge
 * or endless input. The last cases cover splitting the work with GNU parallel.
 */
#include "buildkind.h"
#include "filterrun.h"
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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Input of about 11 KB: under the 16 KB where only the last write fails.
QByteArray numberedInput()
{
    QByteArray input;
    // 400 lines of 26 to 28 bytes each: 10×26 + 90×27 + 300×28 = 11090 bytes. None holds кот, so
    // the filtered output equals this input, as the in-place row of readOnlyFolderWithWritableFile
    // expects.
    for (int i = 0; i < 400; ++i)
        input += "строка номер " + QByteArray::number(i) + '\n';
    return input;
}

// A TCP connection on the loopback: the filter reads the near end, the test
// writes the far end and resets it, which fails the filter's next read.
class LoopbackConnection
{
public:
    LoopbackConnection()
    {
        // Only the near end passes to the filter.
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the kernel pick a free port. getsockname then writes it back into address,
        // which any points to, so the connect below reaches this listener.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const auto *any = reinterpret_cast<sockaddr *>(&address);
        if (listener >= 0 && ::bind(listener, any, length) == 0 && ::listen(listener, 1) == 0
            && ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            // The near end is made without SOCK_CLOEXEC, so it survives the exec into the shell
            // and then into the filter.
            m_near = ::socket(AF_INET, SOCK_STREAM, 0);
            if (m_near >= 0 && ::connect(m_near, any, length) == 0)
                m_far = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        }
        // On any failure above, m_near or m_far stays -1 (or m_far alone when connect fails), and
        // isOpen reports false.
        if (listener >= 0)
            ::close(listener);
    }
    ~LoopbackConnection()
    {
        closeNearEnd();
        if (m_far >= 0)
            ::close(m_far);
    }
    LoopbackConnection(const LoopbackConnection &) = delete;
    LoopbackConnection &operator=(const LoopbackConnection &) = delete;

    bool isOpen() const { return m_near >= 0 && m_far >= 0; }
    int nearEnd() const { return m_near; }
    void closeNearEnd()
    {
        if (m_near >= 0)
            ::close(m_near);
        // Setting -1 makes a later call, such as the destructor's, do nothing.
        m_near = -1;
    }

    // Writes what the far end takes now: false once all is written.
    bool send(const QByteArray &bytes, qint64 *sent)
    {
        // The write starts at *sent, so repeated calls continue where the last one stopped.
        const ssize_t count = ::write(m_far, bytes.constData() + *sent, size_t(bytes.size() - *sent));
        *sent += qMax<ssize_t>(count, 0);
        return *sent < bytes.size();
    }

    // A close that drops the connection with a reset instead of an end.
    void reset()
    {
        // Linger on with a zero timeout makes close send an RST rather than a FIN. The filter's
        // read then fails with ECONNRESET instead of seeing end of input.
        const linger abort{1, 0};
        ::setsockopt(m_far, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        ::close(m_far);
        m_far = -1;
    }

private:
    int m_near = -1;
    int m_far = -1;
};

// Returns VmHWM, the peak resident set size in kB, from the process's status file, or -1 when no
// such line is found.
qint64 peakKilobytes(qint64 pid)
{
    const QByteArray status = TestFiles::read(QStringLiteral("/proc/%1/status").arg(pid));
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Lines of about 1 MiB, a quarter of them holding the stop word.
struct Chunk
{
    // Every line, in order.
    QByteArray bytes;
    // The lines without the stop word, in order: what the filter should write for bytes.
    QByteArray kept;
};

Chunk numberedChunk(int lines)
{
    Chunk chunk;
    for (int i = 0; i < lines; ++i) {
        const QByteArray line = (i % 4 ? "купить слона недорого москва доставка " : "кот в сапогах купить ")
                + QByteArray::number(i) + '\n';
        chunk.bytes += line;
        if (i % 4)
            chunk.kept += line;
    }
    return chunk;
}

} // namespace

// Every test slot starts the built filter as a separate process; the private helpers build inputs
// and the window's reference result.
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
    void outputWithOtherNames_data();
    void outputWithOtherNames();
    void severalStopWordLists();
    void folderOnStandardInput();
    void readErrorAfterOutputBegan_data();
    void readErrorAfterOutputBegan();
    void limitedAddressSpace_data();
    void limitedAddressSpace();
    void lineLongerThanTheLimit();
    void memoryStaysBounded();
    void gnuParallelRecipe();
    void help();
    void version();

private:
    // A name inside the current test's temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeStopWordsAndInput();
    QByteArray windowResult(const QString &sessionDirectory);

    // init replaces it before each test, which destroys the previous QTemporaryDir and removes
    // that test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestClearLinesFilter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Children started by QProcess inherit this working directory, so the filter resolves relative
    // arguments here too.
    QDir::setCurrent(m_dir->path());
}

// The window's result for a session folder, as its save writes it.
QByteArray TestClearLinesFilter::windowResult(const QString &sessionDirectory)
{
    WidgetClearLinesWithUnneededWords window;
    window.loadSession(sessionDirectory);
    // Relies on a button and a result editor with these object names in the window. The click runs
    // the same processing a user starts.
    window.findChild<QPushButton *>(QStringLiteral("btnProcessSourceText"))->click();
    // Saved through the result editor's own save, so line ends and the final line end are those
    // the window writes.
    const QString saved = path(QStringLiteral("window-result.txt"));
    window.findChild<StringListTextEdit *>(QStringLiteral("edtResultText"))->saveToFile(saved);
    return TestFiles::read(saved);
}

void TestClearLinesFilter::sameResultAsTheWindow_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("stopWords");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("blockSize");

    // Covers case (Кот), кот inside other words (котлета, скот), a CRLF line end, an empty line, a
    // last line with no line end and a hyphenated stop word. The stop words also hold an empty
    // line.
    QTest::newRow("hand-picked") << QByteArray("Кот в сапогах\nкотлета\nкупить кот\nx-x\nyx-x-x\n\n"
                                               "(кот)\r\nскот\nкотик кот")
                                 << QByteArray("кот\nx-x\n\n") << QStringList() << 0;
    QTest::newRow("no stop words") << QByteArray("a\n\nb\n") << QByteArray() << QStringList() << 0;
    QTest::newRow("empty source") << QByteArray() << QByteArray("кот\n") << QStringList() << 0;

    // The generated rows share one source and one stop-word list and differ only in options and
    // block size.
    KeywordDataGenerator generator(7);
    const QStringList phrases = generator.phrases(20000);
    const QStringList stopWords = generator.stopWords(300);
    const QByteArray source = phrases.join(QLatin1Char('\n')).toUtf8();
    const QByteArray words = (stopWords.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    QTest::newRow("generated") << source << words << QStringList() << 0;
    // A 4096-byte block cuts the generated text into many blocks, so lines that straddle a block
    // edge must come out as in a single pass, on one thread and on two.
    QTest::newRow("generated, small blocks, one thread") << source << words << QStringList{"-j", "1"} << 4096;
    QTest::newRow("generated, small blocks, two threads") << source << words << QStringList{"-j", "2"} << 4096;
}

void TestClearLinesFilter::sameResultAsTheWindow()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, stopWords);
    QFETCH(QStringList, options);
    QFETCH(int, blockSize);
    const QString session = path(QStringLiteral("session"));
    QVERIFY(QDir().mkpath(session));
    QVERIFY(TestFiles::write(session + QStringLiteral("/source_text.txt"), source));
    QVERIFY(TestFiles::write(session + QStringLiteral("/stop_words.txt"), stopWords));

    const QString output = path(QStringLiteral("filtered.txt"));
    const Run run = runFilter(QStringList{QStringLiteral("-s"), session + QStringLiteral("/stop_words.txt"),
                                          session + QStringLiteral("/source_text.txt"), QStringLiteral("-o"), output}
                                      + options,
                              QByteArray(), withBlockSize(blockSize));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // A byte comparison, so line ends and the presence of a final line end must match too.
    QCOMPARE(TestFiles::read(output), windowResult(session));
}

void TestClearLinesFilter::standardInputAndOutput()
{
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    // With no input file and no -o, the filter reads standard input and writes standard output.
    const Run run = runFilter({QStringLiteral("-s"), path(QStringLiteral("stop.txt"))},
                              "Кот в сапогах\nкотлета\n\nскот");
    QCOMPARE(run.exitCode, 0);
    // Кот в сапогах goes regardless of case; котлета and скот hold кот only inside a word and
    // stay. The empty line stays, and since the input has no final line end, neither does the
    // output.
    QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("котлета\n\nскот"));
}

void TestClearLinesFilter::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    const QString stop = QStringLiteral("stop.txt");
    const QString input = QStringLiteral("input.txt");
    const QString output = QStringLiteral("out.txt");
    // The second column is text that standard error must contain. Rows ending in "reason" pin the
    // exact message, including the system's own error text.
    QTest::newRow("missing stop words") << QStringList{"-s", "missing.txt", input, "-o", output} << "missing.txt";
    QTest::newRow("missing input") << QStringList{"-s", stop, "missing.txt", "-o", output} << "missing.txt";
    QTest::newRow("folder as input") << QStringList{"-s", stop, "folder", "-o", output} << "folder";
    QTest::newRow("folder as stop words") << QStringList{"-s", "folder", input, "-o", output} << "folder";
    QTest::newRow("output in a missing folder")
        << QStringList{"-s", stop, input, "-o", "nowhere/out.txt"} << "nowhere/out.txt";
    // Wrong argument lists only need to mention usage.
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
    // Every failure here exits with 2 and writes nothing to standard output.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
    QCOMPARE(run.out, QByteArray());
    // A failed run must leave no out.txt, not even an empty one.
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

    // In the third row standard input carries only the stop-word list and input.txt supplies the
    // text; the other rows pipe the text itself.
    const bool stopWordsPiped = arguments.at(1) == QLatin1String("-");
    const Run run = runFilter(arguments, stopWordsPiped ? QByteArray("кот\n") : QByteArray("кот\nпёс\n"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // In every row only пёс survives.
    QCOMPARE(run.out, QByteArray("пёс\n"));
}

void TestClearLinesFilter::encodings_data()
{
    QTest::addColumn<QByteArray>("stopWords");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("said");

    // A lone CR ends a line: "a one" is dropped and "b two", with no line end after it, is kept
    // unchanged.
    QTest::newRow("lone CR") << QByteArray("one\n") << QByteArray("a one\rb two") << QStringList()
                             << QByteArray("b two") << QByteArray();
    // The last column is text standard error must contain; empty means standard error must be
    // empty.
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
    // The output comes back as UTF-8 and still ends with the line end the input had.
    QTest::newRow("UTF-16 input keeps its last line end")
        << QByteArray("кот\n") << TestText::encoded("пёс\nкот\nёж\n", "UTF-16LE", true) << QStringList()
        << QByteArray("пёс\nёж\n") << QByteArray("input.txt: not UTF-8, read as UTF-16LE");
    // Both stray bytes are counted, even the one on the dropped line; the kept line carries its
    // byte unchanged.
    QTest::newRow("stray bytes carried through") << QByteArray("кот\n") << QByteArray("кот \xFF\nпёс \xFF\n")
                                                 << QStringList() << QByteArray("пёс \xFF\n")
                                                 << QByteArray("input.txt: 2 bytes that are not UTF-8 kept");
    // Forcing the encoding skips detection, so nothing is reported. Both files use the same three
    // bytes and are read the same way, so the first line matches and only x remains.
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
    // An empty expectation requires a silent standard error rather than matching anything.
    QVERIFY2(said.isEmpty() ? run.err.isEmpty() : run.err.contains(said), run.err.constData());
    QCOMPARE(TestFiles::read(path(QStringLiteral("out.txt"))), output);
}

void TestClearLinesFilter::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    // trap '' XFSZ ignores SIGXFSZ, so exceeding the file size limit makes write fail with EFBIG
    // (File too large) instead of killing the filter. ulimit -f 4 is far below the 11 KB output.
    QTest::newRow("file size limit") << "trap '' XFSZ; ulimit -f 4" << "old.txt" << "File too large";
    // ":" is a shell no-op. The target is an existing folder with a file inside, which must not be
    // replaced or emptied.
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
    // This listing, compared after the run, catches any temporary file left beside the target.
    const QStringList before = TestFiles::entries(m_dir->path());

    const Run run = runFilterAfter(setup, {"-s", "stop.txt", "input.txt", "-o", target});
    QCOMPARE(run.exitCode, 2);
    // The message names the target and is followed by the reason.
    QVERIFY2(run.err.contains("cannot write " + target.toUtf8() + ": "), run.err.constData());
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QCOMPARE(TestFiles::read(path(QStringLiteral("old.txt"))), QByteArray("old\n"));
    QCOMPARE(TestFiles::read(path(QStringLiteral("folder/inside.txt"))), QByteArray("inside\n"));
    QCOMPARE(TestFiles::entries(m_dir->path()), before);
}

void TestClearLinesFilter::deviceTargetsAreWrittenDirectly()
{
    writeStopWordsAndInput();
    // Every write to /dev/full fails with ENOSPC. That error can only surface if the filter writes
    // the device itself instead of a temporary file put in its place.
    const Run full = runFilter({"-s", "stop.txt", "input.txt", "-o", "/dev/full"});
    QCOMPARE(full.exitCode, 2);
    QVERIFY2(full.err.contains("cannot write /dev/full: No space left on device"), full.err.constData());
    // The device is still there and is not a regular file.
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists() && !QFileInfo(QStringLiteral("/dev/full")).isFile());
}

void TestClearLinesFilter::fifoReaderGetsTheLines()
{
    writeStopWordsAndInput();
    const QString fifo = path(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    // The filter's open for writing blocks until the FIFO has a reader, so cat is started first;
    // cat ends when the filter closes its end.
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());

    const Run run = runFilter({"-s", "stop.txt", "input.txt", "-o", "fifo"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.readAllStandardOutput(), QByteArray("пёс\n"));
    struct stat status;
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &status), 0);
    // The FIFO survives: the filter wrote through it rather than replacing it with a regular file.
    QVERIFY(S_ISFIFO(status.st_mode));
}

void TestClearLinesFilter::readOnlyFolderWithWritableFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("said");

    // Without --in-place a target that cannot be replaced is refused; the message points at the
    // option and the file keeps "old".
    QTest::newRow("refused") << ":" << QStringList() << 2 << QByteArray("old\n") << QByteArray("--in-place");
    QTest::newRow("written in place") << ":" << QStringList{"--in-place"} << 0 << numberedInput() << QByteArray();
    // With --in-place and a size limit, the write fails part way, and the file must hold its old
    // bytes again afterwards.
    QTest::newRow("failed write puts the old bytes back")
        << "trap '' XFSZ; ulimit -f 4" << QStringList{"--in-place"} << 2 << QByteArray("old\n")
        << QByteArray("File too large");
}

// Root writes anywhere, so the filter runs as nobody: the folder is root's,
// the file in it writable by all. No temporary file can be made beside it.
void TestClearLinesFilter::readOnlyFolderWithWritableFile()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, said);
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), numberedInput()));
    const QString folder = path(QStringLiteral("locked"));
    const QString target = folder + QStringLiteral("/out.txt");
    QVERIFY(TestFiles::write(target, "old\n"));
    // Owner rwx, group and others r-x: nobody can enter and read these folders but not create
    // files in them.
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // The temporary folder is locked as well, so nobody cannot make a file next to locked either.
    QVERIFY(QFile::setPermissions(m_dir->path(), readable));
    QVERIFY(QFile::setPermissions(folder, readable));
    // The target alone is writable by all, so nobody can change it only by writing it in place.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                              | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    const QStringList asNobody{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    QProcess probe;
    probe.start(asNobody.first(), asNobody.mid(1) + QStringList{"true"});
    // The probe runs true as nobody. If setpriv, the user, the group or the right to switch is
    // missing, the test is skipped.
    if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("cannot run as nobody here");

    // The build may lie in a folder only root can enter.
    const QString program = path(QStringLiteral("clearlines-filter"));
    // The filter is run from a copy in the temporary folder, which nobody can read and execute.
    QVERIFY(QFile::copy(QStringLiteral(CLEARLINES_FILTER_PROGRAM), program));
    QVERIFY(QFile::setPermissions(program, readable));

    // setpriv starts the shell as nobody; the shell runs setup and then execs the copied filter
    // with the arguments.
    const Run run = runFilterAfter(setup, QStringList{"-s", "stop.txt", "input.txt", "-o", target} + options,
                                   asNobody, program);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(said.isEmpty() ? run.err.isEmpty() : run.err.contains(said), run.err.constData());
    QCOMPARE(TestFiles::read(target), content);
    // Only out.txt is left in the locked folder, so no temporary file survived either row.
    QCOMPARE(TestFiles::entries(folder), QStringList{QStringLiteral("out.txt")});
}

void TestClearLinesFilter::outputWithOtherNames_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("said");

    // Replacing old.txt with a new file would cut it from other.txt, so without --in-place this is
    // refused and both names keep "old".
    QTest::newRow("second hard link, refused") << "old.txt" << QStringList() << 2 << QByteArray("old\n")
                                               << QByteArray("--in-place");
    QTest::newRow("second hard link, in place") << "old.txt" << QStringList{"--in-place"} << 0
                                                << QByteArray("пёс\n") << QByteArray();
    // Writing the input in place would change it while it is read, so this is refused and
    // input.txt keeps both lines.
    QTest::newRow("input itself, in place") << "input.txt" << QStringList{"--in-place"} << 2
                                            << QByteArray("кот\nпёс\n") << QByteArray("it is the input");
    // Without --in-place the input may be named as the output; it ends up holding only пёс.
    QTest::newRow("input itself, replaced whole") << "input.txt" << QStringList() << 0 << QByteArray("пёс\n")
                                                  << QByteArray();
}

// A file with a second name (other.txt, a hard link to old.txt) is written
// through both names or not at all; the input is never written while read.
void TestClearLinesFilter::outputWithOtherNames()
{
    QFETCH(QString, target);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, said);
    writeStopWordsAndInput();
    QVERIFY(TestFiles::write(path(QStringLiteral("old.txt")), "old\n"));
    // other.txt becomes a second name for the same file as old.txt.
    QCOMPARE(::link(QFile::encodeName(path(QStringLiteral("old.txt"))).constData(),
                    QFile::encodeName(path(QStringLiteral("other.txt"))).constData()), 0);

    const Run run = runFilter(QStringList{"-s", "stop.txt", "input.txt", "-o", target} + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(said.isEmpty() ? run.err.isEmpty() : run.err.contains(said), run.err.constData());
    QCOMPARE(TestFiles::read(path(target)), content);
    // After every row both names hold the same bytes, so the link was neither broken nor written
    // through only one name.
    QCOMPARE(TestFiles::read(path(QStringLiteral("other.txt"))), TestFiles::read(path(QStringLiteral("old.txt"))));
}

// As grep -f takes several lists, each read in its own encoding.
void TestClearLinesFilter::severalStopWordLists()
{
    QVERIFY(TestFiles::write(path(QStringLiteral("a.txt")), "кот\n"));
    // Enough text in the code page for the detector to tell it.
    QVERIFY(TestFiles::write(path(QStringLiteral("b.txt")),
                             TestText::encoded("пёс\nсобака бездомная\nкупить щенка недорого\nкорм для собак\n"
                                               "породистые щенки продажа\nпитомник овчарок москва\n"
                                               "ветеринарная клиника круглосуточно\nдрессировка собак цена\n",
                                               "windows-1251")));
    // Both lists apply: any line holding кот or пёс goes, whatever its case, so only ёж stays. The
    // input had no final line end, so neither does the output.
    const Run run = runFilter({"-s", "a.txt", "-s", "b.txt"}, "кот\nпёс\nёж\nкот и пёс\nПЁС");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("ёж"));
    // Each list is detected on its own: only b.txt is reported.
    QVERIFY2(run.err.contains("b.txt: not UTF-8, read as windows-1251"), run.err.constData());
}

void TestClearLinesFilter::folderOnStandardInput()
{
    writeStopWordsAndInput();
    QVERIFY(QDir().mkpath(path(QStringLiteral("folder"))));
    QProcess process;
    // Standard input is opened on the folder itself, so the first read fails with EISDIR.
    process.setStandardInputFile(path(QStringLiteral("folder")));
    process.start(QStringLiteral(CLEARLINES_FILTER_PROGRAM), {"-s", "stop.txt", "-o", "out.txt"});
    const Run run = finish(process, QByteArray());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("cannot read standard input: Is a directory"), run.err.constData());
    // Failing before any output leaves no out.txt behind.
    QVERIFY(!QFile::exists(path(QStringLiteral("out.txt"))));
}

void TestClearLinesFilter::readErrorAfterOutputBegan_data()
{
    QTest::addColumn<QString>("output");

    QTest::newRow("standard output") << "-";
    QTest::newRow("file") << "out.txt";
}

// The input is a connection that breaks after more than the head: standard
// output keeps the lines written before, a file is not replaced.
void TestClearLinesFilter::readErrorAfterOutputBegan()
{
    QFETCH(QString, output);
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("out.txt")), "old\n"));
    // 120000 lines of about 44 to 77 bytes, several megabytes, far more than one 64 KiB block.
    const Chunk chunk = numberedChunk(120000);
    LoopbackConnection connection;
    QVERIFY(connection.isOpen());
    // The shell moves the socket descriptor onto its standard input, closes the original number,
    // then execs the filter with $0 as the program.
    const QString redirect = QStringLiteral("exec \"$0\" \"$@\" <&%1 %1<&-").arg(connection.nearEnd());
    QProcess filter;
    filter.setProcessEnvironment(withBlockSize(65536));
    filter.start(QStringLiteral("/bin/sh"),
                 {"-c", redirect, QStringLiteral(CLEARLINES_FILTER_PROGRAM), "-s", "stop.txt", "-o", output});
    QVERIFY(filter.waitForStarted());
    // Once the child has its own copy, the test's near end is no longer needed.
    connection.closeNearEnd();

    QByteArray out;
    // Sends until the far end has taken everything, draining the filter's output between tries so
    // neither side stalls on a full pipe or socket.
    for (qint64 sent = 0; connection.send(chunk.bytes, &sent);) {
        filter.waitForReadyRead(20);
        out += filter.readAllStandardOutput();
    }
    // For standard output, wait until some lines have come out, so the failure comes after output
    // began.
    while (output == QLatin1String("-") && out.isEmpty()) {
        QVERIFY(filter.waitForReadyRead(60000));
        out += filter.readAllStandardOutput();
    }
    // The reset fails the filter's next read on the far side of the data already sent.
    connection.reset();
    QVERIFY(filter.waitForFinished(60000));
    out += filter.readAllStandardOutput();
    QCOMPARE(filter.exitCode(), 2);
    const QByteArray err = filter.readAllStandardError();
    QVERIFY2(err.contains("cannot read standard input: Connection reset by peer"), err.constData());
    // The kept text without its last byte, a line end. Example: kept "a\nb\n" gives "a\nb"; out
    // may be "", "a" or "a\nb", each ending right before a line end in expected or at its end.
    const QByteArray expected = chunk.kept.left(chunk.kept.size() - 1);
    if (output == QLatin1String("-"))
        QVERIFY2(expected.startsWith(out) && (out.size() == expected.size() || expected.at(out.size()) == '\n'),
                 "standard output holds whole lines read before the failure");
    else
        QCOMPARE(out, QByteArray());
    // The output file keeps its old content, however far reading had got.
    QCOMPARE(TestFiles::read(path(QStringLiteral("out.txt"))), QByteArray("old\n"));
    // Only the two files made above remain; no temporary output file survived the failure.
    QCOMPARE(TestFiles::entries(m_dir->path()), (QStringList{"out.txt", "stop.txt"}));
}

void TestClearLinesFilter::limitedAddressSpace_data()
{
    QTest::addColumn<QByteArray>("stopWords");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("said");

    // 20 MB of nothing but line ends.
    const QByteArray lines(20000000, '\n');
    QTest::newRow("input streams through") << QByteArray("кот\n") << lines << 0 << QByteArray();
    // As the stop-word list, the same bytes exceed the limit, and the filter must say so instead
    // of crashing.
    QTest::newRow("stop words are held") << lines << QByteArray("кот\n") << 2
                                         << QByteArray("cannot read stop.txt: not enough memory");
}

// Twenty million empty lines do not fit in 150 MB of address space as a
// list, but pass through as a stream.
void TestClearLinesFilter::limitedAddressSpace()
{
    QFETCH(QByteArray, stopWords);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, said);
    // Under the address sanitizer the limit leaves too little space, so the test is skipped.
    if (isAsanBuild())
        QSKIP("the address sanitizer needs more address space than the limit leaves");
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), stopWords));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), input));
    // One malloc arena: each thread's own would reserve 64 MB of the space.
    const Run run = runFilterAfter(QStringLiteral("export MALLOC_ARENA_MAX=1; ulimit -v 150000"),
                                   {"-j", "2", "-s", "stop.txt", "input.txt", "-o", "out.txt"});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(said.isEmpty() ? run.err.isEmpty() : run.err.contains(said), run.err.constData());
    // Empty lines hold no кот, so every line passes and the output equals the input byte for byte.
    if (exitCode == 0)
        QVERIFY(TestFiles::read(path(QStringLiteral("out.txt"))) == input);
    else
        QVERIFY(!QFile::exists(path(QStringLiteral("out.txt"))));
}

// One line past the limit, through a pipe: the message names the limit, not
// memory.
void TestClearLinesFilter::lineLongerThanTheLimit()
{
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    QProcess producer;
    QProcess filter;
    producer.setStandardOutputProcess(&filter);
    // 1048576001 bytes is 1000 × 1048576 plus one, all x with no line end.
    producer.start(QStringLiteral("/bin/sh"), {"-c", "head -c 1048576001 /dev/zero | tr '\\0' x"});
    filter.start(QStringLiteral(CLEARLINES_FILTER_PROGRAM), {"-s", "stop.txt"});
    // Reading the whole line up to the limit may take a while, so this waits up to five minutes.
    QVERIFY(filter.waitForFinished(300000));
    // Once the filter exits, the producer may end on a closed pipe, so its result is not checked.
    producer.waitForFinished(60000);
    QCOMPARE(filter.exitCode(), 2);
    const QByteArray err = filter.readAllStandardError();
    // The message names the line limit rather than running out of memory.
    QVERIFY2(err.contains("cannot read standard input: a line longer than 1000 MiB"), err.constData());
    QCOMPARE(filter.readAllStandardOutput(), QByteArray());
}

// Over a gigabyte through a pipe, on two threads: the peak resident size,
// read from /proc once every line is through while the input is still
// open, stays far below the input's.
void TestClearLinesFilter::memoryStaysBounded()
{
    // 150 MiB, expressed in KiB as VmHWM reports it.
    constexpr qint64 boundKilobytes = 150 * 1024;
    // Chunks of about 1.6 MB each, so the input totals about 1.8 GB.
    constexpr int chunks = 1100;
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кот\n"));
    const Chunk chunk = numberedChunk(24000);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The sanitizer would otherwise hold freed blocks back for a while.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=16"));
    QProcess filter;
    filter.setProcessEnvironment(environment);
    filter.start(QStringLiteral(CLEARLINES_FILTER_PROGRAM), {"-j", "2", "-s", "stop.txt"});
    QVERIFY(filter.waitForStarted());

    qint64 received = 0;
    for (int i = 0; i < chunks; ++i) {
        filter.write(chunk.bytes);
        // Waiting for each write to drain, while reading output in between, keeps the filter from
        // stalling on a full output pipe. It also keeps the test from buffering the whole input.
        while (filter.bytesToWrite() > 0) {
            QVERIFY(filter.waitForBytesWritten(60000));
            received += filter.readAllStandardOutput().size();
        }
    }
    // All but the empty line after the last line end, which waits for the end.
    const qint64 expected = chunks * qint64(chunk.kept.size());
    // Stops one byte short: everything but the final line end has arrived while input is still
    // open.
    while (received < expected - 1) {
        QVERIFY(filter.waitForReadyRead(60000));
        received += filter.readAllStandardOutput().size();
    }
    // Read while the filter still runs; after exit the status file is gone and the result would be
    // -1.
    const qint64 peak = peakKilobytes(filter.processId());
    filter.closeWriteChannel();
    QVERIFY(filter.waitForFinished(60000));
    received += filter.readAllStandardOutput().size();
    QCOMPARE(filter.exitCode(), 0);
    // Once input closes, the last byte arrives and the total matches exactly.
    QCOMPARE(received, expected);
    QVERIFY2(peak > 0 && peak < boundKilobytes,
             qPrintable(QStringLiteral("peak %1 KiB for %2 MiB of input").arg(peak).arg(chunks * chunk.bytes.size() >> 20)));
}

// The recipe of the README with blocks small enough to split this input
// between several runs: the same bytes as one run.
void TestClearLinesFilter::gnuParallelRecipe()
{
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    // A missing parallel fails the test rather than skipping it.
    QVERIFY2(!parallel.isEmpty(), "GNU parallel is missing (make deps installs it)");
    KeywordDataGenerator generator(11);
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")),
                             generator.phrases(20000).join(QLatin1Char('\n')).toUtf8() + '\n'));
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")),
                             generator.stopWords(300).join(QLatin1Char('\n')).toUtf8() + '\n'));
    const Run single = runFilter({"-s", "stop.txt", "input.txt"});
    QCOMPARE(single.exitCode, 0);

    QProcess process;
    process.setStandardInputFile(path(QStringLiteral("input.txt")));
    // --pipe cuts standard input into blocks of about 100 KB on line ends, one filter run per
    // block; -k keeps their outputs in input order. --will-cite silences the citation notice so
    // standard error stays empty.
    process.start(parallel, {"--will-cite", "--pipe", "--block", "100k", "-k", QStringLiteral(CLEARLINES_FILTER_PROGRAM),
                             "-s", "stop.txt"});
    const Run split = finish(process, QByteArray());
    QCOMPARE(split.exitCode, 0);
    QCOMPARE(split.err, QByteArray());
    // A non-empty output keeps the comparison from passing on two empty results.
    QVERIFY(!single.out.isEmpty());
    QVERIFY(split.out == single.out);
}

void TestClearLinesFilter::help()
{
    const Run run = runFilter({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    // Checks one line per option rather than the whole text, so rewording elsewhere does not fail
    // the test.
    QVERIFY(run.out.contains("-s, --stop-words <STOPWORDS>"));
    QVERIFY(run.out.contains("-o, --output <OUTPUT>"));
    QVERIFY(run.out.contains("Example:"));
    QVERIFY(run.out.contains("--encoding <NAME>"));
    QVERIFY(run.out.contains("-j, --jobs <N>"));
    QVERIFY(run.out.contains("--in-place"));
}

void TestClearLinesFilter::version()
{
    const Run run = runFilter({QStringLiteral("--version")});
    QCOMPARE(run.exitCode, 0);
    // Exactly one line: the program name, a space, three dot-separated numbers and a line end.
    QVERIFY2(QRegularExpression(QStringLiteral("^clearlines-filter \\d+\\.\\d+\\.\\d+\n$"))
                 .match(QString::fromUtf8(run.out)).hasMatch(), run.out.constData());
}

QTEST_MAIN(TestClearLinesFilter)
#include "tst_clearlinesfilter.moc"
