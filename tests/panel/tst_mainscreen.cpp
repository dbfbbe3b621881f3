// The painted main screen and the click dispatch of every screen, on the real dialog with the
// simulated unit: presses and releases at painted coordinates, checked in the window's pixels.
#include "MainScreen.h"
#include "MainScreenLayout.h"
#include "SimulatedPanelTest.h"
#include "SurfaceChecks.h"

#include <QtTest>

using namespace surfacechecks;

namespace {

// Top edge of each panel's switch picture in these checks;
// switchedLedRedrawsItsSwitchAndTheIconsOnly shows the switch being redrawn as a 156 by 60
// rectangle from this y.
constexpr int kSwitchY = 283;

}  // namespace

// Runs on the dialog and simulated unit provided by SimulatedPanelTest. Unit-side changes sent
// with simOk reach the screen only after panel_->tick runs the poll, so tests keep the order
// simOk, tick, then check.
class MainScreenTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    // Sends the event straight to the dialog at window coordinates. Keeping press and release
    // separate lets a test inspect the surface while the button is still held.
    void press(int x, int y) { QTest::mousePress(&dialog(), Qt::LeftButton, {}, QPoint(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(&dialog(), Qt::LeftButton, {}, QPoint(x, y)); }
    // Press and release land on the same point, so the button released on is the one that was
    // pressed.
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }

private slots:
    // Rows probe boundaries one pixel apart: y=85 and x=159 hit nothing, while y=86 and x=160 do,
    // so a button's own edge belongs to no button. Ids run six per panel from 6k, so panel 8 (x =
    // 3 + 1248 + 10 = 1261) has its down arrow at 51 and its switch at 53, and the menu row uses
    // 56 to 61.
    void findsButtonsStrictlyInsideTheirEdges_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("id");
        QTest::newRow("name field") << QPoint(10, 50) << 0;
        QTest::newRow("edge name/value y=85") << QPoint(10, 85) << kNoButton;
        QTest::newRow("value box") << QPoint(10, 86) << 1;
        QTest::newRow("edge between panels x=159") << QPoint(159, 50) << kNoButton;
        QTest::newRow("panel 1 name") << QPoint(160, 50) << 6;
        QTest::newRow("panel 8 switch") << QPoint(3 + 156 * 8 + 10, 300) << 53;
        QTest::newRow("panel 8 down arrow") << QPoint(3 + 156 * 8 + 10, 250) << 51;
        QTest::newRow("slider column hits nothing") << QPoint(120, 200) << kNoButton;
        QTest::newRow("between panels and menu y=348") << QPoint(400, 348) << kNoButton;
        QTest::newRow("EXIT") << QPoint(100, 380) << 56;
        QTest::newRow("GROUPING") << QPoint(800, 380) << 57;
        QTest::newRow("TTL/Trigger") << QPoint(950, 380) << 58;
        QTest::newRow("MAINTENANCE") << QPoint(1100, 380) << 59;
        QTest::newRow("ALARMS") << QPoint(1300, 380) << 60;
        QTest::newRow("DEMO LOOP") << QPoint(600, 380) << 61;
        QTest::newRow("ALARMS right edge") << QPoint(1376, 380) << kNoButton;
    }

    // Checking the count of 62 first makes an added or removed button fail here, rather than
    // showing up as shifted ids in the hit rows.
    void findsButtonsStrictlyInsideTheirEdges() {
        QFETCH(QPoint, point);
        QFETCH(int, id);
        QCOMPARE(dialog().router().mainScreen().Buttons().size(), size_t(62));
        QCOMPARE(FindButton(dialog().router().mainScreen().Buttons(), point.x(), point.y()), id);
    }

    // Every element picture is checked at its offset from PanelLeft(k) for all nine panels;
    // QVERIFY2 carries k so the failing panel is named.
    void mainScreenShowsEveryPanelElement() {
        for (int k = 0; k < 9; ++k) {
            const int x0 = mainlayout::PanelLeft(k);
            QVERIFY2(shows(surface(), 168, x0, 143), qPrintable(QString::number(k)));
            QVERIFY(shows(surface(), 166, x0, 213));
            QVERIFY(shows(surface(), 232, x0 + 92, 85));
            QVERIFY(shows(surface(), 231, x0 + 92, 263));
            QVERIFY(shows(surface(), 164, x0, kSwitchY));
            // A fitted channel's name and value are written over their fields.
            QVERIFY(!shows(surface(), 163, x0, 25));
            QVERIFY(!shows(surface(), 143, x0, 85));
        }
        // Both icons depend on the simulated unit's starting status.
        QVERIFY(shows(surface(), 137, 433, 0));  // light guide inserted: lit bulb
        QVERIFY(shows(surface(), 140, 20, 0));   // knob not locked: dim padlock
    }

    // Channels are numbered from 1 in sim commands and panels from 0, so channel 3 is
    // PanelLeft(2). PaintScreen redraws the whole screen after the poll has seen the change.
    void unfittedChannelShowsEmptyFields() {
        simOk(QStringLiteral("channel-status 3 clear fitted"));
        panel_->tick(10);
        dialog().router().PaintScreen();
        const int x0 = mainlayout::PanelLeft(2);
        QVERIFY(shows(surface(), 163, x0, 25));
        QVERIFY(shows(surface(), 143, x0, 85));
        QVERIFY(shows(surface(), 164, x0, kSwitchY));
    }

    // The picture at (x0, 143) changes only while the button is held, and the release must also
    // clear PressedButton back to kNoButton.
    void upArrowIsGreenWhileHeld() {
        const int x0 = mainlayout::PanelLeft(4);
        press(x0 + 40, 170);
        QVERIFY(shows(surface(), 169, x0, 143));
        release(x0 + 40, 170);
        QVERIFY(shows(surface(), 168, x0, 143));
        QCOMPARE(dialog().router().PressedButton(), kNoButton);
    }

    // Releasing does not restore the switch picture. "led 2 on" leaves the picture as it is; "led
    // 2 off" is a change the poll sees, and the switch is redrawn as 164.
    void switchKeepsTheRequestedLookUntilThePollRedrawsIt() {
        const int x0 = mainlayout::PanelLeft(1);
        press(x0 + 70, 310);
        QVERIFY(shows(surface(), 165, x0, kSwitchY));  // asks for ON
        release(x0 + 70, 310);
        QVERIFY(shows(surface(), 165, x0, kSwitchY));  // kept: the switch's owner redraws it

        // Only a change the poll sees redraws it.
        simOk(QStringLiteral("led 2 on"));
        panel_->tick(10);
        QVERIFY(shows(surface(), 165, x0, kSwitchY));
        simOk(QStringLiteral("led 2 off"));
        panel_->tick(10);
        QVERIFY(shows(surface(), 164, x0, kSwitchY));
    }

    // A triggered channel with its LED on shows 178 rather than 165, and pressing it shows 129.
    // Panel 0 starts at x = 3, and (70, 310) lies on its switch.
    void triggeredSwitchHasItsOwnLooks() {
        simOk(QStringLiteral("triggered 1 1"));
        simOk(QStringLiteral("led 1 on"));
        panel_->tick(10);
        QVERIFY(shows(surface(), 178, 3, kSwitchY));
        press(70, 310);
        QVERIFY(shows(surface(), 129, 3, kSwitchY));
    }

    // A single tick of 10 is enough, and the status icon at x = 1259 follows the same LED bit.
    void channelSwitchedOnAtTheUnitShowsWithinOneStatusRead() {
        simOk(QStringLiteral("led 6 on"));
        panel_->tick(10);
        QVERIFY(shows(surface(), 165, mainlayout::PanelLeft(5), kSwitchY));
        QVERIFY(shows(surface(), 139, 1259, 0));  // LED on icon lit
    }

    // At 912 only columns 0 to 20 of picture 133 match, because the caption is written over the
    // rest of it. The release at (5, 5) hits nothing, yet it still opens the trigger screen for
    // the pressed button.
    void menuCaptionsOnPressedPictures() {
        press(950, 380);  // TTL/Trigger: caption written again at x = 940
        QVERIFY(showsColumns(surface(), 133, 912, 359, 0, 20));
        QVERIFY(!shows(surface(), 133, 912, 359));
        release(5, 5);
        QCOMPARE(state(), ScreenState::Trigger(0));

        // Same as click(); EXIT's place serves as RETURN on the other screens.
        QTest::mouseClick(&dialog(), Qt::LeftButton, {}, QPoint(100, 380));  // RETURN TO MAIN SCREEN
        QCOMPARE(state(), ScreenState::Main());
        // The GROUPING picture matches in full at 751.
        press(800, 380);  // GROUPING: the pressed picture alone
        QVERIFY(shows(surface(), 133, 751, 359));
    }

    // The action belongs to the button that was pressed. Where the release falls inside the window
    // does not matter.
    void releaseElsewhereStillRunsThePressedButton() {
        press(1300, 380);
        release(700, 200);
        QCOMPARE(state(), ScreenState::Alarms());
    }

    // Each row gives a button, the picture expected to stay while it is pressed, where that
    // picture sits, and a release point outside the window.
    void releaseOutsideTheWindowRunsNothing_data() {
        QTest::addColumn<QPoint>("button");
        QTest::addColumn<int>("pressedPicture");
        QTest::addColumn<QPoint>("picturePlace");
        QTest::addColumn<QPoint>("outside");
        const int x0 = mainlayout::PanelLeft(2);
        QTest::newRow("up arrow, off the right edge")
            << QPoint(x0 + 40, 170) << 169 << QPoint(x0, 143) << QPoint(1500, 170);
        QTest::newRow("switch, below the window")
            << QPoint(x0 + 70, 310) << 165 << QPoint(x0, kSwitchY) << QPoint(x0 + 70, 500);
        QTest::newRow("ALARMS, left of the window")
            << QPoint(1300, 380) << 133 << QPoint(1234, 359) << QPoint(-20, 380);
    }

    // The release is not the window's: the button stays pressed and its action does not run.
    void releaseOutsideTheWindowRunsNothing() {
        QFETCH(QPoint, button);
        QFETCH(int, pressedPicture);
        QFETCH(QPoint, picturePlace);
        QFETCH(QPoint, outside);
        // The level is read before the press, so any change made by the button's action would show
        // up.
        const uint16_t level = panel_->unit().channels[2].intensity;
        press(button.x(), button.y());
        // The log is cleared after the press, so only calls made by the release are counted.
        panel_->clearLog();
        release(outside.x(), outside.y());

        QCOMPARE(state(), ScreenState::Main());
        QCOMPARE(panel_->unit().channels[2].intensity, level);
        QVERIFY2(panel_->calls().isEmpty(), qPrintable(panel_->calls().join(' ')));
        // The pressed picture still showing proves the button stays pressed.
        QVERIFY(shows(surface(), pressedPicture, picturePlace.x(), picturePlace.y()));
    }

    // (400, 348) lies between the panels and the menu. Comparing the whole image proves that
    // nothing was redrawn.
    void emptyAreaDoesNothing() {
        const QImage before = surface();
        click(400, 348);
        QCOMPARE(state(), ScreenState::Main());
        QCOMPARE(dialog().router().PressedButton(), kNoButton);
        QVERIFY(surface() == before);
    }

    // Each row leaves the dialog on the main screen, after no click at all or after visiting
    // another screen and coming back.
    void aReleaseWithoutItsPressRunsNothing_data() {
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::newRow("none since the start") << QList<QPoint>{};
        QTest::newRow("back from the alarms screen") << QList<QPoint>{{1300, 380}, {100, 380}};
        QTest::newRow("back from the trigger screen") << QList<QPoint>{{950, 380}, {100, 380}};
    }

    // A release the window is given without its press (the press went to a window that has
    // gone since) belongs to no button: not to channel 1's name field, id 0 of this table.
    void aReleaseWithoutItsPressRunsNothing() {
        QFETCH(QList<QPoint>, clicks);
        for (const QPoint& at : clicks) {
            click(at.x(), at.y());
        }
        QCOMPARE(state(), ScreenState::Main());
        // copy() takes a deep copy, so later drawing cannot alter the snapshot.
        const QImage before = surface().copy();
        release(400, 348);
        // If the release fell to id 0, the name field's entry prompt would open, which this count
        // would catch.
        QCOMPARE(panel_->prompts.entriesShown.size(), 0);
        QCOMPARE(state(), ScreenState::Main());
        QVERIFY(surface() == before);
    }

    // Each row gives a menu button and the screen, with its opened LED index, that the click must
    // reach.
    void menuButtonsLeadToEachScreenAndBack_data() {
        QTest::addColumn<QPoint>("button");
        QTest::addColumn<ScreenState>("state");
        QTest::newRow("GROUPING") << QPoint(800, 380) << ScreenState::Grouping(0);
        QTest::newRow("TTL/Trigger") << QPoint(950, 380) << ScreenState::Trigger(0);
        QTest::newRow("MAINTENANCE") << QPoint(1100, 380) << ScreenState::Maintenance();
        QTest::newRow("ALARMS") << QPoint(1300, 380) << ScreenState::Alarms();
    }

    void menuButtonsLeadToEachScreenAndBack() {
        QFETCH(QPoint, button);
        QFETCH(ScreenState, state);
        click(button.x(), button.y());
        QCOMPARE(this->state(), state);
        // Columns 0 to 70 are checked because the caption on these screens starts further right
        // than on the main screen.
        QVERIFY(showsColumns(surface(), 202, 17, 359, 0, 70));  // its caption starts further right
        click(100, 380);  // RETURN TO MAIN SCREEN sits where EXIT is on the main screen
        QCOMPARE(this->state(), ScreenState::Main());
        QVERIFY(shows(surface(), 168, 3, 143));
    }

    // Opening the trigger screen reads the unit's sequencing. GROUPING then opens with the same
    // LED index, 0.
    void triggerAndGroupingScreensLeadToEachOther() {
        click(950, 380);  // TTL/Trigger: LED 1 opened
        QVERIFY(panel_->calls().contains("GetTTLSequencing"));
        click(800, 380);  // GROUPING with the same LED opened
        QCOMPARE(state(), ScreenState::Grouping(0));
        click(950, 380);  // back to TTL/Trigger, nothing read
        QCOMPARE(state(), ScreenState::Trigger(0));
        click(1100, 380);
        QCOMPARE(state(), ScreenState::Maintenance());
    }

    // EXIT ends the dialog and shows exactly one prompt, with this text.
    void exitRunsTheCloseHandling() {
        click(100, 380);
        QVERIFY(dialog().hasEnded());
        QCOMPARE(panel_->prompts.texts(), QStringList{"Would you like to save settings on exit?"});
    }

    // The label strip at x 60 to 180 is saved and compared, so only the icon may change. Picture
    // 141 replaces the unlocked padlock picture 140 seen on the main screen.
    void unitStatusChangeRedrawsIconsWithoutLabelsOnAnotherScreen() {
        click(800, 380);  // the grouping screen has no status bar
        QCOMPARE(state(), ScreenState::Grouping(0));
        const QImage labelsBefore = surface().copy(60, 0, 120, 20);
        simOk(QStringLiteral("unit-status set knoblock"));
        panel_->tick(10);
        QVERIFY(shows(surface(), 141, 20, 0));
        QVERIFY(surface().copy(60, 0, 120, 20) == labelsBefore);
    }

    void unchangedPollDrawsNothing_data() {
        QTest::addColumn<ScreenState>("state");
        QTest::newRow("main") << ScreenState::Main();
        QTest::newRow("grouping, LED 1 opened") << ScreenState::Grouping(0);
        QTest::newRow("trigger, LED 1 opened") << ScreenState::Trigger(0);
        QTest::newRow("alarms") << ScreenState::Alarms();
        QTest::newRow("maintenance") << ScreenState::Maintenance();
    }

    void unchangedPollDrawsNothing() {
        QFETCH(ScreenState, state);
        // The damage handler is installed after the screen change, so the change's own drawing is
        // not recorded.
        dialog().router().ChangeScreen(state);
        QList<QRect> drawn;
        dialog().router().surface().setDamageHandler([&drawn](const QRect& rect) { drawn << rect; });
        // Three countdown periods run several polls with no change at the unit; any drawn
        // rectangle would fail the comparison.
        panel_->tick(3 * UnitSession::kCountdownAfterRead);
        QCOMPARE(drawn, QList<QRect>());
    }

    void switchedLedRedrawsItsSwitchAndTheIconsOnly() {
        QList<QRect> drawn;
        dialog().router().surface().setDamageHandler([&drawn](const QRect& rect) { drawn << rect; });
        simOk(QStringLiteral("led 3 on"));
        // The rectangles are compared as an ordered list, so both the redraw order and the exact
        // sizes are checked.
        panel_->tick(UnitSession::kCountdownAfterRead);
        // The switch of panel 3, then the four status icons, as the LED-on bit came with it.
        QCOMPARE(drawn,
                 QList<QRect>({QRect(mainlayout::PanelLeft(2), kSwitchY, 156, 60), QRect(433, 0, 31, 18),
                               QRect(20, 0, 31, 18), QRect(846, 0, 31, 18), QRect(1259, 0, 31, 18)}));
        QVERIFY(shows(surface(), 165, mainlayout::PanelLeft(2), kSwitchY));
    }

    // A long name from a hand-edited store is written into its own field alone when the field is
    // drawn again (here by a click on it, answered with Cancel): the next panels stay as they were.
    void longStoredNameStaysInItsField() {
        // 49 characters plus the terminator fill the 50 bytes qstrncpy may write.
        qstrncpy(panel_->unit().channels[2].name, QByteArray(49, 'W').constData(), 50);
        dialog().router().PaintScreen();
        const QImage before = surface().copy();
        // The scripted answer closes the entry without a value, so only the field's redraw changes
        // the surface.
        panel_->prompts.entries = {ScriptedPrompts::EntryAnswer{std::nullopt, false, false}};
        click(mainlayout::PanelLeft(2) + 40, 50);
        QCOMPARE(panel_->prompts.entriesShown.size(), 1);
        const QRect field(mainlayout::PanelLeft(2), mainlayout::kNameField.place.y,
                          mainlayout::kNameField.place.width, mainlayout::kNameField.place.height);
        // Everything to the right of the name field, over the full height, must stay identical to
        // the snapshot.
        const QRect rest(field.right() + 1, 0, surface().width() - field.right() - 1, surface().height());
        QVERIFY(surface().copy(rest) == before.copy(rest));
    }

    // A known picture draws, returns true and matches picture(131). An unknown id returns false
    // and leaves the canvas untouched.
    void unknownPictureChangesNothing() {
        SurfaceCanvas canvas(QSize(20, 20));
        QVERIFY(canvas.drawBitmap(131, 0, 0, 20, 20));
        const QImage drawn = canvas.image();
        QVERIFY(drawn == picture(131).copy(0, 0, 20, 20));
        QVERIFY(!canvas.drawBitmap(4242, 0, 0, 20, 20));
        QVERIFY(canvas.image() == drawn);
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(MainScreenTest)
#include "tst_mainscreen.moc"
