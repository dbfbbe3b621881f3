// The alarms and maintenance screens in the real dialog on the simulated unit: what they paint,
// the poll's redraw of the alarm tiles, and their one button.
#include "CRZ470ControlPanelDlg.h"
#include "PanelFont.h"
#include "ProductVersion.h"
#include "SimulatedPanelTest.h"
#include "SurfaceChecks.h"

#include <QExposeEvent>
#include <QPainter>
#include <QWindow>
#include <QtTest>

using namespace surfacechecks;

namespace {

// These are points on the menu bar, at y 380, that press the named buttons on the main screen.
constexpr QPoint kAlarmsButton(1300, 380);
constexpr QPoint kMaintenanceButton(1100, 380);
constexpr QPoint kReturnButton(100, 380);
// The grey in which the frame captions are written.
const QColor kFrameText(105, 105, 105);

// A picture id and the top-left corner where it is drawn.
struct Sprite {
    int id, x, y;
};
// A text to draw: the cell height of the panel font, the text's position and the text itself.
struct Text {
    int cellHeight;
    int x, y;
    QString text;
};

// The background with the given pictures, then the given texts, drawn over it.
QImage Reference(QSize size, const QList<Sprite>& sprites, const QList<Text>& texts) {
    SurfaceCanvas canvas(size);
    // Picture 131 is the full 1450 by 424 background. Every reference starts from it.
    canvas.drawBitmap(131, 0, 0, 1450, 424);
    for (const Sprite& sprite : sprites) {
        const QImage image = picture(sprite.id);
        // Each sprite is drawn at its own picture's size, so the list needs no sizes.
        canvas.drawBitmap(sprite.id, sprite.x, sprite.y, image.width(), image.height());
    }
    for (const Text& text : texts) {
        // Texts are drawn after all sprites and in list order, so a caption lies over any tile
        // beneath it.
        canvas.drawText(PanelFont::withCellHeight(text.cellHeight), kFrameText, text.x, text.y, text.text);
    }
    return canvas.image();
}

}  // namespace

class StatusScreensTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    // Only the given area is compared, so the status icons and other parts outside it may differ.
    // The text is the failure message.
    void compareArea(const QImage& expected, const QRect& area, const char* what) {
        QVERIFY2(surface().copy(area) == expected.copy(area), what);
    }

