#pragma once

#include "MachineUnitLockPlatform.h"
#include "UnitLock.h"

#include <QString>

// The real UnitLock: one lock per unit for the whole machine, named after the unit's identity,
// with a note of the holder's process id, user and program for the panel that finds it taken.
// The lock of a unit stays taken until this object goes or the process ends.
class MachineUnitLock : public UnitLock {
public:
    // folder: where the locks are kept; empty: the machine's own, shared by every user.
    explicit MachineUnitLock(const QString& folder = QString());
    ~MachineUnitLock() override;
    MachineUnitLock(const MachineUnitLock&) = delete;
    MachineUnitLock& operator=(const MachineUnitLock&) = delete;

    Outcome Take(const UnitIdentity& unit, UnitLockHolder& holder) override;

    QString folder() const { return folder_; }
    // The lock's name for a unit, the same for every panel on the machine.
    static QString LockName(const UnitIdentity& unit);
    // The note a holder leaves, and what a reader makes of it.
    static QString NoteFor(const UnitLockHolder& holder);
    static UnitLockHolder ReadNote(const QString& note);

private:
    void Release();

    QString folder_;
    unitlock::platform::Held held_;
    bool isHeld_ = false;
    UnitIdentity heldUnit_;
};
