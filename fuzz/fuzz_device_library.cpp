// What the device library hands back, answer by answer from the fuzz input: records with any
// field, names without a NUL, any wavelength, group rows with any LED number, any grouping mode,
// full TTL tables, any count of units, calls that fail. The session finds the unit, reads it in
// full, polls it and takes commands; the change detection and the maintenance texts read what
// it holds. What the panel sends back must stay within what the unit takes.
#include "ChangeDetection.h"
#include "FuzzCheck.h"
#include "IntensitySteps.h"
#include "MaintenanceTexts.h"
#include "ScreenRedraws.h"
#include "ScreenState.h"
#include "UnitSession.h"
#include "UnitSessionTestAccess.h"
#include "Waits.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

// The nine per-channel arguments of the library's calls.
#define NINE_PARAMS(T) T a1, T a2, T a3, T a4, T a5, T a6, T a7, T a8, T a9
// The matching argument list, so a fake can hand its nine parameters on in order to FillNine,
// CheckLevels, CheckFlags or a braced list it loops over.
#define NINE_ARGS a1, a2, a3, a4, a5, a6, a7, a8, a9

namespace {

// The input of the run in progress: set at the start of LLVMFuzzerTestOneInput and cleared at its
// end, so every fake draws its answers from one stream in the order the session calls them.
// Outside a run it is null.
FuzzedDataProvider* g_input = nullptr;

int Answer() {
    // One byte decides success or failure; once the input is used up ConsumeBool yields false, so
    // every later call reports failure with 0.
    return g_input->ConsumeBool() ? 1 : 0;
}

// Writes as many of the object's bytes as the input still has.
template <typename T>
void Fill(T* target, size_t size = sizeof(T)) {
    // ConsumeBytes hands back fewer bytes than asked when the input runs low; only those are
    // copied, and the rest of the object keeps what it held. A two-byte word with one byte left
    // gets only its first byte written, and with none left it is untouched.
    const std::vector<uint8_t> bytes = g_input->ConsumeBytes<uint8_t>(size);
    if (!bytes.empty()) {
        std::memcpy(target, bytes.data(), bytes.size());
    }
}

// Any index the session passes on must lie below the table limit or be the empty-slot marker;
// anything else ends the run through FUZZ_CHECK.
void CheckDeviceIndex(RZ470Word dev) {
    FUZZ_CHECK(dev < UnitTable::kDeviceIndexLimit || dev == UnitSlot::kEmpty);
}

// Every entry point the session does not need answers yes or no and writes nothing.
template <typename F>
struct Generic;
// Matches a plain function pointer type: Call takes the same parameters, ignores them and returns
// Answer() cast to the return type, so PointAtFakes can give every entry point a fake from its
// pointer type alone.
template <typename R, typename... A>
struct Generic<R (*)(A...)> {
    static R Call(A...) { return static_cast<R>(Answer()); }
};

RZ470Word GetNumDevicesConnected() {
    // Any 16-bit count, zero and counts beyond what the session can hold included.
    return g_input->ConsumeIntegral<RZ470Word>();
}
int DeviceActive(RZ470Word dev) {
    // The contract: index 255 is never active.
    return dev == UnitSlot::kEmpty ? 0 : Answer();
}
// The serial word gets whatever bytes the input has, so it can hold any value, and the call may
// still report failure after writing it.
int GetUnitSerialNumber(RZ470Word, RZ470Word* serial) {
    Fill(serial);
    return Answer();
}
int GetSerialIdentifier(RZ470Word, RZ470Byte* letter) {
    Fill(letter);
    return Answer();
}
// The three version parts are filled in turn; a short input leaves the later ones as the caller
// set them.
int GetSoftwareVersion(RZ470Word, RZ470Word* a, RZ470Word* b, RZ470Word* c) {
    Fill(a);
    Fill(b);
    Fill(c);
    return Answer();
}

// A fold over the pack fills each pointed-to object in argument order, each with the size of its
// own type.
template <typename... Fields>
void FillNine(Fields*... fields) {
    (Fill(fields), ...);
}

// The nine buffers are taken as a braced list of char pointers and filled one after another.
int GetLEDName(RZ470Word, NINE_PARAMS(char*)) {
    // Twenty bytes each, a NUL only where the input put one.
    for (char* name : {NINE_ARGS}) {
        // The caller's buffers must be at least kNameBufferSize long; a short input leaves the
        // tail of the later names as they were.
        Fill(name, rz470::kNameBufferSize);
    }
    return Answer();
}
int GetGroupingEnabled(RZ470Word, RZ470Byte* mode) {
    Fill(mode);
    return Answer();
}
// Reads must ask for a group of 1 to 6 and a whole table row; any other request ends the run.
int GetGrouping(RZ470Word dev, RZ470Byte group, RZ470Byte* members, RZ470Byte count) {
    CheckDeviceIndex(dev);
    FUZZ_CHECK(group >= 1 && group <= 6 && count == rz470::kTableWidth);
    Fill(members, count);
    return Answer();
}
// Only whole tables are read; the bytes become the steps as they stand, any value allowed.
int GetTTLSequencing(RZ470Word, RZ470Byte* steps, RZ470Byte count) {
    FUZZ_CHECK(count == rz470::kTableWidth);
    Fill(steps, count);
    return Answer();
}
int GetTTLTimeout(RZ470Word, RZ470Word* minutes, RZ470Byte count) {
    FUZZ_CHECK(count == rz470::kTableWidth);
    // The table holds words, so the bytes asked for are count times the word size, not count.
    Fill(minutes, count * sizeof(RZ470Word));
    return Answer();
}

// What the panel sends must be something the unit takes.
template <typename... Levels>
void CheckLevels(Levels... levels) {
    // Each level is read as an RZ470Word and must not exceed the unit's maximum intensity.
    for (const RZ470Word level : {levels...}) {
        FUZZ_CHECK(level <= rz470::kMaxIntensity);
    }
}
template <typename... Flags>
void CheckFlags(Flags... flags) {
    // Each on/off flag must be exactly 0 or 1.
    for (const RZ470Byte flag : {flags...}) {
        FUZZ_CHECK(flag <= 1);
    }
}
// Writes may send a single member or a whole row, and every member byte the loop reads must be no
// larger than the channel count.
int SetGrouping(RZ470Word dev, RZ470Byte group, const RZ470Byte* members, RZ470Byte count) {
    CheckDeviceIndex(dev);
    FUZZ_CHECK(group >= 1 && group <= 6);
    FUZZ_CHECK(count == 1 || count == rz470::kTableWidth);
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(members[i] <= rz470::kChannelCount);
    }
    return Answer();
}
int SetTTLSequencing(RZ470Word dev, const RZ470Byte* steps, RZ470Byte count) {
    CheckDeviceIndex(dev);
    FUZZ_CHECK(count == rz470::kTableWidth);
    // Only the last entry is read, through a volatile so the read is not dropped although its
    // value is unused, to show that the caller's buffer reaches count entries.
    volatile RZ470Byte last = steps[count - 1];  // the whole table is readable
    (void)last;
    return Answer();
}
int SetTTLTimeout(RZ470Word dev, const RZ470Word* minutes, RZ470Byte count) {
    CheckDeviceIndex(dev);
    FUZZ_CHECK(count == rz470::kTableWidth);
    volatile RZ470Word last = minutes[count - 1];
    (void)last;
    return Answer();
}

