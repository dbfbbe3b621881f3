// The unit session on the simulated unit with no window: the poll rhythm and its reports, the
// commands and their one guard, the close-time restore.
#include "RZ470Sim.h"
#include "RecordingWaits.h"
#include "TestPaths.h"
#include "UnitSession.h"
#include "UnitSessionTestAccess.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

// Runs a UnitSession against the simulated unit library that Bind loads, and checks its behaviour
// through the simulator's call log and status text. It reads both through the RZ470Sim_Command
// entry point found in that same loaded module. The session's stored channel names and levels come
// from two hashes in the fixture, so each test sets what is "stored" before the session's first
// Tick. Before every test function, and before each data row, init builds a fresh session, binds
// it, resets the simulator, prepares the table and clears the log, so every test starts at the
// first Tick. UnitSessionTestAccess reaches the unit record, the device API table and the grouping
// tables, which tests read or overwrite between calls.
class UnitSessionTest : public QObject {
    Q_OBJECT

    // The unit's own intensity read, with channel 2's level made junk while asked.
    static inline RZ470_GetIntensityLevel_t realGetIntensityLevel_ = nullptr;
    // Set and cleared by the test between ticks; read on every intensity call that goes through
    // the replacement.
    static inline bool junkForChannel2_ = false;
    // Same signature as RZ470_GetIntensityLevel_t, so it can be stored in the session's
    // api.GetIntensityLevel in place of the real entry.
    static int RZ470_CALL ReportsJunkForChannel2(RZ470Word dev, RZ470Word* l1, RZ470Word* l2, RZ470Word* l3,
                                                 RZ470Word* l4, RZ470Word* l5, RZ470Word* l6, RZ470Word* l7,
                                                 RZ470Word* l8, RZ470Word* l9) {
        const int result = realGetIntensityLevel_(dev, l1, l2, l3, l4, l5, l6, l7, l8, l9);
        // Only a read that succeeded (nonzero) is spoiled, so a failing read still fails; l2 is
        // the second level, which the session holds as channels[1] and the simulator reports as
        // channel2.
        if (result != 0 && junkForChannel2_) {
            *l2 = 1200;
        }
        return result;
    }

private:
    // Exported as RZ470_SIM_HOME in initTestCase and kept for the whole test case, so every
    // session's simulator uses the same temporary directory.
    QTemporaryDir simHome_;
    // Handed to each session by reference and emptied in init, so recorded waits never carry over
    // between tests.
    RecordingWaits waits_;
    // Keyed by the wavelength the session asks for; a missing key yields an empty QString from
    // value(), which the session takes as no stored name.
    QHash<uint16_t, QString> storedNames_;
    // Kept apart from the names so that an absent level can be told from a stored 0; see the level
    // lambda in init.
    QHash<uint16_t, uint16_t> storedLevels_;
    // Held by pointer so init can build a fresh session per test and cleanup can destroy it before
    // the next one.
    std::unique_ptr<UnitSession> session_;
    // Looked up from the module the session loaded, so the test commands the very simulator
    // instance the session calls.
    RZ470Sim_Command_t simCommand_ = nullptr;

