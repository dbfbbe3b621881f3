/*
 * Holds the armed faults in arrays indexed by EntryId. takeFailure spends a failure count one call
 * at a time, waitDelay sleeps for an entry's delay plus the shared latency, and describe prints
 * only what is still armed.
 */
#include "FaultPlan.h"

#include <chrono>
#include <random>
#include <thread>

int FaultPlan::find(std::string_view name) {
    for (int i = 0; i < kCallCount; ++i) {
        if (name == rz470::kEntryPointNames[i])
            return i;
    }
    return -1;
}

bool FaultPlan::takeFailure(EntryId id) {
    if (failures_[id] == 0)
        return false;
    --failures_[id];
    return true;
}

void FaultPlan::waitDelay(EntryId id) const {
    // The entry's delay and the shared latency add up, and the random part adds 0 to jitterMs
    // inclusive: delay 50, latency 20 and jitter 10 give 70 to 80 ms.
    unsigned long ms = delaysMs_[id] + latencyMs_;
    if (jitterMs_ != 0) {
        // One generator per thread, so calls on several threads share no random state.
        thread_local std::minstd_rand random{std::random_device{}()};
        ms += std::uniform_int_distribution<unsigned long>(0, jitterMs_)(random);
    }
    if (ms != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FaultPlan::clear() {
    failures_.fill(0);
    delaysMs_.fill(0);
    latencyMs_ = 0;
    jitterMs_ = 0;
}

std::string FaultPlan::describe() const {
    std::string out;
    if (latencyMs_ != 0 || jitterMs_ != 0)
        out += "latency=" + std::to_string(latencyMs_) + "\nlatency.jitter=" + std::to_string(jitterMs_) + '\n';
    for (int i = 0; i < kCallCount; ++i) {
        if (failures_[i] != 0)
            out +=
                std::string("fail.") + rz470::kEntryPointNames[i] + '=' + std::to_string(failures_[i]) + '\n';
        if (delaysMs_[i] != 0)
            out += std::string("delay.") + rz470::kEntryPointNames[i] + '=' + std::to_string(delaysMs_[i]) +
                   '\n';
    }
    return out;
}
