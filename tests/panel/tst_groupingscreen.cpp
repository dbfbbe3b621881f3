// The grouping screen on the real dialog with the simulated unit: its nine variants, the edits of
// the opened panel, the mode switches and what reaches the unit, checked in the window's pixels,
// the unit's state and the calls made.
#include "GroupingLayout.h"
#include "GroupingScreen.h"
#include "OpenedStripTest.h"
#include "SurfaceChecks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QWindow>
#include <QtTest>

using namespace surfacechecks;

namespace {

using Groups = std::array<uint8_t, 9>;

// The main-screen point that opens the grouping screen.
constexpr QPoint kGroupingButton(800, 380);
// The point of the switch pressed for mode 1. Mode 1's top group is 4, per
// arrowsAndClearWithinTheMode.
constexpr QPoint kPelion(1150, 130);
// The point of the switch pressed for mode 2. Mode 2's top group is 6. The point (1150, 165)
// between the two switches hits no button.
constexpr QPoint kZephra(1150, 200);
// Load/Save. Its hit area starts to the right of x 1076, which is checked as no button.
constexpr QPoint kLoadSave(1140, 265);
// The text shown when going from mode 2 to mode 1 with a 6 present. It is shown with the title
// "Warning and Action" and an Ok button.
const QString kWarning =
    QStringLiteral("Some setting values exceed the limit in the selected mode, please change them. ");

}  // namespace

// Lets the Groups array go through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Groups)

class GroupingScreenTest : public OpenedStripTest {
    Q_OBJECT

private:
    QComboBox& combo() { return *dialog().findChild<QComboBox*>(); }

    // The grouping screen with LED k + 1 opened, the grouping and mode given, the log empty.
    void open(int k, const Groups& groups = {}, uint8_t mode = 0) {
        // The tables are set before openStrip, so the screen is drawn from them.
        tables().ledGroup = groups;
        tables().groupingMode = mode;
        openStrip(kGroupingButton, &ScreenState::Grouping, k);
        // Only the prompts list is cleared here, so checks on prompts.shown see only the prompts
        // the test causes.
        panel_->prompts.shown.clear();
    }
    // One send to the unit shows as twelve SetGrouping calls.
    int groupingSends() { return panel_->calls().count(QStringLiteral("SetGrouping")); }
    // The opened field as a full paint draws it: the number was blanked and written in place.
    void verifyOpenedFieldAsFullPaint(int k) {
        // The band of LED k + 1's number field, offset from its panel's left edge. An edit's
        // partial paint must leave it as a full paint would.
        const QRect field(left(k, k) + 17, 111, 135, 50);
        const QImage afterEdit = surface().copy(field);
        dialog().router().PaintScreen();
        QVERIFY(surface().copy(field) == afterEdit);
    }

private slots:
    // Buttons found at a press; the release happens outside the window, so nothing runs.
    void buttonsOfEachVariant_data() {
        // k is the opened LED's index. id is the button expected at the press, or kNoButton where
        // a row checks the edge of a hit area.
        QTest::addColumn<int>("k");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("id");
        using G = GroupingScreen;
        QTest::newRow("RETURN") << 0 << QPoint(100, 380) << int(G::ReturnToMain);
        QTest::newRow("TTL/Trigger") << 0 << QPoint(950, 380) << int(G::Trigger);
        QTest::newRow("LED 1 opened") << 0 << QPoint(40, 50) << int(G::FirstPanel);
        QTest::newRow("opened name strip right edge") << 0 << QPoint(3 + 86, 50) << kNoButton;
        QTest::newRow("below the name strip") << 0 << QPoint(40, 83) << kNoButton;
        QTest::newRow("LED 2 closed") << 0 << QPoint(left(1, 0) + 40, 50) << int(G::FirstPanel) + 1;
        QTest::newRow("closed name strip right edge") << 0 << QPoint(left(1, 0) + 86, 50) << kNoButton;
        // LED 9's closed strip is hit at +88 but not at +89. Opened, it is hit at +85 but not at
        // +88.
        QTest::newRow("LED 9 closed, its whole width")
            << 0 << QPoint(left(8, 0) + 88, 50) << int(G::FirstPanel) + 8;
        QTest::newRow("LED 9 closed, right edge") << 0 << QPoint(left(8, 0) + 89, 50) << kNoButton;
        QTest::newRow("CLEAR GROUPING") << 0 << clearAt(0) << int(G::ClearGrouping);
        QTest::newRow("down arrow") << 0 << downAt(0) << int(G::DownArrow);
        QTest::newRow("up arrow") << 0 << upAt(0) << int(G::UpArrow);
        QTest::newRow("number field") << 0 << fieldAt(0) << int(G::NumberField);
        QTest::newRow("number field left edge") << 0 << QPoint(3 + 17, 135) << kNoButton;
        QTest::newRow("MAINTENANCE") << 0 << QPoint(1100, 380) << int(G::Maintenance);
        QTest::newRow("ALARMS") << 0 << QPoint(1300, 380) << int(G::Alarms);
        QTest::newRow("PELION switch") << 0 << kPelion << int(G::PelionSwitch);
        QTest::newRow("edge between the switches") << 0 << QPoint(1150, 165) << kNoButton;
        QTest::newRow("ZEPHRA switch") << 0 << kZephra << int(G::ZephraSwitch);
        QTest::newRow("Load/Save") << 0 << kLoadSave << int(G::LoadSave);
        QTest::newRow("Load/Save left edge") << 0 << QPoint(1076, 265) << kNoButton;
        QTest::newRow("LED 9 opened") << 8 << QPoint(left(8, 8) + 85, 50) << int(G::FirstPanel) + 8;
        QTest::newRow("LED 9 opened, no wider strip") << 8 << QPoint(left(8, 8) + 88, 50) << kNoButton;
        QTest::newRow("LED 8 closed") << 8 << QPoint(left(7, 8) + 40, 50) << int(G::FirstPanel) + 7;
        QTest::newRow("CLEAR GROUPING, LED 9") << 8 << clearAt(8) << int(G::ClearGrouping);
        QTest::newRow("up arrow, LED 9") << 8 << upAt(8) << int(G::UpArrow);
        QTest::newRow("number field, LED 5") << 4 << fieldAt(4) << int(G::NumberField);
    }