    // Sends the command as UTF-8 and copies the reply into a QString at once.
    QString sim(const QString& command) {
        return QString::fromUtf8(simCommand_(command.toUtf8().constData()));
    }
    void simOk(const QString& command) { QCOMPARE(sim(command), QStringLiteral("ok")); }
    // One entry per logged library call, as the simulator's log reply lists them; empty lines are
    // dropped.
    QStringList callLines() {
        return sim(QStringLiteral("log 2000")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Keeps only the function name, the text before the first '(', e.g. "TurnONLEDs(0,
    // {0,0,0,1,0,0,0,0,0})" gives "TurnONLEDs".
    QStringList calls() {
        QStringList names;
        for (const QString& line : callLines()) {
            names << line.section(QLatin1Char('('), 0, 0).trimmed();
        }
        return names;
    }
    // The reply is not checked; tests call this right before the action whose calls they inspect.
    void clearLog() { sim(QStringLiteral("log clear")); }

    // The calls a command made, the reads of DeviceActive left out.
    QStringList commandCalls() {
        // Every DeviceActive entry is removed, so exact counts such as six GetGrouping calls do
        // not depend on how many activity checks a command made.
        QStringList made = calls();
        made.removeAll(QStringLiteral("DeviceActive"));
        return made;
    }

private slots:
    // Runs once before any test; the variable is set before the first Bind in init, so the
    // simulator library sees it when the session loads it.
    void initTestCase() {
        QVERIFY(simHome_.isValid());
        qputenv("RZ470_SIM_HOME", simHome_.path().toUtf8());
    }

    void init() {
        storedNames_.clear();
        storedLevels_.clear();
        waits_.waits.clear();
        // The name lambda returns an empty string for an unknown wavelength; the level lambda
        // returns nullopt rather than 0, so "nothing stored" stays distinct from a stored 0.
        session_ = std::make_unique<UnitSession>(
            waits_, StoredChannelValues{[this](uint16_t w) { return storedNames_.value(w); },
                                        [this](uint16_t w) -> std::optional<uint16_t> {
                                            if (!storedLevels_.contains(w)) {
                                                return std::nullopt;
                                            }
                                            return storedLevels_.value(w);
                                        }});
        // Bind reports success as nullopt; any returned value is an error and fails the test here.
        QCOMPARE(session_->Bind({testpaths::binDir()}), std::nullopt);
        // The symbol is looked up in the session's own module handle, not by loading the library
        // again.
        simCommand_ = reinterpret_cast<RZ470Sim_Command_t>(
            dlsym(UnitSessionTestAccess::api(*session_).module, "RZ470Sim_Command"));
        QVERIFY(simCommand_ != nullptr);
        // Reset comes first, then the table's Prepare, then the log is cleared, so each test sees
        // only the calls its own actions make.
        simOk(QStringLiteral("reset"));
        UnitSessionTestAccess::table(*session_).Prepare();
        clearLog();
    }

    // Destroys the session after each test so the next init starts from scratch.
    void cleanup() { session_.reset(); }

    // The first Tick must find the unit at index 0, apply the stored name for 405 to channels[1]
    // and the stored level 373 for 365 to channels[0], and send that level, which the simulator
    // shows as its channel1.
    void theFirstTickFindsReadsAndEndsTheTitlePhase() {
        storedNames_.insert(405, QStringLiteral("DAPI"));
        storedLevels_.insert(365, 373);
        QSignalSpy titleEnded(session_.get(), &UnitSession::TitlePhaseEnded);
        QSignalSpy notFound(session_.get(), &UnitSession::UnitNotFound);
        session_->Tick();

        QCOMPARE(UnitSessionTestAccess::unit(*session_).deviceIndex, uint16_t(0));
        QCOMPARE(QByteArray(UnitSessionTestAccess::unit(*session_).channels[1].name), QByteArray("DAPI"));
        QCOMPARE(UnitSessionTestAccess::unit(*session_).channels[0].intensity, uint16_t(373));
        QVERIFY(sim(QStringLiteral("status")).contains(QStringLiteral("unit0.channel1.intensity=373")));
        QCOMPARE(titleEnded.count(), 1);
        QCOMPARE(notFound.count(), 0);
        // After the first tick the countdown stands at 9.
        QCOMPARE(session_->pollCountdown(), uint16_t(9));
        QVERIFY(calls().contains(QStringLiteral("GetTTLTimeout")));
    }

    // A stored name edited by hand to hold what the panel cannot keep counts as none, and so does a
    // unit's name with control bytes: neither reaches the screen or a script.
    void namesThePanelCannotKeepCountAsNone_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("unitName");
        QTest::addColumn<QByteArray>("name");

        // Columns: the stored name, the simulator's channel 2 name, and the name bytes expected in
        // channels[1]. In the stored rows only the first keeps the stored name; the others fall
        // back to the unit's own name.
        QTest::newRow("stored Latin-1 kept")
            << QString::fromUtf8("Gr\xC3\xBCn") << "Violet 405" << QByteArray("Gr\xFCn");
        QTest::newRow("stored lines") << "a\nok\nb"
                                      << "Violet 405" << QByteArray("Violet 405");
        QTest::newRow("stored escape sequence") << "\x1b[2J"
                                                << "Violet 405" << QByteArray("Violet 405");
        QTest::newRow("stored right-to-left override") << QString(QChar(0x202E)) + "abc"
                                                       << "Violet 405" << QByteArray("Violet 405");
        QTest::newRow("stored Greek, never ?mega")
            << QString::fromUtf8("\xCE\xA9mega") << "Violet 405" << QByteArray("Violet 405");
        // The unit's name is 8-bit text: the UTF-8 of NEL brings the C1 byte 0x85.
        QTest::newRow("unit name with NEL") << ""
                                            << QString::fromUtf8(
                                                   "a\xC2\x85"
                                                   "b")
                                            << QByteArray();
        // The simulated unit takes its text (UTF-8) as the unit's 8-bit names (Latin-1).
        QTest::newRow("unit name in Latin-1")
            << "" << QString::fromUtf8("Caf\xC3\xA9") << QByteArray("Caf\xE9");
        QTest::newRow("unit name of 8-bit bytes kept")
            << "" << QString::fromLatin1("\xCE\xA9") << QByteArray("\xCE\xA9");
    }

    // One Tick after setting both sources decides which name channels[1] holds; the comparison
    // takes the name as bytes up to its terminating zero.
    void namesThePanelCannotKeepCountAsNone() {
        QFETCH(QString, stored);
        QFETCH(QString, unitName);
        QFETCH(QByteArray, name);
        storedNames_.insert(405, stored);
        // The simulator's channel 2 is the session's channels[1].
        simOk(QStringLiteral("name 2 ") + unitName);
        session_->Tick();
        QCOMPARE(QByteArray(UnitSessionTestAccess::unit(*session_).channels[1].name), name);
    }

    // The first Tick, the full read, happens before the spy exists; after it, ValuesRead fires on
    // every fifth tick: ticks 5, 10, 15 and 20.
    void statusAndIntensityReadsAreReported() {
        session_->Tick();
        QSignalSpy read(session_.get(), &UnitSession::ValuesRead);
        QList<int> readTicks;
        for (int tick = 1; tick <= 20; ++tick) {
            const int before = read.count();
            session_->Tick();
            if (read.count() > before) {
                readTicks << tick;
            }
        }
        QCOMPARE(readTicks, (QList<int>{5, 10, 15, 20}));
    }

    // The demo loop stops on an alarm of the unit the panel shows; it is told once per change of
    // the status word, after the redraws of the same read, and not about another unit.
    void unitStatusChangesAreReportedOnceForTheUnitShown_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("reports");
        QTest::newRow("the unit shown") << QStringLiteral("unit-status set alarm") << 1;
        QTest::newRow("a second unit") << QStringLiteral("unit 1 unit-status set alarm") << 0;
    }

