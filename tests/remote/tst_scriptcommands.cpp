// The command layer on the started panel and the simulated unit: every read and act, the
// refusals a click meets, the demo loop and "Allow scripting", who each event names, and the
// screen drawing a scripted change at once.
#include "CDemo.h"
#include "MainScreenLayout.h"
#include "PanelSettings.h"
#include "ScriptCommands.h"
#include "ScriptedPanelTest.h"
#include "SettingsKeys.h"
#include "SurfaceChecks.h"
#include "WindowMenu.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Act = std::function<ScriptReply(ScriptCommands&)>;
// Registering Act as a metatype lets a std::function be used as a QTest data column through
// addColumn<Act> and QFETCH.
Q_DECLARE_METATYPE(Act)

namespace {

// A ChannelChanged as "3 on=1 level=455 name=DAPI by=script".
QString Describe(const QList<QVariant>& event) {
    // Turns one ChannelChanged spy entry into text. The five arguments are the channel number, on
    // as 1 or 0, the level, the name, and who made the change.
    return QStringLiteral("%1 on=%2 level=%3 name=%4 by=%5")
        .arg(event[0].toInt())
        .arg(event[1].toBool() ? 1 : 0)
        .arg(event[2].toInt())
        .arg(event[3].toString(), event[4].toString());
}

// Describes every spy entry in the order the signals arrived and leaves the spy as it is.
QStringList Described(const QSignalSpy& spy) {
    QStringList lines;
    for (const QList<QVariant>& event : spy) {
        lines << Describe(event);
    }
    return lines;
}

}  // namespace

// The tests run against the started panel and the simulated unit. simOk sends a command to the
// simulator, simField reads one of its fields as text, and readBack lets the panel read the unit
// again.
class ScriptCommandsTest : public ScriptedPanelTest {
    Q_OBJECT

private:
    // Keeps only calls whose names start with "Set" or "Turn" from the panel's call log, so reads
    // are left out. An empty result means no act reached the unit.
    QStringList unitCommandsSent() {
        QStringList sent;
        for (const QString& name : panel_->calls()) {
            if (name.startsWith(QLatin1String("Set")) || name.startsWith(QLatin1String("Turn"))) {
                sent << name;
            }
        }
        return sent;
    }

private slots:
    // For each of the nine channels, the Status entry must match the simulated unit field by
    // field. Channel(c) must return the same object, so the two reads cannot disagree. Channels
    // are numbered 1 to 9 and sit at index c - 1.
    void statusReadsTheUnitAsThePanelHoldsIt() {
        const QJsonObject status = commands().Status();
        QCOMPARE(status.value("connected").toBool(), true);
        QCOMPARE(status.value("model").toString(), simField("identifier"));
        QVERIFY(status.value("serial").toString().endsWith(QStringLiteral("00042")));
        QCOMPARE(status.value("versions").toObject().value("unit").toString(), QStringLiteral("1.4.0"));
        QCOMPARE(status.value("lightGuide").toBool(), true);
        QCOMPARE(status.value("knobLock").toBool(), false);
        QCOMPARE(status.value("scriptingAllowed").toBool(), true);
        QCOMPARE(status.value("demoLoop").toBool(), false);
        const QJsonArray channels = status.value("channels").toArray();
        QCOMPARE(channels.size(), 9);
        for (int c = 1; c <= 9; ++c) {
            const QJsonObject channel = channels[c - 1].toObject();
            const QString key = QStringLiteral("channel%1.").arg(c);
            QCOMPARE(channel.value("channel").toInt(), c);
            QCOMPARE(QString::number(channel.value("wavelength").toInt()), simField(key + "wavelength"));
            QCOMPARE(QString::number(channel.value("level").toInt()), simField(key + "intensity"));
            // The simulator reports the switch as the text "1" or "0".
            QCOMPARE(channel.value("on").toBool(), simField(key + "on") == QLatin1String("1"));
            QCOMPARE(channel.value("name").toString(), simField(key + "name"));
            QCOMPARE(commands().Channel(c).value.toObject(), channel);
        }
    }