private slots:
    void alarmsScreenShowsEveryTileDimWithItsCaption() {
        click(kAlarmsButton);
        QCOMPARE(state(), ScreenState::Alarms());
        // Eight tiles in two rows of four, at y 50 and 200, each in its dim picture.
        const QList<Sprite> tiles = {{152, 72, 50},  {154, 256, 50},  {148, 436, 50},  {150, 623, 50},
                                     {146, 72, 200}, {213, 256, 200}, {156, 436, 200}, {211, 623, 200}};
        for (const Sprite& tile : tiles) {
            QVERIFY2(shows(surface(), tile.id, tile.x, tile.y), qPrintable(QString::number(tile.id)));
        }
        // The frame picture 282 at (5, 29) goes under the tiles.
        const QImage expected = Reference(surface().size(), QList<Sprite>{{282, 5, 29}} + tiles,
                                          {{16, 62, 160, "Max Temp Exceeded"},
                                           {16, 246, 160, "Min Temp Exceeded"},
                                           {16, 438, 160, "LED Module Fail"},
                                           {16, 605, 160, "Light Guide Not Present"},
                                           {16, 82, 310, "Comms Error"},
                                           {16, 250, 310, "Watchdog Timeout"},
                                           {16, 460, 310, "NVM Fail"},
                                           {16, 612, 310, "System Performance"}});
        compareArea(expected, QRect(5, 29, 790, 312), "frame, tiles and captions");
        // Only the first columns of the return button's picture are checked, the part left of its
        // caption.
        QVERIFY(showsColumns(surface(), 202, 17, 359, 0, 70));
        // Picture 137 at (433, 0) in the status bar.
        QVERIFY(shows(surface(), 137, 433, 0));  // the status bar: light guide inserted
    }

    void tileLightsWithinOneStatusRead_data() {
        QTest::addColumn<QString>("raise");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("lit");
        QTest::addColumn<QPoint>("place");
        // Each row gives the simulator command that raises the alarm, the one that lowers it, the
        // tile's dim and lit pictures, and the tile's place.
        QTest::newRow("over temperature")
            << "channel-status 3 set overtemp"
            << "channel-status 3 clear overtemp" << 152 << 153 << QPoint(72, 50);
        QTest::newRow("under temperature")
            << "channel-status 9 set undertemp"
            << "channel-status 9 clear undertemp" << 154 << 155 << QPoint(256, 50);
        QTest::newRow("current alarm") << "channel-status 1 set current"
                                       << "channel-status 1 clear current" << 148 << 149 << QPoint(436, 50);
        // The light guide is inverted: clearing it raises the alarm, and setting it again lowers
        // the alarm.
        QTest::newRow("light guide pulled") << "unit-status clear lightguide"
                                            << "unit-status set lightguide" << 150 << 151 << QPoint(623, 50);
        // An NVM fault on a channel and one on the unit light the same tile, with the same
        // pictures.
        QTest::newRow("channel NVM error") << "channel-status 5 set nvm"
                                           << "channel-status 5 clear nvm" << 156 << 210 << QPoint(436, 200);
        QTest::newRow("unit NVM failure") << "unit-status set nvm"
                                          << "unit-status clear nvm" << 156 << 210 << QPoint(436, 200);
        QTest::newRow("system performance")
            << "unit-status set performance"
            << "unit-status clear performance" << 211 << 212 << QPoint(623, 200);
    }

    void tileLightsWithinOneStatusRead() {
        QFETCH(QString, raise);
        QFETCH(QString, lower);
        QFETCH(int, normal);
        QFETCH(int, lit);
        QFETCH(QPoint, place);
        click(kAlarmsButton);
        QVERIFY(shows(surface(), normal, place.x(), place.y()));
        // The screen as it stood before the alarm was raised.
        const QImage before = surface();

        simOk(raise);
        panel_->tick(10);
        QVERIFY(shows(surface(), lit, place.x(), place.y()));
        // Nothing else of the screen changed but the status icons along the top.
        QImage withTileBack = surface();
        // The old dim tile, 101 by 107, is pasted back over the lit one. After that, any other
        // change would show in the comparison.
        QPainter(&withTileBack).drawImage(place, before.copy(QRect(place, QSize(101, 107))));
        // The compared area starts at y 20, which leaves out the top rows with the status icons.
        QVERIFY(withTileBack.copy(0, 20, 1421, 403) == before.copy(0, 20, 1421, 403));

        simOk(lower);
        panel_->tick(10);
        QVERIFY(shows(surface(), normal, place.x(), place.y()));
    }

    void alarmRaisedElsewhereShowsWhenTheScreenOpens() {
        click(QPoint(800, 380));  // grouping: a channel's change is not taken there
        simOk(QStringLiteral("channel-status 4 set overtemp"));
        panel_->tick(10);
        click(QPoint(1300, 380));  // ALARMS from the grouping screen's menu bar
        QCOMPARE(state(), ScreenState::Alarms());
        // The tile is already lit when the screen is painted, without waiting for another status
        // read.
        QVERIFY(shows(surface(), 153, 72, 50));
        // Picture 135 at (846, 0) is the bell in the status bar.
        QVERIFY(shows(surface(), 135, 846, 0));  // the bell
    }

    void returnButtonShowsItsCaptionWhilePressed_data() {
        QTest::addColumn<QPoint>("menuButton");
        QTest::newRow("alarms") << kAlarmsButton;
        QTest::newRow("maintenance") << kMaintenanceButton;
    }

    void returnButtonShowsItsCaptionWhilePressed() {
        QFETCH(QPoint, menuButton);
        click(menuButton);
        const ScreenState shown = state();
        click(QPoint(400, 348));  // no button: nothing happens
        QCOMPARE(state(), shown);

        // Only the press is sent here, so the pressed picture 170 can be seen before anything
        // runs.
        QTest::mousePress(&dialog(), Qt::LeftButton, {}, kReturnButton);
        QVERIFY(showsColumns(surface(), 170, 17, 359, 0, 70));
        QVERIFY(!shows(surface(), 170, 17, 359));  // the caption is written over it
        // The release falls at (700, 200), off the button, and the screen still returns to the
        // main screen.
        QTest::mouseRelease(&dialog(), Qt::LeftButton, {}, QPoint(700, 200));
        QCOMPARE(state(), ScreenState::Main());
    }

    void maintenanceScreenShowsVersionsSerialAndErrors() {
        // Two faults on channel 1 and a missing LED on channel 2 become the three lines of the
        // error list.
        simOk(QStringLiteral("channel-status 1 set overtemp"));
        simOk(QStringLiteral("channel-status 1 set current"));
        simOk(QStringLiteral("channel-status 2 clear present"));
        panel_->tick(10);
        click(kMaintenanceButton);
        QCOMPARE(state(), ScreenState::Maintenance());

        // The software version line joins "1.4.0/" with the product version read at run time.
        const QString version =
            QStringLiteral("1.4.0/") + ReadProductVersion(QStringLiteral("ProductVersion"));
        const QImage expected =
            Reference(surface().size(), {{199, 5, 29}, {230, 24, 65}, {221, 24, 265}, {221, 224, 265}},
                      {{24, 20, 239, "Software Versions"},
                       {24, 231, 239, "Serial Number"},
                       {24, 28, 39, "Errors"},
                       {16, 60, 278, version},
                       {16, 257, 278, "RZ251-K-00042"},
                       {16, 50, 80, "LED 365nm Over Temperature"},
                       {16, 50, 100, "LED 365nm Current Alarm"},
                       {16, 50, 120, "LED 405nm Not Present"}});
        // The areas are compared one by one, so a failure names the part that differs.
        compareArea(expected, QRect(24, 65, 370, 162), "error list");
        compareArea(expected, QRect(24, 265, 144, 45), "version");
        compareArea(expected, QRect(224, 265, 144, 45), "serial number");
        compareArea(expected, QRect(5, 29, 408, 312), "frames and captions");
        QVERIFY(showsColumns(surface(), 202, 17, 359, 0, 70));
        // The bell shows because faults were raised above.
        QVERIFY(shows(surface(), 135, 846, 0));  // the status bar: alarm
    }

    // The texts are those of the moment of painting; the poll redraws only the icons.
    void maintenanceTextsWaitForTheNextPaint() {
        click(kMaintenanceButton);
        const QImage before = surface();
        // A fault that the error list would show once the screen is painted again.
        simOk(QStringLiteral("channel-status 6 set nvm"));
        panel_->tick(10);
        // The poll still updates the status bar and lights the bell.
        QVERIFY(shows(surface(), 135, 846, 0));
        // Everything below the status icons is unchanged, so the error list still shows the old
        // faults.
        QVERIFY(surface().copy(0, 20, 1421, 403) == before.copy(0, 20, 1421, 403));

        click(kReturnButton);
        click(kMaintenanceButton);
        // Leaving the screen and opening it again paints it anew, and the new fault changes the
        // error list.
        QVERIFY(surface().copy(24, 65, 370, 162) != before.copy(24, 65, 370, 162));
    }

    void maintenanceTextsShowTheUnitWhenTheWindowComesBack_data() {
        QTest::addColumn<bool>("restored");
        QTest::newRow("uncovered") << false;
        QTest::newRow("restored from minimised") << true;
    }

    // The surface keeps the texts drawn at the last paint; when the window system shows the window
    // again, they are those of the unit now.
    void maintenanceTextsShowTheUnitWhenTheWindowComesBack() {
        QFETCH(bool, restored);
        click(kMaintenanceButton);
        const QImage before = surface();
        simOk(QStringLiteral("channel-status 6 set nvm"));
        simOk(QStringLiteral("channel-status 2 clear present"));
        panel_->tick(10);
        QVERIFY(surface().copy(24, 65, 370, 162) == before.copy(24, 65, 370, 162));

        if (restored) {
            // Minimising and then restoring makes the window system show the window again.
            dialog().setWindowState(dialog().windowState() | Qt::WindowMinimized);
            dialog().setWindowState(dialog().windowState() & ~Qt::WindowMinimized);
        } else {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog()));
            QWindow* window = dialog().windowHandle();
            // An expose event for a corner region, as when a window that covered it goes away.
            QExposeEvent uncovered(QRegion(0, 0, 200, 200));
            QCoreApplication::sendEvent(window, &uncovered);
        }
        const QImage shown = surface();
        QVERIFY(shown.copy(24, 65, 370, 162) != before.copy(24, 65, 370, 162));

        // As a fresh paint of the screen draws it.
        click(kReturnButton);
        click(kMaintenanceButton);
        // A fresh paint must match, in the frame area, what the expose drew.
        compareArea(shown, QRect(5, 29, 408, 312), "the maintenance frames");
    }
};

QTEST_MAIN(StatusScreensTest)
#include "tst_statusscreens.moc"