    // Plugs a second unit and runs 20 ticks to settle before the listeners are connected, so only
    // reports caused by the command are recorded.
    void unitStatusChangesAreReportedOnceForTheUnitShown() {
        QFETCH(QString, command);
        QFETCH(int, reports);
        session_->Tick();
        simOk(QStringLiteral("plug 1"));
        for (int tick = 0; tick < 20; ++tick) {
            session_->Tick();
        }
        QStringList told;
        connect(session_.get(), &UnitSession::ValuesRead, this, [&told] { told << QStringLiteral("read"); });
        connect(session_.get(), &UnitSession::UnitStatusChanged, this,
                [&told] { told << QStringLiteral("status"); });
        simOk(command);
        // Thirty ticks span several polls, so a status report repeated on later reads of the same
        // status word would show up in the count.
        for (int tick = 0; tick < 30; ++tick) {
            session_->Tick();
        }
        QCOMPARE(told.count(QStringLiteral("status")), reports);
        if (reports > 0) {
            // The status report must come right after a read report, i.e. after the redraw of the
            // same poll.
            QCOMPARE(told.at(told.indexOf(QStringLiteral("status")) - 1), QStringLiteral("read"));
            QVERIFY((UnitSessionTestAccess::unit(*session_).unitStatus & rz470::UnitStatus::AlarmActive) !=
                    0);
        }
    }

    // With a second unit connected each unit still gets both reads in the same rhythm; a count
    // stepped once per unit left the unit in slot 0 with only one kind of read.
    void everyUnitGetsBothReadsWithTwoConnected() {
        // The second Tick, after the plug, finds the new unit in slot 1.
        session_->Tick();
        simOk(QStringLiteral("plug 1"));
        session_->Tick();
        QCOMPARE(session_->table().unitSlots[1].deviceIndex, uint16_t(1));
        clearLog();
        QSignalSpy read(session_.get(), &UnitSession::ValuesRead);
        for (int tick = 0; tick < 20; ++tick) {
            session_->Tick();
        }
        const QStringList lines = callLines();
        // The regex matches e.g. "GetUnitStatus(1," for one kind and one device index; 20 ticks
        // give four read ticks, each unit gets two reads of each kind, and two units times four
        // reads give the eight ValuesRead checked below.
        for (const QString& read : {QStringLiteral("GetUnitStatus"), QStringLiteral("GetIntensityLevel")}) {
            for (const int dev : {0, 1}) {
                QCOMPARE(
                    lines.filter(QRegularExpression(QStringLiteral("^%1\\(%2,").arg(read).arg(dev))).size(),
                    2);
            }
        }
        QCOMPARE(read.count(), 8);
    }