// Nine channel records and the unit status word are filled from raw bytes, so any field may hold
// any value, the names inside the records included.
int GetUnitStatus(RZ470Word dev, NINE_PARAMS(rz470::ChannelRecord*), RZ470Word* unitStatus) {
    CheckDeviceIndex(dev);
    FillNine(NINE_ARGS);
    Fill(unitStatus);
    return Answer();
}
// Serves hours, wavelength, type, minimum percentage and intensity alike: nine words of any value
// each.
int GetWords(RZ470Word dev, NINE_PARAMS(RZ470Word*)) {
    CheckDeviceIndex(dev);
    FillNine(NINE_ARGS);
    return Answer();
}
// Every level the session sends is checked against the unit's maximum.
int SetIntensityLevel(RZ470Word dev, NINE_PARAMS(RZ470Word)) {
    CheckDeviceIndex(dev);
    CheckLevels(NINE_ARGS);
    return Answer();
}
// Serves both switching on and switching off; each flag must be 0 or 1.
int SwitchLeds(RZ470Word dev, NINE_PARAMS(RZ470Byte)) {
    CheckDeviceIndex(dev);
    CheckFlags(NINE_ARGS);
    return Answer();
}

// Order matters: the macro first points every entry point at its generic fake, then the lines
// below replace those whose data the session reads or whose arguments it sends. Done the other way
// round, the macro would overwrite the specific fakes.
void PointAtFakes(DeviceApi& api) {
// For each entry point the macro list names, the pointer type RZ470_<name>_t picks the Generic
// specialization whose Call has exactly that signature.
#define RZ470_GENERIC_FAKE(name, ret, params) api.name = &Generic<RZ470_##name##_t>::Call;
    RZ470_ENTRY_POINTS(RZ470_GENERIC_FAKE)
#undef RZ470_GENERIC_FAKE
    api.GetNumDevicesConnected = GetNumDevicesConnected;
    api.DeviceActive = DeviceActive;
    api.GetUnitSerialNumber = GetUnitSerialNumber;
    api.GetSerialIdentifier = GetSerialIdentifier;
    api.GetSoftwareVersion = GetSoftwareVersion;
    api.GetUnitStatus = GetUnitStatus;
    api.GetLEDHours = GetWords;
    api.GetLEDWaveLength = GetWords;
    api.GetLEDType = GetWords;
    api.GetMinIntPercentage = GetWords;
    api.GetIntensityLevel = GetWords;
    api.GetLEDName = GetLEDName;
    api.GetGroupingEnabled = GetGroupingEnabled;
    api.GetGrouping = GetGrouping;
    api.GetTTLSequencing = GetTTLSequencing;
    api.GetTTLTimeout = GetTTLTimeout;
    api.SetIntensityLevel = SetIntensityLevel;
    api.TurnONLEDs = SwitchLeds;
    api.TurnOFFLEDs = SwitchLeds;
    api.SetGrouping = SetGrouping;
    api.SetTTLSequencing = SetTTLSequencing;
    api.SetTTLTimeout = SetTTLTimeout;
}

