#pragma once

#include <QString>

#include <cstdint>

// Which unit: the serial number and model letter it reports.
struct UnitIdentity {
    uint16_t serialNumber = 0;
    uint8_t serialIdentifier = 0;
};

// The process that holds a unit, as far as it told; empty fields are unknown.
struct UnitLockHolder {
    qint64 pid = 0;
    QString user;
    QString program;
};

// Keeps each unit to one panel on the machine, whichever user or login session started it. The
// unit is taken once it is found, before any command goes to it; the system frees it when the
// holding process ends, however it ends.
class UnitLock {
public:
    enum class Outcome {
        Taken,
        HeldByAnother,
        // Nothing could be said (the lock folder unusable): the panel goes on without the lock.
        Unavailable
    };

    virtual ~UnitLock() = default;

    // Takes unit for this process without waiting. HeldByAnother fills holder.
    virtual Outcome Take(const UnitIdentity& unit, UnitLockHolder& holder) = 0;
};