    // The unit is unplugged before the first tick, so no unit is ever found; ticks 1 to 199 stay
    // silent and tick 200 reports exactly once.
    void noUnitForTwoHundredTicksIsReported() {
        simOk(QStringLiteral("unplug 0"));
        QSignalSpy notFound(session_.get(), &UnitSession::UnitNotFound);
        for (int tick = 0; tick < 199; ++tick) {
            session_->Tick();
        }
        QCOMPARE(notFound.count(), 0);
        session_->Tick();
        QCOMPARE(notFound.count(), 1);
    }

    // After Stop not even a DeviceActive read may appear, since calls() is compared with nothing
    // at all.
    void aStoppedSessionCallsNothing() {
        session_->Tick();
        session_->Stop();
        clearLog();
        for (int tick = 0; tick < 20; ++tick) {
            session_->Tick();
        }
        QVERIFY(calls().isEmpty());
    }

    // A message box opened by a tick runs a loop that keeps ticking; those ticks must not run.
    void aTickInsideATickDoesNothing() {
        // Starts at -1 so a slot that never ran cannot pass as zero calls.
        int nestedCalls = -1;
        // TitlePhaseEnded is emitted inside the first Tick, so the Tick in this slot is nested in
        // that one.
        connect(session_.get(), &UnitSession::TitlePhaseEnded, this, [&] {
            clearLog();
            session_->Tick();
            nestedCalls = static_cast<int>(calls().size());
        });
        session_->Tick();
        QCOMPARE(nestedCalls, 0);
    }

