#include "linefile.h"
#include "testfiles.h"
#include "testtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int chunkBoundary = 4 << 20;
constexpr int streamFill = 16384;

// What a text-mode QTextStream with the "UTF-8" codec reads line by line,
// with a final empty line where the text ends in a line feed.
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
    if (ending == LineFile::FinalLineFeedIsEmptyLine && stream.seek(0)
        && stream.readAll().endsWith(QLatin1Char('\n')))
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

// Valid text: the reader must give what a text stream reads. Every CR is
// part of a CR LF unless loneCr is set.
QString randomText(QRandomGenerator &random, int tokens, bool loneCr = false)
{
    static const QStringList alphabet = {
        "a", "Z", " ", "\n", "\r\n", QString(QChar(0)), "ж", " ", "﻿", "€", "😀", "é",
    };
    QString text;
    for (int i = 0; i < tokens; ++i)
        text += loneCr && random.bounded(6) == 0 ? QStringLiteral("\r") : alphabet.at(random.bounded(alphabet.size()));
    return text;
}

QByteArray utf16(const QString &text, QSysInfo::Endian order)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += order == QSysInfo::LittleEndian ? QByteArray(1, low) + high : QByteArray(1, high) + low;
    }
    return bytes;
}

// Text with ~XX standing for the stray byte XX, as a read keeps it.
QString kept(const QString &text)
{
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('~')) {
            result += QChar(0xDC00 + text.midRef(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            result += text.at(i);
        }
    }
    return result;
}

// The bytes with every CR that is not followed by LF turned into LF.
QByteArray loneCrAsLf(QByteArray bytes)
{
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            bytes[i] = '\n';
    }
    return bytes;
}

struct RoundTrip
{
    bool done;
    QStringList lines;
    LineFile::Decoding decoding;
    QByteArray saved;
};

// The bytes read as a file, and what a save of the lines read writes.
RoundTrip roundTrip(const QTemporaryDir &dir, const QByteArray &bytes, LineFile::Ending ending)
{
    RoundTrip trip;
    const QString source = dir.filePath(QStringLiteral("bytes.txt"));
    const QString target = dir.filePath(QStringLiteral("saved.txt"));
    trip.done = TestFiles::write(source, bytes) && LineFile::read(source, ending, &trip.lines, nullptr, &trip.decoding)
            && LineFile::write(target, trip.lines, ending);
    trip.saved = TestFiles::read(target);
    return trip;
}

} // namespace

Q_DECLARE_METATYPE(LineFile::Ending)

class TestLineFile : public QObject
{
    Q_OBJECT

private slots:
    void readMatchesTextStream_data();
    void readMatchesTextStream();
    void loneCrEndsALine_data();
    void loneCrEndsALine();
    void bytesToLinesAndBack_data();
    void bytesToLinesAndBack();
    void finalLineEndInEveryWidth_data();
    void finalLineEndInEveryWidth();
    void forcedEncoding_data();
    void forcedEncoding();
    void encodingFromTheHead_data();
    void encodingFromTheHead();
    void stopWordFormat_data();
    void stopWordFormat();
    void largeRoundTrip_data();
    void largeRoundTrip();
    void longLine();
    void failedReadKeepsList_data();
    void failedReadKeepsList();
    void interruptedWriteKeepsOldFile_data();
    void interruptedWriteKeepsOldFile();
    void writeOntoDirectoryChangesNothing();
    void canReplaceWhole_data();
    void canReplaceWhole();
    void replacedFileKeepsOwnerAndNames_data();
    void replacedFileKeepsOwnerAndNames();

private:
    QTemporaryDir dir;
};

