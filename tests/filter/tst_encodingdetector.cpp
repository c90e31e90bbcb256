/*
 * Checks how text files are decoded by writing bytes to a temporary file and reading them back
 * through LineFile::read. Each read is checked for the codec it reports, the number of stray bytes
 * it counts and the decoded lines. Bytes that no accepted encoding explains must come back as
 * UTF-8, with one stray unit per byte, and LineFile::write must turn those lines back into the
 * same bytes. EncodingDetector is also fed directly in pieces of several sizes and must name the
 * same codec as for the whole text. legacySamples supplies rows to both the first and the last
 * test.
 */
#include "encodingdetector.h"
#include "linefile.h"
#include "testfiles.h"
#include "testtext.h"

#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

// Keyword phrases of the length a short real list has: a detector needs a few
// hundred bytes to tell code pages of one script apart.
const char russian[] = "купить диван недорого москва\nдиван угловой с доставкой\nремонт холодильников на дому цены\n"
                       "пластиковые окна установка под ключ\nшкаф купе в прихожую фото\n"
                       "заказать такси в аэропорт шереметьево\nдетская кровать от 3 лет\nстоматология рядом отзывы\n"
                       "курсы английского языка для взрослых\nёлка искусственная купить\n"
                       "отель в Санкт-Петербурге у метро\nбилеты на поезд Москва Сочи\nщенки хаски продажа\n";
const char german[] = "küche günstig kaufen münchen\nzahnarzt notdienst köln\nöffnungszeiten bäckerei heute\n"
                      "größentabelle schuhe damen\nführerschein kosten berechnen\nübersetzung deutsch französisch\n"
                      "gebrauchte fahrräder zürich\nstraßensperrung aktuell\nschöne ferienwohnung an der ostsee\n"
                      "Ärztehaus Öffnungszeiten\nÜbernachtung mit frühstück\n";
// With „ “ – € œ, which only Windows-1252 holds.
const char french[] = "hôtel pas cher près de la gare – réservation\nrecette crêpes légères sans œufs\n"
                      "location voiture aéroport nice à 30 €\nécole de musique à lyon\nvêtements enfant été\n"
                      "médecin généraliste ouvert dimanche\ncours de français “débutant” à paris\n"
                      "cœur de palmier recette\npâtisserie fête des mères\n";
// Ά is where Windows-1253 and ISO-8859-7 differ.
const char greek[] = "Άγιος Νικόλαος ξενοδοχεία τιμές\nενοικίαση αυτοκινήτου Αθήνα φθηνά\nξενοδοχεία στη Θεσσαλονίκη\n"
                     "συνταγές για γλυκά ψυγείου\nκαιρός αύριο στην Κρήτη\nμεταχειρισμένα κινητά τηλέφωνα\n"
                     "Άνδρος διακοπές 2024\nφαρμακεία ανοιχτά σήμερα\nεισιτήρια πλοίου για Σαντορίνη\n";
// Without Ά, so uchardet names ISO-8859-7; the dash is Windows-1253 only.
const char greekWithDash[] = "ενοικίαση αυτοκινήτου αθήνα φθηνά\nξενοδοχεία στη θεσσαλονίκη – κέντρο\n"
                             "συνταγές για γλυκά ψυγείου\nκαιρός αύριο στην κρήτη\nμεταχειρισμένα κινητά τηλέφωνα\n"
                             "διακοπές στα νησιά του αιγαίου\nφαρμακεία ανοιχτά σήμερα\n";
const char japanese[] = "東京 ホテル 安い\n大阪 ラーメン おすすめ\n京都 観光 モデルコース\n中古車 買取 相場\n"
                        "北海道 ツアー 格安\n福岡 居酒屋 個室\n名古屋 駅 ランチ\n";
const char english[] = "cheap flights to london\nbest pizza near me\nused cars for sale\nweather tomorrow\n";

// One row: its name, the UTF-8 text, and the codec the text is encoded into, which is also the
// codec the reader must report.
struct Sample
{
    const char *name;
    const char *text;
    QByteArray codec;
};

