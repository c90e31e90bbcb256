// Redraws the program's button icons as 64x64 32-bpp Windows icon files,
// or with --application the program's own icon as PNGs in the hicolor layout.
//
// Usage: clearlines-iconmaker OUTPUT_DIR
//   e.g. build/bin/clearlines-iconmaker app/Images
//        build/bin/clearlines-iconmaker --application app/icons/hicolor
//
// Both sets are committed; run this only to change a picture.
// The ICO is written by hand (classic BMP layout, 16958 bytes each) so the files
// do not depend on which image plugins happen to be installed.

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int iconSide = 64;

struct Palette {
    QColor light;
    QColor dark;
    QColor line;
};

const Palette green{QColor(0x7c, 0xd9, 0x6c), QColor(0x2c, 0x94, 0x30), QColor(0x1b, 0x5e, 0x20)};
const Palette blueFront{QColor(0xb4, 0xe2, 0xff), QColor(0x62, 0xb4, 0xee), QColor(0x1f, 0x5f, 0x96)};
const Palette blueBack{QColor(0x5c, 0xa6, 0xe0), QColor(0x35, 0x82, 0xc4), QColor(0x1f, 0x5f, 0x96)};
const Palette orangeRed{QColor(0xff, 0x8a, 0x50), QColor(0xe5, 0x3a, 0x12), QColor(0x9e, 0x24, 0x08)};
const Palette brown{QColor(0xc0, 0x85, 0x4e), QColor(0x86, 0x50, 0x24), QColor(0x4e, 0x2c, 0x10)};
const Palette metal{QColor(0xee, 0xf0, 0xf3), QColor(0x9a, 0xa3, 0xae), QColor(0x4a, 0x50, 0x58)};
const Palette paper{QColor(0xff, 0xff, 0xff), QColor(0xee, 0xee, 0xea), QColor(0x8a, 0x8a, 0x8a)};
const Palette navy{QColor(0x4a, 0x7d, 0xc4), QColor(0x22, 0x4a, 0x8a), QColor(0x14, 0x2c, 0x55)};
const Palette straw{QColor(0xff, 0xe0, 0x82), QColor(0xe0, 0xa8, 0x20), QColor(0x8a, 0x60, 0x10)};

QPen outlinePen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Top-to-bottom shading over the shape's own bounds, so each part is lit alike.
void fillShaded(QPainter &p, const QPainterPath &shape, const Palette &colors, qreal lineWidth = 2.0)
{
    const QRectF box = shape.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0.0, colors.light);
    gradient.setColorAt(1.0, colors.dark);
    p.setPen(outlinePen(colors.line, lineWidth));
    p.setBrush(gradient);
    p.drawPath(shape);
}

