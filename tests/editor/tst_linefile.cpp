#include "linefile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

constexpr int chunkBoundary = 4 << 20;
constexpr int streamFill = 16384;

// What a text-mode QTextStream with the "UTF-8" codec reads line by line.
QStringList streamLines(const QString &fileName, LineFile::Ending ending)
{
    QStringList lines;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd())
        lines.append(stream.readLine());
    if (ending == LineFile::FinalLineFeedIsEmptyLine && stream.seek(file.size() - 1)
        && stream.read(1) == QLatin1String("\n"))
        lines.append(QString());
    return lines;
}

// Lines of x up to `size` bytes, so a file can put chosen bytes at an offset.
QByteArray filler(int size)
{
    QByteArray bytes(size, 'x');
    for (int i = 63; i < size; i += 64)
        bytes[i] = '\n';
    return bytes;
}

QByteArray randomBytes(QRandomGenerator &random, int size)
{
    static const char characters[] = "aZ \n\r\n\r\0\xD0\xB6\xE2\x80\xA8\x82\xAC\xEF\xBB\xBF\xFF\xFE\xF0\x9F\xC3";
    static const QByteArray alphabet(characters, sizeof characters - 1);
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += alphabet.at(random.bounded(alphabet.size()));
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(LineFile::Ending)

class TestLineFile : public QObject
{
    Q_OBJECT

private slots:
    void readMatchesTextStream_data();
    void readMatchesTextStream();
    void stopWordFormat_data();
    void stopWordFormat();
    void largeRoundTrip_data();
    void largeRoundTrip();
    void failedReadKeepsList_data();
    void failedReadKeepsList();
    void interruptedWriteKeepsOldFile_data();
    void interruptedWriteKeepsOldFile();
    void writeOntoDirectoryChangesNothing();

private:
    QTemporaryDir dir;
};

void TestLineFile::readMatchesTextStream_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("lone CR") << QByteArray("a\rb\n");
    QTest::newRow("only CRs") << QByteArray("\r\r");
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb");
    QTest::newRow("CR as the last byte") << QByteArray("a\n\r");
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBFone\ntwo\n");
    QTest::newRow("UTF-8 BOM alone") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("CR before a BOM") << QByteArray("\r\xEF\xBB\xBFone");
    QTest::newRow("UTF-16 LE BOM") << QByteArray("\xFF\xFEo\0\r\0\n\0\x41\x0D\n\0", 12);
    QTest::newRow("UTF-16 LE, odd last byte") << QByteArray("\xFF\xFEo\0\n\0t", 7);
    QTest::newRow("UTF-16 BE BOM") << QByteArray("\xFE\xFF\0o\0\n", 6);
    QTest::newRow("UTF-32 LE BOM") << QByteArray("\xFF\xFE\0\0o\0\0\0\n\0\0\0", 12);
    QTest::newRow("invalid UTF-8") << QByteArray("a\xFF\xC3(b\n");
    QTest::newRow("truncated UTF-8 tail") << QByteArray("one\n\xE2\x82");
    QTest::newRow("truncated UTF-8 alone") << QByteArray("\xE2\x82");
    QTest::newRow("CR inside a UTF-8 sequence") << QByteArray("\xE2\r\x82\xAC\n");
    QTest::newRow("U+2028") << QByteArray("soft\xE2\x80\xA8" "break\n");
    QTest::newRow("NUL bytes") << QByteArray("a\0b\n\0", 5);
    QTest::newRow("LF ends a stream fill, CR follows") << filler(streamFill - 1) + "\n\r";
    QTest::newRow("LF ends a stream fill, truncated tail follows") << filler(streamFill - 1) + "\n\xE2\x82";
    QTest::newRow("CRs across a stream fill") << filler(streamFill - 2) + "\n\r\r";
    QTest::newRow("LF is the last byte of a stream fill") << filler(streamFill - 1) + "\n";
    QTest::newRow("two-byte character across 4 MiB") << filler(chunkBoundary - 1) + "\xD0\xB6 tail\nmore";
    QTest::newRow("three-byte character across 4 MiB") << filler(chunkBoundary - 2) + "\xE2\x82\xAC\n";
    QTest::newRow("CR LF across 4 MiB") << filler(chunkBoundary - 1) + "\r\nafter\r\n";
    QTest::newRow("lone CR after 4 MiB") << filler(chunkBoundary) + "\rx";

    QRandomGenerator random(20240531u);
    const QByteArray prefixes[] = {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"),
                                   QByteArray("\xFE\xFF")};
    for (int i = 0; i < 300; ++i)
        QTest::addRow("random %d", i) << prefixes[random.bounded(4)] + randomBytes(random, random.bounded(48));
    for (int i = 0; i < 40; ++i)
        QTest::addRow("random at a stream fill %d", i)
            << QByteArray(streamFill - 12 + random.bounded(24), 'x') + randomBytes(random, random.bounded(24));
}

