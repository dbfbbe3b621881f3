/*
 * Turns one line of text into a change of the simulator's state and a text reply. execute splits
 * the line into words, takes an optional leading "unit <n>", finds the command in kCommands by its
 * first word, checks that a unit may be given and that the argument count fits, then calls the
 * handler through its member pointer with a Request holding the whole line, the unit and the
 * remaining words. Handlers parse their words, change units, channels, the call log or the fault
 * plan through sim_, and reply "ok", a text, or a line starting "error: ".
 */
#include "CommandInterpreter.h"

#include "FaultPlan.h"
#include "SimText.h"
#include "Simulator.h"
#include "UnitFields.h"

namespace {

// The reply of every handler that succeeds in changing something.
const std::string kOk = "ok";

// Every refusal begins with "error: ", which tells a caller a failure from a reply.
std::string error(const std::string& why) {
    return "error: " + why;
}

struct BitName {
    const char* name;
    uint16_t mask;
};

// Names for channel status bits; the bit that follows the LED has none, and channelStatus refuses
// it even when given as a number.
constexpr BitName kChannelBits[] = {
    {"nvm", rz470::ChannelStatus::NvmError},
    {"undertemp", rz470::ChannelStatus::UnderTemperature},
    {"mismatch", rz470::ChannelStatus::TypeMismatch},
    {"current", rz470::ChannelStatus::CurrentAlarm},
    {"fitted", rz470::ChannelStatus::Fitted},
    {"present", rz470::ChannelStatus::Present},
    {"overtemp", rz470::ChannelStatus::OverTemperature},
};

// Names for the unit status bits, taken by unit-status.
constexpr BitName kUnitBits[] = {
    {"alarm", rz470::UnitStatus::AlarmActive}, {"lightguide", rz470::UnitStatus::LightGuideInserted},
    {"ledon", rz470::UnitStatus::LedOn},       {"knoblock", rz470::UnitStatus::KnobLocked},
    {"nvm", rz470::UnitStatus::NvmFailure},    {"performance", rz470::UnitStatus::PerformanceAlarm},
};

// A mask given as a number or as one of the bit names.
template <size_t N>
std::optional<uint16_t> parseMask(std::string_view text, const BitName (&names)[N]) {
    // A name is tried first; otherwise any number up to 0xFFFF is taken, but zero is refused:
    // "fitted" gives the Fitted mask, "0" gives none.
    for (const BitName& bit : names) {
        if (text == bit.name)
            return bit.mask;
    }
    const auto number = simtext::parseNumber(text, 0xFFFF);
    if (!number || *number == 0)
        return std::nullopt;
    return static_cast<uint16_t>(*number);
}

template <size_t N>
std::string maskHelp(const BitName (&names)[N]) {
    std::string text = "a nonzero 16-bit number or one of";
    for (const BitName& bit : names)
        text += std::string(" ") + bit.name;
    return text;
}

// Channel numbers are the unit's own, 1..9; the result is the 0-based index.
std::optional<int> parseChannel(std::string_view text) {
    // "3" gives index 2; "0" and numbers above the channel count are refused.
    const auto number = simtext::parseNumber(text, rz470::kChannelCount);
    if (!number || *number == 0)
        return std::nullopt;
    return static_cast<int>(*number) - 1;
}

std::optional<bool> parseSetClear(std::string_view text) {
    if (text == "set")
        return true;
    if (text == "clear")
        return false;
    return std::nullopt;
}

// Only fields marked for status are written, one "prefix key=value" line each, with the channel
// index handed on to each field's getter.
void appendStatusFields(std::string& out, const std::string& prefix, UnitFields::Range range,
                        const SimUnit& unit, int channel) {
    for (const UnitFields::Field* f = range.begin; f != range.end; ++f) {
        if ((f->uses & UnitFields::Status) != 0)
            out += prefix + f->key + '=' + f->get(unit, channel) + '\n';
    }
}

}  // namespace