    void readsOfTablesFavouritesAndErrors() {
        simOk("knob 2 0");
        // The grouping table and both trigger tables hold one entry for each of the nine channels.
        QCOMPARE(commands().Grouping().value("groups").toArray().size(), 9);
        QCOMPARE(commands().Trigger().value("timeouts").toArray().size(), 9);
        QCOMPARE(commands().Trigger().value("sequence").toArray().size(), 9);

        QVERIFY(commands().Favourites().isEmpty());
        // Favourites lists the stored names and nothing else, so the slot number 3 does not show
        // in the result.
        dialog().settings().SetFavourite(3, FavouriteGrouping{QStringLiteral("Four blues"), 0, 1});
        QCOMPARE(commands().Favourites(), QStringList{QStringLiteral("Four blues")});

        QVERIFY(commands().Errors().isEmpty());
        // The simulator's over-temperature state on channel 2 reaches Errors and the channel's
        // alarm field only after the panel reads the unit again.
        simOk("channel-status 2 set overtemp");
        readBack();
        QVERIFY(!commands().Errors().isEmpty());
        QCOMPARE(commands().Channel(2).value.toObject().value("alarm").toInt(), 0x80);
    }

    // Each row is out of range. Channel 0 or 10 is refused, as is an empty list or a list with one
    // bad channel among good ones. So are a negative or NaN level, a nine-character name, mode 3,
    // group 7, a timeout of -1 or 65536, sequence step 10, and an empty favourite name.
    void channelsOutsideOneToNineAreUsage_data() {
        QTest::addColumn<Act>("act");
        QTest::newRow("channel 0") << Act([](ScriptCommands& c) { return c.Channel(0); });
        QTest::newRow("channel 10") << Act([](ScriptCommands& c) { return c.Channel(10); });
        QTest::newRow("on 0") << Act([](ScriptCommands& c) { return c.Switch({0}, true); });
        QTest::newRow("on nothing") << Act([](ScriptCommands& c) { return c.Switch({}, true); });
        QTest::newRow("off 3 10") << Act([](ScriptCommands& c) { return c.Switch({3, 10}, false); });
        QTest::newRow("level -1 %") << Act([](ScriptCommands& c) { return c.SetLevel({3}, -1); });
        QTest::newRow("level nan") << Act([](ScriptCommands& c) { return c.SetLevel({3}, std::nan("")); });
        QTest::newRow("name too long") << Act([](ScriptCommands& c) { return c.Rename(3, "ninechars"); });
        QTest::newRow("grouping mode 3") << Act([](ScriptCommands& c) { return c.SetGroupingMode(3); });
        QTest::newRow("group 7") << Act([](ScriptCommands& c) { return c.SetGroup(3, 7); });
        QTest::newRow("timeout -1") << Act([](ScriptCommands& c) { return c.SetTimeout(3, -1); });
        QTest::newRow("timeout 65536") << Act([](ScriptCommands& c) { return c.SetTimeout(3, 65536); });
        QTest::newRow("sequence 10") << Act([](ScriptCommands& c) { return c.SetSequence(3, 10); });
        QTest::newRow("load no name") << Act([](ScriptCommands& c) { return c.LoadFavourite(QString()); });
    }

    // Every row must give kUsage with nothing sent to the unit. In "off 3 10" this holds even
    // though channel 3 is valid, so the whole request is checked before anything is sent.
    void channelsOutsideOneToNineAreUsage() {
        QFETCH(Act, act);
        const ScriptReply reply = act(commands());
        QVERIFY(!reply.ok);
        QCOMPARE(reply.kind, scripterrors::kUsage);
        QVERIFY(unitCommandsSent().isEmpty());
    }

