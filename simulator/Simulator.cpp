/*
 * Holds the one simulated bus. `load` rebuilds every unit from factory defaults, applies the
 * RZ470_SIM_CONFIG text, plugs as many units as that text counts, and, when asked, reads each
 * unit's saved state by serial. Commands reach a CommandInterpreter over this same instance,
 * either from the spool in `serveControl` or directly through `command`, whose answer is kept in
 * `reply_`. `saveSettings` writes one unit's state only while the paths are usable.
 */
#include "Simulator.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CommandInterpreter.h"
#include "ControlSpool.h"
#include "SimConfig.h"
#include "SimFiles.h"
#include "StateFile.h"

namespace {

// A command passed in directly has the same length limit as one read from the spool.
constexpr size_t kMaxCommandLength = ControlSpool::kMaxRequestSize;
constexpr size_t kMaxCallLogPathLength = 1024;

void warn(const std::string& text) {
    std::fprintf(stderr, "rz470-sim: %s\n", text.c_str());
}

}  // namespace

Simulator& Simulator::instance() {
    // Made on first call, so nothing depends on the order of static initialisation.
    static Simulator simulator;
    return simulator;
}

Simulator::Simulator() {
    load(true);
}

void Simulator::load(bool withSavedState) {
    paths_ = SimPaths::fromEnvironment();
    for (int i = 0; i < kMaxUnits; ++i)
        units_[i] = SimUnit::factoryDefault(i);

    std::vector<std::string> warnings;
    const char* config = std::getenv("RZ470_SIM_CONFIG");
    const int plugged = SimConfig::apply(config ? config : "", units_.data(), kMaxUnits, warnings);
    for (const std::string& w : warnings)
        warn(w);
    // The count from `apply` plugs units by position: with 2, units 0 and 1 are plugged and all
    // the others are not.
    for (int i = 0; i < kMaxUnits; ++i)
        units_[i].plugged = i < plugged;

    // The unit still answers from a refused folder, with its defaults and without the tool.
    if (!paths_.usable())
        warn(paths_.refusal() + "; the simulated unit runs without saved settings and without rz470-sim");
    if (withSavedState && paths_.usable()) {
        for (SimUnit& unit : units_) {
            std::string error;
            const std::string path = paths_.stateFile(unit.serial);
            // A failed load whose error is empty gives no warning.
            if (!StateFile::load(path, unit, error) && !error.empty())
                warn("ignoring saved settings " + path + ": " + error);
        }
    }
    // Every load drops the injected faults and the call log, so a reload starts with no faults and
    // an empty log.
    faults_.clear();
    log_.clear();
    callLogFile_ = simfiles::environment("RZ470_SIM_CALL_LOG", kMaxCallLogPathLength);
    if (paths_.usable() && !SimPaths::ensureDir(paths_.spoolDir()))
        warn("cannot create the control folder " + paths_.spoolDir());
}

void Simulator::appendToCallLogFile(const std::string& line) const {
    simfiles::appendToFile(callLogFile_, line + '\n');
}

SimUnit* Simulator::activeUnit(uint16_t deviceIndex) {
    for (SimUnit& unit : units_) {
        if (unit.plugged && unit.deviceIndex == deviceIndex)
            return &unit;
    }
    return nullptr;
}

int Simulator::pluggedCount() const {
    int count = 0;
    for (const SimUnit& unit : units_)
        count += unit.plugged ? 1 : 0;
    return count;
}

bool Simulator::saveSettings(const SimUnit& unit, std::string& error) const {
    if (!paths_.usable()) {
        error = paths_.refusal();
        return false;
    }
    if (!SimPaths::ensureDir(paths_.home())) {
        error = "cannot create " + paths_.home();
        return false;
    }
    return StateFile::save(paths_.stateFile(unit.serial), unit, error);
}

void Simulator::serveControl() {
    if (!paths_.usable())
        return;
    // The spool folder is read before any command runs: a `reload` may move it.
    const ControlSpool spool(paths_.spoolDir());
    // `spoolSeen_` is a member, so its record carries over from one `serveControl` call to the
    // next.
    spool.serve([this](std::string_view text) { return CommandInterpreter(*this).execute(text); }, spoolSeen_);
}

const char* Simulator::command(const char* text) {
    if (text == nullptr) {
        // Every answer, this error included, is kept in `reply_`, so the returned pointer stays
        // valid until the next call.
        reply_ = "error: no command";
        return reply_.c_str();
    }
    size_t length = 0;
    // At most kMaxCommandLength + 1 characters are read, so an overlong text is refused without
    // scanning to its end. With a limit of N, N + 1 non-null characters count as too long.
    while (length <= kMaxCommandLength && text[length] != '\0')
        ++length;
    if (length > kMaxCommandLength)
        reply_ = "error: command longer than " + std::to_string(kMaxCommandLength) + " characters";
    else
        reply_ = CommandInterpreter(*this).execute(std::string_view(text, length));
    return reply_.c_str();
}