// Each row: name, usage, least and most arguments (-1 for no limit), whether a unit may be given,
// and handler. The row order is the order help lists them in and the order execute tries them in.
const CommandInterpreter::Command CommandInterpreter::kCommands[] = {
    {"help", "help", 0, 0, false, &CommandInterpreter::help},
    {"status", "status", 0, 0, false, &CommandInterpreter::status},
    {"log", "log [<count>|clear]", 0, 1, false, &CommandInterpreter::log},
    {"reset", "reset", 0, 0, false, &CommandInterpreter::reset},
    {"reload", "reload", 0, 0, false, &CommandInterpreter::reload},
    {"plug", "plug <unit 0..9>", 1, 1, false, &CommandInterpreter::plug},
    {"unplug", "unplug <unit 0..9>", 1, 1, false, &CommandInterpreter::unplug},
    {"led", "[unit <n>] led <channel 1..9> on|off", 2, 2, true, &CommandInterpreter::led},
    {"knob", "[unit <n>] knob <channel 1..9> <intensity 0..1000>", 2, 2, true, &CommandInterpreter::knob},
    {"name", "[unit <n>] name <channel 1..9> <text of 1..19 characters>", 2, -1, true,
     &CommandInterpreter::name},
    {"channel-status", "[unit <n>] channel-status <channel 1..9> set|clear <mask>", 3, 3, true,
     &CommandInterpreter::channelStatus},
    {"unit-status", "[unit <n>] unit-status set|clear <mask>", 2, 2, true, &CommandInterpreter::unitStatus},
    {"triggered", "[unit <n>] triggered <channel 1..9> 0|1", 2, 2, true, &CommandInterpreter::triggered},
    {"fail", "fail <EntryPoint> <count 0..1000000>", 2, 2, false, &CommandInterpreter::fail},
    {"delay", "delay <EntryPoint> <milliseconds 0..10000>", 2, 2, false, &CommandInterpreter::delay},
    {"latency", "latency <milliseconds 0..10000> [<jitter milliseconds 0..10000>]", 1, 2, false,
     &CommandInterpreter::latency},
};

std::string CommandInterpreter::execute(std::string_view text) {
    Request request;
    request.text = text;
    // No words at all is refused before anything else.
    std::vector<std::string_view> words = simtext::splitWords(text);
    if (words.empty())
        return error("empty command (try 'help')");

    bool unitGiven = false;
    if (words[0] == "unit") {
        // The number must be 0..kMaxUnits-1; a missing number gives nullopt and the same refusal.
        const auto number =
            words.size() > 1 ? simtext::parseNumber(words[1], Simulator::kMaxUnits - 1) : std::nullopt;
        if (!number)
            return error("'unit' expects a unit number 0.." + std::to_string(Simulator::kMaxUnits - 1) +
                         " followed by a command");
        request.unit = static_cast<int>(*number);
        unitGiven = true;
        // Drops "unit" and its number, so "unit 2 led 3 on" runs as "led 3 on" with request.unit
        // set to 2.
        words.erase(words.begin(), words.begin() + 2);
        if (words.empty())
            return error("'unit " + std::to_string(request.unit) + "' needs a command after it");
    }

    for (const Command& command : kCommands) {
        if (words[0] != command.name)
            continue;
        // Commands that take no unit refuse a prefix; unit commands given none keep the unit a
        // Request starts with.
        if (unitGiven && !command.unitScoped)
            return error(std::string("'") + command.name + "' does not take a unit");
        request.args.assign(words.begin() + 1, words.end());
        const int count = static_cast<int>(request.args.size());
        // A maxArgs of -1 sets no upper bound, which lets a name run over several words.
        if (count < command.minArgs || (command.maxArgs >= 0 && count > command.maxArgs))
            return error(std::string("usage: ") + command.usage);
        return (this->*command.handler)(request);
    }
    // Reached only when no row's name matches the first word.
    return error("unknown command '" + std::string(words[0]) + "' (try 'help')");
}

std::string CommandInterpreter::help(const Request&) {
    std::string out;
    // Usage lines joined by newlines, with none at the end.
    for (const Command& command : kCommands)
        out += std::string(out.empty() ? "" : "\n") + command.usage;
    return out;
}

// Lists the plugged count and the plugged units, as in "plugged=0,3", then every status field of
// each plugged unit and of its channels, numbered from 1, then the fault plan's description.
std::string CommandInterpreter::status(const Request&) {
    std::string out = "count=" + std::to_string(sim_.pluggedCount()) + '\n';
    std::string plugged;
    for (int u = 0; u < Simulator::kMaxUnits; ++u) {
        if (sim_.unit(u).plugged)
            plugged += (plugged.empty() ? "" : ",") + std::to_string(u);
    }
    out += "plugged=" + plugged + '\n';
    for (int u = 0; u < Simulator::kMaxUnits; ++u) {
        const SimUnit& unit = sim_.unit(u);
        if (!unit.plugged)
            continue;
        const std::string prefix = "unit" + std::to_string(u) + '.';
        appendStatusFields(out, prefix, UnitFields::unitFields(), unit, 0);
        for (int c = 0; c < rz470::kChannelCount; ++c)
            appendStatusFields(out, prefix + "channel" + std::to_string(c + 1) + '.',
                               UnitFields::channelFields(), unit, c);
    }
    out += sim_.faults().describe();
    // Drops the last character of the reply; out always holds at least the count line, so it is
    // never empty here.
    out.pop_back();
    return out;
}

