// The demo-loop dialog in the real panel on the simulated unit: opened with DEMO LOOP, its
// controls, the loop on the unit with its time on a fake clock, the poll's alarm stop, leaving
// with the defaults, the settings file through the prompts' file dialogs, and the keys.
#include "CDemo.h"
#include "ColourButton.h"
#include "DialogUnits.h"
#include "FakeDemoClock.h"
#include "FileSizeLimit.h"
#include "MenuButtons.h"
#include "PanelArtwork.h"
#include "ReferencePictures.h"
#include "SimulatedPanelTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <functional>

using Setup = std::function<void(CDemo&, SimulatedPanel&)>;
// Registering the callable type lets a data row carry a setup step as a column value, through
// QTest::addColumn<Setup> and QFETCH.
Q_DECLARE_METATYPE(Setup)

namespace {

// Tile face colours: grey for an unselected channel, pale green for a selected one, and green
// while the loop has that channel's LED on.
const QColor kUnselected(170, 170, 170);
const QColor kSelected(221, 241, 185);
const QColor kLit(0, 200, 0);
// The file saved from the defaults has three lines, each ending with a comma and CRLF. The first
// holds nine selection flags, the second the channel index for each step with zeros after the last
// step, and the third the on and off times. Here order 1,2,4,7 puts CH2, CH3, CH5 and CH8 in steps
// 1 to 4, which matches the boxes ",1,2,,3,,,4,".
const QByteArray kDefaultsFile("0,1,1,0,1,0,0,1,0,\r\n1,2,4,7,0,0,0,0,0,\r\n200,10,\r\n");

// The reference picture for an id, so that the ON/OFF button's picture can be compared with the
// stopped or running one.
QImage Picture(int id) {
    return QImage(referencepictures::path(id));
}

// The nine order boxes as one text, "…,1,2,,3,…".
QString OrderBoxes(const CDemo& demo) {
    // An empty box adds nothing between its commas, so a box left blank shows as ",,".
    QStringList texts;
    for (int i = 0; i < 9; ++i) {
        texts << demo.orderBox(i)->text();
    }
    return texts.join(QLatin1Char(','));
}

// One character per select box, '1' when ticked; the defaults give "011010010", which is CH2, CH3,
// CH5 and CH8.
QString Ticked(const CDemo& demo) {
    QString ticks;
    for (int i = 0; i < 9; ++i) {
        ticks += demo.selectBox(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    }
    return ticks;
}

// Sets the text with no key or focus events, so a kill-focus check does not run; tests that need
// one call the handler themselves.
void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
}

}  // namespace

// Each test opens the demo-loop dialog from the simulated panel's main screen and plays the user
// inside the modal run, with the loop's timers on a fake clock.
class DemoDialogTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    // The dialog belongs to the panel's main dialog, so each opening within a test reaches the
    // same object.
    CDemo& demo() { return dialog().demoLoop(); }

    // Each panel's loop runs on a clock of its own, and writes files into a folder of its own.
    void settle() override {
        SimulatedPanelTest::settle();
        // A new clock for each test. Each timer id the clock fires goes to OnTimer, as a window
        // timer's would, and SetTimers makes the dialog schedule its steps on this clock.
        clock_ = std::make_unique<FakeDemoClock>();
        clock_->fire = [this](int id) { demo().OnTimer(id); };
        demo().SetTimers(clock_.get());
        // A fresh temporary folder for each test; it is removed when the next settle or the
        // fixture drops it.
        files_ = std::make_unique<QTemporaryDir>();
    }

    // Relative names resolve inside this test's folder.
    QString path(const QString& name) const { return files_->filePath(name); }

    // DEMO LOOP on the main screen; body plays the user while the dialog is up.
    void inDemoLoop(const std::function<void(CDemo&)>& body) {
        // The body is captured by reference. It stays valid because the hook is cleared before
        // this function returns.
        panel_->prompts.whileModal = [this, &body](QDialog&) { body(demo()); };
        // This point on the main screen is where the click opens the dialog; the body runs inside
        // this call while the dialog is modal.
        QTest::mouseClick(&dialog(), Qt::LeftButton, {}, QPoint(600, 380));
        // Cleared so that a later modal does not call a body that no longer exists.
        panel_->prompts.whileModal = {};
    }

    // Keeps only the LED switching lines from the panel's call log and cuts off whatever follows "
    // ->". Expectations then hold just the call and its nine-channel mask.
    QStringList switchingCalls() {
        QStringList calls;
        for (const QString& line : panel_->callLines()) {
            if (line.startsWith(QLatin1String("TurnONLEDs")) ||
                line.startsWith(QLatin1String("TurnOFFLEDs"))) {
                calls << line.section(QLatin1String(" ->"), 0, 0);
            }
        }
        return calls;
    }

    // Channels are numbered from 1 as on the panel, so ledOn(2) is CH2, whose tile is index 1.
    bool ledOn(int channel) {
        return panel_->sim(QStringLiteral("status"))
            .contains(QStringLiteral("unit0.channel%1.on=1").arg(channel));
    }

    // A failed check returns from this helper only; the failure is still recorded for the test.
    void startLoop(CDemo& demo) {
        QTest::mouseClick(demo.onOffButton(), Qt::LeftButton);
        QVERIFY(demo.sequence().running());
    }

    // Both are replaced in each settle, so no clock or folder carries over between tests.
    std::unique_ptr<FakeDemoClock> clock_;
    std::unique_ptr<QTemporaryDir> files_;

