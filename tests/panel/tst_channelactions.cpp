// The channel actions of the main screen, clicked at their painted places on the real dialog
// with the simulated unit: typed and stepped intensities, switching and its refusals, naming.
#include "ChannelActions.h"
#include "MainScreen.h"
#include "MainScreenLayout.h"
#include "SettingsKeys.h"
#include "SimulatedPanelTest.h"
#include "SurfaceChecks.h"

#include <QtTest>

// Registers the scripted entry answer as a metatype so data rows can carry it in a column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(ScriptedPrompts::EntryAnswer)

using namespace surfacechecks;

namespace {

using Entry = ScriptedPrompts::EntryAnswer;

// Every click point below is an offset from a panel's left edge. Panels are indexed from 0, while
// the unit's status text counts from 1, so panel 2 appears as "channel3".
int panelX(int panel) {
    return mainlayout::PanelLeft(panel);
}

// These fixed points inside the painted controls must match the painted layout. The arrow offsets
// (40,170) and (40,250) are also written out in the range-end rows, so a change here must be made
// there too.
QPoint nameField(int panel) {
    return {panelX(panel) + 70, 50};
}
QPoint valueBox(int panel) {
    return {panelX(panel) + 40, 110};
}
QPoint upArrow(int panel) {
    return {panelX(panel) + 40, 170};
}
QPoint downArrow(int panel) {
    return {panelX(panel) + 40, 250};
}
QPoint switchAt(int panel) {
    return {panelX(panel) + 70, 310};
}

}  // namespace

class ChannelActionsTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    // Returns a reference into the simulated unit's own table, so a test can set a field such as
    // minIntensityPercent directly before it clicks.
    rz470::ChannelRecord& channel(int c) { return panel_->unit().channels[static_cast<size_t>(c)]; }
    // The profile keys a level by the channel's wavelength, not by its index. The default of -1
    // makes a missing write fail every comparison against a real level.
    int storedIntensity(int wavelength) {
        return panel_->profile().readInt(settings::kIntensitiesSection,
                                         QStringLiteral("Intensity%1").arg(wavelength), -1);
    }
    // The "<absent>" default tells a key that was never written apart from one that holds an empty
    // name.
    QString storedName(int wavelength) {
        return panel_->profile().readString(settings::kNamesSection, QStringLiteral("Name%1").arg(wavelength),
                                            QStringLiteral("<absent>"));
    }
    // Matching on the name followed by "(" picks only the lines of that call. If there are none,
    // it returns an empty string, so a later contains() check fails instead of crashing.
    QString lastLineOf(const QString& call) {
        const QStringList lines = panel_->callLines().filter(call + QLatin1Char('('));
        return lines.isEmpty() ? QString() : lines.last();
    }