QPainterPath roundedRect(qreal x, qreal y, qreal w, qreal h, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Two crossing rounded bars: the plus, and rotated by 45 degrees the cross.
QPainterPath crossBars(qreal length, qreal thickness, qreal angle)
{
    const qreal offset = -length / 2;
    const qreal half = -thickness / 2;
    QPainterPath bars = roundedRect(offset, half, length, thickness, 4)
                            .united(roundedRect(half, offset, thickness, length, 4));
    QTransform placement;
    placement.translate(iconSide / 2.0, iconSide / 2.0);
    placement.rotate(angle);
    return placement.map(bars);
}

void drawFolder(QPainter &p)
{
    fillShaded(p, roundedRect(4, 9, 24, 12, 3).united(roundedRect(4, 15, 50, 40, 3)), blueBack);
    fillShaded(p, roundedRect(10, 20, 40, 26, 1), paper, 1.2);
    fillShaded(p, polygon({{15, 29}, {61, 29}, {53, 55}, {4, 55}}), blueFront);
}

// One of the three chasing arrows, along the top-to-lower-right side of the triangle.
QPainterPath recyclingArrow(const QPointF &from, const QPointF &to)
{
    const QPointF side = to - from;
    const QPointF across = QPointF(-side.y(), side.x()) / std::hypot(side.x(), side.y());
    const QPointF tail = from + side * 0.16;
    const QPointF neck = from + side * 0.58;
    const QPointF tip = from + side * 0.90;
    QPainterPath arrow;
    arrow.moveTo(tail + across * 2.0);
    arrow.lineTo(neck + across * 2.0);
    arrow.lineTo(neck + across * 4.8);
    arrow.lineTo(tip);
    arrow.lineTo(neck - across * 4.8);
    arrow.lineTo(neck - across * 2.0);
    arrow.lineTo(tail - across * 2.0);
    arrow.closeSubpath();
    return arrow;
}

void drawRecyclingMark(QPainter &p, const QPointF &centre, qreal radius)
{
    const QPointF top = centre + QPointF(0, -radius);
    const QPointF lowerRight = centre + QPointF(radius * 0.866, radius * 0.5);
    const QPainterPath arrow = recyclingArrow(top, lowerRight);
    p.setPen(outlinePen(Qt::white, 1.0));
    p.setBrush(Qt::white);
    for (int turn = 0; turn < 3; ++turn) {
        QTransform rotation;
        rotation.translate(centre.x(), centre.y());
        rotation.rotate(120.0 * turn);
        rotation.translate(-centre.x(), -centre.y());
        p.drawPath(rotation.map(arrow));
    }
}

void drawTrash(QPainter &p)
{
    QPainterPath handle;
    handle.moveTo(24, 12);
    handle.lineTo(24, 5);
    handle.lineTo(40, 5);
    handle.lineTo(40, 12);
    p.setPen(outlinePen(green.line, 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(handle);
    fillShaded(p, polygon({{11, 20}, {53, 20}, {49, 60}, {15, 60}}), green);
    fillShaded(p, roundedRect(7, 10, 50, 8, 2.5), green);
    drawRecyclingMark(p, QPointF(32, 41), 13);
}

void drawPlus(QPainter &p)
{
    fillShaded(p, crossBars(54, 18, 0), green);
}

void drawDelete(QPainter &p)
{
    fillShaded(p, crossBars(64, 16, 45), orangeRed);
}

void drawClipboard(QPainter &p)
{
    fillShaded(p, roundedRect(9, 8, 46, 54, 5), brown);
    fillShaded(p, roundedRect(15, 16, 34, 40, 1), paper, 1.2);
    fillShaded(p, roundedRect(20, 3, 24, 11, 3), metal, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(metal.line);
    p.drawEllipse(QPointF(32, 7.5), 4.0, 2.2);
}

void drawRightArrow(QPainter &p)
{
    fillShaded(p, polygon({{6, 23}, {31, 23}, {31, 8}, {59, 32}, {31, 56}, {31, 41}, {6, 41}}), green);
}

// Down to the end of the text: an arrow onto a bar.
void drawEndArrow(QPainter &p)
{
    fillShaded(p, polygon({{23, 4}, {41, 4}, {41, 22}, {56, 22}, {32, 44}, {8, 22}, {23, 22}}), green);
    fillShaded(p, roundedRect(8, 50, 48, 9, 2.5), green);
}

void drawSave(QPainter &p)
{
    fillShaded(p, polygon({{6, 6}, {50, 6}, {58, 14}, {58, 58}, {6, 58}}), navy);
    fillShaded(p, roundedRect(18, 6, 26, 18, 1), metal, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(navy.dark);
    p.drawRect(QRectF(34, 10, 6, 11));
    fillShaded(p, roundedRect(13, 33, 38, 25, 2), paper, 1.5);
    p.setPen(outlinePen(QColor(0xb0, 0xb0, 0xb0), 1.5));
    p.drawLine(QPointF(18, 41), QPointF(46, 41));
    p.drawLine(QPointF(18, 48), QPointF(46, 48));
}

// A list of phrases with one line marked as holding a stop word, and the
// arrow that filters it out.
void drawApplication(QPainter &p)
{
    fillShaded(p, roundedRect(8, 4, 42, 54, 3), paper, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd0, 0xd0));
    p.drawRect(QRectF(10, 26, 38, 8));
    const qreal lineLengths[] = {30, 24, 27, 20, 28};
    for (int line = 0; line < 5; ++line) {
        p.setPen(outlinePen(line == 2 ? QColor(Qt::red) : QColor(0x70, 0x70, 0x70), 3.2));
        const qreal y = 14 + 8 * line;
        p.drawLine(QPointF(15, y), QPointF(15 + lineLengths[line], y));
    }
    p.translate(24, 28);
    p.scale(0.6, 0.6);
    drawRightArrow(p);
}

// Bars falling off from longest to shortest, like a word-frequency table.
void drawFrequency(QPainter &p)
{
    const qreal lengths[] = {50, 38, 27, 17};
    for (int i = 0; i < 4; ++i)
        fillShaded(p, roundedRect(7, 6 + i * 14, lengths[i], 10, 2), i == 0 ? orangeRed : navy, 1.5);
}

// Lines of text on a sheet: grey ones, and red ones on a light red band
// where a stop word removes the line.
void drawSheetLines(QPainter &p, const QRectF &sheet, const std::vector<bool> &removed)
{
    fillShaded(p, roundedRect(sheet.x(), sheet.y(), sheet.width(), sheet.height(), 3), paper, 1.6);
    const qreal step = (sheet.height() - 8) / removed.size();
    for (std::size_t line = 0; line < removed.size(); ++line) {
        const qreal y = sheet.y() + 4 + step * (line + 0.5);
        if (removed[line]) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xff, 0xd0, 0xd0));
            p.drawRect(QRectF(sheet.x() + 2, y - step / 2 + 1, sheet.width() - 4, step - 2));
        }
        p.setPen(outlinePen(removed[line] ? QColor(Qt::red) : QColor(0x70, 0x70, 0x70), 3.2));
        p.drawLine(QPointF(sheet.x() + 7, y), QPointF(sheet.right() - 7 - 4 * (line % 3), y));
    }
}

// The removed lines: a sheet whose red lines are the ones the stop words take out.
void drawRemovedLines(QPainter &p)
{
    drawSheetLines(p, QRectF(9, 4, 46, 56), {false, true, false, true, true, false});
}

// Two alike sheets, the second crossed out.
void drawDuplicates(QPainter &p)
{
    drawSheetLines(p, QRectF(4, 4, 36, 42), {false, false, false});
    drawSheetLines(p, QRectF(22, 18, 36, 42), {false, false, false});
    QTransform corner;
    corner.translate(25, 27);
    corner.scale(0.55, 0.55);
    fillShaded(p, corner.map(crossBars(56, 16, 45)), orangeRed);
}

// A broom sweeping to the lower left.
void drawTidy(QPainter &p)
{
    QPainterPath handle;
    handle.moveTo(56, 4);
    handle.lineTo(33, 30);
    p.setPen(outlinePen(brown.line, 7));
    p.drawPath(handle);
    p.setPen(outlinePen(brown.light, 4));
    p.drawPath(handle);
    QTransform tilt;
    tilt.translate(30, 34);
    tilt.rotate(41);
    const QPainterPath bristles = tilt.map(polygon({{-9, -6}, {9, -6}, {17, 26}, {-17, 26}}));
    fillShaded(p, bristles, straw);
    p.setPen(outlinePen(straw.line, 1.4));
    for (const qreal x : {-8.0, 0.0, 8.0})
        p.drawLine(tilt.map(QLineF(x * 0.6, 2, x, 24)));
    fillShaded(p, tilt.map(roundedRect(-11, -9, 22, 7, 2)), brown, 1.5);
}

// One word branching into its forms: a stem on the left, three endings on
// the right.
void drawWordForms(QPainter &p)
{
    p.setPen(outlinePen(navy.line, 3.0));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QPainterPath branch;
        branch.moveTo(26, 32);
        branch.cubicTo(QPointF(34, 32), QPointF(30, 11 + i * 21), QPointF(40, 11 + i * 21));
        p.drawPath(branch);
    }
    fillShaded(p, roundedRect(3, 22, 26, 20, 3), orangeRed);
    for (int i = 0; i < 3; ++i)
        fillShaded(p, roundedRect(38, 4 + i * 21, 23, 14, 3), navy, 1.5);
}

