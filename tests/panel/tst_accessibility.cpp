// Keyboard and assistive-technology access to the painted panel, on the real dialog with the
// simulated unit: the accessible tree Qt hands to a screen reader, its actions and
// announcements, and the keyboard focus ring.
#include "KeyboardFocus.h"
#include "MainScreen.h"
#include "MainScreenLayout.h"
#include "PanelAccessibility.h"
#include "SimulatedPanelTest.h"
#include "SurfaceChecks.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEvent>
#include <QAccessibleValueInterface>
#include <QtTest>

#include <set>

namespace {

// In a Tab order: the favourites list, which shows its own focus.
constexpr int kWidget = -1;
// The grouping screen's first Tab stop with LED 1 opened: LED 1's panel.
constexpr int kGroupingFirstStop = 2;

// One announcement as the panel made it.
struct Announcement {
    QAccessible::Event type;
    QString name;
    QAccessible::State changed;  // of a state change
};

// Includes both ends: Range(57, 60) gives 57, 58, 59, 60.
std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Concatenates the parts in the order given, keeping any repeats.
std::vector<int> Joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The main screen's panels in turn: name, value, arrows, switch; id 6k + 4 is no button.
std::vector<int> MainPanels() {
    // These are button ids, not tree positions. Offsets 0 to 3 and 5 give five Tab stops per
    // panel.
    std::vector<int> ids;
    for (int k = 0; k < mainlayout::kPanelCount; ++k) {
        for (const int offset : {0, 1, 2, 3, 5}) {
            ids.push_back(MainScreen::kButtonsPerPanel * k + offset);
        }
    }
    return ids;
}

}  // namespace

class AccessibilityTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    // The dialog's interface as Qt reports it. Its children are the painted items of the shown
    // screen first, then the widgets.
    QAccessibleInterface* window() { return QAccessible::queryAccessibleInterface(&dialog()); }
    PanelAccessibility& access() { return dialog().accessibility(); }
    KeyboardFocus& keys() { return dialog().keyboardFocus(); }

    // The painted button or value of that name on the shown screen.
    QAccessibleInterface* button(const QString& name) {
        // Searches only the first ChildCount children, the painted items, so sliders are never
        // returned; gives the first match or nullptr.
        for (int i = 0; i < access().ChildCount(); ++i) {
            QAccessibleInterface* child = window()->child(i);
            if (child->text(QAccessible::Name) == name) {
                return child;
            }
        }
        return nullptr;
    }
    QStringList names() {
        QStringList all;
        for (int i = 0; i < access().ButtonCount(); ++i) {
            all << window()->child(i)->text(QAccessible::Name);
        }
        return all;
    }
    QAccessibleInterface* slider(int panel) {
        return QAccessible::queryAccessibleInterface(&dialog().slider(panel));
    }
    // The listener captures told by reference, so each test that calls this clears it with
    // SetListener({}) before told goes out of scope.
    void listen(std::vector<Announcement>& told) {
        access().SetListener([&told](QAccessibleEvent& event) {
            QAccessibleInterface* source = event.accessibleInterface();
            Announcement announcement{
                event.type(), source != nullptr ? source->text(QAccessible::Name) : QString(), {}};
            if (event.type() == QAccessible::StateChanged) {
                // Only StateChanged events fill changed; other announcements keep an empty state
                // set.
                announcement.changed = static_cast<QAccessibleStateChangeEvent&>(event).changedStates();
            }
            told.push_back(announcement);
        });
    }
    // True if any recorded announcement has this type and name; order and count are not checked.
    static bool heard(const std::vector<Announcement>& told, QAccessible::Event type, const QString& name) {
        return std::any_of(told.begin(), told.end(),
                           [&](const Announcement& a) { return a.type == type && a.name == name; });
    }
    // A poll long enough to read the status records and the intensities.
    void poll() {
        panel_->tick(20);
        QCoreApplication::processEvents();
    }
    void tab(int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < times; ++i) {
            // Shift sends Key_Backtab with the Shift modifier kept, as Qt delivers a real
            // Shift+Tab.
            QTest::keyClick(&dialog(), modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab,
                            modifiers);
        }
    }
    // Tab until the ring is on the button of that name.
    bool tabTo(const QString& name) {
        // Tries ButtonCount + 1 Tabs, one full round and one more, so a name not on the screen
        // returns false rather than looping.
        for (int i = 0; i <= access().ButtonCount(); ++i) {
            tab();
            const ButtonTable& table = dialog().router().ShownScreen().Buttons();
            if (AccessibleName(table.at(static_cast<size_t>(keys().FocusedButton()))) == name) {
                return true;
            }
        }
        return false;
    }
    QString status(const QString& key) {
        // Returns the field after the first '=' of the matching line, for example "1" from
        // "unit0.channel3.on=1"; a missing key gives an empty string.
        for (const QString& line : panel_->sim(QStringLiteral("status")).split(QLatin1Char('\n'))) {
            if (line.startsWith(key + QLatin1Char('='))) {
                return line.section(QLatin1Char('='), 1);
            }
        }
        return {};
    }