    // Each row runs one act and checks one simulator field. Levels are sent in tenths of a
    // percent: 45.5 becomes 455, and 100.1 becomes 1000, full scale. For a list, only its last
    // channel is checked.
    void actsReachTheUnit_data() {
        QTest::addColumn<Act>("act");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("on 3") << Act([](ScriptCommands& c) { return c.Switch({3}, true); }) << "channel3.on"
                              << "1";
        QTest::newRow("on 2 7") << Act([](ScriptCommands& c) {
            return c.Switch({2, 7}, true);
        }) << "channel7.on"
                                << "1";
        QTest::newRow("level 3 45.5")
            << Act([](ScriptCommands& c) { return c.SetLevel({3}, 45.5); }) << "channel3.intensity"
            << "455";
        QTest::newRow("level 1 9 0") << Act([](ScriptCommands& c) {
            return c.SetLevel({1, 9}, 0);
        }) << "channel9.intensity"
                                     << "0";
        QTest::newRow("level 100.1 is full scale")
            << Act([](ScriptCommands& c) { return c.SetLevel({6}, 100.1); }) << "channel6.intensity"
            << "1000";
        // In mode 2, putting channel 3 into group 4 makes the group4 field list channel 3 first,
        // followed by eight zeros.
        QTest::newRow("grouping mode 2, group 3 4") << Act([](ScriptCommands& c) {
            c.SetGroupingMode(2);
            return c.SetGroup(3, 4);
        }) << "group4"
                                                    << "3,0,0,0,0,0,0,0,0";
        // The ttlTimeout and ttlSequence fields hold one value per channel in channel order, so
        // channel 3's timeout is the third entry and channel 5's step the fifth.
        QTest::newRow("timeout 3 12")
            << Act([](ScriptCommands& c) { return c.SetTimeout(3, 12); }) << "ttlTimeout"
            << "0,0,12,0,0,0,0,0,0";
        QTest::newRow("sequence 5 2")
            << Act([](ScriptCommands& c) { return c.SetSequence(5, 2); }) << "ttlSequence"
            << "0,0,0,0,2,0,0,0,0";
    }

    void actsReachTheUnit() {
        QFETCH(Act, act);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const ScriptReply reply = act(commands());
        QVERIFY2(reply.ok, qPrintable(reply.message));
        QCOMPARE(simField(field), value);
    }

    // Three channels at 30 % must go in a single SetIntensityLevel call, and each ends at 300. The
    // setting is looked up by the channel's wavelength, not by its number.
    void levelsOfSeveralChannelsGoInOneSend() {
        QVERIFY(commands().SetLevel({1, 4, 8}, 30).ok);
        QCOMPARE(unitCommandsSent(), QStringList{QStringLiteral("SetIntensityLevel")});
        for (const char* field : {"channel1.intensity", "channel4.intensity", "channel8.intensity"}) {
            QCOMPARE(simField(field), QStringLiteral("300"));
        }
        // Stored as a typed level is, by wavelength.
        QCOMPARE(dialog().settings().ChannelIntensity(simField("channel4.wavelength").toUShort()),
                 std::optional<uint16_t>(300));
    }

    // The first switch and read leave channel 3 on. The off and on that follow come before any
    // read, and the unit must end on, as the last request asked.
    void offThenOnAgainBeforeTheReadStillSwitchesOn() {
        QVERIFY(commands().Switch({3}, true).ok);
        readBack();
        QVERIFY(commands().Switch({3}, false).ok);
        QVERIFY(commands().Switch({3}, true).ok);
        readBack();
        QCOMPARE(simField("channel3.on"), QStringLiteral("1"));
    }

    // Both transports rename through here: a name is kept as written or refused before anything
    // is stored, never mangled after an ok.
    void namesAreKeptAsWrittenOrRefused_data() {
        // An empty refusal means the name must be accepted. Otherwise it is the exact usage
        // message, which names the first offending character as U+ and four hex digits.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");

        const QString control =
            QStringLiteral("a name cannot hold control, line-break or text-direction characters (%1)");
        QTest::newRow("Latin-1") << QString::fromUtf8("Gr\xC3\xBCn \xC2\xB5") << QString();
        QTest::newRow("forged protocol lines") << "a\nok\nb" << control.arg("U+000A");
        QTest::newRow("escape sequence") << "\x1b[2J" << control.arg("U+001B");
        QTest::newRow("CR") << "a\rb" << control.arg("U+000D");
        QTest::newRow("BEL") << "a\a" << control.arg("U+0007");
        QTest::newRow("DEL") << "a\x7f" << control.arg("U+007F");
        QTest::newRow("tab") << "a\tb" << control.arg("U+0009");
        // Characters beyond ASCII, such as NEL, the line separator and the right-to-left override,
        // are refused in the same way as the ASCII control characters.
        QTest::newRow("NEL") << "a" + QString(QChar(0x85)) << control.arg("U+0085");
        QTest::newRow("line separator") << "a" + QString(QChar(0x2028)) << control.arg("U+2028");
        QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + "abc" << control.arg("U+202E");
        QTest::newRow("Greek, never ?mega") << QString::fromUtf8("\xCE\xA9mega")
                                            << QString::fromUtf8(
                                                   "a name can hold only Latin-1 characters, "
                                                   "not \"\xCE\xA9\" (U+03A9)");
        // Refused for what it holds before its length is looked at.
        QTest::newRow("long with a newline") << "abcdefghij\n" << control.arg("U+000A");
    }