// Files in UTF-8, or with a byte-order mark, whose every CR comes before an
// LF read as they always did.
void TestLineFile::readMatchesTextStream_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBFone\ntwo\n");
    QTest::newRow("UTF-8 BOM alone") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("BOM at a line start") << QByteArray("one\n\xEF\xBB\xBF\xEF\xBB\xBFtwo");
    QTest::newRow("UTF-16 LE BOM") << QByteArray("\xFF\xFEo\0\r\0\n\0\x41\x0D\n\0", 12);
    QTest::newRow("UTF-16 LE, odd last byte") << QByteArray("\xFF\xFEo\0\n\0t", 7);
    QTest::newRow("UTF-16 BE BOM") << QByteArray("\xFE\xFF\0o\0\n", 6);
    QTest::newRow("UTF-32 LE BOM") << QByteArray("\xFF\xFE\0\0o\0\0\0\n\0\0\0", 12);
    QTest::newRow("U+2028") << QByteArray("soft\xE2\x80\xA8" "break\n");
    QTest::newRow("NUL bytes") << QByteArray("a\0b\n\0", 5);
    QTest::newRow("LF is the last byte of a stream fill") << filler(streamFill - 1) + "\n";
    QTest::newRow("CR LF across a stream fill") << filler(streamFill - 1) + "\r\nx";
    QTest::newRow("two-byte character across 4 MiB") << filler(chunkBoundary - 1) + "\xD0\xB6 tail\nmore";
    QTest::newRow("three-byte character across 4 MiB") << filler(chunkBoundary - 2) + "\xE2\x82\xAC\n";
    QTest::newRow("CR LF across 4 MiB") << filler(chunkBoundary - 1) + "\r\nafter\r\n";

    QRandomGenerator random(20240531u);
    for (int i = 0; i < 300; ++i) {
        const QString text = randomText(random, random.bounded(24));
        switch (random.bounded(4)) {
        case 0:
            QTest::addRow("random %d", i) << text.toUtf8();
            break;
        case 1:
            QTest::addRow("random %d", i) << "\xEF\xBB\xBF" + text.toUtf8();
            break;
        default:
            const QSysInfo::Endian order = random.bounded(2) ? QSysInfo::LittleEndian : QSysInfo::BigEndian;
            const QByteArray oddByte = random.bounded(4) ? QByteArray() : QByteArray("t");
            QTest::addRow("random %d", i) << utf16(QChar(QChar::ByteOrderMark) + text, order) + oddByte;
        }
    }
    for (int i = 0; i < 40; ++i)
        QTest::addRow("random at a stream fill %d", i)
            << QByteArray(streamFill - 12 + random.bounded(24), 'x') + randomText(random, random.bounded(12)).toUtf8();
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
        QStringList fromDevice;
        QVERIFY(LineFile::read(textFile, ending, &fromDevice));
        QCOMPARE(fromDevice, expected);
        QVERIFY(textFile.isTextModeEnabled());
    }
}

// A lone CR reads as an LF would, wherever the reading is cut into pieces.
void TestLineFile::loneCrEndsALine_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("lone CR") << QByteArray("a one\rb two");
    QTest::newRow("only CRs") << QByteArray("\r\r");
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb");
    QTest::newRow("CR as the last byte") << QByteArray("a\n\r");
    QTest::newRow("CR before a BOM") << QByteArray("\r\xEF\xBB\xBFone");
    QTest::newRow("LF ends a stream fill, CR follows") << filler(streamFill - 1) + "\n\r";
    QTest::newRow("CR ends a stream fill") << filler(streamFill - 1) + "\rx";
    QTest::newRow("CRs across a stream fill") << filler(streamFill - 2) + "\n\r\r";
    QTest::newRow("lone CR after 4 MiB") << filler(chunkBoundary) + "\rx";
    QTest::newRow("lone CR ends 4 MiB") << filler(chunkBoundary - 1) + "\rx";
    QTest::newRow("LF ends 4 MiB") << filler(chunkBoundary - 1) + "\nx";
    QRandomGenerator random(20261212u);
    for (int i = 0; i < 100; ++i)
        QTest::addRow("random %d", i) << randomText(random, random.bounded(24), true).toUtf8();
}

void TestLineFile::loneCrEndsALine()
{
    QFETCH(QByteArray, bytes);

    const QString fileName = dir.filePath(QStringLiteral("cr.txt"));
    const QString reference = dir.filePath(QStringLiteral("lf.txt"));
    QVERIFY(TestFiles::write(fileName, bytes));
    QVERIFY(TestFiles::write(reference, loneCrAsLf(bytes)));
    for (const LineFile::Ending ending : {LineFile::FinalLineFeedIsEmptyLine, LineFile::EveryLineTerminated}) {
        QStringList lines;
        QVERIFY(LineFile::read(fileName, ending, &lines));
        QCOMPARE(lines, streamLines(reference, ending));
    }
}

