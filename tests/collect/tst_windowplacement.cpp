/*
 * Checks WindowPlacement::beside against frame rectangles worked out by hand from the anchor, the
 * wanted size and the available area.
 */
#include "windowplacement.h"

#include <QtTest>

// Where a window opens beside another, on screens with panels and on a
// second screen, as frame rectangles.
class TstWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void beside_data();
    void beside();
};

void TstWindowPlacement::beside_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");

    const QRect screen(0, 0, 1280, 800);
    const QRect belowTopPanel(0, 28, 1280, 772);
    const QSize wordWindow(424, 634);
    // The anchor ends at x 700 and 700 + 424 fits within 1280, so the window keeps the anchor's
    // top.
    QTest::newRow("room on the right") << QRect(100, 100, 600, 500) << wordWindow << screen
                                       << QRect(700, 100, 424, 634);
    // Top 300 + 634 would pass 800, so y becomes 800 - 634 = 166.
    QTest::newRow("too low: moved up to the bottom edge") << QRect(100, 300, 600, 400) << wordWindow << screen
                                                          << QRect(700, 166, 424, 634);
    // The right edge at 1200 leaves 80 pixels, while 600 remain on the left, so x is 600 - 424 =
    // 176.
    QTest::newRow("room on the left only") << QRect(600, 50, 600, 400) << wordWindow << screen
                                           << QRect(176, 50, 424, 634);
    // Neither 180 on the right nor 100 on the left is enough, so the window goes against the right
    // edge at 1280 - 424 = 856.
    QTest::newRow("no room either side: over the right part") << QRect(100, 50, 1000, 600) << wordWindow << screen
                                                               << QRect(856, 50, 424, 634);
    // 900 exceeds the 772 available, so the height is cut to 772 with the top at the panel's 28.
    QTest::newRow("taller than the available area: shrunk, under the panel")
        << QRect(0, 28, 600, 500) << QSize(424, 900) << belowTopPanel << QRect(600, 28, 424, 772);
    QTest::newRow("anchor above the panel's edge") << QRect(50, 0, 400, 300) << wordWindow << belowTopPanel
                                                   << QRect(450, 28, 424, 634);
    QTest::newRow("anchor wider than the screen") << QRect(-20, 0, 1320, 700) << wordWindow << belowTopPanel
                                                  << QRect(856, 28, 424, 634);
    // The anchor ends at -200, so x is held at the screen's left edge, 0.
    QTest::newRow("anchor off the left edge") << QRect(-700, 100, 500, 400) << wordWindow << screen
                                              << QRect(0, 100, 424, 634);
    QTest::newRow("second screen to the right") << QRect(1380, 100, 600, 500) << wordWindow
                                                << QRect(1280, 0, 1024, 768) << QRect(1880, 100, 424, 634);
    // 856 + 424 is exactly 1280: touching the edge still counts as room.
    QTest::newRow("exactly fits on the right") << QRect(0, 0, 856, 400) << wordWindow << screen
                                               << QRect(856, 0, 424, 634);
}

void TstWindowPlacement::beside()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);

    QCOMPARE(WindowPlacement::beside(anchor, size, available), placed);
}

QTEST_APPLESS_MAIN(TstWindowPlacement)
#include "tst_windowplacement.moc"