// Texts without a byte-order mark, in the code pages the reader tells apart.
const std::vector<Sample> &legacySamples()
{
    // A function-local static, built on first call and shared by two data functions. Rows with the
    // same text differ only in code page, so each pair tests a choice between code pages of one
    // script.
    static const std::vector<Sample> samples = {
        {"Windows-1251", russian, "windows-1251"},
        {"KOI8-R", russian, "KOI8-R"},
        {"IBM866", russian, "IBM866"},
        {"ISO-8859-5", russian, "ISO-8859-5"},
        {"Latin-1", german, "ISO-8859-1"},
        {"Windows-1252", french, "windows-1252"},
        {"Windows-1253", greek, "windows-1253"},
        {"Windows-1253 without Ά", greekWithDash, "windows-1253"},
        {"ISO-8859-7", greek, "ISO-8859-7"},
    };
    return samples;
}

// Fed as a reader of a stream would: each piece after what was not taken.
QByteArray detectInPieces(const QByteArray &bytes, int pieceSize)
{
    EncodingDetector detector;
    QByteArray pending;
    for (int at = 0; at < bytes.size(); at += pieceSize) {
        pending += bytes.mid(at, pieceSize);
        pending.remove(0, detector.add(pending.constData(), pending.size(), false));
    }
    // The last call, flagged true, must take everything still pending. Otherwise a sentinel string
    // is returned; it matches no expected codec, so the comparison fails.
    if (detector.add(pending.constData(), pending.size(), true) != pending.size())
        return "bytes left over";
    return detector.result().name();
}

// done is true only if both the write and the read succeeded.
struct Read
{
    bool done = false;
    QStringList lines;
    LineFile::Decoding decoding;
};

// The bytes as a file, read as the window and the filter read one.
Read readAsFile(const QString &fileName, const QByteArray &bytes)
{
    Read read;
    // The && short-circuits: if the write fails, no read is attempted and done stays false.
    read.done = TestFiles::write(fileName, bytes)
            && LineFile::read(fileName, LineFile::FinalLineFeedIsEmptyLine, &read.lines, nullptr, &read.decoding);
    return read;
}

// Counts code units in U+DC80..U+DCFF. That range has 128 values, as many as the bytes 0x80–0xFF,
// and the test compares the count with strayBytes, one unit per stray byte.
int strayUnits(const QStringList &lines)
{
    int count = 0;
    for (const QString &line : lines) {
        for (const QChar c : line)
            count += c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
    }
    return count;
}

} // namespace

class TestEncodingDetector : public QObject
{
    Q_OBJECT

private slots:
    void readsTheRightText_data();
    void readsTheRightText();
    void keepsBytesItCannotName_data();
    void keepsBytesItCannotName();
    void piecesGiveTheWholeResult_data();
    void piecesGiveTheWholeResult();

private:
    // One temporary directory for the whole test object; every row reuses the same file name
    // inside it.
    QTemporaryDir dir;
};

void TestEncodingDetector::readsTheRightText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("used");

    for (const Sample &sample : legacySamples())
        QTest::newRow(sample.name) << TestText::encoded(sample.text, sample.codec) << QString::fromUtf8(sample.text)
                                   << sample.codec;
    // Whole copies of english are appended until the padding is at least 1 << 20 = 1,048,576
    // bytes. The KOI8-R bytes therefore start only after a megabyte, and the code page must still
    // be found there.
    QByteArray ascii;
    while (ascii.size() < 1 << 20)
        ascii += english;
    QTest::newRow("KOI8-R after a megabyte of ASCII") << ascii + TestText::encoded(russian, "KOI8-R")
                                                      << QString::fromLatin1(ascii) + QString::fromUtf8(russian)
                                                      << QByteArray("KOI8-R");
    // Without a BOM, valid UTF-8 must still be read as UTF-8.
    QTest::newRow("UTF-8") << QByteArray(russian) << QString::fromUtf8(russian) << QByteArray("UTF-8");
    // The true argument asks for a byte-order mark, and each row expects exactly the codec it
    // names.
    for (const char *codec : {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"})
        QTest::addRow("%s with BOM", codec) << TestText::encoded(russian, codec, true) << QString::fromUtf8(russian)
                                            << QByteArray(codec);
}

void TestEncodingDetector::readsTheRightText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, used);

    const Read read = readAsFile(dir.filePath(QStringLiteral("text.txt")), bytes);
    QVERIFY(read.done);
    QCOMPARE(read.decoding.used, used);
    // Zero stray bytes means every byte was decoded through the reported codec.
    QCOMPARE(read.decoding.strayBytes, qint64(0));
    QCOMPARE(read.lines, text.split(QLatin1Char('\n')));
}