struct IconDrawing {
    const char *fileName;
    void (*draw)(QPainter &);
};

const IconDrawing drawings[] = {
    {"folder_64.ico", drawFolder},       {"trash_64.ico", drawTrash},
    {"plus_64.ico", drawPlus},           {"delete_64.ico", drawDelete},
    {"clipboard_64.ico", drawClipboard}, {"right_64.ico", drawRightArrow},
    {"save_64.ico", drawSave},           {"frequency_64.ico", drawFrequency},
    {"end_64.ico", drawEndArrow},        {"removedlines_64.ico", drawRemovedLines},
    {"duplicates_64.ico", drawDuplicates}, {"tidy_64.ico", drawTidy},
    {"wordforms_64.ico", drawWordForms},
};

// Every picture is drawn on a 64-unit square and scaled to the side asked for.
QImage render(void (*draw)(QPainter &), int side = iconSide)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(side) / iconSide, qreal(side) / iconSide);
    draw(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void appendLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

constexpr int bitmapHeaderSize = 40;
constexpr int pixelBytes = iconSide * iconSide * 4;
constexpr int maskBytes = iconSide * iconSide / 8;

// ICONDIR plus its single ICONDIRENTRY; the image follows at offset 22.
void appendDirectory(QByteArray &out)
{
    appendLe(out, 0, 2);
    appendLe(out, 1, 2);
    appendLe(out, 1, 2);
    appendLe(out, iconSide, 1);
    appendLe(out, iconSide, 1);
    appendLe(out, 0, 2);
    appendLe(out, 1, 2);
    appendLe(out, 32, 2);
    appendLe(out, bitmapHeaderSize + pixelBytes + maskBytes, 4);
    appendLe(out, 6 + 16, 4);
}

// BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
void appendBitmapHeader(QByteArray &out)
{
    appendLe(out, bitmapHeaderSize, 4);
    appendLe(out, iconSide, 4);
    appendLe(out, 2 * iconSide, 4);
    appendLe(out, 1, 2);
    appendLe(out, 32, 2);
    appendLe(out, 0, 4);
    appendLe(out, pixelBytes + maskBytes, 4);
    out.append(4 * 4, '\0');
}

void appendPixels(QByteArray &out, const QImage &image)
{
    for (int y = iconSide - 1; y >= 0; --y) {
        for (int x = 0; x < iconSide; ++x) {
            const QRgb pixel = image.pixel(x, y);
            out.append(char(qBlue(pixel)));
            out.append(char(qGreen(pixel)));
            out.append(char(qRed(pixel)));
            out.append(char(qAlpha(pixel)));
        }
    }
}

// Readers that ignore the alpha channel fall back on this: set bits are transparent.
void appendMask(QByteArray &out, const QImage &image)
{
    for (int y = iconSide - 1; y >= 0; --y) {
        for (int byteX = 0; byteX < iconSide; byteX += 8) {
            uchar bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (qAlpha(image.pixel(byteX + bit, y)) == 0)
                    bits |= uchar(0x80 >> bit);
            }
            out.append(char(bits));
        }
    }
}