    // The wavelength is read first because names are stored by wavelength. A refusal must leave
    // the shown name as before, store nothing (ChannelName stays an empty QString), and send no
    // ChannelChanged.
    void namesAreKeptAsWrittenOrRefused() {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        const uint16_t wavelength = simField("channel3.wavelength").toUShort();
        const QString before = commands().Channel(3).value.toObject().value("name").toString();
        QSignalSpy events(&commands(), &ScriptCommands::ChannelChanged);

        const ScriptReply reply = commands().Rename(3, name);
        if (refusal.isEmpty()) {
            QVERIFY(reply.ok);
            QCOMPARE(commands().Channel(3).value.toObject().value("name").toString(), name);
            QCOMPARE(dialog().settings().ChannelName(wavelength), name);
            return;
        }
        QCOMPARE(reply.kind, scripterrors::kUsage);
        QCOMPARE(reply.message, refusal);
        QCOMPARE(commands().Channel(3).value.toObject().value("name").toString(), before);
        QCOMPARE(dialog().settings().ChannelName(wavelength), QString());
        QCOMPARE(events.count(), 0);
    }

    void allOffAndRenameAndLoad() {
        QVERIFY(commands().Switch({2, 5}, true).ok);
        readBack();
        // AllOff is checked against the simulator straight away, with no read in between.
        QVERIFY(commands().AllOff().ok);
        QCOMPARE(simField("channel2.on"), QStringLiteral("0"));
        QCOMPARE(simField("channel5.on"), QStringLiteral("0"));

        QVERIFY(commands().Rename(3, QStringLiteral("DAPI")).ok);
        QCOMPARE(commands().Channel(3).value.toObject().value("name").toString(), QStringLiteral("DAPI"));
        QCOMPARE(dialog().settings().ChannelName(simField("channel3.wavelength").toUShort()),
                 QStringLiteral("DAPI"));

        // Entry i is the group of channel i + 1: channels 1 and 2 are in group 1, channel 3 in
        // group 2 and channel 9 in group 4. After loading, group1 lists 1,2 and group4 lists 9.
        std::array<uint8_t, 9> groups{1, 1, 2, 0, 0, 0, 0, 0, 4};
        dialog().settings().SetFavourite(
            2, FavouriteGrouping{QStringLiteral("Pairs"), PanelSettings::PackGroups(groups), 1});
        // An unknown favourite name gives kNotFound, not kUsage.
        const ScriptReply missing = commands().LoadFavourite(QStringLiteral("Nothing"));
        QCOMPARE(missing.kind, scripterrors::kNotFound);
        QVERIFY(commands().LoadFavourite(QStringLiteral("Pairs")).ok);
        QCOMPARE(commands().Grouping().value("mode").toInt(), 1);
        QCOMPARE(simField("group1"), QStringLiteral("1,2,0,0,0,0,0,0,0"));
        QCOMPARE(simField("group4"), QStringLiteral("9,0,0,0,0,0,0,0,0"));
        // Grouping off, as choosing the mode in force again turns it off on the screen.
        QVERIFY(commands().SetGroupingMode(0).ok);
        QCOMPARE(commands().Grouping().value("mode").toInt(), 0);
        QCOMPARE(simField("group1"), QStringLiteral("0,0,0,0,0,0,0,0,0"));
    }