void TestLineFile::readMatchesTextStream()
{
    QFETCH(QByteArray, bytes);

    const QString fileName = dir.filePath(QStringLiteral("read.txt"));
    QVERIFY(TestFiles::write(fileName, bytes));
    for (const LineFile::Ending ending : {LineFile::FinalLineFeedIsEmptyLine, LineFile::EveryLineTerminated}) {
        const QStringList expected = streamLines(fileName, ending);
        QStringList lines{QStringLiteral("stale")};
        QVERIFY(LineFile::read(fileName, ending, &lines));
        QCOMPARE(lines, expected);

        QFile textFile(fileName);
        QVERIFY(textFile.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(LineFile::read(textFile, ending), expected);
        QVERIFY(textFile.isTextModeEnabled());
    }
}

void TestLineFile::stopWordFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("terminated lines") << QByteArray("one\ntwo\n")
                                      << QStringList{QStringLiteral("one"), QStringLiteral("two")}
                                      << QByteArray("one\ntwo\n");
    QTest::newRow("last line unterminated") << QByteArray("one\ntwo")
                                            << QStringList{QStringLiteral("one"), QStringLiteral("two")}
                                            << QByteArray("one\ntwo\n");
    QTest::newRow("single LF") << QByteArray("\n") << QStringList{QString()} << QByteArray("\n");
    QTest::newRow("empty file") << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("empty last entry") << QByteArray("one\n\n") << QStringList{QStringLiteral("one"), QString()}
                                      << QByteArray("one\n\n");
    QTest::newRow("CR LF terminators") << QByteArray("one\r\ntwo\r\n")
                                       << QStringList{QStringLiteral("one"), QStringLiteral("two")}
                                       << QByteArray("one\ntwo\n");
    QTest::newRow("Cyrillic") << QByteArray("слово\nещё\n") << QStringList{QStringLiteral("слово"), QStringLiteral("ещё")}
                              << QByteArray("слово\nещё\n");
}

void TestLineFile::stopWordFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, saved);

    const QString source = dir.filePath(QStringLiteral("words.txt"));
    const QString target = dir.filePath(QStringLiteral("saved words.txt"));
    QVERIFY(TestFiles::write(source, bytes));
    QStringList read;
    QVERIFY(LineFile::read(source, LineFile::EveryLineTerminated, &read));
    QCOMPARE(read, lines);
    QVERIFY(LineFile::write(target, lines, LineFile::EveryLineTerminated));
    QCOMPARE(TestFiles::read(target), saved);
}

void TestLineFile::largeRoundTrip_data()
{
    QTest::addColumn<LineFile::Ending>("ending");

    QTest::newRow("editor text") << LineFile::FinalLineFeedIsEmptyLine;
    QTest::newRow("stop words") << LineFile::EveryLineTerminated;
}

// More than one write buffer and more than one read chunk, with characters
// of every UTF-8 length.
void TestLineFile::largeRoundTrip()
{
    QFETCH(LineFile::Ending, ending);

    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << QStringLiteral("%1 строка € \U0001F600 %2").arg(i).arg(QString(i % 50, QLatin1Char('x')));
    lines << QString();
    const QString fileName = dir.filePath(QStringLiteral("large.txt"));
    QVERIFY(LineFile::write(fileName, lines, ending));
    QVERIFY(QFileInfo(fileName).size() > chunkBoundary);
    QStringList read;
    QVERIFY(LineFile::read(fileName, ending, &read));
    QCOMPARE(read, lines);
}

void TestLineFile::failedReadKeepsList_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("missing file") << QStringLiteral("missing.txt");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestLineFile::failedReadKeepsList()
{
    QFETCH(QString, fileName);

    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    QStringList lines{QStringLiteral("kept")};
    QString error;
    QVERIFY(!LineFile::read(dir.filePath(fileName), LineFile::FinalLineFeedIsEmptyLine, &lines, &error));
    QCOMPARE(lines, QStringList{QStringLiteral("kept")});
    QVERIFY(!error.isEmpty());
}

void TestLineFile::interruptedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("writerSucceeds");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("writer fails half-way") << false << QByteArray("old\ncontent\n");
    QTest::newRow("writer completes") << true << QByteArray("new content");
}

void TestLineFile::interruptedWriteKeepsOldFile()
{
    QFETCH(bool, writerSucceeds);
    QFETCH(QByteArray, content);

    QTemporaryDir saveDir;
    const QString fileName = saveDir.filePath(QStringLiteral("target.txt"));
    QVERIFY(TestFiles::write(fileName, "old\ncontent\n"));
    const bool written = LineFile::writeAtomically(fileName, [&](QIODevice &device) {
        return device.write("new ") == 4 && device.write("content") == 7 && writerSucceeds;
    });
    QCOMPARE(written, writerSucceeds);
    QCOMPARE(TestFiles::read(fileName), content);
    QCOMPARE(TestFiles::entries(saveDir.path()), QStringList{QStringLiteral("target.txt")});
}

void TestLineFile::writeOntoDirectoryChangesNothing()
{
    QTemporaryDir saveDir;
    QVERIFY(QDir(saveDir.path()).mkpath(QStringLiteral("folder")));
    const QString folder = saveDir.filePath(QStringLiteral("folder"));
    QVERIFY(!LineFile::write(folder, {QStringLiteral("line")}, LineFile::FinalLineFeedIsEmptyLine));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(TestFiles::entries(folder).isEmpty());
    QCOMPARE(TestFiles::entries(saveDir.path()), QStringList{QStringLiteral("folder")});
}

QTEST_GUILESS_MAIN(TestLineFile)

#include "tst_linefile.moc"