private slots:
    // The index is the position in the tree, not the button id. There are five children per panel,
    // so LED 2's up arrow is 5 + 2 = 7 and LED 3's switch is 10 + 4 = 14. The menu bar follows the
    // panels at 45 to 50.
    void mainScreenTree_data() {
        QTest::addColumn<QString>("setUp");  // a simulator command, then a poll
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("checked");

        const int button = QAccessible::Button;
        const int checkBox = QAccessible::CheckBox;
        QTest::newRow("LED 1 name field") << "" << 0 << "LED 1 name" << button << "UV 365" << false;
        QTest::newRow("LED 1 value box")
            << "" << 1 << "UV 365 intensity entry" << button << "50.0 %" << false;
        QTest::newRow("LED 1 up") << "" << 2 << "UV 365 intensity up" << button << "" << false;
        QTest::newRow("LED 1 down") << "" << 3 << "UV 365 intensity down" << button << "" << false;
        QTest::newRow("LED 1 switch, off") << "" << 4 << "LED 1 on" << checkBox << "" << false;
        QTest::newRow("LED 2 up") << "" << 7 << "Violet 405 intensity up" << button << "" << false;
        QTest::newRow("LED 3 switch, lit") << "led 3 on" << 14 << "LED 3 on" << checkBox << "" << true;
        // The simulated knob at 373 reads 37.3 % in the value box of panel 2.
        QTest::newRow("knob turned") << "knob 2 373" << 6 << "Violet 405 intensity entry" << button
                                     << "37.3 %" << false;
        // With channel 9 no longer fitted, its entry loses the channel's name and its value reads
        // empty.
        QTest::newRow("not fitted: no name, no value")
            << "channel-status 9 clear fitted" << 41 << "LED 9 intensity entry" << button << "" << false;
        QTest::newRow("EXIT first of the menu bar") << "" << 45 << "EXIT" << button << "" << false;
        QTest::newRow("DEMO LOOP left of GROUPING") << "" << 46 << "DEMO LOOP" << button << "" << false;
        QTest::newRow("GROUPING") << "" << 47 << "GROUPING" << button << "" << false;
        QTest::newRow("ALARMS last") << "" << 50 << "ALARMS" << button << "" << false;
    }

    void mainScreenTree() {
        QFETCH(QString, setUp);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, value);
        QFETCH(bool, checked);
        if (!setUp.isEmpty()) {
            simOk(setUp);
            poll();
        }
        QAccessibleInterface* panel = window();
        QVERIFY(panel != nullptr);
        QCOMPARE(panel->role(), QAccessible::Dialog);
        QCOMPARE(access().ButtonCount(), 51);
        QCOMPARE(access().ChildCount(), 51);
        QAccessibleInterface* child = panel->child(index);
        QVERIFY(child != nullptr && child->isValid());
        QCOMPARE(child->text(QAccessible::Name), name);
        QCOMPARE(int(child->role()), role);
        QCOMPARE(child->text(QAccessible::Value), value);
        // Only check boxes may report checkable, so the switch rows expect it and every other row
        // must not.
        QCOMPARE(bool(child->state().checkable), role == QAccessible::CheckBox);
        QCOMPARE(bool(child->state().checked), checked);
        QCOMPARE(child->parent(), panel);
        QCOMPARE(panel->indexOfChild(child), index);
        // The painted button where it is drawn.
        QCOMPARE(panel->childAt(child->rect().center().x(), child->rect().center().y()), child);
    }

    void valuesAreNumbersToo() {
        QAccessibleInterface* valueBox = button(QStringLiteral("UV 365 intensity entry"));
        // The value box also offers a number, 50.0 for the text "50.0 %", while an arrow button
        // offers no value interface at all.
        QVERIFY(valueBox != nullptr && valueBox->valueInterface() != nullptr);
        QCOMPARE(valueBox->valueInterface()->currentValue().toDouble(), 50.0);
        QCOMPARE(button(QStringLiteral("UV 365 intensity up"))->valueInterface(), nullptr);
    }

    // The name field's action opens the text entry as the mouse's release does; the buttons and
    // the slider of the panel take the new name, and it is announced.
    void renamingAChannelRenamesItsButtonsAndSlider() {
        // Runs what is pending before the listener is set, so only what the rename causes is
        // recorded.
        QCoreApplication::processEvents();
        std::vector<Announcement> told;
        listen(told);
        // One scripted answer for the text entry; entriesShown then counts how often an entry was
        // asked for.
        panel_->prompts.entries = {ScriptedPrompts::EntryAnswer{QStringLiteral("Purple"), true, false}};
        button(QStringLiteral("LED 2 name"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        QCOMPARE(panel_->prompts.entriesShown.size(), 1);
        QCOMPARE(button(QStringLiteral("LED 2 name"))->text(QAccessible::Value), QStringLiteral("Purple"));
        QVERIFY(button(QStringLiteral("Purple intensity down")) != nullptr);
        // QTRY_VERIFY waits, since the announcement is made only once control is back in the event
        // loop.
        QTRY_VERIFY(heard(told, QAccessible::NameChanged, QStringLiteral("Purple intensity up")));
        // Slider 1 belongs to LED 2, the panel whose name field was renamed.
        QCOMPARE(slider(1)->text(QAccessible::Name), QStringLiteral("Purple intensity"));
        access().SetListener({});
    }

    // The alarm tiles come first on the alarms screen, as read-only texts: the alarm, and where it
    // is raised or that it is clear, as value and description; then RETURN TO MAIN SCREEN.
    void alarmTilesAreReadWithTheirState_data() {
        // Each row's commands all run before a single poll, and only then is the alarms screen
        // opened.
        QTest::addColumn<QStringList>("setUp");  // simulator commands, then a poll
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("state");
        QTest::newRow("nothing raised") << QStringList{} << "Max Temp Exceeded"
                                        << "clear";
        QTest::newRow("over temperature on two LEDs")
            << QStringList{"channel-status 3 set overtemp", "channel-status 5 set overtemp"}
            << "Max Temp Exceeded"
            << "raised on LED 3, LED 5";
        QTest::newRow("under temperature")
            << QStringList{"channel-status 9 set undertemp"} << "Min Temp Exceeded"
            << "raised on LED 9";
        QTest::newRow("current alarm") << QStringList{"channel-status 1 set current"} << "LED Module Fail"
                                       << "raised on LED 1";
        QTest::newRow("light guide out: the unit")
            << QStringList{"unit-status clear lightguide"} << "Light Guide Not Present"
            << "raised on the unit";
        // One alarm raised on both an LED and the unit lists the LED first, then "the unit",
        // joined by a comma.
        QTest::newRow("NVM on an LED and on the unit")
            << QStringList{"channel-status 2 set nvm", "unit-status set nvm"} << "NVM Fail"
            << "raised on LED 2, the unit";
        QTest::newRow("performance") << QStringList{"unit-status set performance"} << "System Performance"
                                     << "raised on the unit";
        // Setting the unit's alarm status leaves the Comms Error tile clear.
        QTest::newRow("nothing lights Comms Error") << QStringList{"unit-status set alarm"} << "Comms Error"
                                                    << "clear";
    }

    void alarmTilesAreReadWithTheirState() {
        QFETCH(QStringList, setUp);
        QFETCH(QString, tile);
        QFETCH(QString, state);
        for (const QString& command : setUp) {
            simOk(command);
        }
        poll();
        dialog().router().ChangeScreen(ScreenState::Alarms());
        QAccessibleInterface* panel = window();
        // Eight tiles take children 0 to 7, so RETURN TO MAIN SCREEN is child 8.
        QCOMPARE(access().TextCount(), 8);
        QCOMPARE(panel->child(8)->text(QAccessible::Name), QStringLiteral("RETURN TO MAIN SCREEN"));
        QAccessibleInterface* shown = button(tile);
        QVERIFY(shown != nullptr && shown->isValid());
        QCOMPARE(shown->role(), QAccessible::StaticText);
        QVERIFY(shown->state().readOnly);
        // Value and description carry the same text.
        QCOMPARE(shown->text(QAccessible::Value), state);
        QCOMPARE(shown->text(QAccessible::Description), state);
        QCOMPARE(shown->parent(), panel);
        const int index = panel->indexOfChild(shown);
        QCOMPARE(panel->child(index), shown);
        // Found where it is drawn.
        QCOMPARE(panel->childAt(shown->rect().center().x(), shown->rect().center().y()), shown);
    }

    // A tile that changes while the screen shows is announced; the others are not.
    void alarmChangeIsAnnounced() {
        // The alarms screen is shown and drawn before listening, so only the later change is
        // recorded.
        dialog().router().ChangeScreen(ScreenState::Alarms());
        QCoreApplication::processEvents();
        std::vector<Announcement> told;
        listen(told);
        simOk(QStringLiteral("channel-status 4 set overtemp"));
        poll();
        // The changed tile announces both its description and its value, while Min Temp Exceeded,
        // unchanged, stays silent.
        QVERIFY(heard(told, QAccessible::DescriptionChanged, QStringLiteral("Max Temp Exceeded")));
        QVERIFY(heard(told, QAccessible::ValueChanged, QStringLiteral("Max Temp Exceeded")));
        QVERIFY(!heard(told, QAccessible::DescriptionChanged, QStringLiteral("Min Temp Exceeded")));
        QCOMPARE(button(QStringLiteral("Max Temp Exceeded"))->text(QAccessible::Value),
                 QStringLiteral("raised on LED 4"));
        access().SetListener({});
    }

    // The maintenance values with their labels, as drawn: they follow the unit when the screen is
    // drawn again (here uncovered), and that change is announced.
    void maintenanceValuesAreReadAsShown() {
        // Raised before the screen opens, so its first drawing already lists this error.
        simOk(QStringLiteral("channel-status 1 set overtemp"));
        poll();
        dialog().router().ChangeScreen(ScreenState::Maintenance());
        QCoreApplication::processEvents();
        QAccessibleInterface* panel = window();
        // Three read-only texts, in the order Errors, Software Versions, Serial Number.
        QCOMPARE(access().TextCount(), 3);
        QStringList labels;
        for (int i = 0; i < access().TextCount(); ++i) {
            labels << panel->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(labels, (QStringList{"Errors", "Software Versions", "Serial Number"}));
        QCOMPARE(button(QStringLiteral("Serial Number"))->text(QAccessible::Value),
                 QStringLiteral("RZ251-K-00042"));
        // Only the start of the versions text is fixed.
        QVERIFY(button(QStringLiteral("Software Versions"))->text(QAccessible::Value).startsWith("1.4.0/"));
        QCOMPARE(button(QStringLiteral("Errors"))->text(QAccessible::Description),
                 QStringLiteral("LED 365nm Over Temperature"));

        std::vector<Announcement> told;
        listen(told);
        simOk(QStringLiteral("channel-status 2 set nvm"));
        poll();
        // The screen still shows what it drew, and so does the tree.
        QCOMPARE(button(QStringLiteral("Errors"))->text(QAccessible::Value),
                 QStringLiteral("LED 365nm Over Temperature"));
        QVERIFY(!heard(told, QAccessible::DescriptionChanged, QStringLiteral("Errors")));
        // WindowUncovered redraws the screen, and only then do the tree's values follow the unit
        // and the change get announced.
        dialog().router().WindowUncovered();
        QCoreApplication::processEvents();
        QCOMPARE(button(QStringLiteral("Errors"))->text(QAccessible::Value),
                 QStringLiteral("LED 365nm Over Temperature; LED 405nm NVM Error"));
        QVERIFY(heard(told, QAccessible::DescriptionChanged, QStringLiteral("Errors")));
        // Serial Number is unchanged by the redraw and is not announced.
        QVERIFY(!heard(told, QAccessible::DescriptionChanged, QStringLiteral("Serial Number")));
        access().SetListener({});
    }

    void slidersKeepTheirOwnInterfaceWithTheChannelsName() {
        QAccessibleInterface* panel = window();
        QStringList sliders;
        // Children from ChildCount onward are widgets, not painted items. Hidden ones are skipped,
        // leaving the channel sliders in panel order.
        for (int i = access().ChildCount(); i < panel->childCount(); ++i) {
            QAccessibleInterface* child = panel->child(i);
            if (child->role() == QAccessible::Slider && !child->state().invisible) {
                QVERIFY(child->valueInterface() != nullptr);
                sliders << child->text(QAccessible::Name);
            }
        }
        QCOMPARE(sliders.size(), 9);
        QCOMPARE(sliders[0], QStringLiteral("UV 365 intensity"));
        QCOMPARE(sliders[1], QStringLiteral("Violet 405 intensity"));
        QCOMPARE(sliders[8], QStringLiteral("Red 635 intensity"));
    }

    void pressActionSwitchesTheSimulatedLed_data() {
        QTest::addColumn<QString>("action");
        // The switch offers both actions, and either must turn the LED on.
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
    }

    void pressActionSwitchesTheSimulatedLed() {
        QFETCH(QString, action);
        QAccessibleInterface* led3 = button(QStringLiteral("LED 3 on"));
        QVERIFY(led3 != nullptr && led3->actionInterface() != nullptr);
        QVERIFY(led3->actionInterface()->actionNames().contains(action));
        led3->actionInterface()->doAction(action);
        // The action waits for the event loop, as a modal dialog it opens must not block the caller.
        QCOMPARE(status(QStringLiteral("unit0.channel3.on")), QStringLiteral("0"));
        QCoreApplication::processEvents();
        // After the event loop runs, the simulator shows channel 3 on and exactly one TurnONLEDs
        // call was made.
        QCOMPARE(status(QStringLiteral("unit0.channel3.on")), QStringLiteral("1"));
        QVERIFY(panel_->callLines().filter(QStringLiteral("TurnONLEDs")).size() == 1);
        // A poll reads the new status back before the switch is expected to report checked.
        poll();
        QVERIFY(button(QStringLiteral("LED 3 on"))->state().checked);
    }

    void pressActionLeavesTheScreenAndTheTreeFollows() {
        QAccessibleInterface* grouping = button(QStringLiteral("GROUPING"));
        // The id of the old screen's GROUPING interface; after the screen change Qt must no longer
        // resolve it.
        const QAccessible::Id oldId = QAccessible::uniqueId(grouping);
        grouping->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        // GROUPING opens the grouping screen with LED 1, index 0, opened.
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Grouping(0));
        QCOMPARE(QAccessible::accessibleInterface(oldId), nullptr);
        QVERIFY(button(QStringLiteral("RETURN TO MAIN SCREEN")) != nullptr);
        QAccessibleInterface* field = button(QStringLiteral("UV 365 group number"));
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(QAccessible::Value), QStringLiteral("0"));
        QAccessibleInterface* pelion = button(QStringLiteral("PELION Grouping"));
        QCOMPARE(pelion->role(), QAccessible::CheckBox);
        QVERIFY(!pelion->state().checked);

        // Toggle checks PELION Grouping. The UV 365 up arrow then raises its group from 0 to 1,
        // shown both in the field and on the LED 1 tile as "group 1".
        pelion->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCoreApplication::processEvents();
        QVERIFY(button(QStringLiteral("PELION Grouping"))->state().checked);
        button(QStringLiteral("UV 365 group number up"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        QCOMPARE(button(QStringLiteral("UV 365 group number"))->text(QAccessible::Value),
                 QStringLiteral("1"));
        QCOMPARE(button(QStringLiteral("LED 1 UV 365"))->text(QAccessible::Value), QStringLiteral("group 1"));
    }

    void pressAskedOnAnotherScreenIsDropped() {
        QAccessibleInterface* led3 = button(QStringLiteral("LED 3 on"));
        // The press waits for the event loop, and the screen change made before it runs drops it.
        // The screen stays on alarms and LED 3 stays off.
        led3->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        dialog().router().ChangeScreen(ScreenState::Alarms());
        QCoreApplication::processEvents();
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Alarms());
        QCOMPARE(status(QStringLiteral("unit0.channel3.on")), QStringLiteral("0"));
    }

    // Every screen: the order Tab takes, each button found at its own centre (the keyboard and
    // the accessible action press there), and no two buttons of a screen with the same name.
    void tabOrderOnEachScreen_data() {
        QTest::addColumn<ScreenState>("state");
        QTest::addColumn<std::vector<int>>("stops");
        // Main: each panel's stops, then EXIT and DEMO LOOP, then ids 57 to 60 in turn.
        QTest::newRow("main: panels in turn, then the menu bar left to right")
            << ScreenState::Main()
            << Joined({MainPanels(), {MainScreen::Exit, MainScreen::DemoLoop}, Range(57, 60)});
        // The opened LED's own controls follow its id, LED index i being id 2 + i: with LED 5
        // opened on the trigger screen, ids 2 to 6 come first. kWidget marks the favourites list,
        // reached between 18 and 19.
        QTest::newRow("grouping, LED 1 opened")
            << ScreenState::Grouping(0)
            << Joined({{2, 11, 14, 12, 13}, Range(3, 10), {17, 18, kWidget, 19}, {0, 1, 15, 16}});
        QTest::newRow("grouping, LED 9 opened")
            << ScreenState::Grouping(8)
            << Joined({Range(2, 10), {11, 14, 12, 13}, {17, 18, kWidget, 19}, {0, 1, 15, 16}});
        QTest::newRow("trigger, LED 1 opened")
            << ScreenState::Trigger(0)
            << Joined({{2, 11, 16, 12, 13, 17, 14, 15}, Range(3, 10), {0, 1, 18, 19}});
        QTest::newRow("trigger, LED 5 opened")
            << ScreenState::Trigger(4)
            << Joined({Range(2, 6), {11, 16, 12, 13, 17, 14, 15}, Range(7, 10), {0, 1, 18, 19}});
        // Alarms and maintenance each have one Tab stop, button 0.
        QTest::newRow("alarms") << ScreenState::Alarms() << std::vector<int>{0};
        QTest::newRow("maintenance") << ScreenState::Maintenance() << std::vector<int>{0};
    }

    void tabOrderOnEachScreen() {
        QFETCH(ScreenState, state);
        QFETCH(std::vector<int>, stops);
        std::vector<int> order = stops;
        // The list widget has no button id, so it is dropped before the comparison with
        // ReadingOrder.
        order.erase(std::remove(order.begin(), order.end(), kWidget), order.end());
        dialog().router().ChangeScreen(state);
        QCOMPARE(dialog().router().ShownScreen().ReadingOrder(), order);

        std::vector<int> visited;
        for (size_t i = 0; i < stops.size(); ++i) {
            tab();
            // A stop counts as the widget when no button holds the ring and focus sits on a child
            // widget rather than the dialog.
            const bool onWidget = keys().FocusedButton() == kNoButton && dialog().focusWidget() != &dialog();
            visited.push_back(onWidget ? kWidget : keys().FocusedButton());
        }
        QCOMPARE(visited, stops);
        // One Tab past the last stop goes to the first, and Shift+Tab from there returns to the
        // last.
        tab();
        QCOMPARE(keys().FocusedButton(), order.front());  // round the end
        tab(1, Qt::ShiftModifier);
        QCOMPARE(keys().FocusedButton(), order.back());

        const ButtonTable& table = dialog().router().ShownScreen().Buttons();
        std::set<QString> seen;
        for (const int id : order) {
            // Each button's centre must hit that same button, so no other button's region covers
            // it there.
            const QPoint centre = table[static_cast<size_t>(id)].region.centre();
            QCOMPARE(FindButton(table, centre.x(), centre.y()), id);
            const QString name = AccessibleName(table[static_cast<size_t>(id)]);
            // A repeated name makes insert's second false, and the failure message names the
            // button.
            QVERIFY2(!name.isEmpty() && seen.insert(name).second, qPrintable(name));
        }
    }

    void shiftTabFirstGoesToTheLastButton() {
        // With no ring yet, Shift+Tab starts from the end: ALARMS, the last main-screen button.
        tab(1, Qt::ShiftModifier);
        QCOMPARE(keys().FocusedButton(), int(MainScreen::Alarms));
    }

    void spacePressesAndReleasesTheFocusedButton() {
        QVERIFY(tabTo(QStringLiteral("LED 3 on")));
        // Left edge of the third panel, LED 3's, where the switch picture is checked.
        const int x0 = mainlayout::PanelLeft(2);
        QTest::keyPress(&dialog(), Qt::Key_Space);
        // Held: the switch shows the state asked for, and nothing is sent yet.
        QVERIFY(surfacechecks::shows(surface(), mainlayout::kSwitch.pressedPicture, x0,
                                     mainlayout::kSwitch.place.y));
        QVERIFY(button(QStringLiteral("LED 3 on"))->state().pressed);
        // Nothing is sent while Space is held; the call goes out on release, as with a mouse
        // button.
        QVERIFY(panel_->callLines().filter(QStringLiteral("TurnONLEDs")).isEmpty());
        QTest::keyRelease(&dialog(), Qt::Key_Space);
        QCOMPARE(status(QStringLiteral("unit0.channel3.on")), QStringLiteral("1"));
        QVERIFY(!button(QStringLiteral("LED 3 on"))->state().pressed);
    }

    void spaceOnAMenuButtonMovesTheRingToTheNewScreen() {
        QVERIFY(tabTo(QStringLiteral("MAINTENANCE")));
        QTest::keyClick(&dialog(), Qt::Key_Space);
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Maintenance());
        // The ring moves to button 0 of the maintenance screen, and the second Space presses it to
        // go back to main.
        QCOMPARE(keys().FocusedButton(), 0);
        QTest::keyClick(&dialog(), Qt::Key_Space);
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Main());
    }

    // Qt moves the focus off a slider that the main screen hides; that is no Tab.
    void leavingAFocusedSliderShowsNoRing() {
        dialog().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        dialog().slider(2).setFocus();
        QCOMPARE(QApplication::focusWidget(), &dialog().slider(2));
        // The click opens grouping for LED 1. Qt then moves focus off the hidden slider, and that
        // move must not show the ring.
        QTest::mouseClick(&dialog(), Qt::LeftButton, {}, QPoint(800, 380));
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Grouping(0));
        QVERIFY(!keys().IsRingShown());
        tab();
        QCOMPARE(keys().FocusedButton(), int(kGroupingFirstStop));
    }

    void spaceDoesNothingBeforeTheKeyboardIsUsed() {
        // Before any Tab no button holds the ring, so Space focuses nothing, holds nothing and
        // sends nothing.
        QTest::keyClick(&dialog(), Qt::Key_Space);
        QCOMPARE(keys().FocusedButton(), kNoButton);
        QCOMPARE(dialog().router().HeldButton(), kNoButton);
        QVERIFY(panel_->calls().filter(QStringLiteral("TurnONLEDs")).isEmpty());
    }

    void returnNeverClosesAndEscapeStillEnds() {
        QVERIFY(tabTo(QStringLiteral("EXIT")));
        // Return and Enter do nothing even with EXIT focused, while Escape still ends the dialog.
        QTest::keyClick(&dialog(), Qt::Key_Return);
        QTest::keyClick(&dialog(), Qt::Key_Enter);
        QVERIFY(!dialog().hasEnded());
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Main());
        QTest::keyClick(&dialog(), Qt::Key_Escape);
        QVERIFY(dialog().hasEnded());
    }

    // The ring is drawn on the window over the surface's pixels, and only once Tab was used.
    void ringIsDrawnOverTheSurfaceOnlyAfterTab() {
        // LED 1's name field in window coordinates, the first Tab stop of the main screen.
        const QRect nameField(mainlayout::PanelLeft(0), mainlayout::kNameField.place.y,
                              mainlayout::kNameField.place.width, mainlayout::kNameField.place.height);
        const QImage before = surface().copy(nameField);
        // Before any Tab the window shows the surface's own pixels here.
        QCOMPARE(dialog().grab().toImage().convertToFormat(QImage::Format_RGB32).copy(nameField), before);

        tab();
        QCOMPARE(keys().RingRect(), nameField);
        // The ring is drawn on the window only; the surface keeps its pixels.
        QCOMPARE(surface().copy(nameField), before);
        const QImage shown = dialog().grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The ring's colour shows one pixel inside the left edge, while the field's centre keeps
        // the surface pixel.
        QCOMPARE(shown.pixel(nameField.left() + 1, nameField.center().y()), qRgb(255, 214, 0));
        QCOMPARE(shown.pixel(nameField.center()), before.pixel(nameField.center() - nameField.topLeft()));
        // Nothing outside the button changes.
        const QRect valueBox = nameField.translated(0, nameField.height());
        QCOMPARE(shown.copy(valueBox.adjusted(0, 0, -64, 0)),
                 surface().copy(valueBox.adjusted(0, 0, -64, 0)));
    }

    // What the poll redraws and what the keyboard does is announced once control is back in
    // the event loop; what did not change is not.
    void changesAreAnnounced() {
        QCoreApplication::processEvents();
        std::vector<Announcement> told;
        listen(told);
        // Only LED 2's value and LED 3's switch change, so only they may be announced.
        simOk(QStringLiteral("knob 2 373"));
        simOk(QStringLiteral("led 3 on"));
        poll();
        QVERIFY(heard(told, QAccessible::ValueChanged, QStringLiteral("Violet 405 intensity entry")));
        QVERIFY(heard(told, QAccessible::StateChanged, QStringLiteral("LED 3 on")));
        QVERIFY(!heard(told, QAccessible::ValueChanged, QStringLiteral("UV 365 intensity entry")));
        QVERIFY(!heard(told, QAccessible::StateChanged, QStringLiteral("LED 2 on")));

        told.clear();
        // Tab puts the ring on LED 1's name field, which announces focus on it.
        tab();
        QCoreApplication::processEvents();
        QVERIFY(heard(told, QAccessible::Focus, QStringLiteral("LED 1 name")));

        told.clear();
        // A screen change announces a reorder under the window title and focus on the new screen's
        // first button.
        dialog().router().ChangeScreen(ScreenState::Alarms());
        QCoreApplication::processEvents();
        QVERIFY(heard(told, QAccessible::ObjectReorder, dialog().windowTitle()));
        QVERIFY(heard(told, QAccessible::Focus, QStringLiteral("RETURN TO MAIN SCREEN")));
        access().SetListener({});
    }

    // A new favourite grouping from the keyboard alone: the list takes the name, Load/Save saves it.
    void favouriteSavedFromTheKeyboard() {
        dialog().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        QVERIFY(tabTo(QStringLiteral("GROUPING")));
        QTest::keyClick(&dialog(), Qt::Key_Space);
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Grouping(0));
        // Once on ZEPHRA Grouping, one more Tab enters the favourites list, where the ring is
        // hidden.
        QVERIFY(tabTo(QStringLiteral("ZEPHRA Grouping")));
        tab();
        QWidget* list = QApplication::focusWidget();
        QVERIFY(list != nullptr && list != &dialog());
        QVERIFY(!keys().IsRingShown());
        QTest::keyClicks(list, QStringLiteral("Keys"));
        // Tab leaves the list for the dialog with the ring on Load/Save, and Space there stores
        // the typed name as favourite 1.
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(AccessibleName(dialog().router().ShownScreen().Buttons().at(keys().FocusedButton())),
                 QStringLiteral("Load/Save"));
        QCOMPARE(QApplication::focusWidget(), &dialog());
        QTest::keyClick(&dialog(), Qt::Key_Space);
        QCOMPARE(dialog().settings().Favourite(1).name, QStringLiteral("Keys"));
    }

    void focusedButtonIsTheWindowsFocusChild() {
        dialog().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        QVERIFY(tabTo(QStringLiteral("Violet 405 intensity up")));
        // The window's focus child must be the ring's button and report focused, while its
        // neighbour does not.
        QAccessibleInterface* focused = window()->focusChild();
        QVERIFY(focused != nullptr);
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("Violet 405 intensity up"));
        QVERIFY(focused->state().focused);
        QVERIFY(!button(QStringLiteral("Violet 405 intensity down"))->state().focused);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