    // Each row prepares the simulator, runs one act and expects the panel's own refusal text word
    // for word. With two channels, the first refused channel ends the act: channel 3 for {2, 3},
    // and channel 7 for {7, 8}, where nothing is sent for 8.
    void refusalsOfAClick_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<Act>("act");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const Act on3 = [](ScriptCommands& c) { return c.Switch({3}, true); };
        QTest::newRow("light guide out") << QStringList{"unit-status clear lightguide"} << on3 << "refused"
                                         << "Light Guide not inserted";
        QTest::newRow("alarm") << QStringList{"channel-status 3 set current"} << on3 << "refused"
                               << "AlarmActive on LED, Proceed to maintenance screen";
        QTest::newRow("triggered") << QStringList{"triggered 3 1"} << on3 << "refused"
                                   << "LED 3 is triggered";
        QTest::newRow("not fitted") << QStringList{"channel-status 3 clear fitted"} << on3 << "refused"
                                    << "LED 3 is not fitted";
        QTest::newRow("level of a channel not fitted")
            << QStringList{"channel-status 3 clear fitted"} << Act([](ScriptCommands& c) {
                   return c.SetLevel({2, 3}, 20);
               })
            << "refused"
            << "LED 3 is not fitted";
        // 2 % is below the minimum. A level takes 0 or 5.0 to 100.0 %.
        QTest::newRow("level below the minimum")
            << QStringList{} << Act([](ScriptCommands& c) { return c.SetLevel({4}, 2); }) << "refused"
            << "LED 4 takes 0 or 5.0 to 100.0 %";
        QTest::newRow("group above the mode's limit")
            << QStringList{} << Act([](ScriptCommands& c) { return c.SetGroup(3, 1); }) << "refused"
            << "grouping mode 0 takes groups 0 to 0";
        QTest::newRow("second of two refused stops there")
            << QStringList{"triggered 7 1"} << Act([](ScriptCommands& c) {
                   return c.Switch({7, 8}, true);
               })
            << "refused"
            << "LED 7 is triggered";
    }

    // The read after the setup lets the panel see the prepared state. Clearing the log then limits
    // unitCommandsSent to calls the act itself made.
    void refusalsOfAClick() {
        QFETCH(QStringList, setup);
        QFETCH(Act, act);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        for (const QString& command : setup) {
            simOk(command);
        }
        readBack();
        panel_->clearLog();
        const ScriptReply reply = act(commands());
        QVERIFY(!reply.ok);
        QCOMPARE(reply.kind, kind);
        QCOMPARE(reply.message, message);
        QVERIFY(unitCommandsSent().isEmpty());
        // Never a dialog or a popup for a script.
        QVERIFY(panel_->prompts.modalsShown.isEmpty());
        QVERIFY(panel_->prompts.shown.isEmpty());
        QVERIFY(panel_->prompts.errors.isEmpty());
    }

    // The simulator is made to fail DeviceActive, so the act reports kAbsent while Status still
    // says connected. The failure is turned off again at the end.
    void aUnitThatDoesNotAnswerIsAbsent() {
        simOk("fail DeviceActive 1000");
        const ScriptReply reply = commands().Switch({3}, true);
        QCOMPARE(reply.kind, scripterrors::kAbsent);
        QVERIFY(commands().Status().value("connected").toBool());
        simOk("fail DeviceActive 0");
    }

    void demoLoopAndScriptingOffRefuseActsButNotReads_data() {
        QTest::addColumn<bool>("demoLoop");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // When the demo loop runs and scripting is off, the "off" refusal is given before the
        // "busy" one.
        QTest::newRow("demo loop runs") << true << true << "busy"
                                        << "busy: demo loop";
        QTest::newRow("scripting off") << false << false << "off"
                                       << "scripting is off";
        QTest::newRow("both: off first") << true << false << "off"
                                         << "scripting is off";
    }

    void demoLoopAndScriptingOffRefuseActsButNotReads() {
        QFETCH(bool, demoLoop);
        QFETCH(bool, allowed);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // The demo loop is made to appear running by setting m_running directly. The tick lets the
        // command layer pick it up. The flag is cleared at the end of the test.
        dialog().demoLoop().sequence().m_running = demoLoop ? 1 : 0;
        commands().SetScriptingAllowed(allowed);
        panel_->tick();
        QCOMPARE(commands().Status().value("demoLoop").toBool(), demoLoop);
        QCOMPARE(commands().Status().value("scriptingAllowed").toBool(), allowed);
        // All nine acts must give the same refusal, while a read such as Channel(3) still
        // succeeds.
        const std::vector<Act> acts{
            [](ScriptCommands& c) { return c.Switch({3}, true); },
            [](ScriptCommands& c) { return c.SetLevel({3}, 10); },
            [](ScriptCommands& c) { return c.AllOff(); },
            [](ScriptCommands& c) { return c.Rename(3, "x"); },
            [](ScriptCommands& c) { return c.SetGroupingMode(1); },
            [](ScriptCommands& c) { return c.SetGroup(3, 0); },
            [](ScriptCommands& c) { return c.LoadFavourite("x"); },
            [](ScriptCommands& c) { return c.SetTimeout(3, 5); },
            [](ScriptCommands& c) { return c.SetSequence(3, 1); },
        };
        for (const Act& act : acts) {
            const ScriptReply reply = act(commands());
            QCOMPARE(reply.kind, kind);
            QCOMPARE(reply.message, message);
        }
        QVERIFY(unitCommandsSent().isEmpty());
        QVERIFY(commands().Channel(3).ok);
        dialog().demoLoop().sequence().m_running = 0;
    }

    // The item is found by its exact text. It must be checkable and checked by default. Triggering
    // it turns scripting off, sends one change signal and stores 0. The -1 default of readInt
    // shows whether the value was written at all.
    void allowScriptingIsAWindowMenuItemStoredInTheSettings() {
        QMenu* menu = dialog().windowMenu().popupMenu();
        QVERIFY(menu != nullptr);
        QAction* item = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String(WindowMenu::kAllowScriptingText)) {
                item = action;
            }
        }
        QVERIFY(item != nullptr);
        QVERIFY(item->isCheckable());
        QVERIFY(item->isChecked());  // by default
        QSignalSpy changed(&commands(), &ScriptCommands::ScriptingAllowedChanged);
        item->trigger();
        QVERIFY(!commands().scriptingAllowed());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(panel_->profile().readInt(settings::kScriptingSection, settings::kAllowScriptingValue, -1),
                 0);
        // aboutToShow brings the check mark into line with the current state before the menu would
        // open.
        emit menu->aboutToShow();
        QVERIFY(!item->isChecked());
        QCOMPARE(commands().Switch({3}, true).kind, scripterrors::kOff);
        // The system command turns scripting back on, and both the check mark and the stored 1
        // follow at once.
        dialog().windowMenu().HandleSystemCommand(WindowMenu::kAllowScripting);
        QVERIFY(commands().scriptingAllowed());
        QVERIFY(item->isChecked());
        QCOMPARE(panel_->profile().readInt(settings::kScriptingSection, settings::kAllowScriptingValue, -1),
                 1);
    }

    void eventsNameWhoChangedTheChannel() {
        QSignalSpy events(&commands(), &ScriptCommands::ChannelChanged);
        const QString name3 = simField("channel3.name");

        // A script's level shows at once; its switch with the read that brings it back.
        QVERIFY(commands().SetLevel({3}, 45.5).ok);
        QVERIFY(commands().Switch({3}, true).ok);
        readBack();
        // A click on the panel: LED 5's switch, then LED 5's up arrow.
        const int x5 = mainlayout::PanelLeft(4);
        click(QPoint(x5 + 70, 310));
        readBack();
        click(QPoint(x5 + 40, 170));
        readBack();
        // A knob turned at the unit.
        simOk("knob 6 700");
        readBack();
        const QString name5 = simField("channel5.name");
        const QString name6 = simField("channel6.name");
        QCOMPARE(Described(events), (QStringList{"3 on=0 level=455 name=" + name3 + " by=script",
                                                 "3 on=1 level=455 name=" + name3 + " by=script",
                                                 "5 on=1 level=500 name=" + name5 + " by=panel",
                                                 "5 on=1 level=505 name=" + name5 + " by=panel",
                                                 "6 on=0 level=700 name=" + name6 + " by=unit"}));
    }

    // An over-temperature on channel 4 raises its alarm (0x80) and the unit's (0x1). After the
    // channel clears and the unit's alarm is set there, only channel 4's clear is told, so there
    // are three events.
    void alarmEventsAndTheUnitsOwn() {
        QSignalSpy alarms(&commands(), &ScriptCommands::AlarmChanged);
        simOk("channel-status 4 set overtemp");
        readBack();
        simOk("channel-status 4 clear overtemp");
        simOk("unit-status set alarm");
        readBack();
        // A channel's alarm raises the unit's own; the unit's stays while it is set there.
        QCOMPARE(alarms.size(), 3);
        QCOMPARE(alarms[0], (QList<QVariant>{4, true, 0x80u}));
        QCOMPARE(alarms[1], (QList<QVariant>{0, true, 0x1u}));
        QCOMPARE(alarms[2], (QList<QVariant>{4, false, 0u}));
    }

    // The scripted level and name must change the surface at once and leave the screen current
    // without a tick. Slider value is 1000 minus the level, so 455 gives 545. Sliders are
    // zero-based, so index 2 and 4 are channels 3 and 5.
    void aScriptedChangeIsOnScreenAtOnce() {
        QVERIFY(screenIsCurrent());
        const QImage before = surface().copy();
        QVERIFY(commands().SetLevel({3, 5}, 45.5).ok);
        QVERIFY(commands().Rename(3, QStringLiteral("DAPI")).ok);
        QVERIFY(surface() != before);
        QVERIFY(screenIsCurrent());
        QCOMPARE(dialog().slider(2).value(), 1000 - 455);
        QCOMPARE(dialog().slider(4).value(), 1000 - 455);

        // The switch shows the state asked for, as a released click does, before the unit is read.
        const QImage off = surface().copy();
        QVERIFY(commands().Switch({3}, true).ok);
        const int x3 = mainlayout::PanelLeft(2);
        // This 140 × 50 box is the third panel's switch. It must change before readBack, in the
        // way a released click changes it.
        const QRect switchBox(x3, 283, 140, 50);
        QVERIFY(surface().copy(switchBox) != off.copy(switchBox));
        readBack();
        QVERIFY(screenIsCurrent());
    }

    // Each row sets a grouping mode first and opens the given screen. The act must then redraw
    // that screen straight away.
    void aScriptedTableChangeIsOnTheScreenShowingIt_data() {
        QTest::addColumn<int>("mode");  // grouping mode set first
        QTest::addColumn<ScreenState>("screen");
        QTest::addColumn<Act>("act");
        QTest::newRow("grouping mode")
            << 0 << ScreenState::Grouping(0) << Act([](ScriptCommands& c) { return c.SetGroupingMode(1); });
        QTest::newRow("group of the opened LED")
            << 1 << ScreenState::Grouping(0) << Act([](ScriptCommands& c) { return c.SetGroup(1, 3); });
        QTest::newRow("group of another LED")
            << 1 << ScreenState::Grouping(2) << Act([](ScriptCommands& c) { return c.SetGroup(6, 2); });
        QTest::newRow("timeout") << 0 << ScreenState::Trigger(4)
                                 << Act([](ScriptCommands& c) { return c.SetTimeout(5, 7); });
        QTest::newRow("sequence step")
            << 0 << ScreenState::Trigger(0) << Act([](ScriptCommands& c) { return c.SetSequence(8, 2); });
    }

    void aScriptedTableChangeIsOnTheScreenShowingIt() {
        QFETCH(int, mode);
        QFETCH(ScreenState, screen);
        QFETCH(Act, act);
        QVERIFY(commands().SetGroupingMode(mode).ok);
        dialog().router().ChangeScreen(screen);
        const QImage before = surface().copy();
        const ScriptReply reply = act(commands());
        QVERIFY2(reply.ok, qPrintable(reply.message));
        QVERIFY(surface() != before);
        QVERIFY(screenIsCurrent());
    }

    // The tick that finds the unit gone keeps its message up until someone clicks: meanwhile every
    // request is answered at once, and nothing shows a LED lit that nobody can see any more.
    void whileTheLostUnitIsToldEveryRequestIsAnsweredAtOnce() {
        // The first switch and read leave channel 3 lit, so the test can check that nothing still
        // shows it lit once the unit is gone.
        QVERIFY(commands().Switch({3}, true).ok);
        readBack();
        QCOMPARE(simField("channel3.on"), QStringLiteral("1"));
        bool asked = false;
        bool queued = false;
        bool queuedRan = false;
        bool ranAtOnce = false;
        QList<ScriptReply> acts;
        QJsonObject status;
        ScriptReply channel;
        bool switchShownOff = false;
        bool screenCurrent = false;
        // A command that came just before, waiting for the tick to end, is answered too.
        connect(&dialog().session(), &UnitSession::TickStarting, this, [&] {
            if (!queued) {
                queued = true;
                QVERIFY(commands().RunWhenIdle([&queuedRan] { queuedRan = true; }));
            }
        });
        panel_->prompts.whileShown = [&](const ScriptedPrompts::Shown& shown) {
            // Only the first box with "Not Found" in its title is handled. Every other prompt
            // returns at once.
            if (asked || !shown.title.contains(QLatin1String("Not Found"))) {
                return;
            }
            asked = true;
            QVERIFY(dialog().session().inTick());
            // The queued command must run inside the message box's own event loop, while the tick
            // has not yet ended.
            QTRY_VERIFY(queuedRan);  // within the message box's own loop
            QVERIFY(commands().RunWhenIdle([&ranAtOnce] { ranAtOnce = true; }));
            // Every act asked while the loss is on screen must give kAbsent straight away.
            acts << commands().Switch({3}, false) << commands().SetLevel({3}, 50) << commands().AllOff()
                 << commands().Rename(3, QStringLiteral("Gone")) << commands().SetGroup(3, 1);
            status = commands().Status();
            channel = commands().Channel(3);
            const int x0 = mainlayout::PanelLeft(2);
            // The third panel's switch picture must show off once the unit is lost, even though
            // channel 3 was last seen lit.
            switchShownOff =
                surfacechecks::shows(surface(), mainlayout::kSwitch.picture, x0, mainlayout::kSwitch.place.y);
            screenCurrent = screenIsCurrent();
        };
        // The simulated unit is unplugged, and one tick runs so the session finds it missing and
        // shows the message box.
        simOk("unplug 0");
        panel_->tick();
        QVERIFY(asked);
        QVERIFY(queuedRan);
        QVERIFY(ranAtOnce);
        for (const ScriptReply& reply : acts) {
            QCOMPARE(reply.kind, scripterrors::kAbsent);
            QCOMPARE(reply.message, QStringLiteral("no unit answers"));
        }
        QCOMPARE(status.value("connected").toBool(), false);
        for (const QJsonValue& each : status.value("channels").toArray()) {
            QVERIFY(!each.toObject().value("on").toBool());
        }
        QCOMPARE(channel.kind, scripterrors::kAbsent);
        QVERIFY(switchShownOff);
        QVERIFY(screenCurrent);
    }

    // In a ValuesRead handler, a direct act is refused as busy. The three commands queued there
    // run in order only after the tick ends, and never inside a tick. The last one sets 30 %,
    // which is 300.
    void aCommandInsideATickWaitsForItsEnd() {
        QStringList order;
        bool ranInside = false;
        bool refusedInside = false;
        bool queued = false;
        connect(&dialog().session(), &UnitSession::ValuesRead, this, [&] {
            if (queued) {
                return;
            }
            queued = true;
            refusedInside = commands().SetLevel({3}, 10).kind == scripterrors::kBusy;
            for (int i = 1; i <= 3; ++i) {
                // i is captured by value so that each closure records its own number and level.
                QVERIFY(commands().RunWhenIdle([&, i] {
                    ranInside = ranInside || dialog().session().inTick();
                    order << QString::number(i);
                    commands().SetLevel({3}, 10.0 * i);
                }));
            }
        });
        panel_->tick(11);
        QVERIFY(order.isEmpty());  // no tick ended with an event loop in between
        // QTRY runs the event loop until the three queued commands have run in the order they were
        // queued.
        QTRY_COMPARE(order, (QStringList{"1", "2", "3"}));
        QVERIFY(refusedInside);
        QVERIFY(!ranInside);
        QCOMPARE(simField("channel3.intensity"), QStringLiteral("300"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot of this class as a test.
QTEST_MAIN(ScriptCommandsTest)
#include "tst_scriptcommands.moc"