std::string CommandInterpreter::log(const Request& request) {
    // With no argument, as many entries as the log can hold are shown; a number shows up to that
    // many, from 0 to the capacity.
    if (request.args.empty())
        return sim_.log().text(CallLog::kCapacity);
    if (request.args[0] == "clear") {
        sim_.log().clear();
        return kOk;
    }
    const auto count = simtext::parseNumber(request.args[0], CallLog::kCapacity);
    if (!count)
        return error("usage: log [<count 0.." + std::to_string(CallLog::kCapacity) + ">|clear]");
    return sim_.log().text(*count);
}

std::string CommandInterpreter::reset(const Request&) {
    // reset and reload differ only in the flag they pass to load.
    sim_.load(false);
    return kOk;
}

std::string CommandInterpreter::reload(const Request&) {
    sim_.load(true);
    return kOk;
}

std::string CommandInterpreter::plug(const Request& request) {
    return setPlugged(request, true);
}

std::string CommandInterpreter::unplug(const Request& request) {
    return setPlugged(request, false);
}

// One handler for plugging and unplugging; asking for the state a unit is already in replies ok
// and changes nothing.
std::string CommandInterpreter::setPlugged(const Request& request, bool plugged) {
    const auto number = simtext::parseNumber(request.args[0], Simulator::kMaxUnits - 1);
    if (!number)
        return error("unit must be 0.." + std::to_string(Simulator::kMaxUnits - 1));
    SimUnit& unit = sim_.unit(static_cast<int>(*number));
    // Plugging is refused while activeUnit finds a unit on the same device index, so two plugged
    // units do not share one through this command.
    if (plugged && !unit.plugged && sim_.activeUnit(unit.deviceIndex) != nullptr)
        return error("device index " + std::to_string(unit.deviceIndex) +
                     " is taken by another plugged unit");
    if (unit.plugged != plugged) {
        unit.plugged = plugged;
        // Pulling the cable ends the connection and the unit comes back dark.
        unit.connected = false;
        for (SimChannel& c : unit.channels)
            c.on = false;
    }
    return kOk;
}

std::string CommandInterpreter::led(const Request& request) {
    const auto channel = parseChannel(request.args[0]);
    // Anything other than "on" counts as off until the check below, which refuses words that are
    // neither.
    const bool on = request.args[1] == "on";
    if (!channel || (!on && request.args[1] != "off"))
        return error("usage: [unit <n>] led <channel 1..9> on|off");
    SimChannel& c = sim_.unit(request.unit).channels[*channel];
    // Switching on needs a channel that can light; switching off is always taken.
    if (on && !c.canLight())
        return error("channel " + std::to_string(*channel + 1) + " has no fitted and present LED");
    c.on = on;
    return kOk;
}

std::string CommandInterpreter::knob(const Request& request) {
    const auto channel = parseChannel(request.args[0]);
    const auto intensity = simtext::parseNumber(request.args[1], rz470::kMaxIntensity);
    if (!channel || !intensity)
        return error("usage: [unit <n>] knob <channel 1..9> <intensity 0..1000>");
    SimUnit& unit = sim_.unit(request.unit);
    // While the unit's flags show the knob locked, no intensity is set.
    if ((unit.unitFlags & rz470::UnitStatus::KnobLocked) != 0)
        return error("the unit's knob is locked (unit-status knoblock)");
    unit.channels[*channel].intensity = static_cast<uint16_t>(*intensity);
    return kOk;
}

std::string CommandInterpreter::name(const Request& request) {
    const auto channel = parseChannel(request.args[0]);
    if (!channel)
        return error("channel must be 1..9");
    const std::string_view& after = request.args[1];
    // The name runs from the second argument to the end of the original line, trimmed, so the
    // spaces between its words are kept: "name 2  Blue LED " stores "Blue LED". The offset is
    // taken between pointers, so args must view into request.text.
    const std::string_view text =
        simtext::trim(request.text.substr(static_cast<size_t>(after.data() - request.text.data())));
    // The unit holds 8-bit names: what Latin-1 cannot hold is refused, not stored as its bytes.
    const std::optional<std::string> unitText = simtext::latin1FromUtf8(text);
    if (!unitText)
        return error("a name holds only characters of Latin-1 (ISO 8859-1), given in UTF-8");
    // After conversion the name must be 1 to kMaxNameLength printable characters.
    if (!simtext::isStorableText(*unitText, SimUnit::kMaxNameLength))
        return error("a name is 1.." + std::to_string(SimUnit::kMaxNameLength) + " printable characters");
    sim_.unit(request.unit).channels[*channel].name = *unitText;
    return kOk;
}

