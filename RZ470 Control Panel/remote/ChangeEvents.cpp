/*
 * Compares what the unit table holds for each of the nine panel channels with a snapshot of what
 * was last reported, and emits one signal per difference. ValuesRead waits for a non-empty unit
 * and seeds the snapshot from it without channel events. Later calls run Observe and then compare
 * alarm bits on their own, with the unit's own bits reported as channel 0. SwitchAsked records who
 * asked for a switch, so the read that shows it credits that asker. Lost clears the connected
 * flag, so the next non-empty read seeds the snapshot again.
 */
#include "ChangeEvents.h"

#include "LedName.h"
#include "UnitTable.h"

ChangeEvents::ChangeEvents(const UnitTable& table, QObject* parent) : QObject(parent), table_(table) {}

size_t ChangeEvents::IndexOf(int channel) const {
    // Panel channels count from 1 and panelMap is indexed by zero-based panel position, so channel
    // 3 reads panelMap[2] to get the unit's index.
    return table_.panelMap[static_cast<size_t>(channel - 1)];
}

ChangeEvents::Seen ChangeEvents::SeenNow(int channel) const {
    const UnitSlot& unit = table_.unit();
    const size_t index = IndexOf(channel);
    const rz470::ChannelRecord& record = unit.channels[index];
    // An unknown level becomes -1, so a level going from unknown to known counts as a difference.
    return Seen{(record.status & rz470::ChannelStatus::LedOn) != 0,
                unit.levelUnknown[index] ? -1 : int(record.intensity), LedName::FromNarrow(record.name),
                static_cast<uint>(record.status & rz470::ChannelStatus::AlarmMask)};
}

void ChangeEvents::Observe(const QString& by) {
    if (!connected_) {
        return;
    }
    bool changed = false;
    for (int channel = 1; channel <= kChannels; ++channel) {
        Seen& seen = seen_[static_cast<size_t>(channel - 1)];
        Seen now = SeenNow(channel);
        // Observe never reports alarms, so it keeps the old bits and leaves the alarm comparison
        // in ValuesRead to find the change.
        now.alarm = seen.alarm;
        AskedSwitch& asked = asked_[static_cast<size_t>(channel - 1)];
        QString who = by;
        // Only a change of on state to the state asked credits the asker and clears the request;
        // level and name changes keep by.
        if (now.on != seen.on && asked.pending && asked.on == now.on) {
            who = asked.by;
            asked.pending = false;
        }
        if (now.on != seen.on || now.level != seen.level || now.name != seen.name) {
            seen = now;
            changed = true;
            emit ChannelChanged(channel, now.on, now.level, now.name, who);
        }
    }
    if (changed) {
        emit StateChanged();
    }
}

void ChangeEvents::TickStarting(bool demoLoopRunning) {
    if (demoLoopRunning != demoLoop_) {
        demoLoop_ = demoLoopRunning;
        emit DemoLoopChanged(demoLoopRunning);
        emit StateChanged();
    }
    Observe(changedby::kPanel);
}

void ChangeEvents::ValuesRead() {
    const UnitSlot& unit = table_.unit();
    if (!connected_) {
        if (unit.isEmpty()) {
            return;
        }
        connected_ = true;
        // What the unit holds when it is found is where events start from.
        for (int channel = 1; channel <= kChannels; ++channel) {
            seen_[static_cast<size_t>(channel - 1)] = SeenNow(channel);
        }
        unitAlarm_ = unit.unitStatus & kUnitAlarmBits;
        emit UnitFound();
        emit StateChanged();
        return;
    }
    Observe(changedby::kUnit);
    for (AskedSwitch& asked : asked_) {
        // Observe runs before the countdown, so a confirming read still finds the request pending;
        // otherwise it lapses once kReadsToFollow reads pass.
        if (asked.pending && --asked.readsLeft <= 0) {
            asked.pending = false;
        }
    }
    bool alarmsChanged = false;
    for (int channel = 1; channel <= kChannels; ++channel) {
        const uint bits = unit.channels[IndexOf(channel)].status & rz470::ChannelStatus::AlarmMask;
        uint& seen = seen_[static_cast<size_t>(channel - 1)].alarm;
        if (bits != seen) {
            seen = bits;
            alarmsChanged = true;
            emit AlarmChanged(channel, bits != 0, bits);
        }
    }
    const uint unitBits = unit.unitStatus & kUnitAlarmBits;
    if (unitBits != unitAlarm_) {
        unitAlarm_ = unitBits;
        alarmsChanged = true;
        emit AlarmChanged(0, unitBits != 0, unitBits);
    }
    // StateChanged also fires when status bits outside kUnitAlarmBits change.
    if (alarmsChanged || unit.unitStatus != unitStatus_) {
        unitStatus_ = unit.unitStatus;
        emit StateChanged();
    }
}

void ChangeEvents::SwitchAsked(size_t channel, bool on) {
    for (int panel = 0; panel < kChannels; ++panel) {
        // Every panel position that maps to this unit index gets the request; the asker is fixed
        // by acting_ at this moment.
        if (table_.panelMap[static_cast<size_t>(panel)] == channel) {
            asked_[static_cast<size_t>(panel)] =
                AskedSwitch{true, on, acting_ ? changedby::kScript : changedby::kPanel, kReadsToFollow};
        }
    }
}

void ChangeEvents::Lost() {
    if (!connected_) {
        return;
    }
    // Only the first loss emits; repeated calls while disconnected do nothing.
    connected_ = false;
    emit UnitLost();
    emit StateChanged();
}