// Read as UTF-8 with the bytes that are not kept as they are, so a save
// writes the file unchanged.
void TestEncodingDetector::keepsBytesItCannotName_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Seven high bytes in one short line. Each of C4, E4 and DF would start a UTF-8 sequence, but
    // none is followed by a continuation byte.
    QTest::newRow("uchardet names nothing") << QByteArray("\xC4\xD6\xDC \xE4\xF6\xFC \xDF\n");
    // Encodings that could be named, such as UTF-16 and UTF-32 without a BOM and Shift_JIS, are
    // still expected as UTF-8 with stray bytes.
    QTest::newRow("UTF-16 without BOM") << TestText::encoded(german, "UTF-16LE");
    QTest::newRow("UTF-32 without BOM") << TestText::encoded(german, "UTF-32BE");
    QTest::newRow("Shift_JIS") << TestText::encoded(japanese, "Shift_JIS");
    // In Latin-1, ö and ß are the single bytes F6 and DF. Neither forms valid UTF-8 here, so the
    // last line adds two stray bytes to a file that is otherwise UTF-8.
    QTest::newRow("UTF-8 with a line in Latin-1")
        << QByteArray(english) + "café crème brûlée recipe\n" + TestText::encoded("größe tabelle\n", "ISO-8859-1");
    // E2 82 begins a three-byte sequence whose last byte is missing at the end of the file.
    QTest::newRow("UTF-8 cut inside its last character") << QByteArray(english) + "price 30 \xE2\x82";
    // ED A0 BD and ED B8 80 encode the two halves of a surrogate pair separately, which UTF-8 does
    // not allow.
    QTest::newRow("surrogates encoded one by one") << QByteArray(english) + "smile \xED\xA0\xBD\xED\xB8\x80\n";
}

void TestEncodingDetector::keepsBytesItCannotName()
{
    QFETCH(QByteArray, bytes);

    const QString fileName = dir.filePath(QStringLiteral("kept.txt"));
    const Read read = readAsFile(fileName, bytes);
    QVERIFY(read.done);
    QCOMPARE(read.decoding.used, QByteArray("UTF-8"));
    QVERIFY(read.decoding.strayBytes > 0);
    // Each stray byte must appear as exactly one unit in the lines, so the write can restore it.
    QCOMPARE(qint64(strayUnits(read.lines)), read.decoding.strayBytes);
    // The write uses the same mode as the read. The empty last line that came from a final line
    // feed therefore becomes that line feed again, and the bytes compare equal.
    QVERIFY(LineFile::write(fileName, read.lines, LineFile::FinalLineFeedIsEmptyLine));
    QCOMPARE(TestFiles::read(fileName), bytes);
}

void TestEncodingDetector::piecesGiveTheWholeResult_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    for (const Sample &sample : legacySamples())
        QTest::newRow(sample.name) << TestText::encoded(sample.text, sample.codec) << sample.codec;
    // 0xFF never occurs in UTF-8; the result must still be UTF-8.
    QTest::newRow("UTF-8 with a stray byte") << QByteArray(russian) + "\xFF" << QByteArray("UTF-8");
    // F0 9F 98 is a four-byte sequence cut before its last byte, so the final add must take bytes
    // that never complete.
    QTest::newRow("cut UTF-8") << QByteArray(english) + "\xF0\x9F\x98" << QByteArray("UTF-8");
}

// The reader of a stream feeds its first megabytes in pieces of any size, a
// UTF-8 sequence and a cut one split between two.
void TestEncodingDetector::piecesGiveTheWholeResult()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);

    // A piece size of 1 splits every multi-byte sequence, while 2, 3 and 5 split sequences at
    // different offsets. At 4096, each sample fits in a single piece.
    for (const int pieceSize : {1, 2, 3, 5, 4096})
        QCOMPARE(detectInPieces(bytes, pieceSize), expected);
}

QTEST_GUILESS_MAIN(TestEncodingDetector)

#include "tst_encodingdetector.moc"