std::string CommandInterpreter::channelStatus(const Request& request) {
    const auto channel = parseChannel(request.args[0]);
    const auto set = parseSetClear(request.args[1]);
    const auto mask = parseMask(request.args[2], kChannelBits);
    // A bad channel or set/clear word gets the usage; a bad mask gets the list of names.
    if (!channel || !set)
        return error("usage: [unit <n>] channel-status <channel 1..9> set|clear <mask>");
    if (!mask)
        return error("mask must be " + maskHelp(kChannelBits));
    // Refused by bit, so any number or name whose mask includes the LED bit fails as a whole.
    if ((*mask & rz470::ChannelStatus::LedOn) != 0)
        return error("bit 0 follows the LED; use 'led'");
    SimChannel& c = sim_.unit(request.unit).channels[*channel];
    c.flags = *set ? (c.flags | *mask) : (c.flags & ~*mask);
    // A channel that can no longer light after the change is switched off with it.
    if (!c.canLight())
        c.on = false;
    return kOk;
}

std::string CommandInterpreter::unitStatus(const Request& request) {
    const auto set = parseSetClear(request.args[0]);
    const auto mask = parseMask(request.args[1], kUnitBits);
    if (!set)
        return error("usage: [unit <n>] unit-status set|clear <mask>");
    if (!mask)
        return error("mask must be " + maskHelp(kUnitBits));
    SimUnit& unit = sim_.unit(request.unit);
    // Set ORs the bits in and clear masks them out, leaving other bits as they were: setting 0x3
    // on flags of 0x4 gives 0x7.
    unit.unitFlags = *set ? (unit.unitFlags | *mask) : (unit.unitFlags & ~*mask);
    return kOk;
}

std::string CommandInterpreter::triggered(const Request& request) {
    const auto channel = parseChannel(request.args[0]);
    // The value must be 0 or 1, which is stored as the channel's triggered byte.
    const auto value = simtext::parseNumber(request.args[1], 1);
    if (!channel || !value)
        return error("usage: [unit <n>] triggered <channel 1..9> 0|1");
    sim_.unit(request.unit).channels[*channel].triggered = static_cast<uint8_t>(*value);
    return kOk;
}

std::string CommandInterpreter::fail(const Request& request) {
    // A negative id means the word names no entry point.
    const int id = FaultPlan::find(request.args[0]);
    if (id < 0)
        return error("unknown entry point '" + std::string(request.args[0]) + "'");
    // The count may run from 0 to kMaxFailures and goes to the fault plan for that entry point.
    const auto count = simtext::parseNumber(request.args[1], FaultPlan::kMaxFailures);
    if (!count)
        return error("count must be 0.." + std::to_string(FaultPlan::kMaxFailures));
    sim_.faults().setFailures(static_cast<EntryId>(id), *count);
    return kOk;
}

std::string CommandInterpreter::latency(const Request& request) {
    const auto ms = simtext::parseNumber(request.args[0], FaultPlan::kMaxDelayMs);
    // Without a second argument the jitter is 0; either value over the limit refuses the whole
    // command.
    const auto jitter =
        request.args.size() > 1 ? simtext::parseNumber(request.args[1], FaultPlan::kMaxDelayMs) : 0UL;
    if (!ms || !jitter)
        return error("milliseconds must be 0.." + std::to_string(FaultPlan::kMaxDelayMs));
    sim_.faults().setLatency(*ms, *jitter);
    return kOk;
}

std::string CommandInterpreter::delay(const Request& request) {
    const int id = FaultPlan::find(request.args[0]);
    if (id < 0)
        return error("unknown entry point '" + std::string(request.args[0]) + "'");
    const auto ms = simtext::parseNumber(request.args[1], FaultPlan::kMaxDelayMs);
    if (!ms)
        return error("milliseconds must be 0.." + std::to_string(FaultPlan::kMaxDelayMs));
    // Sets the delay for that entry point only, unlike latency, which takes no entry point.
    sim_.faults().setDelay(static_cast<EntryId>(id), *ms);
    return kOk;
}