void TestLineFile::bytesToLinesAndBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<int>("strayBytes");

    const QByteArray utf8 = "UTF-8";
    QTest::newRow("LF") << QByteArray("a\nb") << QStringList{"a", "b"} << QByteArray("a\nb") << utf8 << 0;
    QTest::newRow("final LF") << QByteArray("a\nb\n") << QStringList{"a", "b", ""} << QByteArray("a\nb\n") << utf8 << 0;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b", ""} << QByteArray("a\nb\n") << utf8 << 0;
    QTest::newRow("lone CR") << QByteArray("a one\rb two") << QStringList{"a one", "b two"} << QByteArray("a one\nb two")
                             << utf8 << 0;
    QTest::newRow("final lone CR") << QByteArray("a\r") << QStringList{"a", ""} << QByteArray("a\n") << utf8 << 0;
    QTest::newRow("mixed") << QByteArray("a\nb\r\nc\rd\r\r\n") << QStringList{"a", "b", "c", "d", "", ""}
                           << QByteArray("a\nb\nc\nd\n\n") << utf8 << 0;
    QTest::newRow("UTF-8") << QByteArray("кот\nпёс") << QStringList{"кот", "пёс"} << QByteArray("кот\nпёс") << utf8 << 0;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFкот\n") << QStringList{"кот", ""}
                                    << QByteArray("кот\n") << utf8 << 0;
    QTest::newRow("UTF-16 LE with BOM") << utf16(QStringLiteral("\ufeffкот\r\nпёс"), QSysInfo::LittleEndian)
                                        << QStringList{"кот", "пёс"} << QByteArray("кот\nпёс") << QByteArray("UTF-16LE") << 0;
    QTest::newRow("UTF-16 BE with BOM, lone CR") << utf16(QStringLiteral("\ufeffкот\rпёс"), QSysInfo::BigEndian)
                                                 << QStringList{"кот", "пёс"} << QByteArray("кот\nпёс")
                                                 << QByteArray("UTF-16BE") << 0;
    const QString fill(streamFill / 2 - 2, QLatin1Char('x'));
    QTest::newRow("UTF-16 CR ends a stream fill") << utf16(QChar(QChar::ByteOrderMark) + fill + "\ry", QSysInfo::LittleEndian)
                                                  << QStringList{fill, "y"} << (fill + "\ny").toUtf8()
                                                  << QByteArray("UTF-16LE") << 0;
    QTest::newRow("UTF-16 CR LF across a stream fill")
        << utf16(QChar(QChar::ByteOrderMark) + fill + "\r\ny", QSysInfo::LittleEndian) << QStringList{fill, "y"}
        << (fill + "\ny").toUtf8() << QByteArray("UTF-16LE") << 0;
    QTest::newRow("Windows-1251 Russian") << QByteArray("\xEA\xF3\xEF\xE8\xF2\xFC \xEA\xEE\xF2\xE0\n\xB8\xEB\xEA\xE0\n")
                                          << QStringList{"купить кота", "ёлка", ""} << QByteArray("купить кота\nёлка\n")
                                          << QByteArray("windows-1251") << 0;
    QTest::newRow("UTF-8 with a few invalid bytes")
        << QByteArray("кот\xFF\nпёс \xC0x\nещё") << QStringList{kept("кот~FF"), kept("пёс ~C0x"), "ещё"}
        << QByteArray("кот\xFF\nпёс \xC0x\nещё") << utf8 << 2;
    QTest::newRow("truncated UTF-8 tail") << QByteArray("one\n\xE2\x82") << QStringList{"one", kept("~E2~82")}
                                          << QByteArray("one\n\xE2\x82") << utf8 << 2;
    QTest::newRow("invalid byte after a letter") << QByteArray("a\xFF\xC3(b\n") << QStringList{kept("a~FF~C3(b"), ""}
                                                 << QByteArray("a\xFF\xC3(b\n") << utf8 << 2;
    QTest::newRow("CR inside a UTF-8 sequence") << QByteArray("ещё \xE2\r\x82\xAC\n")
                                                << QStringList{kept("ещё ~E2"), kept("~82~AC"), ""}
                                                << QByteArray("ещё \xE2\n\x82\xAC\n") << utf8 << 3;
    QTest::newRow("encoded surrogate") << QByteArray("x\xED\xB2\x80y") << QStringList{kept("x~ED~B2~80y")}
                                       << QByteArray("x\xED\xB2\x80y") << utf8 << 3;
    QTest::newRow("Latin-1 is not taken for Russian") << QByteArray("Gr\xF6\xDF" "e\n") << QStringList{"Größe", ""}
                                                      << QByteArray("Größe\n") << QByteArray("ISO-8859-1") << 0;
    QStringList acrossChunks = QString::fromLatin1(filler(chunkBoundary - 1)).split(QLatin1Char('\n'));
    acrossChunks.last() += kept("~E2~82x");
    QTest::newRow("stray bytes across 4 MiB") << filler(chunkBoundary - 1) + "\xE2\x82x\n" << acrossChunks + QStringList{""}
                                              << filler(chunkBoundary - 1) + "\xE2\x82x\n" << utf8 << 2;
    QTest::newRow("NUL bytes") << QByteArray("a\0b\n\0", 5) << QStringList{QString("a") + QChar(0) + "b", QString(QChar(0))}
                               << QByteArray("a\0b\n\0", 5) << utf8 << 0;
    QTest::newRow("empty") << QByteArray() << QStringList() << QByteArray() << utf8 << 0;
    QTest::newRow("single LF") << QByteArray("\n") << QStringList{"", ""} << QByteArray("\n") << utf8 << 0;
}

