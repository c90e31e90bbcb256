/*
 * Checks the bundled 64×64 icons: each resource is zlib-compressed yet reads back at full size,
 * has a single-image ICO header followed by a 32-bit bitmap header, carries an AND mask that
 * agrees with its alpha channel, loads as a QImage with both opaque and transparent pixels, and
 * differs from every other icon. The byte checks read the raw file through the helpers below at
 * the fixed offsets this layout gives.
 */
#include <QFile>
#include <QImage>
#include <QResource>
#include <QtTest>

#include <iterator>

namespace {

// 16958 is 62 header bytes, plus 16384 colour bytes (64×64×4), plus 512 mask bytes (64 rows of 8
// bytes, one bit per pixel).
constexpr int iconFileSize = 16958;
// A 6-byte icon directory, one 16-byte image entry, then the 40-byte bitmap header.
constexpr int pixelOffset = 6 + 16 + 40;
constexpr int maskOffset = pixelOffset + 64 * 64 * 4;

const char *const iconPaths[] = {
    ":/Images/folder_64.ico", ":/Images/trash_64.ico", ":/Images/plus_64.ico",
    ":/Images/delete_64.ico", ":/Images/clipboard_64.ico", ":/Images/right_64.ico",
    ":/Images/save_64.ico", ":/Images/frequency_64.ico", ":/Images/end_64.ico",
    ":/Images/removedlines_64.ico", ":/Images/duplicates_64.ico", ":/Images/tidy_64.ico",
    ":/Images/wordforms_64.ico",
};

QByteArray readResource(const QString &path)
{
    QFile file(path);
    // A path that cannot be opened gives an empty array, so the later size checks fail instead of
    // reading out of range.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

quint32 readLe(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    // Little-endian: the highest byte is shifted in first, so bytes 0x10 0x00 read with size 2
    // give 16.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uchar(bytes.at(offset + i));
    return value;
}

// Rows are stored bottom-up in both the colour plane and the mask.
uchar storedAlpha(const QByteArray &bytes, int x, int y)
{
    return uchar(bytes.at(pixelOffset + ((63 - y) * 64 + x) * 4 + 3));
}

bool maskBit(const QByteArray &bytes, int x, int y)
{
    // Each mask row holds 64 bits in 8 bytes, most significant bit first; x = 9 reads byte 1 under
    // mask 0x40.
    return uchar(bytes.at(maskOffset + (63 - y) * 8 + x / 8)) & (0x80 >> (x % 8));
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void resource_data() { addPaths(); }
    void resource();
    void fileLayout_data() { addPaths(); }
    void fileLayout();
    void maskMatchesAlpha_data() { addPaths(); }
    void maskMatchesAlpha();
    void loadsAsImage_data() { addPaths(); }
    void loadsAsImage();
    void picturesDiffer();

private:
    static void addPaths();
};

void TestIcons::addPaths()
{
    QTest::addColumn<QString>("path");
    for (const char *path : iconPaths)
        QTest::newRow(path) << QString::fromLatin1(path);
}

void TestIcons::resource()
{
    QFETCH(QString, path);
    const QResource entry(path);
    QVERIFY(entry.isValid());
    // The stored entry must be compressed and smaller than the file, while QFile still reads all
    // 16958 bytes back.
    QCOMPARE(entry.compressionAlgorithm(), QResource::ZlibCompression);
    QVERIFY(entry.size() < iconFileSize);
    QCOMPARE(readResource(path).size(), iconFileSize);
}

void TestIcons::fileLayout()
{
    QFETCH(QString, path);
    const QByteArray bytes = readResource(path);
    QCOMPARE(bytes.size(), iconFileSize);
    QCOMPARE(readLe(bytes, 0, 2), 0u);
    QCOMPARE(readLe(bytes, 2, 2), 1u);
    QCOMPARE(readLe(bytes, 4, 2), 1u);
    QCOMPARE(readLe(bytes, 6, 1), 64u);
    QCOMPARE(readLe(bytes, 7, 1), 64u);
    QCOMPARE(readLe(bytes, 12, 2), 32u);
    // The entry's byte count covers everything after the 22-byte header, and offset 18 says the
    // bitmap starts there.
    QCOMPARE(readLe(bytes, 14, 4), quint32(iconFileSize - 22));
    QCOMPARE(readLe(bytes, 18, 4), 22u);
    QCOMPARE(readLe(bytes, 22, 4), 40u);
    QCOMPARE(readLe(bytes, 26, 4), 64u);
    // The bitmap height is 128, twice 64, because it counts the colour plane and the mask
    // together.
    QCOMPARE(readLe(bytes, 30, 4), 128u);
    QCOMPARE(readLe(bytes, 36, 2), 32u);
    QCOMPARE(readLe(bytes, 38, 4), 0u);
}

void TestIcons::maskMatchesAlpha()
{
    QFETCH(QString, path);
    const QByteArray bytes = readResource(path);
    QCOMPARE(bytes.size(), iconFileSize);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // A set mask bit must go with alpha 0, and alpha 0 with a set bit.
            if (maskBit(bytes, x, y) != (storedAlpha(bytes, x, y) == 0))
                QFAIL(qPrintable(QStringLiteral("mask disagrees with alpha at %1,%2").arg(x).arg(y)));
        }
    }
}

void TestIcons::loadsAsImage()
{
    QFETCH(QString, path);
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(64, 64));
    QVERIFY(image.hasAlphaChannel());
    bool opaque = false;
    bool transparent = false;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            opaque = opaque || alpha == 255;
            transparent = transparent || alpha == 0;
        }
    }
    QVERIFY(opaque);
    QVERIFY(transparent);
}

void TestIcons::picturesDiffer()
{
    QSet<QByteArray> seen;
    for (const char *path : iconPaths)
        seen.insert(readResource(QString::fromLatin1(path)));
    // Identical files collapse into one set entry, so the count matches only when all thirteen
    // icons differ.
    QCOMPARE(seen.size(), int(std::size(iconPaths)));
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