// Waits that return at once, so steps the session paces with waits take no time in a run.
class NoWaits : public Waits {
public:
    void wait(int) override {}
};

// Each redraw of a channel panel must name a panel index within the channel count; the other
// redraws need no check.
class CheckedRedraws : public ScreenRedraws {
public:
    void DrawSwitch(int panel, bool) override { FUZZ_CHECK(panel >= 0 && panel < rz470::kChannelCount); }
    void ShowAndSaveIntensity(int panel, bool) override {
        FUZZ_CHECK(panel >= 0 && panel < rz470::kChannelCount);
    }
    void DrawChannelName(int panel) override { FUZZ_CHECK(panel >= 0 && panel < rz470::kChannelCount); }
    void DrawStatusIcons() override {}
    void UpdateAlarmTiles() override {}
    void ShowTablesChanged() override {}
};

// After a read, every channel's group must lie within the group count, whatever the unit reported.
void CheckTables(const GroupingAndTrigger& tables) {
    for (const uint8_t group : tables.ledGroup) {
        FUZZ_CHECK(group <= GroupingAndTrigger::kGroupCount);
    }
}

// Texts for any firmware and serial bytes must not come out empty, and the error lines need only
// be built; for each channel the derived minimum stays within full scale, and stepping up never
// lowers a level that is itself within full scale.
void CheckUnitTexts(const UnitSlot& unit) {
    FUZZ_CHECK(!maintenancetexts::VersionText(unit.firmwareVersion, QStringLiteral("1.1.1.0")).isEmpty());
    FUZZ_CHECK(!maintenancetexts::SerialText(unit).isEmpty());
    maintenancetexts::ErrorLines(unit);
    for (const rz470::ChannelRecord& record : unit.channels) {
        const uint16_t minimum = intensitysteps::MinimumLevel(record.minIntensityPercent);
        FUZZ_CHECK(minimum <= intensitysteps::kFullScale);
        FUZZ_CHECK(intensitysteps::StepUp(record.intensity, minimum) >= record.intensity ||
                   record.intensity > intensitysteps::kFullScale);
    }
}

// The screens DetectChanges is run against; one is picked from the input at each step that
// compares.
constexpr ScreenState kScreens[] = {ScreenState::Main(),      ScreenState::Trigger(0),
                                    ScreenState::Alarms(),    ScreenState::Maintenance(),
                                    ScreenState::Grouping(0), ScreenState::Grouping(8)};

}  // namespace