// What a file reads as, and what a save of that writes.
void TestLineFile::bytesToLinesAndBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, encoding);
    QFETCH(int, strayBytes);

    const RoundTrip trip = roundTrip(dir, bytes, LineFile::FinalLineFeedIsEmptyLine);
    QVERIFY(trip.done);
    QCOMPARE(trip.lines, lines);
    QCOMPARE(trip.decoding.used, encoding);
    QCOMPARE(trip.decoding.strayBytes, qint64(strayBytes));
    QCOMPARE(trip.saved, saved);
}

// A text ends in the same lines whatever width of Unicode encoding it is in.
void TestLineFile::finalLineEndInEveryWidth_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QStringList>("editorLines");
    QTest::addColumn<QStringList>("stopWords");

    struct Text
    {
        const char *name;
        QString text;
        QStringList editorLines;
        QStringList stopWords;
    };
    const QString fill(streamFill / 2 - 2, QLatin1Char('x'));
    const Text texts[] = {
        {"final LF", QStringLiteral("кот\nпёс\n"), {"кот", "пёс", ""}, {"кот", "пёс"}},
        {"no final LF", QStringLiteral("кот\nпёс"), {"кот", "пёс"}, {"кот", "пёс"}},
        {"final CR LF", QStringLiteral("кот\r\nпёс\r\n"), {"кот", "пёс", ""}, {"кот", "пёс"}},
        {"final lone CR", QStringLiteral("кот\rпёс\r"), {"кот", "пёс", ""}, {"кот", "пёс"}},
        {"empty last line", QStringLiteral("кот\n\n"), {"кот", "", ""}, {"кот", ""}},
        {"single LF", QStringLiteral("\n"), {"", ""}, {""}},
        {"LF ends a stream fill", fill + "\n", {fill, ""}, {fill}},
    };
    const std::pair<const char *, bool> encodings[] = {
        {"UTF-8", false}, {"UTF-8", true}, {"UTF-16LE", true}, {"UTF-16BE", true}, {"UTF-32LE", true}, {"UTF-32BE", true},
    };
    for (const Text &text : texts) {
        for (const auto &[encoding, mark] : encodings) {
            QTest::addRow("%s, %s%s", text.name, encoding, mark ? " with BOM" : "")
                << TestText::encoded(text.text, encoding, mark) << QByteArray(encoding) << text.editorLines << text.stopWords;
        }
    }
}