    // Only the press resolves a button. The release outside the window keeps the state and sends
    // nothing.
    void buttonsOfEachVariant() {
        QFETCH(int, k);
        QFETCH(QPoint, point);
        QFETCH(int, id);
        open(k);
        press(point);
        QCOMPARE(dialog().router().PressedButton(), id);
        // (-20, -20) lies outside the dialog, so the release finds no button to act on.
        release(QPoint(-20, -20));
        QCOMPARE(state(), ScreenState::Grouping(k));
        QCOMPARE(groupingSends(), 0);
    }

    void stripShowsTheOpenedPanel_data() {
        QTest::addColumn<int>("k");
        QTest::newRow("LED 1") << 0;
        QTest::newRow("LED 5") << 4;
        QTest::newRow("LED 9") << 8;
    }

    // For each of the nine panels, rows 137 to 143 of its picture are compared. The opened panel
    // is 280 pixels wide and a closed one 86.
    void stripShowsTheOpenedPanel() {
        QFETCH(int, k);
        open(k);
        using namespace groupinglayout;
        for (int i = 0; i < 9; ++i) {
            // Below the number fields nothing is written over the panels; the switches overlap LED
            // 9's right edge.
            const bool opened = i == k;
            QVERIFY2(showsPart(surface(), opened ? kOpenedPanelPicture : kClosedPanelPicture, left(i, k), 25,
                               QRect(0, 137, opened ? 280 : 86, 7)),
                     qPrintable(QString::number(i)));
        }
        const int xk = left(k, k);
        // Picture 278 is CLEAR GROUPING's, as pressedLooks places it at (104, 41) when LED 1 is
        // opened. Only its columns 0 to 55 are compared, since the caption changes the rest.
        QVERIFY(showsColumns(surface(), 278, xk + 101, 41, 0, 55));  // its caption starts at + 58
        QVERIFY(!shows(surface(), 278, xk + 101, 41));
        // 182 is the down arrow's released picture, per the down-arrow row of pressedLooks at
        // (163, 111).
        QVERIFY(shows(surface(), 182, xk + 160, 111));
        QVERIFY(shows(surface(), 184, xk + 254, 111));
        QVERIFY(shows(surface(), kSwitchDark, kPelionSwitch.x, kPelionSwitch.y));
        QVERIFY(shows(surface(), kSwitchDark, kZephraSwitch.x, kZephraSwitch.y));
        // Load/Save's released picture, 132, as pressedLooks restores it.
        QVERIFY(showsColumns(surface(), 132, groupinglayout::kLoadSave.place.x,
                             groupinglayout::kLoadSave.place.y, 0, 30));
        // Columns 0 to 69 at RETURN's place (17, 359).
        QVERIFY(showsColumns(surface(), 202, 17, 359, 0, 70));
        // The status icons without their labels.
        QVERIFY(shows(surface(), 137, 433, 0));
        QVERIFY(!combo().isHidden());
        // With all groups empty and mode 0, no favourite is in force.
        QCOMPARE(combo().currentText(), QStringLiteral("Not Selected"));
    }

