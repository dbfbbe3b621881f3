// The real main dialog on the simulated unit: finding the unit, the full read, the poll rhythm,
// losing the unit and closing.
#include "RecordingRedraws.h"
#include "SettingsKeys.h"
#include "SimulatedPanel.h"
#include "UnitSessionTestAccess.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected text of the first prompt when the unit keeps its grouping after the panel tries to
// clear it; compared verbatim, so it must match the dialog's message exactly.
const QString kNotCleared = QStringLiteral("Unabled to Clear Grouping! Exiting Application!");

// GetGroupingEnabled that reports mode 2 once and then fails, or always reports 2.
int g_groupingReads = 0;
// Starts by reporting mode 2 with success when the counter is 0, then returns 0 on every later
// call and leaves mode untouched. The counter is global, so the test resets g_groupingReads to 0
// before installing this reader.
int RZ470_CALL GroupingReadOnlyOnce(RZ470Word, RZ470Byte* mode) {
    if (g_groupingReads++ > 0) {
        return 0;
    }
    *mode = 2;
    return 1;
}

// Reports mode 2 with success on every call, so any check after a refused clear still sees the
// unit grouped.
int RZ470_CALL GroupingReadAnswering(RZ470Word, RZ470Byte* mode) {
    *mode = 2;
    return 1;
}

// Both calls were made, and a before b.
void verifyCalledBefore(const QStringList& made, const char* a, const char* b) {
    // indexOf gives the first occurrence of each name, so a later repeat of either call does not
    // affect the order check. A call that was never made gives -1 and fails the check, and the
    // joined log is printed.
    const int first = made.indexOf(QLatin1String(a));
    const int second = made.indexOf(QLatin1String(b));
    QVERIFY2(first >= 0 && second >= 0 && first < second, qPrintable(made.join(' ')));
}

const QString kNotFound =
    QStringLiteral("ORVANE Device Not Found, please connect and power on and restart Control Panel.");
const QString kSaveQuestion = QStringLiteral("Would you like to save settings on exit?");
// Channel index c maps to kWavelengths[c]; storeNames and the intensity checks build their profile
// keys from these nine values, one per channel.
const QList<uint16_t> kWavelengths = {365, 405, 435, 470, 500, 525, 550, 580, 635};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private:
    // Lives for the whole test case; initTestCase points the simulator at it once, so its state
    // stays out of the user's real folders.
    QTemporaryDir simHome_;
    // Rebuilt in init and destroyed in cleanup, so each test function and each data row starts
    // from a fresh dialog and simulated unit.
    std::unique_ptr<SimulatedPanel> panel_;

    QString sim(const QString& command) { return panel_->sim(command); }
    // Records a failure unless the simulator replies "ok". QCOMPARE returns only from this helper,
    // so the calling test keeps running after a refused command.
    void simOk(const QString& command) { QCOMPARE(sim(command), QStringLiteral("ok")); }
    QStringList calls() { return panel_->calls(); }
    void clearLog() { panel_->clearLog(); }

    // Writes "Stored1".."StoredN" under the names section for the first count channels; count must
    // not exceed the nine wavelengths or the index goes out of range.
    void storeNames(int count) {
        for (int c = 0; c < count; ++c) {
            panel_->profile().writeString(settings::kNamesSection,
                                          settings::valueName(settings::kNameValue, kWavelengths[c]),
                                          QStringLiteral("Stored%1").arg(c + 1));
        }
    }

    CRZ470ControlPanelDlg& dialog() { return panel_->dialog(); }
    UnitSlot& unit() { return panel_->unit(); }