// One run: the stored values come first, then up to 400 input-chosen actions on the session, then
// the grouping is restored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    g_input = &input;

    // What the panel stored, by wavelength: any stored name, a level or none.
    const QString storedName = QString::fromLatin1(input.ConsumeRandomLengthString(60).c_str());
    // From -1 to 1000, with -1 meaning no stored level at all; the stored name above, at most 60
    // bytes read as Latin-1, ends at its first NUL.
    const auto storedLevel = input.ConsumeIntegralInRange<int>(-1, 1000);
    NoWaits waits;
    // A name is given for odd wavelengths and a level for those not divisible by 3: with a stored
    // level of 500, wavelength 365 gets the name and 500, 405 the name and no level, 402 neither.
    UnitSession session(waits, StoredChannelValues{[&](uint16_t wavelength) {
                                                       return wavelength % 2 ? storedName : QString();
                                                   },
                                                   [&](uint16_t wavelength) -> std::optional<uint16_t> {
                                                       if (storedLevel < 0 || wavelength % 3 == 0) {
                                                           return std::nullopt;
                                                       }
                                                       return static_cast<uint16_t>(storedLevel);
                                                   }});
    // The fakes go in after the session is built and before its first call, so every library call
    // in the steps reaches them.
    PointAtFakes(UnitSessionTestAccess::api(session));
    // Either signal stops the session, and isStopped then ends the loop.
    QObject::connect(&session, &UnitSession::UnitNotFound, [&session] { session.Stop(); });
    QObject::connect(&session, &UnitSession::GroupingNotCleared, [&session] { session.Stop(); });

    CheckedRedraws redraws;
    // Bounded three ways: 400 steps, input left, and a session still running.
    for (int step = 0; step < 400 && input.remaining_bytes() > 0 && !session.isStopped(); ++step) {
        // Fetched anew each step, so the next action works on whatever the last one left in the
        // unit and tables.
        UnitSlot& unit = UnitSessionTestAccess::unit(session);
        GroupingAndTrigger& tables = UnitSessionTestAccess::tables(session);
        // Nine actions, one chosen from the input each step.
        switch (input.ConsumeIntegralInRange<int>(0, 8)) {
            case 0:
                session.Tick();
                break;
            case 1: {
                // A slider or an arrow sets one level the way the panel bounds it.
                auto& record =
                    unit.channels[input.ConsumeIntegralInRange<size_t>(0, rz470::kChannelCount - 1)];
                // Bounded as the panel bounds it, so a level outside the unit's range never comes
                // from this action.
                record.intensity = input.ConsumeIntegralInRange<uint16_t>(0, rz470::kMaxIntensity);
                session.SendIntensities();
                break;
            }
            case 2:
                // Channel indices go up to 12, beyond the channels there are, so out-of-range
                // switches reach the session too.
                session.SwitchChannel(input.ConsumeIntegralInRange<size_t>(0, 12), input.ConsumeBool());
                break;
            case 3:
                session.SwitchAllOff();
                break;
            case 4:
                session.ReadGroupingAndTrigger();
                // Whatever the unit sent, the stored groups must be within the group count.
                CheckTables(tables);
                break;
            case 5: {
                // The grouping screen sets a channel's group within what the mode allows.
                const auto channel = input.ConsumeIntegralInRange<size_t>(0, rz470::kChannelCount - 1);
                // The group is bounded by MaxGroup for the tables' current mode, then one of the
                // three setting kinds is applied.
                tables.ledGroup[channel] = input.ConsumeIntegralInRange<uint8_t>(0, tables.MaxGroup());
                const auto kind = static_cast<UnitSetting>(input.ConsumeIntegralInRange<int>(0, 2));
                session.ApplyUnitSetting(kind);
                break;
            }
            case 6:
                session.SendGroupingUnasked();
                break;
            case 7:
                // The unit is compared with its shown copy on a chosen screen; CheckedRedraws
                // checks each panel the comparison redraws.
                DetectChanges(unit, unit.shownCopy(), input.PickValueInArray(kScreens), redraws);
                break;
            case 8:
                CheckUnitTexts(unit);
                // The answer of ExceedsMode is not used; it only has to run on whatever tables are
                // held.
                tables.ExceedsMode();
                break;
        }
    }
    // Runs even when the loop ended on a stopped session; the offer to save is answered from the
    // input, and answered no once it is used up.
    session.RestoreGroupingAndOfferSave([&input] { return input.ConsumeBool(); });
    // Cleared so no fake reads from the provider after it goes out of scope.
    g_input = nullptr;
    return 0;
}