    // With the favourites list open, X11 hands a press anywhere to the list, which closes; a press
    // on the panel's own buttons is the panel's press too, and its release then acts once.
    void clickThatClosesTheListActsOnThePanel_data() {
        // at is where the press that closes the list lands. A non-empty typed is put into the text
        // field before the list opens.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("typed");
        QTest::newRow("group number up") << upAt(0) << QString();
        QTest::newRow("Load/Save after typing a name") << kLoadSave << QStringLiteral("Typed");
    }

    void clickThatClosesTheListActsOnThePanel() {
        QFETCH(QPoint, at);
        QFETCH(QString, typed);
        // LED 1 opened in mode 1, so the up arrow can raise its group.
        open(0, {}, 1);
        // The window must be exposed before window-system events are sent to it, because the popup
        // opens as its own window.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog()));
        if (!typed.isEmpty()) {
            combo().lineEdit()->selectAll();
            QTest::keyClicks(combo().lineEdit(), typed);
        }
        combo().showPopup();
        // The popup's top-level window. The press is sent to it at the dialog point mapped through
        // global coordinates.
        QWidget* list = combo().view()->window();
        QTRY_VERIFY(list->isVisible());
        QWindow* listWindow = list->windowHandle();
        QTest::mousePress(listWindow, Qt::LeftButton, {},
                          listWindow->mapFromGlobal(dialog().mapToGlobal(at)));
        QVERIFY(!list->isVisible());
        QTest::mouseRelease(dialog().windowHandle(), Qt::LeftButton, {}, at);
        // The up row raises LED 1's group from 0 to 1. The Load/Save row leaves the group at 0 and
        // saves "Typed" as favourite 1.
        QCOMPARE(tables().ledGroup[0], typed.isEmpty() ? 1 : 0);
        // With nothing typed, favourite 1's name is expected to be empty.
        QCOMPARE(dialog().settings().Favourite(1).name, typed);
        // The panel let go of the mouse: the next click is an ordinary one.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        click(upAt(0));
        // One more up, one more group: 2, or 1 after the Load/Save row.
        QCOMPARE(tables().ledGroup[0], typed.isEmpty() ? 2 : 1);
    }

    // A long stored name is cut to its panel's name strip: it never runs over the opened panel's
    // CLEAR button or the next panel's name, on the grouping and the trigger screen alike.
    void longNamesStayInTheirBoxes_data() {
        QTest::addColumn<ScreenState>("state");
        QTest::addColumn<int>("panel");
        QTest::newRow("grouping, LED 1 opened: over CLEAR GROUPING") << ScreenState::Grouping(0) << 0;
        QTest::newRow("grouping, LED 1 opened: LED 3 over LED 4") << ScreenState::Grouping(0) << 2;
        QTest::newRow("grouping, LED 5 opened: LED 4 over the opened panel") << ScreenState::Grouping(4) << 3;
        QTest::newRow("grouping, LED 9 opened: over its CLEAR GROUPING") << ScreenState::Grouping(8) << 8;
        QTest::newRow("grouping, LED 1 opened: LED 9 past the strip") << ScreenState::Grouping(0) << 8;
        QTest::newRow("trigger, LED 1 opened: over CLEAR TRIGGER") << ScreenState::Trigger(0) << 0;
        QTest::newRow("trigger, LED 6 opened: LED 8 over LED 9") << ScreenState::Trigger(5) << 7;
    }

