/*
 * Checks that StreamFilter, fed by LineBlockReader and a Utf8WordMatcher, writes the same bytes as
 * reading the whole input with LineFile, dropping lines with LineFilter::linesWithoutStopWords and
 * writing the rest back with LineFile::write. Each run sets the block size through an environment
 * variable held by a BlockSize guard. A run can also take its input through Trickle, a sequential
 * device that yields a few bytes per read. Fixed rows run with every block size and every read
 * size. Random rows build texts with mixed line ends, stray bytes or other encodings, and compare
 * them at several block sizes on one and two threads.
 */
#include "lineblockreader.h"
#include "linefile.h"
#include "linefilter.h"
#include "plainsearch.h"
#include "streamfilter.h"
#include "textsample.h"
#include "utf8wordmatcher.h"

#include <QBuffer>
#include <QTextCodec>
#include <QtTest>

#include <memory>
#include <random>

namespace {

const char *const blockSizeVariable = "CLEARLINES_BLOCK_SIZE";

// Blocks of `size` bytes while it lives; 0 leaves the default.
class BlockSize
{
public:
    // Sizes of 0 or below set nothing; readLines and streamed pass 0 for the whole-input reference
    // runs.
    explicit BlockSize(int size)
    {
        if (size > 0)
            qputenv(blockSizeVariable, QByteArray::number(size));
    }
    // Unsets even when the constructor set nothing, so a guard of size 0 also clears a value left
    // behind in the process.
    ~BlockSize() { qunsetenv(blockSizeVariable); }
    // Not copyable, because a copy's destructor would unset the variable while the original still
    // expects it to be set.
    BlockSize(const BlockSize &) = delete;
    BlockSize &operator=(const BlockSize &) = delete;
};

// A pipe that hands out a few bytes at a time.
class Trickle : public QIODevice
{
public:
    Trickle(const QByteArray &bytes, int piece) : m_bytes(bytes), m_piece(piece)
    {
        // Opened unbuffered so each read reaches readData and is cut to at most m_piece bytes,
        // instead of being refilled through QIODevice's own buffer.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Sequential like a pipe, so a reader cannot rely on seeking or on size().
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Smallest of the request, the piece and what is left. For example, 10 bytes with a piece
        // of 4 are read as 4, 4 and 2, then 0 once all are handed out.
        const int count = int(qMin<qint64>(qMin(maxSize, qint64(m_piece)), m_bytes.size() - m_at));
        memcpy(data, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    int m_piece;
    // Bytes handed out so far; it only grows, up to m_bytes.size().
    int m_at = 0;
};

// The whole bytes, or `piece` at a time where that is set.
std::unique_ptr<QIODevice> source(QByteArray &bytes, int piece)
{
    // Any positive piece makes the read a trickle; 0 gives the whole array through a seekable
    // buffer.
    if (piece > 0)
        return std::make_unique<Trickle>(bytes, piece);
    // The QBuffer points at `bytes` without owning it, so the array must outlive the device;
    // readLines and streamed keep it as a by-value parameter that does.
    auto buffer = std::make_unique<QBuffer>(&bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// On failure returns one marker line, so a comparison shows the failure instead of matching some
// other empty result.
QStringList readLines(QByteArray bytes, int blockSize, const QByteArray &forced = QByteArray(), int piece = 0)
{
    // Declared before the device, so the block size is set for the whole read and cleared only
    // after the device is destroyed.
    const BlockSize size(blockSize);
    const std::unique_ptr<QIODevice> in = source(bytes, piece);
    QStringList lines;
    LineFile::Decoding decoding;
    decoding.forced = forced;
    if (!LineFile::read(*in, LineFile::FinalLineFeedIsEmptyLine, &lines, nullptr, &decoding))
        lines = QStringList{QStringLiteral("<read failed>")};
    return lines;
}

// What the window writes after loading the bytes whole and filtering.
QByteArray windowResult(const QByteArray &input, const QStringList &stopWords, const QByteArray &forced = QByteArray())
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Reads with block size 0 and writes with the same final-line-feed rule, so the reference is a
    // whole-text round trip.
    LineFile::write(out, LineFilter::linesWithoutStopWords(readLines(input, 0, forced), stopWords),
                    LineFile::FinalLineFeedIsEmptyLine);
    return out.data();
}

QByteArray streamed(QByteArray input, const QStringList &stopWords, int blockSize, int threads,
                    const QByteArray &forced = QByteArray(), int piece = 0)
{
    const BlockSize size(blockSize);
    const std::unique_ptr<QIODevice> in = source(input, piece);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    LineBlockReader reader(*in);
    const Utf8WordMatcher matcher(stopWords);
    StreamFilter filter(matcher, threads);
    // start runs first and run is reached only when start succeeds; both error strings go into the
    // marker, so the failing stage shows in the comparison.
    if (!reader.start(forced) || filter.run(reader, out) != StreamFilter::Done)
        return "<failed: " + filter.errorString().toUtf8() + reader.errorString().toUtf8() + '>';
    return out.data();
}

QByteArray joined(const QStringList &lines, std::mt19937 &random)
{
    // LF appears twice, so it is chosen half the time, and CR LF and a lone CR a quarter each.
    static const char *const ends[] = {"\n", "\n", "\r\n", "\r"};
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + ends[random() % 4];
    // Half the texts lose their final line end; a CR LF is chopped whole so no lone CR is left
    // behind, and empty text stays empty.
    if (random() % 2)
        text.chop(text.endsWith("\r\n") ? 2 : 1);
    return text;
}

QByteArray utf16WithMark(const QByteArray &utf8)
{
    // U+FEFF goes in front before encoding, so the bytes open with the little-endian mark.
    return QTextCodec::codecForName("UTF-16LE")->fromUnicode(QChar(QChar::ByteOrderMark) + QString::fromUtf8(utf8));
}

QByteArray withStrayBytes(QByteArray text, std::mt19937 &random)
{
    // One to four insertions, each at any position from the start to just past the end, of one of
    // the string's three bytes (index 0 to 2, never its terminating NUL).
    for (int n = 1 + int(random() % 4); n > 0; --n)
        text.insert(int(random() % quint32(text.size() + 1)), "\xFF\xD0\x80"[random() % 3]);
    return text;
}

} // namespace

// The filter that streams against the window's filter on the whole text,
// byte for byte, however the text is cut into blocks and on any number of
// threads.
class TestStreamFilter : public QObject
{
    Q_OBJECT

private slots:
    void cutAtEveryByte_data();
    void cutAtEveryByte();
    void randomTexts_data();
    void randomTexts();
};

void TestStreamFilter::cutAtEveryByte_data()
{
    QTest::addColumn<QByteArray>("input");

    QTest::newRow("lines across blocks") << QByteArray("first кот line\nsecond line\nthird");
    QTest::newRow("two-byte characters across blocks") << QByteArray("ёжик\nКот\nпёс ёж");
    QTest::newRow("three-byte characters across blocks") << QByteArray("€ кот\n€€\n");
    QTest::newRow("CR LF across blocks") << QByteArray("a\r\nкот\r\nc\r\n");
    QTest::newRow("lone CRs") << QByteArray("a\rкот\r\rc\r");
    QTest::newRow("CR then LF alone") << QByteArray("a\r\r\n\n\rb");
    QTest::newRow("final line without a line end") << QByteArray("кот\nпёс");
    QTest::newRow("final line end") << QByteArray("кот\nпёс\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only line ends") << QByteArray("\n\r\n\r");
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBFкот\nпёс");
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("stray bytes") << QByteArray("к\xD0\nкот \xFF\r\n\xE2\x82");
    QTest::newRow("Windows-1251") << QByteArray("\xEA\xEE\xF2 \xE2 \xF1\xE0\xEF\xEE\xE3\xE0\xF5\r\n\xEF\xB8\xF1\n");
    QTest::newRow("UTF-16") << utf16WithMark("кот\r\nпёс\rёж\n");
    // Each long half is 300 bytes, so with most block sizes in the loop the line spans several
    // blocks.
    QTest::newRow("long line") << QByteArray(300, 'x') + "\nкот\n" + QByteArray(300, 'y');
}

// Blocks of every size, and reads of every size where the encoding is
// named (no head to read first): the filter and the window's read alike.
void TestStreamFilter::cutAtEveryByte()
{
    QFETCH(QByteArray, input);
    const QStringList stopWords{QStringLiteral("кот")};
    const QByteArray expected = windowResult(input, stopWords);
    const QStringList lines = readLines(input, 0);
    // The loop runs up to size + 1, so the last size holds the whole input in one block with room
    // to spare; the empty row still runs once, with size 1.
    for (int blockSize = 1; blockSize <= input.size() + 1; ++blockSize) {
        QCOMPARE(streamed(input, stopWords, blockSize, 2), expected);
        QCOMPARE(readLines(input, blockSize), lines);
    }
    // If naming UTF-8 reads the same lines as the plain read, UTF-8 is named; otherwise
    // windows-1251 is. Both sides of each check below use that same name.
    const QByteArray forced = readLines(input, 0, "UTF-8") == lines ? "UTF-8" : "windows-1251";
    // The block size stays at 3 so block cuts and read cuts fall independently; empty input skips
    // this loop.
    for (int piece = 1; piece <= input.size(); ++piece) {
        QCOMPARE(streamed(input, stopWords, 3, 2, forced, piece), windowResult(input, stopWords, forced));
        QCOMPARE(readLines(input, 3, forced, piece), readLines(input, 0, forced));
    }
}

void TestStreamFilter::randomTexts_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("alphabet");
    QTest::addColumn<QByteArray>("encoding");
    // "stray" is not a codec name but a switch that randomTexts handles itself.
    for (quint32 seed : {1u, 2u}) {
        // The alphabet column holds an int, which randomTexts casts back to TextSample::Alphabet.
        QTest::addRow("mixed, seed %u", seed) << seed << int(TextSample::Mixed) << QByteArray("UTF-8");
        QTest::addRow("Cyrillic, seed %u", seed) << seed << int(TextSample::Cyrillic) << QByteArray("UTF-8");
        QTest::addRow("stray bytes, seed %u", seed) << seed << int(TextSample::Cyrillic) << QByteArray("stray");
        QTest::addRow("Windows-1251, seed %u", seed) << seed << int(TextSample::Cyrillic)
                                                     << QByteArray("windows-1251");
        QTest::addRow("UTF-16, seed %u", seed) << seed << int(TextSample::Mixed) << QByteArray("UTF-16");
    }
}

// The random lines of the engine's own comparison, with every kind of line
// end, in a few encodings and block sizes, on one and on two threads.
void TestStreamFilter::randomTexts()
{
    QFETCH(quint32, seed);
    QFETCH(int, alphabet);
    QFETCH(QByteArray, encoding);
    TextSample sample(seed, TextSample::Alphabet(alphabet));
    // A separate generator with the same seed drives line ends and stray bytes, so each row is
    // reproducible.
    std::mt19937 random(seed);
    for (int round = fuzzRounds(40); round > 0; --round) {
        QStringList stopWords;
        QByteArray input = joined(sample.plantedLines(60, &stopWords), random);
        // Any other name goes through QTextCodec, turning the UTF-8 text into that encoding.
        if (encoding == "stray")
            input = withStrayBytes(input, random);
        else if (encoding == "UTF-16")
            input = utf16WithMark(input);
        else if (encoding != "UTF-8")
            input = QTextCodec::codecForName(encoding)->fromUnicode(QString::fromUtf8(input));
        // One reference per round, compared with every block size and thread count.
        const QByteArray expected = windowResult(input, stopWords);
        // Block size 0 leaves the variable unset, which covers the default size.
        for (const int blockSize : {1, 7, 64, 0}) {
            for (const int threads : {1, 2})
                QCOMPARE(streamed(input, stopWords, blockSize, threads), expected);
        }
    }
}

QTEST_APPLESS_MAIN(TestStreamFilter)
#include "tst_streamfilter.moc"