void TestLineFile::finalLineEndInEveryWidth()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QFETCH(QStringList, editorLines);
    QFETCH(QStringList, stopWords);

    const RoundTrip editor = roundTrip(dir, bytes, LineFile::FinalLineFeedIsEmptyLine);
    QVERIFY(editor.done);
    QCOMPARE(editor.decoding.used, encoding);
    QCOMPARE(editor.lines, editorLines);
    const RoundTrip stopWordList = roundTrip(dir, bytes, LineFile::EveryLineTerminated);
    QVERIFY(stopWordList.done);
    QCOMPARE(stopWordList.lines, stopWords);
}

void TestLineFile::forcedEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("forced");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("used");

    QTest::newRow("KOI8-R") << QByteArray("\xCB\xCF\xD4\n") << QByteArray("KOI8-R") << QStringList{"кот", ""}
                            << QByteArray("KOI8-R");
    QTest::newRow("IBM866 keeps the control bytes its codec swaps")
        << QByteArray("\xAA\xAE\xE2\x1A\x1C\x7F\n") << QByteArray("IBM866")
        << QStringList{QStringLiteral("кот\x1A\x1C\x7F"), ""} << QByteArray("IBM866");
    QTest::newRow("UTF-8 over a Russian guess") << QByteArray("\xEA\xEE\xF2") << QByteArray("utf8")
                                                << QStringList{kept("~EA~EE~F2")} << QByteArray("UTF-8");
    QTest::newRow("UTF-16 without BOM") << QByteArray("\x3A\x04\x3E\x04\x42\x04\r\0\n\0x\0", 12)
                                        << QByteArray("UTF-16LE") << QStringList{"кот", "x"} << QByteArray("UTF-16LE");
}

void TestLineFile::forcedEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, forced);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, used);

    const QString fileName = dir.filePath(QStringLiteral("forced.txt"));
    QVERIFY(TestFiles::write(fileName, bytes));
    QStringList read;
    LineFile::Decoding decoding;
    decoding.forced = forced;
    QVERIFY(LineFile::read(fileName, LineFile::FinalLineFeedIsEmptyLine, &read, nullptr, &decoding));
    QCOMPARE(read, lines);
    QCOMPARE(decoding.used, used);

    decoding.forced = "no-such-encoding";
    QString error;
    QVERIFY(!LineFile::read(fileName, LineFile::FinalLineFeedIsEmptyLine, &read, &error, &decoding));
    QVERIFY2(error.contains(QLatin1String("no-such-encoding")), qPrintable(error));
    QCOMPARE(read, lines);
}

void TestLineFile::encodingFromTheHead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<int>("strayBytes");

    const QByteArray russian = "\xEA\xF3\xEF\xE8\xF2\xFC \xEA\xEE\xF2\xE0\n";
    QTest::newRow("Windows-1251 after 4 MiB of UTF-8") << filler(chunkBoundary) + russian.repeated(1000)
                                                       << QByteArray("UTF-8") << 10000;
    QTest::newRow("Windows-1251 from the start") << russian.repeated(1000) + filler(chunkBoundary)
                                                 << QByteArray("windows-1251") << 0;
    // Enough text for the detector to tell the code page: a few hundred bytes.
    QTest::newRow("Windows-1251 just inside 4 MiB")
        << filler(chunkBoundary - 20 * russian.size()) + russian.repeated(20) << QByteArray("windows-1251") << 0;
}

// The encoding is decided from the first 4 MiB, as a stream must; later
// bytes that do not fit are kept as they are, so the text saves unchanged.
void TestLineFile::encodingFromTheHead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QFETCH(int, strayBytes);

    const RoundTrip trip = roundTrip(dir, bytes, LineFile::FinalLineFeedIsEmptyLine);
    QVERIFY(trip.done);
    QCOMPARE(trip.decoding.used, encoding);
    QCOMPARE(trip.decoding.strayBytes, qint64(strayBytes));
    if (strayBytes > 0)
        QVERIFY(trip.saved == bytes);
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
    QTest::newRow("lone CR terminators") << QByteArray("one\rtwo\r")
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

    const RoundTrip trip = roundTrip(dir, bytes, LineFile::EveryLineTerminated);
    QVERIFY(trip.done);
    QCOMPARE(trip.lines, lines);
    QCOMPARE(trip.saved, saved);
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