private slots:
    // Levels are held in tenths of a percent: the typed "37.3" becomes 373. The entry opened on
    // "50.0", the starting level of 500. The profile key is Intensity435 for panel 2.
    void typedPercentageReachesTheUnitAndTheProfile() {
        panel_->prompts.entries = {Entry{QStringLiteral("37.3"), true, false}};
        click(valueBox(2));
        QCOMPARE(channel(2).intensity, uint16_t(373));
        QVERIFY2(status().contains(QStringLiteral("unit0.channel3.intensity=373")), qPrintable(status()));
        QCOMPARE(storedIntensity(435), 373);
        QCOMPARE(panel_->prompts.entriesShown.value(0).fieldText, QStringLiteral("50.0"));
    }

    // The entry shows the level it opened on; a script or the unit's knob may change it while
    // the entry is open. Cancel, or OK on what it showed, must not put the old level back.
    void cancelOrUnchangedOkLeavesALevelSetMeanwhile_data() {
        // Cancel and an unchanged OK must keep 777, the level the knob set while the entry was
        // open. Typing the opened "20.0" again is a real answer, so it sends 200 even though it
        // equals the shown text.
        QTest::addColumn<Entry>("answer");
        QTest::addColumn<int>("level");
        QTest::newRow("Cancel") << Entry{std::nullopt, false, false} << 777;
        QTest::newRow("OK unchanged") << Entry{std::nullopt, true, false} << 777;
        QTest::newRow("the old level typed again") << Entry{QStringLiteral("20.0"), true, false} << 200;
    }

    void cancelOrUnchangedOkLeavesALevelSetMeanwhile() {
        QFETCH(Entry, answer);
        QFETCH(int, level);
        // Knob commands number channels from 1, so "knob 3" is panel 2. The tick lets the poll
        // read 200 first, so the entry opens on "20.0".
        simOk(QStringLiteral("knob 3 200"));
        panel_->tick(10);
        panel_->prompts.entries = {answer};
        // The hook runs while the entry is up. It moves the knob to 777 and polls. It then clears
        // the log, so the call check below counts only what the panel sent after the entry closed.
        panel_->prompts.whileEntryOpen = [this](QDialog&) {
            simOk(QStringLiteral("knob 3 777"));
            panel_->tick(10);
            panel_->clearLog();
        };
        click(valueBox(2));
        // The hook captures this test object, so it is removed as soon as the click returns.
        panel_->prompts.whileEntryOpen = {};
        QCOMPARE(panel_->prompts.entriesShown.value(0).fieldText, QStringLiteral("20.0"));
        QCOMPARE(int(channel(2).intensity), level);
        // The trailing newline makes the match exact, so a level of 200 cannot be satisfied by a
        // line reading 2000.
        QVERIFY2(status().contains(QStringLiteral("unit0.channel3.intensity=%1\n").arg(level)),
                 qPrintable(status()));
        // SetIntensityLevel must be sent only for the typed row. For the other rows the panel
        // sends nothing.
        QCOMPARE(panel_->calls().contains(QStringLiteral("SetIntensityLevel")), level != 777);
        QCOMPARE(storedIntensity(435), level);
    }

    // A minimum of 5 percent is 50 tenths, so the typed 4.9 (49) falls below it. The level must
    // stay as it was, and nothing may be sent.
    void typedValueBelowTheMinimumIsIgnored() {
        const uint16_t before = channel(4).intensity;
        channel(4).minIntensityPercent = 5;
        panel_->prompts.entries = {Entry{QStringLiteral("4.9"), true, false}};
        click(valueBox(4));
        QCOMPARE(channel(4).intensity, before);
        QVERIFY(!panel_->calls().contains(QStringLiteral("SetIntensityLevel")));
    }

    // Each arrow click moves the level by 5 tenths. Up from 500 gives 505, and two downs give 495,
    // which is then stored under Intensity405.
    void arrowsStepTheLevelAndSendIt() {
        click(upArrow(1));
        QCOMPARE(channel(1).intensity, uint16_t(505));
        QVERIFY(status().contains(QStringLiteral("unit0.channel2.intensity=505")));
        click(downArrow(1));
        click(downArrow(1));
        QCOMPARE(channel(1).intensity, uint16_t(495));
        QCOMPARE(storedIntensity(405), 495);
        QVERIFY(
            shows(dialog().router().surface().image(), 168, panelX(1), 143));  // grey again after the release
    }

    // Switching panel 3 on sends nine flags with only the fourth set. The later off call is
    // checked for the pattern 0 at that position and 1 elsewhere. The ticks let the poll report
    // the LED before the switch picture is checked.
    void switchSendsASingleFlag() {
        click(switchAt(3));
        QVERIFY2(lastLineOf(QStringLiteral("TurnONLEDs")).contains(QStringLiteral("0,0,0,1,0,0,0,0,0")),
                 qPrintable(lastLineOf(QStringLiteral("TurnONLEDs"))));
        panel_->tick(10);
        QVERIFY(channel(3).status & rz470::ChannelStatus::LedOn);
        QVERIFY(shows(dialog().router().surface().image(), 165, panelX(3), 283));

        click(switchAt(3));
        QVERIFY2(lastLineOf(QStringLiteral("TurnOFFLEDs")).contains(QStringLiteral("1,1,1,0,1,1,1,1,1")),
                 qPrintable(lastLineOf(QStringLiteral("TurnOFFLEDs"))));
        panel_->tick(10);
        QVERIFY(shows(dialog().router().surface().image(), 164, panelX(3), 283));
    }

    // An alarm or the light guide out refuses switching on with its popup; switching off always
    // goes to the unit.
    void switchRefusalsAndOffAlwaysGoes_data() {
        // Each row's commands are simulator lines for channel 6, which is panel 5.
        QTest::addColumn<QStringList>("commands");
        // The popup value is the code passed to the error prompt. This code uses 0 for the NVM
        // alarm and 1 for the light guide being out.
        QTest::addColumn<int>("popup");  // -1: none
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("shownAfter");  // the switch shows the LED's real state again
        // The first four rows start with the LED off. The last three switch it on first, so the
        // click becomes a switch-off, and that must reach the unit as TurnOFFLEDs whatever the
        // alarm.
        QTest::newRow("triggered") << QStringList{"triggered 6 1"} << -1 << "" << 129;
        QTest::newRow("not fitted") << QStringList{"channel-status 6 clear fitted"} << -1 << "" << 164;
        QTest::newRow("NVM alarm, LED off") << QStringList{"channel-status 6 set nvm"} << 0 << "" << 164;
        QTest::newRow("light guide out, LED off")
            << QStringList{"unit-status clear lightguide"} << 1 << "" << 164;
        QTest::newRow("NVM alarm (0x63 with the LED on)")
            << QStringList{"led 6 on", "channel-status 6 set nvm"} << -1 << "TurnOFFLEDs" << 164;
        QTest::newRow("over-temperature, LED on")
            << QStringList{"led 6 on", "channel-status 6 set overtemp"} << -1 << "TurnOFFLEDs" << 164;
        QTest::newRow("triggered, LED on")
            << QStringList{"led 6 on", "triggered 6 1"} << -1 << "TurnOFFLEDs" << 129;
        // The light guide out with an LED on is the interlock's (the panel's own switch-off).
    }

    // The order of steps matters: apply the commands, poll, record the LED state, then clear the
    // log. Only the click's own calls and popups are then left to check.
    void switchRefusalsAndOffAlwaysGoes() {
        QFETCH(QStringList, commands);
        QFETCH(int, popup);
        QFETCH(QString, sent);
        QFETCH(int, shownAfter);
        for (const QString& command : commands) {
            simOk(command);
        }
        panel_->tick(10);
        const bool wasOn = (channel(5).status & rz470::ChannelStatus::LedOn) != 0;
        // Confirms the commands left the LED on exactly in the rows that ran "led 6 on".
        QCOMPARE(wasOn, commands.contains(QStringLiteral("led 6 on")));
        panel_->clearLog();

        // While a popup is up, the switch shows the state the LED is in, not the one refused.
        int shownUnderPopup = -1;
        // Samples the switch picture while the popup is up. The last of the four pictures found is
        // the one recorded.
        panel_->prompts.whileError = [&](uint8_t) {
            for (const int picture : {164, 165, 129, 178}) {
                if (shows(dialog().router().surface().image(), picture, panelX(5), 283)) {
                    shownUnderPopup = picture;
                }
            }
        };
        click(switchAt(5));
        panel_->prompts.whileError = {};
        const QStringList made = panel_->calls();
        // No row may switch on. Each refused case must send nothing, and each LED-on case sends
        // only the off call.
        QVERIFY(!made.contains(QStringLiteral("TurnONLEDs")));
        QCOMPARE(made.contains(QStringLiteral("TurnOFFLEDs")), !sent.isEmpty());
        // Expects either no popup or exactly one, with the row's code.
        QCOMPARE(panel_->prompts.errors, popup < 0 ? QList<uint8_t>{} : QList<uint8_t>{uint8_t(popup)});
        if (popup >= 0) {
            // Pictures 165 and 164 are the on and off states here, chosen by the state recorded
            // before the click.
            QCOMPARE(shownUnderPopup, wasOn ? 165 : 164);
        }
        if (popup == 0) {
            // The refusal changes nothing the panel knows: the channel stays fitted, alarmed.
            QVERIFY(channel(5).status & rz470::ChannelStatus::Fitted);
            QVERIFY(channel(5).status & rz470::ChannelStatus::AlarmMask);
        }
        // No status change follows for the poll to redraw, so the refusal itself must.
        panel_->tick(20);
        QVERIFY(shows(dialog().router().surface().image(), shownAfter, panelX(5), 283));
        QCOMPARE(status().contains(QStringLiteral("unit0.channel6.on=1\n")), wasOn && sent.isEmpty());
    }

    // "100.1" is above full scale, so the level is clamped to 1000 rather than stored as 1001. The
    // final check makes sure 1001 was never sent either.
    void typedTopOfTheRangeIsFullScale() {
        panel_->prompts.entries = {Entry{QStringLiteral("100.1"), true, false}};
        click(valueBox(2));
        QCOMPARE(channel(2).intensity, uint16_t(1000));
        QVERIFY2(status().contains(QStringLiteral("unit0.channel3.intensity=1000")), qPrintable(status()));
        QCOMPARE(storedIntensity(435), 1000);
        QVERIFY(!panel_->callLines().filter(QStringLiteral("SetIntensityLevel(")).join(' ').contains("1001"));
    }

    // The minimum is given in percent: 5 means 50 tenths. From 53, a step down would reach 48, so
    // the level lands on 50. From 998, a step up would reach 1003, so it stops at 1000. From 0
    // with no minimum, it rises to 5.
    void arrowsAtTheEndsOfTheRange_data() {
        QTest::addColumn<int>("minimumPercent");
        QTest::addColumn<QString>("knob");  // the level set at the unit first
        QTest::addColumn<QPoint>("arrowOffset");
        QTest::addColumn<int>("expected");
        QTest::newRow("up from 0 with no minimum") << 0 << "0" << QPoint(40, 170) << 5;
        QTest::newRow("down from m+3 lands on m") << 5 << "53" << QPoint(40, 250) << 50;
        QTest::newRow("up from 998 stops at 100 %") << 5 << "998" << QPoint(40, 170) << 1000;
    }

    void arrowsAtTheEndsOfTheRange() {
        QFETCH(int, minimumPercent);
        QFETCH(QString, knob);
        QFETCH(QPoint, arrowOffset);
        QFETCH(int, expected);
        // "knob 8" addresses panel 7. The tick lets the poll read the new level before the minimum
        // is set in the record.
        simOk(QStringLiteral("knob 8 ") + knob);
        panel_->tick(10);
        channel(7).minIntensityPercent = static_cast<uint16_t>(minimumPercent);
        // Adding an arrow offset to the panel's left edge at height 0 gives the same point as
        // upArrow or downArrow.
        click(QPoint(panelX(7), 0) + arrowOffset);
        QCOMPARE(int(channel(7).intensity), expected);
        QVERIFY2(status().contains(QStringLiteral("unit0.channel8.intensity=%1").arg(expected)),
                 qPrintable(status()));
    }

    // Ten typed letters are cut to the first eight, both in the unit's record and in the profile
    // key Name405.
    void renamingCutsToEightAndStoresByWavelength() {
        panel_->prompts.entries = {Entry{QStringLiteral("ABCDEFGHIJ"), true, false}};
        click(nameField(1));
        QCOMPARE(QByteArray(channel(1).name), QByteArray("ABCDEFGH"));
        QCOMPARE(storedName(405), QStringLiteral("ABCDEFGH"));
    }

    // The answer's third field asks for the wavelength as the name, so panel 1 becomes "405nm".
    // The entry's caption must show the channel's wavelength range.
    void wavelengthAsName() {
        panel_->prompts.entries = {Entry{std::nullopt, true, true}};
        click(nameField(1));
        QCOMPARE(QByteArray(channel(1).name), QByteArray("405nm"));
        QCOMPARE(storedName(405), QStringLiteral("405nm"));
        QCOMPARE(
            panel_->prompts.entriesShown.value(0).caption,
            QStringLiteral("WaveLength Range: %1-%2nm").arg(channel(1).rangeLow).arg(channel(1).rangeHigh));
    }

    // A name changed while the entry is open (by a script) stays after Cancel or an unchanged
    // OK; an unchanged long name is not cut to eight either.
    void cancelOrUnchangedOkLeavesTheName_data() {
        // Every row except one first renames panel 1 through a second ChannelActions. The row with
        // an empty opening keeps the unit's own ten-letter "Violet 405".
        QTest::addColumn<QString>("opening");  // empty: the unit's own "Violet 405"
        QTest::addColumn<Entry>("answer");
        QTest::addColumn<bool>("renamedMeanwhile");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Cancel") << "Violet" << Entry{std::nullopt, false, false} << true
                                << QByteArray("Script") << "Script";
        QTest::newRow("OK unchanged")
            << "Violet" << Entry{std::nullopt, true, false} << true << QByteArray("Script") << "Script";
        // An unchanged OK on the unit's long name must neither cut it nor write a profile key, so
        // the stored value stays absent.
        QTest::newRow("OK unchanged on a long unit name")
            << "" << Entry{std::nullopt, true, false} << false << QByteArray("Violet 405") << "<absent>";
        // A typed name wins over the rename made while the entry was open.
        QTest::newRow("typed") << "Violet" << Entry{QStringLiteral("Mine"), true, false} << true
                               << QByteArray("Mine") << "Mine";
    }

    void cancelOrUnchangedOkLeavesTheName() {
        QFETCH(QString, opening);
        QFETCH(Entry, answer);
        QFETCH(bool, renamedMeanwhile);
        QFETCH(QByteArray, name);
        QFETCH(QString, stored);
        // This second ChannelActions works on the dialog's own session and settings, so its Rename
        // changes the same record and profile that the clicked entry uses.
        ChannelActions actions(dialog().session(), dialog().settings());
        if (!opening.isEmpty()) {
            // Requires that the opening rename took effect, so the rest of the row starts from a
            // known name.
            QVERIFY(actions.Rename(1, opening).changed());
        }
        panel_->prompts.entries = {answer};
        if (renamedMeanwhile) {
            // The hook captures actions by reference. It is removed right after the click, before
            // actions goes out of scope.
            panel_->prompts.whileEntryOpen = [&actions](QDialog&) { actions.Rename(1, QStringLiteral("Script")); };
        }
        click(nameField(1));
        panel_->prompts.whileEntryOpen = {};
        QCOMPARE(panel_->prompts.entriesShown.value(0).fieldText,
                 opening.isEmpty() ? QStringLiteral("Violet 405") : opening);
        QCOMPARE(QByteArray(channel(1).name), name);
        QCOMPARE(storedName(405), stored);
    }

    // The long name is set both at the simulated unit and in the record. No entry answer is
    // scripted here, so the rename is the cancelled one the test names, and all sixteen characters
    // must remain.
    void longUnitNameSurvivesACancelledRename() {
        simOk(QStringLiteral("name 2 AVeryLongName123"));
        std::strcpy(channel(2).name, "AVeryLongName123");
        click(nameField(2));
        QCOMPARE(QByteArray(channel(2).name), QByteArray("AVeryLongName123"));
    }

    // Channel 9 (panel 8) is marked as not fitted. Renaming it must still store Name635, but the
    // pixels of its name area must not change from the copy taken before the click.
    void unfittedChannelIsRenamedButNotDrawn() {
        simOk(QStringLiteral("channel-status 9 clear fitted"));
        panel_->tick(10);
        dialog().router().PaintScreen();
        const QImage before = dialog().router().surface().image().copy(panelX(8), 25, 156, 60);
        panel_->prompts.entries = {Entry{QStringLiteral("Hidden"), true, false}};
        click(nameField(8));
        QCOMPARE(storedName(635), QStringLiteral("Hidden"));
        QCOMPARE(dialog().router().surface().image().copy(panelX(8), 25, 156, 60), before);
    }
};

QTEST_MAIN(ChannelActionsTest)
#include "tst_channelactions.moc"