    // The screen is changed directly rather than by clicking. It is painted once with the stored
    // name and once with the long one, and every pixel that differs must lie in the name's box.
    void longNamesStayInTheirBoxes() {
        QFETCH(ScreenState, state);
        QFETCH(int, panel);
        const int k = state.OpenedLed();
        dialog().router().ChangeScreen(state);
        const QImage normal = surface().copy();
        // qstrncpy with 50 copies the 49 'W' characters and a terminating nul into the channel's
        // name buffer.
        char* name = panel_->unit().channels[static_cast<size_t>(panel)].name;
        qstrncpy(name, QByteArray(49, 'W').constData(), 50);
        dialog().router().PaintScreen();
        const QImage longName = surface();

        const layout::Place box = openedstrip::NameBox(panel, k);
        const QRect inside(box.x, box.y, box.width, box.height);
        // The box ends where what stands beside the name begins.
        const int besideName = panel == k ? left(k, k) + openedstrip::kClearButton.place.x
                                          : left(panel + 1, k) + openedstrip::NameDx(left(panel + 1, k));
        QVERIFY(inside.right() <= besideName);
        // The union of 1×1 rects of every changed pixel gives their bounding rect. The first union
        // with the empty rect yields that pixel alone.
        QRect changed;
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < normal.width(); ++x) {
                if (normal.pixel(x, y) != longName.pixel(x, y)) {
                    changed |= QRect(x, y, 1, 1);
                }
            }
        }
        // The long name must have changed something, or the containment check would pass
        // vacuously.
        QVERIFY(!changed.isEmpty());
        QVERIFY2(inside.contains(changed), qPrintable(QStringLiteral("changed %1,%2 %3x%4")
                                                          .arg(changed.x())
                                                          .arg(changed.y())
                                                          .arg(changed.width())
                                                          .arg(changed.height())));
    }

    // A channel that is not fitted shows neither name nor number, but opens and edits.
    void unfittedChannelShowsNothingButEdits() {
        // The simulated unit's channel 2 loses its fitted flag, and ten ticks let the panel take
        // in the change before the screen opens.
        simOk(QStringLiteral("channel-status 2 clear fitted"));
        panel_->tick(10);
        open(0, {}, 1);
        QVERIFY(shows(surface(), groupinglayout::kClosedPanelPicture, left(1, 0), 25));
        QVERIFY(!shows(surface(), groupinglayout::kClosedPanelPicture, left(2, 0), 25));

        // The panel at index 1 opens and edits like any other. Its group goes from 0 to 1 and is
        // sent, and the unit's group 1 lists LED 2.
        click(panelAt(1, 0));
        QCOMPARE(state(), ScreenState::Grouping(1));
        click(upAt(1));
        QCOMPARE(tables().ledGroup[1], uint8_t(1));
        QCOMPARE(groupingSends(), 12);
        QVERIFY(panel_->sim(QStringLiteral("status")).contains(QStringLiteral("unit0.group1=2,0,")));
        // Picture 200 is the number field's, per pressedLooks at (23, 113), now drawn for the
        // opened panel at index 1.
        QVERIFY(shows(surface(), 200, left(1, 1) + 20, 113));
    }

    // Each mode has a top group: 0 off, 4 in mode 1, 6 in mode 2. Up stops at the top, and a group
    // above it, such as a 6 kept from mode 2, stays. Down and clear still lower the group. A send
    // happens only when the group changes.
    void arrowsAndClearWithinTheMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("sent");
        QTest::newRow("off: up does nothing") << 0 << 0 << "up" << 0 << false;
        QTest::newRow("off: down from 0 sends nothing") << 0 << 0 << "down" << 0 << false;
        QTest::newRow("off: down from 2") << 0 << 2 << "down" << 1 << true;
        QTest::newRow("off: clear") << 0 << 2 << "clear" << 0 << true;
        QTest::newRow("PELION: up to 4") << 1 << 3 << "up" << 4 << true;
        QTest::newRow("PELION: 4 is the top") << 1 << 4 << "up" << 4 << false;
        QTest::newRow("PELION: 6 left from ZEPHRA, up") << 1 << 6 << "up" << 6 << false;
        QTest::newRow("PELION: 6 left from ZEPHRA, down") << 1 << 6 << "down" << 5 << true;
        QTest::newRow("ZEPHRA: up to 6") << 2 << 5 << "up" << 6 << true;
        QTest::newRow("ZEPHRA: 6 is the top") << 2 << 6 << "up" << 6 << false;
        QTest::newRow("ZEPHRA: clear") << 2 << 6 << "clear" << 0 << true;
    }

    void arrowsAndClearWithinTheMode() {
        QFETCH(int, mode);
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(int, group);
        QFETCH(bool, sent);
        // LED 4 is opened, away from the strip's ends.
        const int k = 3;
        Groups groups{};
        groups[k] = uint8_t(start);
        open(k, groups, uint8_t(mode));
        // Chooses the click point from the button column.
        click(button == QLatin1String("up")     ? upAt(k)
              : button == QLatin1String("down") ? downAt(k)
                                                : clearAt(k));
        QCOMPARE(int(tables().ledGroup[k]), group);
        QCOMPARE(groupingSends(), sent ? 12 : 0);
        QCOMPARE(state(), ScreenState::Grouping(k));
        verifyOpenedFieldAsFullPaint(k);
    }

    // A typed group above the mode's top is dropped. A cancel sends nothing and keeps the group,
    // even one over the limit such as 6 in mode 1.
    void numberFieldWithinTheMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("typed");  // empty: cancelled
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("sent");
        QTest::newRow("off: 0") << 0 << 0 << "0" << 0 << true;
        QTest::newRow("off: 1 dropped") << 0 << 0 << "1" << 0 << false;
        QTest::newRow("PELION: 4") << 1 << 0 << "4" << 4 << true;
        QTest::newRow("PELION: 5 dropped") << 1 << 2 << "5" << 2 << false;
        QTest::newRow("ZEPHRA: 6") << 2 << 0 << "6" << 6 << true;
        QTest::newRow("ZEPHRA: 9 dropped") << 2 << 3 << "9" << 3 << false;
        QTest::newRow("ZEPHRA: 65535 dropped") << 2 << 3 << "65535" << 3 << false;
        // The number shown may be out of date by then: Cancel sends nothing.
        QTest::newRow("cancelled: nothing sent") << 2 << 3 << "" << 3 << false;
        QTest::newRow("cancelled over the limit: dropped") << 1 << 6 << "" << 6 << false;
    }

    void numberFieldWithinTheMode() {
        QFETCH(int, mode);
        QFETCH(int, start);
        QFETCH(QString, typed);
        QFETCH(int, group);
        QFETCH(bool, sent);
        // LED 7 is opened.
        const int k = 6;
        Groups groups{};
        groups[k] = uint8_t(start);
        open(k, groups, uint8_t(mode));
        if (typed.isEmpty()) {
            // Cancelled rows script an entry with no value and false. The other rows script the
            // typed text with true.
            panel_->prompts.entries.append({std::nullopt, false, false});
        } else {
            panel_->prompts.entries.append({typed, true, false});
        }
        click(fieldAt(k));
        QCOMPARE(panel_->prompts.entriesShown.size(), 1);
        // The number prompt opens once, showing the group in force as decimal text.
        QCOMPARE(panel_->prompts.entriesShown[0].fieldText, QString::number(start));
        QCOMPARE(int(tables().ledGroup[k]), group);
        QCOMPARE(groupingSends(), sent ? 12 : 0);
        // A dropped value shows no message.
        QVERIFY(panel_->prompts.shown.isEmpty());
        verifyOpenedFieldAsFullPaint(k);
    }

    // From off, either switch turns its mode on and keeps the groups. Going from mode 2 to 1 with
    // a 6 warns but keeps it. Going from 1 to 2 never warns. Pressing the lit switch turns
    // grouping off and empties every group.
    void switches_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Groups>("groups");
        QTest::addColumn<QPoint>("pressed");
        QTest::addColumn<int>("newMode");
        QTest::addColumn<Groups>("newGroups");
        QTest::addColumn<bool>("warned");
        const Groups ledThreeInSix{0, 0, 6, 0, 0, 0, 0, 0, 0};
        const Groups mixed{1, 4, 0, 2, 0, 0, 0, 3, 0};
        QTest::newRow("off, PELION") << 0 << mixed << kPelion << 1 << mixed << false;
        QTest::newRow("off, ZEPHRA") << 0 << mixed << kZephra << 2 << mixed << false;
        QTest::newRow("ZEPHRA to PELION with a 6: warned, kept")
            << 2 << ledThreeInSix << kPelion << 1 << ledThreeInSix << true;
        QTest::newRow("PELION to ZEPHRA never warns") << 1 << mixed << kZephra << 2 << mixed << false;
        QTest::newRow("lit PELION: off and empty") << 1 << mixed << kPelion << 0 << Groups{} << false;
        QTest::newRow("lit ZEPHRA: off and empty") << 2 << ledThreeInSix << kZephra << 0 << Groups{} << false;
    }

    void switches() {
        QFETCH(int, mode);
        QFETCH(Groups, groups);
        QFETCH(QPoint, pressed);
        QFETCH(int, newMode);
        QFETCH(Groups, newGroups);
        QFETCH(bool, warned);
        open(0, groups, uint8_t(mode));
        const QImage before = surface();
        // The switch is only pressed here; the release below makes the change.
        press(pressed);
        // No pressed look: both switches as the present mode has them.
        QVERIFY(surface() == before);
        release(pressed);

        QCOMPARE(int(tables().groupingMode), newMode);
        QCOMPARE(tables().ledGroup, newGroups);
        using namespace groupinglayout;
        QVERIFY(shows(surface(), newMode == 1 ? kSwitchLit : kSwitchDark, kPelionSwitch.x, kPelionSwitch.y));
        QVERIFY(shows(surface(), newMode == 2 ? kSwitchLit : kSwitchDark, kZephraSwitch.x, kZephraSwitch.y));
        if (warned) {
            QCOMPARE(panel_->prompts.shown.size(), 1);
            QCOMPARE(panel_->prompts.shown[0].text, kWarning);
            QCOMPARE(panel_->prompts.shown[0].title, QStringLiteral("Warning and Action"));
            QCOMPARE(panel_->prompts.shown[0].buttons, Prompts::Buttons::Ok);
        } else {
            QVERIFY(panel_->prompts.shown.isEmpty());
        }
        // Only turning grouping off sends, and then every group goes empty.
        const bool turnedOff = newMode == 0;
        QCOMPARE(groupingSends(), turnedOff ? 12 : 0);
        if (turnedOff) {
            const QString status = panel_->sim(QStringLiteral("status"));
            // After turning off, each of the unit's groups 1 to 6 reports no LEDs.
            for (int group = 1; group <= 6; ++group) {
                QVERIFY(status.contains(QStringLiteral("unit0.group%1=0,0,0,0,0,0,0,0,0").arg(group)));
            }
        }
    }

    // What the unit reports after the edits is what the screen shows.
    void editsReachTheUnit() {
        // LEDs 4 and 7 are in group 2 in mode 1. Two ups take LED 1 from 0 through 1 to 2, so the
        // unit's group 2 lists LEDs 1, 4 and 7 and group 1 is empty.
        open(0, {0, 0, 0, 2, 0, 0, 2, 0, 0}, 1);
        click(upAt(0));
        click(upAt(0));
        const QString status = panel_->sim(QStringLiteral("status"));
        QVERIFY2(status.contains(QStringLiteral("unit0.group2=1,4,7,0,0,0,0,0,0")), qPrintable(status));
        QVERIFY(status.contains(QStringLiteral("unit0.group1=0,0,0,0,0,0,0,0,0")));
        // The unit's grouping stays off while the panel is connected.
        QVERIFY(status.contains(QStringLiteral("unit0.groupingMode=0")));
    }

    void absentUnitTakesNothing() {
        // LED 3 is opened in mode 2. Text is put in the field to show later that no rebuild
        // replaced it.
        open(2, {}, 2);
        combo().lineEdit()->setText(QStringLiteral("typed"));
        simOk(QStringLiteral("unplug 0"));
        panel_->clearLog();
        click(upAt(2));
        click(upAt(2));
        // With the unit unplugged, the two ups still raise the table from 0 to 2, but nothing is
        // sent.
        QCOMPARE(tables().ledGroup[2], uint8_t(2));
        QCOMPARE(groupingSends(), 0);
        // Nothing was sent, so the list was not rebuilt.
        QCOMPARE(combo().currentText(), QStringLiteral("typed"));
        verifyOpenedFieldAsFullPaint(2);
    }

    void pressedLooks_data() {
        addButtonLookColumns();
        // Each row gives the point pressed, the picture expected while pressed and its place,
        // whether its caption is part of the look, and, for some rows, the picture after the
        // release.
        QTest::newRow("RETURN TO MAIN SCREEN")
            << ButtonLook::Pressed(QPoint(100, 380), 170, QPoint(17, 359), ButtonLook::kCaption);
        QTest::newRow("TTL/Trigger") << ButtonLook::Pressed(QPoint(950, 380), 133, QPoint(912, 359));
        QTest::newRow("MAINTENANCE") << ButtonLook::Pressed(QPoint(1100, 380), 133, QPoint(1073, 359),
                                                            ButtonLook::kCaption);
        QTest::newRow("ALARMS") << ButtonLook::Pressed(QPoint(1300, 380), 133, QPoint(1234, 359));
        QTest::newRow("CLEAR GROUPING")
            << ButtonLook::Pressed(clearAt(0), 278, QPoint(104, 41)).ReleasedTo(278, ButtonLook::kCaption);
        QTest::newRow("Load/Save") << ButtonLook::Pressed(kLoadSave, 133, QPoint(1075, 240),
                                                          ButtonLook::kCaption)
                                          .ReleasedTo(132, ButtonLook::kCaption);
        QTest::newRow("down arrow") << ButtonLook::Pressed(downAt(0), 183, QPoint(163, 111)).ReleasedTo(182);
        QTest::newRow("number field")
            << ButtonLook::Pressed(fieldAt(0), 200, QPoint(23, 113)).ReleasedTo(200, ButtonLook::kCaption);
        // Pressing a closed panel draws picture 281 at its place, covering its name and number.
        QTest::newRow("a closed panel hides its texts")
            << ButtonLook::Pressed(panelAt(5, 0), 281, QPoint(left(5, 0), 25));
    }

    void pressedLooks() {
        // LED 1 is opened in mode 0 for every row.
        open(0);
        checkButtonLooksOfRow();
    }

    void navigation_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<ScreenState>("state");
        // k is the LED opened before the click, and state is the screen expected after it.
        QTest::newRow("RETURN") << 3 << QPoint(100, 380) << ScreenState::Main();
        QTest::newRow("TTL/Trigger keeps LED 4 opened") << 3 << QPoint(950, 380) << ScreenState::Trigger(3);
        QTest::newRow("TTL/Trigger keeps LED 9 opened") << 8 << QPoint(950, 380) << ScreenState::Trigger(8);
        QTest::newRow("MAINTENANCE") << 3 << QPoint(1100, 380) << ScreenState::Maintenance();
        QTest::newRow("ALARMS") << 3 << QPoint(1300, 380) << ScreenState::Alarms();
        QTest::newRow("LED 1 from LED 4") << 3 << panelAt(0, 3) << ScreenState::Grouping(0);
        QTest::newRow("LED 9 from LED 4") << 3 << panelAt(8, 3) << ScreenState::Grouping(8);
        // Clicking the opened panel's own strip keeps the state and paints it again.
        QTest::newRow("its own panel: painted again") << 3 << panelAt(3, 3) << ScreenState::Grouping(3);
    }

    // The combo box shows on the grouping screens only.
    void navigation() {
        QFETCH(int, k);
        QFETCH(QPoint, point);
        QFETCH(ScreenState, state);
        open(k);
        click(point);
        QCOMPARE(this->state(), state);
        // The list is shown only when the new screen is a grouping screen.
        const bool grouping = state.kind() == ScreenState::Kind::Grouping;
        QCOMPARE(combo().isHidden(), !grouping);
        // No navigation reads the groups back from the unit.
        QCOMPARE(panel_->calls().contains(QStringLiteral("GetGrouping")), false);
        if (grouping) {
            // The panel's picture covers its texts while pressed; the paint puts them back.
            const int opened = state.OpenedLed();
            // After the release, the opened panel's picture is no longer shown bare, because its
            // texts were painted back over it.
            QVERIFY(!shows(surface(), groupinglayout::kOpenedPanelPicture, left(opened, opened), 25));
        }
    }
};

QTEST_MAIN(GroupingScreenTest)
#include "tst_groupingscreen.moc"