    void commands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("expected");
        // Channel numbers are 0-based: "on 3" sets the flag at position 3, while "off 0" clears
        // position 0 and leaves the other eight at 1.
        QTest::newRow("switch LED 4 on") << "on 3" << QStringList{"TurnONLEDs(0, {0,0,0,1,0,0,0,0,0})"};
        QTest::newRow("switch LED 1 off") << "off 0" << QStringList{"TurnOFFLEDs(0, {0,1,1,1,1,1,1,1,1})"};
        // A channel above 8 makes no call at all.
        QTest::newRow("channel outside 0..8") << "on 9" << QStringList{};
        // The unit's levels are read just before, so that a level changed at the unit is not undone.
        QTest::newRow("intensities") << "levels"
                                     << QStringList{
                                            "GetIntensityLevel(",
                                            "SetIntensityLevel(0, {500,500,500,500,500,500,500,500,500})"};
    }

    // Every command goes out only while the unit reports itself active.
    void commands() {
        QFETCH(QString, command);
        QFETCH(QStringList, expected);
        session_->Tick();
        // Every record is set to 500 so the expected SetIntensityLevel row is known in advance.
        for (auto& record : UnitSessionTestAccess::unit(*session_).channels) {
            record.intensity = 500;
        }
        // Runs the command on a cleared log and returns its calls with the DeviceActive lines
        // removed; used once with the unit plugged and once unplugged.
        const auto run = [&] {
            clearLog();
            if (command == QLatin1String("levels")) {
                session_->SendIntensities();
            } else {
                // The text after the first space is the channel number; an "on" prefix chooses
                // switching on.
                session_->SwitchChannel(command.section(' ', 1).toUInt(),
                                        command.startsWith(QLatin1String("on")));
            }
            QStringList lines = callLines();
            lines.removeIf(
                [](const QString& line) { return line.startsWith(QLatin1String("DeviceActive")); });
            return lines;
        };
        const QStringList sent = run();
        QCOMPARE(sent.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // Matching is by prefix, so "GetIntensityLevel(" accepts any arguments while the other
            // rows must match in full up to their end.
            QVERIFY2(sent[i].startsWith(expected[i]), qPrintable(sent[i]));
        }

        // Once the unit is gone the active check fails, and neither command kind may send
        // anything.
        simOk(QStringLiteral("unplug 0"));
        QVERIFY(run().isEmpty());
    }

    // A level reported above full scale is junk, never a reason to drive an LED to 100 %: it is
    // unknown, as after a failed read. Nothing goes while it is; the first read that gives a real
    // one sends the nine, with what the user set meanwhile and what the unit's knob set.
    void aLevelReportedAboveFullScaleIsUnknown_data() {
        QTest::addColumn<bool>("fromStart");  // junk already at the full read, or first at a poll
        QTest::newRow("at the full read") << true;
        QTest::newRow("at a poll") << false;
    }

    // The session's intensity read is replaced by the wrapper, so channel 2's level can be spoiled
    // either from the full read on or only from a later poll.
    void aLevelReportedAboveFullScaleIsUnknown() {
        QFETCH(bool, fromStart);
        DeviceApi& api = UnitSessionTestAccess::api(*session_);
        realGetIntensityLevel_ = api.GetIntensityLevel;
        api.GetIntensityLevel = &ReportsJunkForChannel2;
        const auto levelsSent = [this] { return callLines().filter(QStringLiteral("SetIntensityLevel(")); };
        junkForChannel2_ = fromStart;
        session_->Tick();
        // In the poll case the first tick still reads a real level and sends the nine once; only
        // then does junk start.
        if (!fromStart) {
            QCOMPARE(levelsSent().size(), 1);
            junkForChannel2_ = true;
        }
        for (int tick = 0; tick < 10; ++tick) {
            session_->Tick();
        }
        // After ten ticks at least one intensity poll has returned junk, so channels[1] is marked
        // unknown and holds 0, not the junk value.
        QVERIFY(UnitSessionTestAccess::unit(*session_).levelUnknown[1]);
        QCOMPARE(UnitSessionTestAccess::unit(*session_).channels[1].intensity, uint16_t(0));
        clearLog();
        // SendIntensities reports false while any level is unknown, with or without a user change.
        QVERIFY(!session_->SendIntensities());
        // Channel 0 is set to 250 as the user would; it must not go out yet.
        UnitSessionTestAccess::unit(*session_).holdLevel(0, 250);  // the user's change meanwhile
        QVERIFY(!session_->SendIntensities());
        // The unit's channel 9 is set to 640, which later polls read into channels[8].
        simOk(QStringLiteral("knob 9 640"));
        for (int tick = 0; tick < 10; ++tick) {
            session_->Tick();
        }
        QVERIFY(levelsSent().isEmpty());
        // The simulator still holds its own 500 for channel 2, so nothing reached it.
        QVERIFY(sim(QStringLiteral("status")).contains(QStringLiteral("unit0.channel2.intensity=500\n")));

        // With real reads again, the next intensity poll clears the unknown mark and sends once:
        // 250 from the user, 500 from the unit, and 640 from the knob in last place.
        junkForChannel2_ = false;
        for (int tick = 0; tick < 10; ++tick) {
            session_->Tick();
        }
        QVERIFY(!UnitSessionTestAccess::unit(*session_).anyLevelUnknown());
        QCOMPARE(levelsSent().size(), 1);
        QVERIFY2(levelsSent().first().startsWith(
                     QStringLiteral("SetIntensityLevel(0, {250,500,500,500,500,500,500,500,640})")),
                 qPrintable(levelsSent().first()));
        api.GetIntensityLevel = realGetIntensityLevel_;
    }

    // A level above full scale that reaches the sending is never sent, nor made full scale.
    void aLevelAboveFullScaleIsNeverSent() {
        // The level is planted straight in the record, bypassing any read, to test the guard at
        // sending time.
        session_->Tick();
        UnitSessionTestAccess::unit(*session_).channels[1].intensity = 1200;
        clearLog();
        session_->SendIntensities();
        QVERIFY(callLines().filter(QStringLiteral("SetIntensityLevel(")).isEmpty());
        // The simulator's channel 2 keeps its 500, so neither the junk nor a clipped value was
        // written.
        QVERIFY(sim(QStringLiteral("status")).contains(QStringLiteral("unit0.channel2.intensity=500\n")));
    }

    // A level read that keeps failing at start leaves those levels unknown. The unit takes all
    // nine at once, so nothing goes until an intensity read works; then the levels the panel
    // holds go with those the unit reported. Before, the prepared full scale went to every LED.
    void levelsUnknownAtStartWaitForARead_data() {
        QTest::addColumn<int>("failures");    // GetIntensityLevel calls failing from the start
        QTest::addColumn<int>("stored365");   // level stored for channel 1; 0: none
        QTest::addColumn<int>("sentOnTick");  // 0: at the full read; else the poll tick that sends
        QTest::addColumn<QString>("levels");  // the levels then sent
        const QString unitLevels = QStringLiteral("{500,500,500,500,500,500,500,500,500}");
        // With 1 or 19 failures the first tick's retries reach a working read and send the unit's
        // levels at once; 20 spoil the whole full read, so the first poll at tick 5 sends; 21
        // spoil that poll too, and the sending waits for tick 15.
        QTest::newRow("one failure, retried") << 1 << 0 << 0 << unitLevels;
        QTest::newRow("nineteen failures, retried") << 19 << 0 << 0 << unitLevels;
        QTest::newRow("never read at start, nothing stored") << 20 << 0 << 5 << unitLevels;
        QTest::newRow("never read at start, one level stored")
            << 20 << 373 << 5 << QStringLiteral("{373,500,500,500,500,500,500,500,500}");
        QTest::newRow("the first poll fails too") << 21 << 0 << 15 << unitLevels;
        // With all nine levels stored nothing is unknown, so the full read sends the stored levels
        // even though every read fails.
        QTest::newRow("all stored: known without the unit")
            << 20 << -1 << 0 << QStringLiteral("{10,20,30,40,50,60,70,80,90}");
    }

    void levelsUnknownAtStartWaitForARead() {
        QFETCH(int, failures);
        QFETCH(int, stored365);
        QFETCH(int, sentOnTick);
        QFETCH(QString, levels);
        if (stored365 > 0) {
            storedLevels_.insert(365, static_cast<uint16_t>(stored365));
        } else if (stored365 < 0) {
            // Channel index c maps to the c-th wavelength here, and stored levels run 10, 20 and
            // so on up to 90.
            const uint16_t wavelengths[] = {365, 405, 435, 470, 500, 525, 550, 580, 635};
            for (uint16_t c = 0; c < 9; ++c) {
                storedLevels_.insert(wavelengths[c], static_cast<uint16_t>(10 * (c + 1)));
            }
        }
        // Keeps the braces part of each SetIntensityLevel line, e.g. "SetIntensityLevel(0,
        // {500,...})" gives "{500,...}".
        const auto levelsSent = [this] {
            QStringList sent;
            for (const QString& line : callLines().filter(QStringLiteral("SetIntensityLevel("))) {
                sent << line.section(QStringLiteral(", "), 1).section(QLatin1Char(')'), 0, 0);
            }
            return sent;
        };
        // The simulator fails that many GetIntensityLevel calls in a row from now on.
        simOk(QStringLiteral("fail GetIntensityLevel %1").arg(failures));
        session_->Tick();
        // Rows that expect sending at the full read end after the first tick.
        if (sentOnTick == 0) {
            QCOMPARE(levelsSent(), QStringList{levels});
            QVERIFY(!UnitSessionTestAccess::unit(*session_).anyLevelUnknown());
            return;
        }
        QCOMPARE(levelsSent(), QStringList());
        QVERIFY(UnitSessionTestAccess::unit(*session_).levelUnknown[1]);
        QCOMPARE(UnitSessionTestAccess::unit(*session_).channels[1].intensity,
                 uint16_t(0));  // no made-up level
        // A change the user makes meanwhile does not go either.
        session_->SendIntensities();
        QCOMPARE(levelsSent(), QStringList());

        // Ticks are numbered from 1 to match sentOnTick; the log is not cleared between ticks, so
        // the first non-empty result marks the tick that sent.
        for (int tick = 1; tick <= 20; ++tick) {
            session_->Tick();
            if (!levelsSent().isEmpty()) {
                QCOMPARE(tick, sentOnTick);
                break;
            }
        }
        // Exactly one send overall; if no tick sent, the list is empty and this fails.
        QCOMPARE(levelsSent(), QStringList{levels});
        QVERIFY(!UnitSessionTestAccess::unit(*session_).anyLevelUnknown());
        // channels[1] now holds the 500 the unit reported, replacing the 0 kept while it was
        // unknown.
        QCOMPARE(UnitSessionTestAccess::unit(*session_).channels[1].intensity, uint16_t(500));
    }

    // The table read makes six GetGrouping calls, one per group, and none once the unit is
    // unplugged.
    void readingTheTablesNeedsTheUnit() {
        session_->Tick();
        clearLog();
        session_->ReadGroupingAndTrigger();
        QCOMPARE(commandCalls().count(QStringLiteral("GetGrouping")), 6);
        simOk(QStringLiteral("unplug 0"));
        clearLog();
        session_->ReadGroupingAndTrigger();
        QVERIFY(commandCalls().isEmpty());
    }

    void applyUnitSetting_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expectedStatus");
        // ledGroup below puts LEDs 2 and 9 (positions 1 and 8) in group 2, so the simulator shows
        // group2 as 2,9 then zeros.
        QTest::newRow("grouping") << int(UnitSetting::Grouping) << "unit0.group2=2,9,0,0,0,0,0,0,0";
        QTest::newRow("TTL timeouts")
            << int(UnitSetting::TtlTimeouts) << "unit0.ttlTimeout=7,0,0,0,0,0,0,0,0";
        QTest::newRow("trigger sequence")
            << int(UnitSetting::TriggerSequence) << "unit0.ttlSequence=3,0,0,0,0,0,0,0,0";
    }

    // Each kind reaches the unit only while it is active; the grouping goes as member lists
    // built from the channels' group numbers, each list emptied first.
    void applyUnitSetting() {
        QFETCH(int, kind);
        QFETCH(QString, expectedStatus);
        session_->Tick();
        GroupingAndTrigger& tables = UnitSessionTestAccess::tables(*session_);
        // Each kind is set to values that show up in the status text, so the check can tell which
        // table was sent.
        tables.ledGroup = {0, 2, 0, 0, 0, 0, 0, 0, 2};
        tables.ttlTimeout[0] = 7;
        tables.triggerSequence[0] = 3;
        clearLog();
        QVERIFY(session_->ApplyUnitSetting(UnitSetting(kind)));
        QVERIFY2(sim(QStringLiteral("status")).contains(expectedStatus),
                 qPrintable(sim(QStringLiteral("status"))));
        if (UnitSetting(kind) == UnitSetting::Grouping) {
            // Twelve calls: six groups, each with an emptying one-entry list followed by its
            // nine-entry list.
            QCOMPARE(commandCalls().count(QStringLiteral("SetGrouping")), 12);
            // The member lists are rebuilt from ledGroup before sending; group 2 starts with LEDs
            // 2 and 9.
            QCOMPARE(tables.groupMembers[2][0], uint8_t(2));
            QCOMPARE(tables.groupMembers[2][1], uint8_t(9));
        }

        simOk(QStringLiteral("unplug 0"));
        clearLog();
        // Unplugged, the apply returns false and makes no call besides the active check.
        QVERIFY(!session_->ApplyUnitSetting(UnitSetting(kind)));
        QVERIFY(commandCalls().isEmpty());
    }

    // Six groups in order, each emptied by a one-entry list before its nine-entry row; a group
    // number no row has joins none.
    void groupingGoesAsSixEmptiedRows() {
        session_->Tick();
        // LEDs 1, 4 and 7 join group 2; LED 9 asks for group 7, which has no row, so every other
        // row goes out all zeros.
        UnitSessionTestAccess::tables(*session_).ledGroup = {2, 0, 0, 2, 0, 0, 2, 0, 7};
        clearLog();
        QVERIFY(session_->ApplyUnitSetting(UnitSetting::Grouping));
        QStringList sent = callLines().filter(QStringLiteral("SetGrouping("));
        QStringList expected;
        for (int group = 1; group <= 6; ++group) {
            // For each group: first the one-entry emptying list, then the nine-entry row, which
            // for group 2 holds 1,4,7.
            expected << QStringLiteral("SetGrouping(0, %1, {0}, 1)").arg(group)
                     << QStringLiteral("SetGrouping(0, %1, {%2}, 9)")
                            .arg(group)
                            .arg(group == 2 ? QStringLiteral("1,4,7,0,0,0,0,0,0")
                                            : QStringLiteral("0,0,0,0,0,0,0,0,0"));
        }
        QCOMPARE(sent.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY2(sent[i].startsWith(expected[i]),
                     qPrintable(sent[i] + QStringLiteral(" / ") + expected[i]));
        }
        QVERIFY(sim(QStringLiteral("status")).contains(QStringLiteral("unit0.group2=1,4,7,0,0,0,0,0,0")));
    }

    // Unlike the other commands, this one sends all twelve calls with the unit gone and no
    // DeviceActive read, as the exact list comparison shows.
    void groupingSentUnaskedReachesTheLibraryWithoutTheUnit() {
        session_->Tick();
        UnitSessionTestAccess::tables(*session_).ledGroup = {1, 0, 0, 0, 0, 0, 0, 0, 0};
        simOk(QStringLiteral("unplug 0"));
        clearLog();
        session_->SendGroupingUnasked();
        QCOMPARE(calls(), QStringList(12, QStringLiteral("SetGrouping")));
    }

    void readRowsGiveEachLedItsGroup_data() {
        QTest::addColumn<QList<QList<int>>>("rows");  // groups 1..6
        QTest::addColumn<QList<int>>("groups");
        // Group 1 lists LEDs 2 and 5 and group 3 lists LED 5, so LED 2 gets group 1 and LED 5 gets
        // group 3.
        QTest::newRow("{2,5} and {5}: the higher group wins")
            << QList<QList<int>>{{2, 5}, {}, {5}, {}, {}, {}} << QList<int>{0, 1, 0, 0, 3, 0, 0, 0, 0};
        // LED 3 joins group 1, and the 4 after the 0 is never read, so LED 4 stays 0.
        QTest::newRow("a row ends at its first 0")
            << QList<QList<int>>{{3, 0, 4}, {}, {}, {}, {}, {}} << QList<int>{0, 0, 1, 0, 0, 0, 0, 0, 0};
        // 10 and 255 are skipped, LED 4 still joins group 2, and LED 9 joins group 6.
        QTest::newRow("LED numbers outside 1..9 ignored")
            << QList<QList<int>>{{}, {10, 255, 4}, {}, {}, {}, {9}} << QList<int>{0, 0, 0, 2, 0, 0, 0, 0, 6};
    }

    void readRowsGiveEachLedItsGroup() {
        QFETCH(QList<QList<int>>, rows);
        QFETCH(QList<int>, groups);
        GroupingAndTrigger tables;
        // Every LED starts at 5, so the results show that LEDs listed in no row are reset to 0.
        tables.ledGroup.fill(5);
        for (int group = 1; group <= 6; ++group) {
            const QList<int>& row = rows[group - 1];
            for (int i = 0; i < row.size(); ++i) {
                tables.groupMembers[size_t(group)][size_t(i)] = uint8_t(row[i]);
            }
        }
        tables.DeriveLedGroups();
        QCOMPARE(QList<int>(tables.ledGroup.begin(), tables.ledGroup.end()), groups);
    }

    // The same through the unit: its rows read back.
    void readingTheUnitsRows() {
        session_->Tick();
        // The unlisted entries are zero, so each row ends after its listed LEDs; SetGrouping
        // returns nonzero on success.
        const uint8_t first[9] = {2, 5};
        const uint8_t third[9] = {5};
        QVERIFY(UnitSessionTestAccess::api(*session_).SetGrouping(0, 1, first, 9) != 0);
        QVERIFY(UnitSessionTestAccess::api(*session_).SetGrouping(0, 3, third, 9) != 0);
        session_->ReadGroupingAndTrigger();
        const std::array<uint8_t, 9> expected = {0, 1, 0, 0, 3, 0, 0, 0, 0};
        QCOMPARE(UnitSessionTestAccess::tables(*session_).ledGroup, expected);
    }

    // Mode 0 allows group 0 only, mode 1 up to group 4, mode 2 up to group 6, and an unknown mode
    // rejects any nonzero group.
    void modeLimits_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("exceeds");
        QTest::newRow("off, group 0") << 0 << 0 << false;
        QTest::newRow("off, group 1") << 0 << 1 << true;
        QTest::newRow("PELION, group 4") << 1 << 4 << false;
        QTest::newRow("PELION, group 5") << 1 << 5 << true;
        QTest::newRow("ZEPHRA, group 6") << 2 << 6 << false;
        QTest::newRow("ZEPHRA, group 7") << 2 << 7 << true;
        QTest::newRow("a mode the unit made up") << 9 << 1 << true;
    }

    void modeLimits() {
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(bool, exceeds);
        GroupingAndTrigger tables;
        tables.groupingMode = uint8_t(mode);
        // Only LED 9 is given a group; the other LEDs keep the table's defaults.
        tables.ledGroup[8] = uint8_t(group);
        QCOMPARE(tables.ExceedsMode(), exceeds);
    }

    void closingRestoresTheGroupingBeforeTheQuestion_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("expected");
        // A nonzero mode sends SetGroupingEnabled before the question; a Yes answer adds
        // SaveUserSettings after it; mode 0 sends no grouping call.
        QTest::newRow("mode 0, No") << 0 << false << QStringList{};
        QTest::newRow("mode 0, Yes") << 0 << true << QStringList{"SaveUserSettings"};
        QTest::newRow("mode 2, No") << 2 << false << QStringList{"SetGroupingEnabled"};
        QTest::newRow("mode 1, Yes") << 1 << true << QStringList{"SetGroupingEnabled", "SaveUserSettings"};
    }

    void closingRestoresTheGroupingBeforeTheQuestion() {
        QFETCH(int, mode);
        QFETCH(bool, save);
        QFETCH(QStringList, expected);
        session_->Tick();
        UnitSessionTestAccess::tables(*session_).groupingMode = static_cast<uint8_t>(mode);
        clearLog();
        QStringList whenAsked;
        // The callback records the calls made up to the moment of the question and returns the
        // answer for this row.
        session_->RestoreGroupingAndOfferSave([&] {
            whenAsked = calls();
            return save;
        });
        QCOMPARE(calls(), expected);
        // At question time only the SetGroupingEnabled call, if any, may have been made: the first
        // expected entry for a nonzero mode, none for mode 0.
        QCOMPARE(whenAsked, expected.mid(0, mode != 0 ? 1 : 0));
    }
};

// Runs the tests in an application without a GUI, so no window is created.
QTEST_GUILESS_MAIN(UnitSessionTest)
#include "tst_unitsession.moc"