private slots:
    // The defaults loop CH2, CH3, CH5 and CH8 in that order, with 200 on and 10 off.
    void opensWithDefaultsAndTheChannelNames() {
        inDemoLoop([](CDemo& demo) {
            QVERIFY(demo.isVisible());
            QCOMPARE(demo.windowTitle(), QStringLiteral("Demo Loop Setting"));
            // The expected size is 425 by 187 dialog units, converted with the dialog's own units.
            QCOMPARE(demo.size(), demo.units().Size(425, 187));
            QCOMPARE(Ticked(demo), QStringLiteral("011010010"));
            QCOMPARE(OrderBoxes(demo), QStringLiteral(",1,2,,3,,,4,"));
            QCOMPARE(demo.onTimeBox()->text(), QStringLiteral("200"));
            QCOMPARE(demo.offTimeBox()->text(), QStringLiteral("10"));
            QCOMPARE(demo.tile(0)->text(), QStringLiteral("UV 365"));
            QCOMPARE(demo.tile(8)->text(), QStringLiteral("Red 635"));
            QCOMPARE(demo.tile(0)->faceColour(), kUnselected);
            QCOMPARE(demo.tile(1)->faceColour(), kSelected);
            for (int i = 0; i < 9; ++i) {
                // Labels 3 to 6 (CH4 to CH7) are the HD channels and are shown in yellow; no other
                // label is.
                const bool hd = i >= 3 && i <= 6;
                QCOMPARE(demo.label(i)->faceColour() == QColor(255, 255, 0), hd);
            }
            QCOMPARE(demo.warningLabel()->faceColour(), QColor(255, 255, 0));
            QCOMPARE(demo.mainScreenButton()->faceColour(), QColor(75, 75, 75));
            QCOMPARE(demo.resetButton()->textColour(), QColor(160, 160, 160));
            QCOMPARE(demo.onOffButton()->picture(), Picture(CDemo::kStoppedPicture));
            // -1 means that no user-setting entry is chosen.
            QCOMPARE(demo.userSettingList()->currentIndex(), -1);
            QVERIFY(!demo.sequence().running());
        });
        // Exactly one modal was shown, and the router is back on the main screen after it.
        QCOMPARE(panel_->prompts.modalsShown, QStringList{QStringLiteral("Demo Loop Setting")});
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Main());
    }

    // Each step waits the off time and then holds its LED for the on time. Tracing the defaults:
    // CH2 goes on at 10 and off at 210, CH3 on at 220, CH5 on at 430, and CH8 on at 640, which is
    // 10+200+430.
    void runsTheLoopOnTheUnit() {
        inDemoLoop([this](CDemo& demo) {
            startLoop(demo);
            QCOMPARE(demo.onOffButton()->picture(), Picture(CDemo::kRunningPicture));
            QVERIFY(!demo.selectBox(0)->isEnabled());
            QVERIFY(!demo.orderBox(0)->isEnabled());
            QVERIFY(!demo.onTimeBox()->isEnabled());
            QVERIFY(!demo.userSettingList()->isEnabled());
            QVERIFY(!demo.resetButton()->isEnabled());
            // Reset is disabled while running, so this click leaves the ticks as they were.
            QTest::mouseClick(demo.resetButton(), Qt::LeftButton);
            QCOMPARE(Ticked(demo), QStringLiteral("011010010"));
            QVERIFY(switchingCalls().isEmpty());

            clock_->advance(10);
            QVERIFY(ledOn(2));
            QCOMPARE(demo.tile(1)->faceColour(), kLit);
            clock_->advance(200);
            QVERIFY(!ledOn(2));
            QCOMPARE(demo.tile(1)->faceColour(), kSelected);
            clock_->advance(430);
            QVERIFY(ledOn(8));

            // An on call sets one mask bit at the channel's index, for example CH2 at index 1. An
            // off call sends all zeros.
            QCOMPARE(switchingCalls(), (QStringList{
                                           "TurnONLEDs(0, {0,1,0,0,0,0,0,0,0})",
                                           "TurnOFFLEDs(0, {0,0,0,0,0,0,0,0,0})",
                                           "TurnONLEDs(0, {0,0,1,0,0,0,0,0,0})",
                                           "TurnOFFLEDs(0, {0,0,0,0,0,0,0,0,0})",
                                           "TurnONLEDs(0, {0,0,0,0,1,0,0,0,0})",
                                           "TurnOFFLEDs(0, {0,0,0,0,0,0,0,0,0})",
                                           "TurnONLEDs(0, {0,0,0,0,0,0,0,1,0})",
                                       }));

            // Cleared so that only the calls made by stopping are counted.
            panel_->clearLog();
            QTest::mouseClick(demo.onOffButton(), Qt::LeftButton);
            QVERIFY(!demo.sequence().running());
            QVERIFY(!ledOn(8));
            // Stopping sends two all-zero off calls. CH8, lit at the time, goes dark.
            QCOMPARE(switchingCalls(), (QStringList{"TurnOFFLEDs(0, {0,0,0,0,0,0,0,0,0})",
                                                    "TurnOFFLEDs(0, {0,0,0,0,0,0,0,0,0})"}));
            QCOMPARE(demo.onOffButton()->picture(), Picture(CDemo::kStoppedPicture));
            QVERIFY(demo.selectBox(0)->isEnabled());
            QVERIFY(demo.onTimeBox()->isEnabled());
            QVERIFY(demo.resetButton()->isEnabled());
            // Tile 7 (CH8) falls back from lit to the selected colour.
            QCOMPARE(demo.tile(7)->faceColour(), kSelected);
            clock_->advance(1000);
            // The clock runs on after stopping, but no step switches anything; only the two off
            // calls from stopping remain.
            QVERIFY(switchingCalls().size() == 2);
        });
    }

    // Without a test clock the dialog's own timers run the loop.
    void windowTimersRunTheLoop() {
        inDemoLoop([this](CDemo& demo) {
            // With no clock set, the dialog schedules its steps on its own window timers in real
            // time.
            demo.SetTimers(nullptr);
            startLoop(demo);
            // CH3 is the second step, so at least one full step ran on real timers.
            QTRY_VERIFY_WITH_TIMEOUT(ledOn(3), 5000);
            QTest::mouseClick(demo.onOffButton(), Qt::LeftButton);
            panel_->clearLog();
            // 300 ms is longer than one 10 + 200 ms step, so a timer still running would have
            // logged a switch.
            QTest::qWait(300);
            QVERIFY(switchingCalls().isEmpty());
        });
    }

    // A row lists the simulator commands to raise before and during the loop, and whether the loop
    // must stop.
    void alarmStopsTheLoop_data() {
        QTest::addColumn<QStringList>("before");  // raised and read before the loop starts
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("stops");
        // With one alarm up, a second leaves the unit's alarm word as it was: the channel's own
        // bits stop the loop all the same.
        QTest::newRow("second alarm, on looped CH2")
            << QStringList{"channel-status 9 set current"} << QStringList{"channel-status 2 set overtemp"} << true;
        // CH9 is not looped, and every other channel gets an over-temperature alarm on top of it.
        QTest::newRow("alarms on every LED")
            << QStringList{"channel-status 9 set current"}
            << QStringList{"channel-status 1 set overtemp", "channel-status 2 set overtemp",
                           "channel-status 3 set overtemp", "channel-status 4 set overtemp",
                           "channel-status 5 set overtemp", "channel-status 6 set overtemp",
                           "channel-status 7 set overtemp", "channel-status 8 set overtemp"}
            << true;
        // CH1 is not in the default loop, so its alarm leaves the loop running.
        QTest::newRow("a second alarm, not looped")
            << QStringList{"channel-status 9 set current"} << QStringList{"channel-status 1 set current"} << false;
        QTest::newRow("current alarm on looped CH2") << QStringList() << QStringList{"channel-status 2 set current"} << true;
        QTest::newRow("over-temperature on looped CH8")
            << QStringList() << QStringList{"channel-status 8 set overtemp"} << true;
        QTest::newRow("alarm on CH1, not looped") << QStringList() << QStringList{"channel-status 1 set current"} << false;
        QTest::newRow("light guide out with the alarm")
            << QStringList() << QStringList{"unit-status clear lightguide", "unit-status set alarm"} << true;
        // The unit need not raise its alarm bit for the light guide: out, no LED may be lit.
        QTest::newRow("light guide out alone") << QStringList() << QStringList{"unit-status clear lightguide"} << true;
    }

    // Alarms in "before" are raised and polled before the dialog opens. The rest are raised once
    // CH2 is lit, and one poll then decides whether the loop stops.
    void alarmStopsTheLoop() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, commands);
        QFETCH(bool, stops);
        for (const QString& command : before) {
            simOk(command);
        }
        // Lets the panel read the alarms raised so far before the loop exists.
        panel_->tick(10);
        inDemoLoop([&](CDemo& demo) {
            startLoop(demo);
            // Lights CH2, the first step.
            clock_->advance(10);
            for (const QString& command : commands) {
                QCOMPARE(panel_->sim(command), QStringLiteral("ok"));
            }
            // Only the poll sees the new status; the loop stops from here, not from a clock step.
            panel_->tick(10);
            QCOMPARE(demo.sequence().running(), !stops);
            QCOMPARE(demo.onOffButton()->picture(),
                     Picture(stops ? CDemo::kStoppedPicture : CDemo::kRunningPicture));
            if (stops) {
                QVERIFY(!ledOn(2));
                // Stopped for good: no step lights an LED any more.
                panel_->clearLog();
                // 2000 covers many 210-unit steps, so a loop that merely paused would switch
                // again.
                clock_->advance(2000);
                QVERIFY(switchingCalls().isEmpty());
            }
        });
    }

    // Whatever empties the selection of a running loop leaves it switching CH1 through its
    // emptied order: an alarm there stops it all the same.
    void alarmOnAChannelTheLoopSwitchesStopsIt() {
        inDemoLoop([this](CDemo& demo) {
            startLoop(demo);
            // Called directly, since the reset button is disabled while running; it empties the
            // selection under the running loop.
            demo.ResetSettings();
            clock_->advance(10);
            // With nothing selected, the first step lights CH1.
            QVERIFY(ledOn(1));
            simOk(QStringLiteral("channel-status 1 set overtemp"));
            panel_->tick(10);
            QVERIFY(!demo.sequence().running());
            QVERIFY(!ledOn(1));
        });
    }

    // The unit lost while the loop runs: no word more to it, the dialog closes without its
    // questions, and the panel ends after telling why.
    void unitLostWhileRunningEndsThePanel() {
        // What is still seen of the window keeps its DEMO LOOP button as it was.
        const layout::Place button = menubuttons::kDemoLoop.button.place;
        // The DEMO LOOP button's area on the rendered window is copied now and compared once the
        // panel has ended.
        const QRect buttonArea(button.x, button.y, button.width, button.height);
        const QImage buttonBefore = surface().copy(buttonArea);
        bool closedBeforeTheMessage = false;
        // Runs as each prompt appears. At the not-found message it records whether the demo dialog
        // was already hidden, which shows the dialog closes before the message.
        panel_->prompts.whileShown = [this, &closedBeforeTheMessage](const ScriptedPrompts::Shown& shown) {
            if (shown.title == QLatin1String("ORVANE Not Found!")) {
                closedBeforeTheMessage = !demo().isVisible();
            }
        };
        inDemoLoop([this](CDemo& demo) {
            startLoop(demo);
            clock_->advance(10);
            // The log is cleared after the unplug, so any call sent to the unit from here on is
            // counted.
            simOk(QStringLiteral("unplug 0"));
            panel_->clearLog();
            // Lets the poll find the unit gone.
            panel_->tick(3);
            QVERIFY(!demo.isVisible());
            // The dialog closes as rejected, and stops as it would on the ON/OFF button,
            // re-enabling reset.
            QCOMPARE(demo.result(), int(QDialog::Rejected));
            QVERIFY(!demo.sequence().running());
            QVERIFY(demo.resetButton()->isEnabled());
            // Advancing the clock after the close must send nothing to the lost unit.
            clock_->advance(1000);
        });
        panel_->prompts.whileShown = {};
        QVERIFY(closedBeforeTheMessage);
        QVERIFY(dialog().hasEnded());
        QCOMPARE(
            panel_->prompts.texts(),
            QStringList{"ORVANE Device Not Found, please connect and power on and restart Control Panel."});
        QVERIFY(switchingCalls().isEmpty());
        // No wait is made on the way out, unlike a normal leave with its wait of 200.
        QVERIFY(panel_->waits.waits.isEmpty());
        QCOMPARE(surface().copy(buttonArea), buttonBefore);
    }

    void alarmWhileTheDialogIsClosedChangesNothing() {
        inDemoLoop([this](CDemo& demo) {
            startLoop(demo);
            // Hidden while running, the dialog ignores the poll's alarm, and the loop keeps
            // running.
            demo.hide();
            QCOMPARE(panel_->sim(QStringLiteral("channel-status 2 set current")), QStringLiteral("ok"));
            panel_->tick(10);
            QVERIFY(demo.sequence().running());
        });
    }

    // While the loop runs, neither the main screen button nor a close request leaves: no prompt is
    // shown and no wait is made.
    void leavingWhileRunningDoesNothing() {
        inDemoLoop([this](CDemo& demo) {
            startLoop(demo);
            QTest::mouseClick(demo.mainScreenButton(), Qt::LeftButton);
            demo.close();
            QVERIFY(demo.isVisible());
            QVERIFY(demo.sequence().running());
            QVERIFY(panel_->prompts.shown.isEmpty());
            QVERIFY(panel_->waits.waits.isEmpty());
        });
    }

    void mainScreenKeepsTheDefaultsForTheNextRun() {
        // Answers Yes to the question whether to keep the settings as defaults.
        panel_->prompts.answers = {Prompts::Answer::Yes};
        inDemoLoop([this](CDemo& demo) {
            QTest::mouseClick(demo.resetButton(), Qt::LeftButton);
            QCOMPARE(Ticked(demo), QStringLiteral("000000000"));
            QCOMPARE(demo.tile(1)->faceColour(), kUnselected);
            // Ticks CH1 and CH9 after reset. Clicking inside the box at (5, 5) hits the check
            // itself.
            for (const int i : {0, 8}) {
                QTest::mouseClick(demo.selectBox(i), Qt::LeftButton, {}, QPoint(5, 5));
            }
            Type(demo.orderBox(0), QStringLiteral("2"));
            Type(demo.orderBox(8), QStringLiteral("1"));
            Type(demo.onTimeBox(), QStringLiteral("3000"));
            // The kill-focus handlers take the typed times, since Type fires no focus change.
            demo.OnOnTimeKillFocus();
            Type(demo.offTimeBox(), QStringLiteral("50"));
            demo.OnOffTimeKillFocus();
            // Cleared so that only leaving's calls are counted: one all-off call and one wait of
            // 200.
            panel_->clearLog();
            QTest::mouseClick(demo.mainScreenButton(), Qt::LeftButton);
            QVERIFY(!demo.isVisible());
            QCOMPARE(demo.result(), int(QDialog::Accepted));
        });
        QCOMPARE(panel_->prompts.texts(), QStringList{CDemo::kSaveDefaultsText});
        QCOMPARE(panel_->prompts.shown.first().title, QStringLiteral("Action"));
        QCOMPARE(panel_->prompts.shown.first().buttons, Prompts::Buttons::YesNo);
        QCOMPARE(panel_->waits.waits, QList<int>{200});
        QCOMPARE(switchingCalls(), QStringList{"TurnOFFLEDs(0, {0,0,0,0,0,0,0,0,0})"});
        ProfileStore& profile = panel_->profile();
        QCOMPARE(profile.readString("Demo Loop", "Selection", {}), QStringLiteral("1,0,0,0,0,0,0,0,1"));
        // CH9 (index 8) is step 1 and CH1 (index 0) is step 2. Only as many entries as selected
        // channels count, here two, so the zero for CH1 is read as an index, not padding.
        QCOMPARE(profile.readString("Demo Loop", "Order", {}), QStringLiteral("8,0,0,0,0,0,0,0,0"));
        QCOMPARE(profile.readString("Demo Loop", "On and Off Time", {}), QStringLiteral("3000,50"));

        // A later run reads them at its first opening.
        PanelSettings settings(profile);
        // A new dialog on the same stored profile reads the saved values when it is first shown.
        CDemo nextRun(dialog().session(), settings, panel_->prompts, panel_->waits);
        nextRun.show();
        QCOMPARE(Ticked(nextRun), QStringLiteral("100000001"));
        QCOMPARE(OrderBoxes(nextRun), QStringLiteral("2,,,,,,,,1"));
        QCOMPARE(nextRun.onTimeBox()->text(), QStringLiteral("3000"));
        QCOMPARE(nextRun.offTimeBox()->text(), QStringLiteral("50"));
        nextRun.hide();
    }

    // No stores nothing. Yes with CH2's order box empty adds the invalid-order message and also
    // stores nothing.
    void leavingWithoutValidSettingsKeepsTheStoredOnes_data() {
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<QString>("orderOfCh2");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("No") << Prompts::Answer::No << "1" << QStringList{CDemo::kSaveDefaultsText};
        QTest::newRow("Yes, order invalid")
            << Prompts::Answer::Yes << "" << QStringList{CDemo::kSaveDefaultsText, CDemo::kInvalidOrderText};
    }

    void leavingWithoutValidSettingsKeepsTheStoredOnes() {
        QFETCH(Prompts::Answer, answer);
        QFETCH(QString, orderOfCh2);
        QFETCH(QStringList, messages);
        panel_->prompts.answers = {answer};
        inDemoLoop([&](CDemo& demo) {
            Type(demo.orderBox(1), orderOfCh2);
            demo.close();
            QVERIFY(!demo.isVisible());
            QCOMPARE(demo.result(), int(QDialog::Rejected));
        });
        QCOMPARE(panel_->prompts.texts(), messages);
        // The "absent" fallback coming back shows that no Selection key was written.
        QCOMPARE(panel_->profile().readString("Demo Loop", "Selection", QStringLiteral("absent")),
                 QStringLiteral("absent"));
        // The wait of 200 on leaving happens on both answers.
        QCOMPARE(panel_->waits.waits, QList<int>{200});
    }

    void refusalsToStart_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // The popup column holds the main screen's error code as an int, or -1 when no popup is
        // expected.
        QTest::addColumn<int>("popup");  // the main screen's warning popup shown; -1: none
        QTest::newRow("order box emptied")
            << Setup([](CDemo& demo, SimulatedPanel&) { demo.orderBox(1)->clear(); })
            << CDemo::kInvalidOrderText << "Error" << -1;
        // CH4 (index 3) joins CH5, and both are HD channels; the default 200/10 times are refused
        // for that pair.
        QTest::newRow("two HD channels at 200/10") << Setup([](CDemo& demo, SimulatedPanel&) {
            QTest::mouseClick(demo.selectBox(3), Qt::LeftButton, {}, QPoint(5, 5));
            Type(demo.orderBox(3), QStringLiteral("5"));
        }) << CDemo::kHdTimesText << "Error" << -1;
        // The box never gives 0; a settings file or a stored value still can.
        QTest::newRow("on time 0") << Setup([](CDemo& demo, SimulatedPanel&) {
            // The on time comes from a file's text, not from the box. The start is refused with
            // kNoOnTimeText under the title Action.
            demo.settings().ReadFileText("0,1,1,0,1,0,0,1,0,\n1,2,4,7,0,0,0,0,0,\n65536,10,\n");
        }) << CDemo::kNoOnTimeText << "Action"
                                   << -1;
        // Nothing to loop over: the first step would light CH1, which nobody chose.
        QTest::newRow("nothing selected") << Setup([](CDemo& demo, SimulatedPanel&) { demo.ResetSettings(); })
                                          << CDemo::kInvalidOrderText << "Error" << -1;
        QTest::newRow("a looped channel at 0 %") << Setup([](CDemo&, SimulatedPanel& panel) {
            // CH3 is looped by default. Its knob goes to 0, and the tick lets the panel read the
            // new intensity.
            panel.sim(QStringLiteral("knob 3 0"));
            panel.tick(10);
        }) << CDemo::kNoIntensityText << "Action" << -1;
        // An unplugged unit refuses the start with no message and no popup.
        QTest::newRow("unit not answering")
            << Setup([](CDemo&, SimulatedPanel& panel) { panel.sim(QStringLiteral("unplug 0")); })
            << QString() << QString() << -1;
        // As the main screen refuses to switch an LED on.
        QTest::newRow("light guide out") << Setup([](CDemo&, SimulatedPanel& panel) {
            // The refusal shows the main screen's LightGuideOut popup instead of a dialog message.
            panel.sim(QStringLiteral("unit-status clear lightguide"));
            panel.tick(10);
        }) << QString() << QString() << int(CError::LightGuideOut);
        QTest::newRow("an alarm on a looped channel") << Setup([](CDemo&, SimulatedPanel& panel) {
            // CH5 is looped by default, so its alarm refuses the start with the AlarmActive popup.
            panel.sim(QStringLiteral("channel-status 5 set overtemp"));
            panel.tick(10);
        }) << QString() << QString() << int(CError::AlarmActive);
    }

    void refusalsToStart() {
        QFETCH(Setup, setup);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, popup);
        inDemoLoop([&](CDemo& demo) {
            setup(demo, *panel_);
            // Cleared after the setup, so that only the click's prompts and calls are compared.
            panel_->prompts.shown.clear();
            panel_->clearLog();
            QTest::mouseClick(demo.onOffButton(), Qt::LeftButton);
            QVERIFY(!demo.sequence().running());
            QCOMPARE(panel_->prompts.errors, popup < 0 ? QList<uint8_t>{} : QList<uint8_t>{uint8_t(popup)});
            QCOMPARE(demo.onOffButton()->picture(), Picture(CDemo::kStoppedPicture));
            QCOMPARE(panel_->prompts.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
            if (!message.isEmpty()) {
                QCOMPARE(panel_->prompts.shown.first().title, title);
            }
            // The clock runs a while after the refusal to show that no step was scheduled.
            clock_->advance(1000);
            QVERIFY(switchingCalls().isEmpty());
        });
    }

    void tickingAChannelAtZeroWarnsAndKeepsTheTick() {
        // CH1 is set to 0 % before the dialog opens.
        panel_->sim(QStringLiteral("knob 1 0"));
        panel_->tick(10);
        inDemoLoop([this](CDemo& demo) {
            // Ticking CH1 warns under the title Action, yet the box stays ticked and the tile
            // turns selected.
            QTest::mouseClick(demo.selectBox(0), Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(panel_->prompts.texts(), QStringList{CDemo::kNoIntensityText});
            QCOMPARE(panel_->prompts.shown.first().title, QStringLiteral("Action"));
            QVERIFY(demo.selectBox(0)->isChecked());
            QCOMPARE(demo.tile(0)->faceColour(), kSelected);

            // Unticking CH2 after giving it step 7 clears its order box as well as its tile.
            Type(demo.orderBox(1), QStringLiteral("7"));
            QTest::mouseClick(demo.selectBox(1), Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(demo.tile(1)->faceColour(), kUnselected);
            QCOMPARE(demo.orderBox(1)->text(), QString());
        });
    }

    void savesTheSettingsFile_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // ".txt" is added unless the chosen name already contains it anywhere. The check is case
        // sensitive, so "DEMO.TXT" becomes "DEMO.TXT.txt".
        QTest::newRow("no suffix") << "demo"
                                   << "demo.txt";
        QTest::newRow(".txt anywhere counts") << "demo.txt.old"
                                              << "demo.txt.old";
        QTest::newRow("upper case is not .txt") << "DEMO.TXT"
                                                << "DEMO.TXT.txt";
    }

    void savesTheSettingsFile() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        panel_->prompts.filePaths = {path(chosen)};
        // Emitting activated with kSave does what choosing that list entry does.
        inDemoLoop([](CDemo& demo) { emit demo.userSettingList()->activated(CDemo::kSave); });
        QCOMPARE(panel_->prompts.fileFilters, QStringList{CDemo::kSaveFilter});
        QFile file(path(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The defaults are written byte for byte as in kDefaultsFile, and a successful save shows
        // no prompt.
        QCOMPARE(file.readAll(), kDefaultsFile);
        QVERIFY(panel_->prompts.shown.isEmpty());
    }

    void savingFailsOrIsRefused_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("fileDialogs");
        QTest::addColumn<QStringList>("messages");
        const Setup none = [](CDemo&, SimulatedPanel&) {};
        // The file dialog offers a path in a folder that does not exist, so the write fails with
        // kSaveFailedText.
        QTest::newRow("folder missing")
            << none << QStringList{"missing/demo.txt"} << 1 << QStringList{CDemo::kSaveFailedText};
        // No path is queued, which the file dialog returns as a cancel; the save ends without any
        // message.
        QTest::newRow("cancelled") << none << QStringList{} << 1 << QStringList{};
        // Order 9 is refused before any file dialog opens, so the queued path goes unused.
        QTest::newRow("invalid order asks for no file")
            << Setup([](CDemo& demo, SimulatedPanel&) { demo.orderBox(1)->setText(QStringLiteral("9")); })
            << QStringList{"demo.txt"} << 0 << QStringList{CDemo::kInvalidOrderText};
    }

    void savingFailsOrIsRefused() {
        QFETCH(Setup, setup);
        QFETCH(QStringList, paths);
        QFETCH(int, fileDialogs);
        QFETCH(QStringList, messages);
        for (const QString& entry : paths) {
            panel_->prompts.filePaths << path(entry);
        }
        inDemoLoop([&](CDemo& demo) {
            setup(demo, *panel_);
            // The handler is called directly, as the list's activation would call it.
            demo.OnUserSetting(CDemo::kSave);
        });
        QCOMPARE(panel_->prompts.fileFilters.size(), fileDialogs);
        QCOMPARE(panel_->prompts.texts(), messages);
        if (!messages.isEmpty() && messages.first() == QLatin1String(CDemo::kSaveFailedText)) {
            QCOMPARE(panel_->prompts.shown.first().title, QStringLiteral("Info"));
            QCOMPARE(panel_->prompts.shown.first().buttons, Prompts::Buttons::YesNo);
        }
        // No row leaves demo.txt in the folder.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("demo.txt"))));
    }

    // A write that runs out of room (the file size limit stands in for a full disk) is told, and
    // the file saved before stays whole.
    void aFailedSaveKeepsTheOldFile() {
        const QByteArray old("1,0,0,0,0,0,0,0,1,\r\n8,0,0,0,0,0,0,0,0,\r\n3000,100,\r\n");
        QFile file(path(QStringLiteral("demo.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        panel_->prompts.filePaths = {file.fileName()};
        {
            // The size limit holds only within these braces, so the checks below read the file
            // without it. The new content is longer than 8 bytes and cannot be written in full.
            const FileSizeLimit full(8);
            inDemoLoop([](CDemo& demo) { emit demo.userSettingList()->activated(CDemo::kSave); });
        }
        QCOMPARE(panel_->prompts.texts(), QStringList{CDemo::kSaveFailedText});
        QCOMPARE(panel_->prompts.shown.first().title, QStringLiteral("Info"));
        QCOMPARE(panel_->prompts.shown.first().buttons, Prompts::Buttons::YesNo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Only demo.txt remains in the folder, so no partial or temporary file is left behind by
        // the failed write.
        QCOMPARE(QDir(files_->path()).entryList(QDir::Files), QStringList{"demo.txt"});
    }

    void readsTheSettingsFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("times");
        // Order 8,0 with CH9 and CH1 ticked makes CH9 step 1 and CH1 step 2, which shows as
        // "2,,,,,,,,1".
        QTest::newRow("CH9 then CH1")
            << QByteArray("1,0,0,0,0,0,0,0,1,\r\n8,0,0,0,0,0,0,0,0,\r\n3000,100,\r\n") << "100000001"
            << "2,,,,,,,,1"
            << "3000/100";
        // The file is not checked: CH8's box keeps its step and step 1 goes where the order held
        // before says, unselected or not.
        QTest::newRow("selection only") << QByteArray("0,0,0,0,0,0,0,1,0,\r\n") << "000000010"
                                        << ",1,,,,,,4,"
                                        << "200/10";
        // Text that is not in the format leaves the ticks, boxes and times as they were.
        QTest::newRow("text") << QByteArray("hello\nworld\n") << "011010010"
                              << ",1,2,,3,,,4,"
                              << "200/10";
        // Only the start is read; the rest of a large file is never looked at.
        QTest::newRow("large file, one endless line") << QByteArray(4 << 20, '1') << "011010010"
                                                      << ",1,2,,3,,,4,"
                                                      << "200/10";
    }

    void readsTheSettingsFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, ticked);
        QFETCH(QString, boxes);
        QFETCH(QString, times);
        QFile file(path(QStringLiteral("read.txt")));
        // Truncate makes each row's content the whole file.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        panel_->prompts.filePaths = {file.fileName()};
        inDemoLoop([&](CDemo& demo) {
            emit demo.userSettingList()->activated(CDemo::kRead);
            QCOMPARE(Ticked(demo), ticked);
            QCOMPARE(OrderBoxes(demo), boxes);
            QCOMPARE(demo.onTimeBox()->text() + QLatin1Char('/') + demo.offTimeBox()->text(), times);
            for (int i = 0; i < 9; ++i) {
                // Each tile follows its tick once a file is read.
                QCOMPARE(demo.tile(i)->faceColour(), ticked[i] == QLatin1Char('1') ? kSelected : kUnselected);
            }
        });
        // Reading offers the open filters and shows no prompt.
        QCOMPARE(panel_->prompts.fileFilters, QStringList{CDemo::kOpenFilters});
        QVERIFY(panel_->prompts.shown.isEmpty());
    }

    void unreadableFilesChangeNothing_data() {
        QTest::addColumn<QString>("chosen");
        // An empty path means no path is queued, which the file dialog returns as a cancel.
        QTest::newRow("cancelled") << QString();
        QTest::newRow("missing") << "missing.txt";
        QTest::newRow("a folder") << ".";
        QTest::newRow("a device that never ends") << "/dev/zero";
    }

    void unreadableFilesChangeNothing() {
        QFETCH(QString, chosen);
        if (!chosen.isEmpty()) {
            // Absolute paths such as /dev/zero are used as they stand; others resolve in the test
            // folder.
            panel_->prompts.filePaths = {chosen.startsWith('/') ? chosen : path(chosen)};
        }
        inDemoLoop([](CDemo& demo) {
            demo.ReadDemoFile();
            QCOMPARE(Ticked(demo), QStringLiteral("011010010"));
            QCOMPARE(OrderBoxes(demo), QStringLiteral(",1,2,,3,,,4,"));
            QCOMPARE(demo.onTimeBox()->text(), QStringLiteral("200"));
        });
    }

    void keys() {
        inDemoLoop([this](CDemo& demo) {
            // The dialog is made active so that the key clicks reach it.
            demo.activateWindow();
            QApplication::setActiveWindow(&demo);

            // Escape neither closes the dialog nor prompts.
            QTest::keyClick(&demo, Qt::Key_Escape);
            QVERIFY(demo.isVisible());
            QVERIFY(panel_->prompts.shown.isEmpty());

            demo.onTimeBox()->setFocus();
            // Return in the on-time box moves focus to the off-time box instead of closing the
            // dialog. Enter in the off-time box moves it on to CH1's select box.
            QTest::keyClick(demo.onTimeBox(), Qt::Key_Return);
            QVERIFY(demo.isVisible());
            QCOMPARE(demo.focusWidget(), demo.offTimeBox());

            QTest::keyClick(demo.offTimeBox(), Qt::Key_Enter);
            QCOMPARE(demo.focusWidget(), demo.selectBox(0));

            demo.mainScreenButton()->setFocus();
            // Return on the main screen button does not leave; focus ends on CH1's select box and
            // no prompt appears.
            QTest::keyClick(demo.mainScreenButton(), Qt::Key_Return);
            QVERIFY(demo.isVisible());
            QCOMPARE(demo.focusWidget(), demo.selectBox(0));
            QVERIFY(panel_->prompts.shown.isEmpty());
        });
    }

    // The settings stay in memory between openings; every opening starts stopped.
    void settingsSurviveBetweenOpenings() {
        inDemoLoop([](CDemo& demo) {
            // After reset, CH6 alone is ticked and set as step 1.
            demo.ResetSettings();
            QTest::mouseClick(demo.selectBox(5), Qt::LeftButton, {}, QPoint(5, 5));
            demo.orderBox(5)->setText(QStringLiteral("1"));
            // The order is taken when the loop starts.
            demo.ToggleDemoLoop();
            demo.ToggleDemoLoop();
            // Leaves as accepted with no question, and the second opening shows the same
            // selection.
            demo.LeaveDemoLoop(QDialog::Accepted);
        });
        inDemoLoop([](CDemo& demo) {
            QCOMPARE(Ticked(demo), QStringLiteral("000001000"));
            QCOMPARE(OrderBoxes(demo), QStringLiteral(",,,,,1,,,"));
        });
    }

    void dialogUnits_data() {
        QTest::addColumn<QRect>("units");
        QTest::addColumn<QRect>("pixels");
        // The common 8-point shell font's base units, 6 by 13.
        QTest::newRow("demo dialog") << QRect(0, 0, 425, 187) << QRect(0, 0, 638, 304);
        QTest::newRow("ON/OFF fits its picture") << QRect(309, 135, 108, 37) << QRect(464, 219, 162, 61);
        QTest::newRow("tile") << QRect(22, 34, 41, 16) << QRect(33, 55, 62, 26);
        QTest::newRow("About OK") << QRect(161, 41, 50, 14) << QRect(242, 67, 75, 22);
    }

    void dialogUnits() {
        QFETCH(QRect, units);
        QFETCH(QRect, pixels);
        // Base units 6 wide and 13 high, fixed here so that the expected pixels hold on any
        // machine.
        const DialogUnits scale(6, 13);
        QCOMPARE(scale.Rect(units.x(), units.y(), units.width(), units.height()), pixels);
    }
};

// Runs each private slot in order as a test. The moc include below is needed because this class,
// with Q_OBJECT, is defined in this .cpp file.
QTEST_MAIN(DemoDialogTest)
#include "tst_demodialog.moc"