private slots:
    // Runs once before every test, so the isolation holds for every panel created in init.
    void initTestCase() {
        QVERIFY(simHome_.isValid());
        SimulatedPanel::isolateSimulator(simHome_.path());
    }

    void init() { panel_ = std::make_unique<SimulatedPanel>(); }
    void cleanup() { panel_.reset(); }

    // The unit is already plugged at start, so the first tick must find it, read its identity, do
    // the full read and run one poll.
    void oneUnitAtStartIsFoundAndReadInOneTick() {
        QVERIFY(dialog().titleWindow().isVisible());
        dialog().OnTimer();

        QCOMPARE(unit().deviceIndex, uint16_t(0));
        QCOMPARE(unit().serialNumber, uint16_t(42));
        QCOMPARE(unit().serialIdentifier, uint8_t('B'));
        QCOMPARE(unit().firmwareVersion, uint16_t(140));
        QCOMPARE(unit().channels[1].wavelength, uint16_t(405));
        // Only checks that some name was filled in, since the unit's own names are not fixed by
        // this test.
        QVERIFY(unit().channels[0].name[0] != '\0');
        QCOMPARE(dialog().session().table().knownDeviceCount, uint16_t(1));
        // Set to 10 by the read, then counted down by the same tick's poll.
        QCOMPARE(dialog().session().pollCountdown(), uint16_t(9));
        QCOMPARE(dialog().session().splashCountdown(), uint16_t(0));
        QVERIFY(!dialog().titleWindow().isVisible());
        // Its window, and the pixels kept for it, are given back before the main window is restored.
        QVERIFY(!dialog().titleWindow().testAttribute(Qt::WA_WState_Created));
        QVERIFY(!dialog().isMinimized());
        // Nine retried reads (the levels among them), each waiting 50 ms before its first attempt.
        QCOMPARE(panel_->waits.waits, QList<int>(9, 50));
        QVERIFY(panel_->prompts.shown.isEmpty());

        // Each pair checks order within the full read: the version before the grouping, the
        // minimum level before the names, and the levels sent before the TTL timeout read.
        const QStringList made = calls();
        QVERIFY(made.contains("Connect"));
        verifyCalledBefore(made, "GetSoftwareVersion", "GetGroupingEnabled");
        verifyCalledBefore(made, "GetMinIntPercentage", "GetLEDName");
        verifyCalledBefore(made, "SetIntensityLevel", "GetTTLTimeout");
    }

    // A unit plugged while the panel runs gets a slot of its own and is only polled: the unit in
    // slot 0 keeps the grouping mode the panel cleared, the levels it has now and the window.
    void aUnitPluggedLaterLeavesTheUnitAlone() {
        // Puts the unit in grouping mode 2 through the session's API before the first tick, so the
        // startup read records 2 and then clears it.
        QVERIFY(UnitSessionTestAccess::api(dialog().session()).SetGroupingEnabled(0, 2) != 0);
        // A stored level for the first channel; if the later plug-in redid the full read, it would
        // resend 373 over the 600 set below.
        panel_->profile().writeInt(settings::kIntensitiesSection, QStringLiteral("Intensity365"), 373);
        // The first tick finds and reads unit 0; the second is an ordinary poll.
        dialog().OnTimer();
        dialog().OnTimer();
        QCOMPARE(UnitSessionTestAccess::tables(dialog().session()).groupingMode, uint8_t(2));
        // Changes the unit's first channel to 600 after startup. The simulator numbers channels
        // from 1, so this is channels[0].
        simOk(QStringLiteral("knob 1 600"));
        clearLog();
        panel_->waits.waits.clear();

        // A second unit appears at index 1. The checks that follow show it fills slot 1, triggers
        // no full read, no waits and no grouping change, and unit 0 keeps 600.
        simOk(QStringLiteral("plug 1"));
        dialog().OnTimer();
        const UnitTable& table = dialog().session().table();
        QCOMPARE(table.knownDeviceCount, uint16_t(2));
        QCOMPARE(table.unitSlots[0].deviceIndex, uint16_t(0));
        QCOMPARE(table.unitSlots[1].deviceIndex, uint16_t(1));
        QVERIFY(table.unitSlots[2].isEmpty());
        const QStringList made = calls();
        QVERIFY2(!made.contains("GetSoftwareVersion") && !made.contains("SetIntensityLevel") &&
                     !made.contains("SetGroupingEnabled"),
                 qPrintable(made.join(' ')));
        QVERIFY(panel_->waits.waits.isEmpty());
        QCOMPARE(UnitSessionTestAccess::tables(dialog().session()).groupingMode, uint8_t(2));
        QCOMPARE(dialog().session().splashCountdown(), uint16_t(0));
        QVERIFY(sim(QStringLiteral("status")).contains(QStringLiteral("unit0.channel1.intensity=600")));

        simOk(QStringLiteral("unplug 1"));
        dialog().OnTimer();
        QVERIFY(table.unitSlots[1].isEmpty());
        QVERIFY(panel_->prompts.shown.isEmpty());

        // Answers Yes to the save question. Closing then puts the grouping mode 2 read at start
        // back on unit 0.
        panel_->prompts.answers = {Prompts::Answer::Yes};
        dialog().close();
        uint8_t onUnit = 0;
        UnitSessionTestAccess::api(dialog().session()).GetGroupingEnabled(0, &onUnit);
        QCOMPARE(onUnit, uint8_t(2));
    }

    // Each row makes Connect fail that many times first. Every failed attempt costs a 100 ms wait,
    // and six failures add a 5000 ms wait as well, e.g. 6 gives six 100s then 5000.
    void slowConnectWaitsBeforeTheSerialRead_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QList<int>>("expectedWaits");
        QTest::newRow("first attempt") << 0 << QList<int>{};
        QTest::newRow("fifth retry") << 5 << QList<int>(5, 100);
        QTest::newRow("sixth retry") << 6 << (QList<int>(6, 100) << 5000);
    }

    void slowConnectWaitsBeforeTheSerialRead() {
        QFETCH(int, failures);
        QFETCH(QList<int>, expectedWaits);
        simOk(QStringLiteral("fail Connect %1").arg(failures));
        dialog().OnTimer();
        // The first waits must be exactly the row's connect waits, and the rest exactly the nine
        // 50 ms waits of the full read, so no extra wait slips in between.
        QCOMPARE(panel_->waits.waits.mid(0, expectedWaits.size()), expectedWaits);
        // The retried reads of the full read follow, at 50 ms each.
        QCOMPARE(panel_->waits.waits.mid(expectedWaits.size()), QList<int>(9, 50));
        QCOMPARE(unit().serialNumber, uint16_t(42));
    }

    void failedIdentityEmptiesTheSlotAndRetriesNextTick() {
        // With the identity read failing, the slot is emptied, the unit is not counted and no full
        // read starts; the following tick finds the unit again from scratch.
        simOk(QStringLiteral("fail GetSerialIdentifier 10"));
        dialog().OnTimer();
        QVERIFY(unit().isEmpty());
        QCOMPARE(dialog().session().table().knownDeviceCount, uint16_t(0));
        QVERIFY(!calls().contains("GetSoftwareVersion"));

        dialog().OnTimer();
        QCOMPARE(unit().deviceIndex, uint16_t(0));
        QCOMPARE(unit().serialIdentifier, uint8_t('B'));
        QCOMPARE(dialog().session().table().knownDeviceCount, uint16_t(1));
    }

    // Removing the second unit while unit 0 stays answers only empties slot 1: no prompt and no
    // end of the run.
    void countDroppingWithTheUnitStillThereEmptiesOnlyTheOtherSlot() {
        simOk(QStringLiteral("plug 1"));
        dialog().OnTimer();
        QCOMPARE(dialog().session().table().knownDeviceCount, uint16_t(2));
        QVERIFY(!UnitSessionTestAccess::table(dialog().session()).unitSlots[1].isEmpty());

        simOk(QStringLiteral("unplug 1"));
        dialog().OnTimer();
        QVERIFY(UnitSessionTestAccess::table(dialog().session()).unitSlots[1].isEmpty());
        QCOMPARE(unit().deviceIndex, uint16_t(0));
        QVERIFY(panel_->prompts.shown.isEmpty());
        QVERIFY(!dialog().hasEnded());
    }

    void losingTheUnitStopsThePollAndCloses() {
        // The unit is found and read first, so the unplug below is the loss of a known unit rather
        // than a failure to find one.
        dialog().OnTimer();
        simOk(QStringLiteral("unplug 0"));
        dialog().OnTimer();
        QCOMPARE(panel_->prompts.texts(), QStringList{kNotFound});
        QCOMPARE(panel_->prompts.shown[0].title, QStringLiteral("ORVANE Not Found!"));
        QVERIFY(!dialog().isPollTimerRunning());
        QVERIFY(dialog().hasEnded());
    }

    void noUnitForTwoHundredTicksEndsTheRun() {
        simOk(QStringLiteral("unplug 0"));
        // Ticks 1 to 199 with no unit leave the splash shown and ask nothing; only the 200th tick
        // below hides it, shows the not-found message and ends the run.
        for (int tick = 1; tick < 200; ++tick) {
            dialog().OnTimer();
        }
        QVERIFY(panel_->prompts.shown.isEmpty());
        QVERIFY(dialog().titleWindow().isVisible());

        dialog().OnTimer();
        QVERIFY(!dialog().titleWindow().isVisible());
        QCOMPARE(panel_->prompts.texts().value(0), kNotFound);
        QVERIFY(dialog().hasEnded());
    }

    // Names stored for all nine channels mean the unit is never asked; a single missing name means
    // GetLEDName is called.
    void storedNamesWinAndTheUnitIsAskedOnlyWhenOneIsMissing_data() {
        QTest::addColumn<int>("storedCount");
        QTest::addColumn<bool>("unitAsked");
        QTest::newRow("all nine stored") << 9 << false;
        QTest::newRow("eight stored") << 8 << true;
        QTest::newRow("none stored") << 0 << true;
    }

    void storedNamesWinAndTheUnitIsAskedOnlyWhenOneIsMissing() {
        QFETCH(int, storedCount);
        QFETCH(bool, unitAsked);
        storeNames(storedCount);
        // Gives the unit's ninth channel (index 8) its own name, which shows up only when the
        // names are read from the unit.
        simOk(QStringLiteral("name 9 UnitNine"));
        dialog().OnTimer();

        QCOMPARE(calls().contains("GetLEDName"), unitAsked);
        for (int c = 0; c < storedCount; ++c) {
            // Stored names are kept even in rows where the unit is also asked.
            QCOMPARE(QByteArray(unit().channels[c].name), QStringLiteral("Stored%1").arg(c + 1).toLatin1());
        }
        if (storedCount < 9) {
            QCOMPARE(QByteArray(unit().channels[8].name), QByteArray("UnitNine"));
        }
    }

    void storedIntensitiesReplaceTheUnitsAndAreSentBack() {
        // Puts the unit's first four channels at 250..280, then stores four profile entries that
        // each take a different path: 373 replaces, absent keeps 260, 0 is a valid level and 5000
        // is rejected so 280 stays.
        simOk(QStringLiteral("knob 1 250"));
        simOk(QStringLiteral("knob 2 260"));
        simOk(QStringLiteral("knob 3 270"));
        simOk(QStringLiteral("knob 4 280"));
        clearLog();
        panel_->profile().writeInt(settings::kIntensitiesSection, QStringLiteral("Intensity365"), 373);
        panel_->profile().writeInt(settings::kIntensitiesSection, QStringLiteral("Intensity405"),
                                   settings::kIntensityAbsent);
        panel_->profile().writeInt(settings::kIntensitiesSection, QStringLiteral("Intensity435"), 0);
        panel_->profile().writeInt(settings::kIntensitiesSection, QStringLiteral("Intensity470"),
                                   5000);  // not a level
        dialog().OnTimer();

        QCOMPARE(unit().channels[0].intensity, uint16_t(373));
        QCOMPARE(unit().channels[1].intensity, uint16_t(260));  // 65535 counts as absent
        QCOMPARE(unit().channels[2].intensity, uint16_t(0));
        QCOMPARE(unit().channels[3].intensity, uint16_t(280));
        // The stored 373 must have been sent to the unit, while channel 2 still holds the unit's
        // own 260.
        const QString status = sim(QStringLiteral("status"));
        QVERIFY2(status.contains(QStringLiteral("unit0.channel1.intensity=373")), qPrintable(status));
        QVERIFY(status.contains(QStringLiteral("unit0.channel2.intensity=260")));
    }

    void groupingReadAtStartIsClearedAndRestoredAtClose() {
        // Sets grouping mode 1. After the first tick the session remembers 1 while the unit has
        // been cleared to 0.
        QVERIFY(UnitSessionTestAccess::api(dialog().session()).SetGroupingEnabled(0, 1) != 0);
        clearLog();
        dialog().OnTimer();
        QCOMPARE(UnitSessionTestAccess::tables(dialog().session()).groupingMode, uint8_t(1));
        // Starts at 9 so the comparison proves the read actually wrote 0.
        uint8_t onUnit = 9;
        UnitSessionTestAccess::api(dialog().session()).GetGroupingEnabled(0, &onUnit);
        QCOMPARE(onUnit, uint8_t(0));

        clearLog();
        // Answering No skips the unit save, so only the grouping restore and the answer check are
        // logged.
        panel_->prompts.answers = {Prompts::Answer::No};
        dialog().close();
        // The grouping, then whether the unit answers for the save question.
        QCOMPARE(calls(), (QStringList{"SetGroupingEnabled", "DeviceActive"}));
        UnitSessionTestAccess::api(dialog().session()).GetGroupingEnabled(0, &onUnit);
        QCOMPARE(onUnit, uint8_t(1));
    }

    void groupingTheUnitKeepsEndsTheRun_data() {
        QTest::addColumn<bool>("checkAnswers");
        QTest::newRow("clear refused, check says grouped") << true;
        QTest::newRow("clear refused, check never answers") << false;
    }

    // Once the message has closed the panel nothing more is read, sent, shown, drawn or stored.
    void groupingTheUnitKeepsEndsTheRun() {
        QFETCH(bool, checkAnswers);
        QVERIFY(UnitSessionTestAccess::api(dialog().session()).SetGroupingEnabled(0, 2) != 0);
        // The clear is refused for the next 20 calls, which is enough for it to never succeed
        // during this tick.
        simOk(QStringLiteral("fail SetGroupingEnabled 20"));
        // The mode read answers; the check that follows answers only when the row says so.
        g_groupingReads = 0;
        // Replaces the API's reader: the read at start sees 2, and the check after the refused
        // clear sees 2 again or fails, depending on the row.
        UnitSessionTestAccess::api(dialog().session()).GetGroupingEnabled =
            checkAnswers ? GroupingReadAnswering : GroupingReadOnlyOnce;
        // A snapshot of the drawing surface, used to prove nothing is drawn once the error has
        // ended the run.
        const QImage before = dialog().router().surface().image();
        dialog().OnTimer();

        // The error comes first, then the save question is still asked while closing.
        QCOMPARE(panel_->prompts.texts(), (QStringList{kNotCleared, kSaveQuestion}));
        QCOMPARE(panel_->prompts.shown.value(0).title, QStringLiteral("Error"));
        QVERIFY(dialog().hasEnded());
        QCOMPARE(UnitSessionTestAccess::tables(dialog().session()).groupingMode, uint8_t(2));
        const QStringList made = calls();
        QVERIFY2(!made.contains("GetLEDHours") && !made.contains("SetIntensityLevel") &&
                     !made.contains("GetTTLTimeout"),
                 qPrintable(made.join(' ')));
        QVERIFY(!dialog().isVisible());
        QVERIFY(dialog().titleWindow().isHidden());
        QVERIFY(dialog().router().surface().image() == before);
        // No level was stored for any wavelength: each entry reads back as the kIntensityAbsent
        // default.
        for (uint16_t wavelength : kWavelengths) {
            QCOMPARE(panel_->profile().readInt(settings::kIntensitiesSection,
                                               settings::valueName(settings::kIntensityValue, wavelength),
                                               settings::kIntensityAbsent),
                     settings::kIntensityAbsent);
        }
    }

    void statusAndIntensitiesAreReadInTheirRhythm() {
        // The first tick does the full read and resets the countdown. Counting ticks after it,
        // status is read on 10, 20, 30 and levels on 5, 15, 25, five ticks out of step.
        dialog().OnTimer();
        QList<int> statusTicks;
        QList<int> intensityTicks;
        for (int tick = 1; tick <= 30; ++tick) {
            clearLog();
            dialog().OnTimer();
            const QStringList made = calls();
            if (made.contains("GetUnitStatus")) {
                statusTicks << tick;
            }
            if (made.contains("GetIntensityLevel")) {
                intensityTicks << tick;
            }
        }
        QCOMPARE(statusTicks, (QList<int>{10, 20, 30}));
        QCOMPARE(intensityTicks, (QList<int>{5, 15, 25}));
    }

    void changesAreRedrawnOnceOnTheMainScreen() {
        RecordingRedraws redraws;
        // Records each redraw by name and arguments instead of drawing.
        dialog().router().SetRedraws(redraws);
        // Eleven ticks let the startup read and one full poll cycle settle, so the log is cleared
        // of startup redraws.
        dialog().OnTimer();
        for (int tick = 0; tick < 10; ++tick) {
            dialog().OnTimer();
        }
        redraws.calls.clear();

        // LED 3 and knob 5 are channel indexes 2 and 4 in the redraw calls. Ten ticks include one
        // status read and one level read.
        simOk(QStringLiteral("led 3 on"));
        simOk(QStringLiteral("knob 5 420"));
        for (int tick = 0; tick < 10; ++tick) {
            dialog().OnTimer();
        }
        QVERIFY2(redraws.calls.contains("DrawSwitch(2,1)"), qPrintable(redraws.calls.join(' ')));
        QVERIFY(redraws.calls.contains("ShowAndSaveIntensity(4,0)"));
        QVERIFY(redraws.calls.contains("DrawStatusIcons()"));  // an LED is on now

        redraws.calls.clear();
        // Twenty more ticks with nothing changed on the unit must redraw nothing, so each change
        // is drawn only once.
        for (int tick = 0; tick < 20; ++tick) {
            dialog().OnTimer();
        }
        QVERIFY(redraws.calls.isEmpty());
    }

    void intensitiesAboveFullScaleAreNotShown() {
        RecordingRedraws redraws;
        dialog().router().SetRedraws(redraws);
        dialog().OnTimer();
        // The shown value stays at 500 while the read value goes to 1001. DetectChanges must skip
        // the channel and leave the shown value as it was.
        unit().shownChannels[0].intensity = 500;
        unit().channels[0].intensity = 1001;
        dialog().router().DetectChanges();
        QVERIFY(!redraws.calls.contains("ShowAndSaveIntensity(0,0)"));
        QCOMPARE(unit().shownChannels[0].intensity, uint16_t(500));
    }

    void theSaveQuestionDecidesWhetherTheUnitSaves_data() {
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << Prompts::Answer::Yes << true;
        QTest::newRow("No") << Prompts::Answer::No << false;
    }

    // Both rows show the save question; only Yes makes the unit save.
    void theSaveQuestionDecidesWhetherTheUnitSaves() {
        QFETCH(Prompts::Answer, answer);
        QFETCH(bool, saved);
        dialog().OnTimer();
        clearLog();
        panel_->prompts.answers = {answer};
        dialog().close();
        QCOMPARE(calls().contains("SaveUserSettings"), saved);
        QCOMPARE(panel_->prompts.texts(), QStringList{kSaveQuestion});
    }
};

// Generates main() to run every private slot. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