void TestLineFile::longLine()
{
    QByteArray bytes(64 << 20, 'x');
    bytes.replace(bytes.size() / 2, 3, "\xD0\xB6\xFF");
    const QString fileName = dir.filePath(QStringLiteral("long.txt"));
    QVERIFY(TestFiles::write(fileName, bytes));
    QStringList lines;
    QVERIFY(LineFile::read(fileName, LineFile::FinalLineFeedIsEmptyLine, &lines));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0).size(), bytes.size() - 1);
    QVERIFY(LineFile::write(fileName, lines, LineFile::FinalLineFeedIsEmptyLine));
    QVERIFY(TestFiles::read(fileName) == bytes);
}

void TestLineFile::failedReadKeepsList_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << QStringLiteral("missing.txt") << QStringLiteral("No such file");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("directory");
}

void TestLineFile::failedReadKeepsList()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);

    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    QStringList lines{QStringLiteral("stale")};
    QString error;
    QVERIFY(!LineFile::read(dir.filePath(fileName), LineFile::FinalLineFeedIsEmptyLine, &lines, &error));
    QCOMPARE(lines, QStringList{QStringLiteral("stale")});
    QVERIFY2(error.contains(reason), qPrintable(error));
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
    QString error;
    QVERIFY(!LineFile::write(folder, {QStringLiteral("line")}, LineFile::FinalLineFeedIsEmptyLine, &error));
    QVERIFY2(error.contains(QLatin1String("folder")), qPrintable(error));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(TestFiles::entries(folder).isEmpty());
    QCOMPARE(TestFiles::entries(saveDir.path()), QStringList{QStringLiteral("folder")});
}

void TestLineFile::canReplaceWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replaceable");

    QTest::newRow("missing file") << "missing.txt" << true;
    QTest::newRow("file of one name") << "single.txt" << true;
    QTest::newRow("file with a second name") << "linked.txt" << false;
    QTest::newRow("device") << "/dev/null" << true;
}

// Folders that cannot be written are for the filter's test, run as nobody.
void TestLineFile::canReplaceWhole()
{
    QFETCH(QString, name);
    QFETCH(bool, replaceable);
    QTemporaryDir folder;
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("single.txt")), "one\n"));
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("linked.txt")), "two\n"));
    QCOMPARE(::link(QFile::encodeName(folder.filePath(QStringLiteral("linked.txt"))).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("other.txt"))).constData()), 0);
    QCOMPARE(LineFile::canReplaceWhole(name.startsWith(QLatin1Char('/')) ? name : folder.filePath(name)), replaceable);
}

void TestLineFile::replacedFileKeepsOwnerAndNames_data()
{
    QTest::addColumn<bool>("secondName");

    QTest::newRow("owner, group and mode") << false;
    QTest::newRow("second name") << true;
}

// A save replaces a file of nobody's, made by root, with one of nobody's
// again; a file with a second name is written in place, so both names
// hold the new text.
void TestLineFile::replacedFileKeepsOwnerAndNames()
{
    QFETCH(bool, secondName);
    const passwd *nobody = ::getpwnam("nobody");
    if (!secondName && (::geteuid() != 0 || !nobody))
        QSKIP("giving a file to nobody takes root");
    QTemporaryDir folder;
    const QByteArray target = QFile::encodeName(folder.filePath(QStringLiteral("target.txt")));
    const QByteArray other = QFile::encodeName(folder.filePath(QStringLiteral("other.txt")));
    QVERIFY(TestFiles::write(QString::fromLocal8Bit(target), "old\n"));
    if (secondName)
        QCOMPARE(::link(target.constData(), other.constData()), 0);
    else
        QCOMPARE(::chown(target.constData(), nobody->pw_uid, nobody->pw_gid) | ::chmod(target.constData(), 0640), 0);
    struct stat before;
    QCOMPARE(::stat(target.constData(), &before), 0);

    QVERIFY(LineFile::write(QString::fromLocal8Bit(target), {QStringLiteral("new")}, LineFile::FinalLineFeedIsEmptyLine));
    struct stat after;
    QCOMPARE(::stat(target.constData(), &after), 0);
    QCOMPARE(TestFiles::read(QString::fromLocal8Bit(target)), QByteArray("new"));
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_nlink, before.st_nlink);
    if (secondName)
        QCOMPARE(TestFiles::read(QString::fromLocal8Bit(other)), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestLineFile)

#include "tst_linefile.moc"