QByteArray icoFile(const QImage &image)
{
    QByteArray out;
    appendDirectory(out);
    appendBitmapHeader(out);
    appendPixels(out, image);
    appendMask(out, image);
    return out;
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(fileName), qPrintable(file.errorString()));
        return false;
    }
    std::printf("%s\n", qPrintable(fileName));
    return true;
}

bool writeButtonIcons(const QDir &folder)
{
    bool ok = true;
    for (const IconDrawing &drawing : drawings)
        ok = writeFile(folder.filePath(QString::fromLatin1(drawing.fileName)), icoFile(render(drawing.draw))) && ok;
    return ok;
}

// The sizes desktops look for in the hicolor theme.
const int applicationIconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};

QByteArray pngFile(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

bool writeApplicationIcons(const QDir &hicolor)
{
    bool ok = true;
    for (const int side : applicationIconSides) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        const QByteArray png = pngFile(render(drawApplication, side));
        ok = hicolor.mkpath(folder) && !png.isEmpty()
            && writeFile(hicolor.filePath(folder + QStringLiteral("/clearlines.png")), png) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    // Painting into a QImage needs no window system, so no QGuiApplication either.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws the button icons (64x64, 32 bpp .ico) into OUTPUT_DIR, e.g. app/Images."));
    parser.addHelpOption();
    const QCommandLineOption applicationOption(
        QStringLiteral("application"),
        QStringLiteral("Draw the program's icon instead, as NxN/apps/clearlines.png, e.g. into app/icons/hicolor."));
    parser.addOption(applicationOption);
    parser.addPositionalArgument(QStringLiteral("OUTPUT_DIR"), QStringLiteral("Folder to write the .ico files to."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QDir folder(parser.positionalArguments().constFirst());
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    const bool ok = parser.isSet(applicationOption) ? writeApplicationIcons(folder) : writeButtonIcons(folder);
    return ok ? 0 : 1;
}
