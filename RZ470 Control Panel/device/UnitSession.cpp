#include "UnitSession.h"

#include "DeviceLog.h"
#include "LedName.h"
#include "LibraryBinding.h"
#include "NineChannels.h"

#include <QScopedValueRollback>

#include <array>

UnitSession::UnitSession(Waits& waits, StoredChannelValues stored)
    : discovery_(api_, waits, table_), reader_(api_, waits, std::move(stored)) {}

std::optional<QString> UnitSession::Bind(const QStringList& searchDirs) {
    std::optional<QString> failure = BindDeviceLibrary(api_, searchDirs);
    if (!failure) {
        table_.Prepare();
    }
    return failure;
}

void UnitSession::Tick() {
    if (inTick_ || stopped_) {
        return;
    }
    const QScopedValueRollback<bool> guard(inTick_, true);
    emit TickStarting();
    if (faultTicksLeft_ != 0) {
        --faultTicksLeft_;
    }

    discovery_.Step(*this);
    // The discovery may have closed the panel (unit lost, grouping not cleared).
    if (stopped_) {
        return;
    }
    PollSlots();

    if (splashCountdown_ != 0) {
        --splashCountdown_;
        if (splashCountdown_ == 0) {
            emit TitlePhaseEnded();
            if (!UnitActive()) {
                emit UnitNotFound();
            }
        }
    }
}

void UnitSession::PollSlots() {
    // One rhythm for every unit: each active one gets the read that falls due on this tick. A
    // count stepped once per unit would, with a second unit connected, leave the unit in slot 0
    // with only one kind of read, its alarms or its knob never seen again.
    const bool statusDue = pollCountdown_ == kStatusReadAt;
    const bool intensityDue = pollCountdown_ == kIntensityReadAt;
    bool anyActive = false;
    for (UnitSlot& slot : table_.unitSlots) {
        // Empty slots are never active; they need no call to say so.
        if (stopped_ || slot.isEmpty() || api_.DeviceActive(slot.deviceIndex) == 0) {
            continue;
        }
        anyActive = true;
        if (statusDue) {
            ReadStatus(slot);
        } else if (intensityDue) {
            ReadLevels(slot);
        }
    }
    if (!anyActive) {
        return;
    }
    if (statusDue) {
        pollCountdown_ = kCountdownAfterRead - 1;
    } else if (intensityDue) {
        pollCountdown_ = kIntensityReadAt - 1;
    } else {
        --pollCountdown_;
    }
}

void UnitSession::ReadStatus(UnitSlot& slot) {
    // Read aside: a call that failed may have left anything in its outputs, and the unit's last
    // good word on what is lit must stay.
    std::array<rz470::ChannelRecord, rz470::kRecordsPerSlot> records = slot.channels;
    uint16_t unitStatus = slot.unitStatus;
    const int result = rz470::ForNineChannels(
        [&records](size_t c) { return &records[c]; },
        [&](auto... each) { return api_.GetUnitStatus(slot.deviceIndex, each..., &unitStatus); });
    if (result == 0) {
        qCWarning(lcDevice) << "GetUnitStatus failed on device" << slot.deviceIndex << ": status kept as last read";
        return;
    }
    slot.channels = records;
    slot.unitStatus = unitStatus;
    slot.switchAsked.fill(UnitSlot::kNotAsked);
    if (&slot == &table_.unit()) {
        // Shown long enough to be read: a read right after the refusal would end it unseen.
        if (faultTicksLeft_ == 0) {
            unitFault_.clear();
        }
        emit StatusRead();
    }
    ReportValuesRead();
}

void UnitSession::ReadLevels(UnitSlot& slot) {
    if (const auto reported = ReadLevelsNow(slot.deviceIndex)) {
        TakeReportedLevels(slot, *reported);
    }
    ReportValuesRead();
}

std::optional<std::array<uint16_t, rz470::kChannelCount>> UnitSession::ReadLevelsNow(uint16_t dev) {
    std::array<uint16_t, rz470::kChannelCount> reported{};
    if (rz470::ForNineChannels([&reported](size_t c) { return &reported[c]; },
                               [&](auto... levels) { return api_.GetIntensityLevel(dev, levels...); }) == 0) {
        qCWarning(lcDevice) << "GetIntensityLevel failed on device" << dev << ": levels kept as last read";
        return std::nullopt;
    }
    return reported;
}

void UnitSession::ReportValuesRead() {
    emit ValuesRead();
    // Those who redraw on the read come first; the status word is then taken as reported.
    UnitSlot& slot = table_.unit();
    if (slot.unitStatus != slot.reportedUnitStatus) {
        emit UnitStatusChanged();
        slot.reportedUnitStatus = slot.unitStatus;
    }
}

void UnitSession::TakeReportedLevels(UnitSlot& slot,
                                     const std::array<uint16_t, rz470::kChannelCount>& reported) {
    const bool wereUnknown = slot.anyLevelUnknown();
    for (size_t c = 0; c < reported.size(); ++c) {
        if (reported[c] <= rz470::kMaxIntensity) {
            slot.unitLevel[c] = reported[c];
        }
        // Until the levels are known, those the panel holds (stored or set by the user) have not
        // reached the unit and stay.
        if (!wereUnknown || !slot.levelHeld[c]) {
            slot.takeReportedLevel(c, reported[c]);
        }
    }
    if (wereUnknown && !slot.anyLevelUnknown()) {
        // What could not go while a level was unknown goes now.
        if (&slot == &table_.unit()) {
            SendIntensities();
        }
        slot.levelHeld.fill(false);
    }
}

void UnitSession::UnitConnected() {
    // The full read sends the unit stored levels and clears its grouping: only for a unit held.
    if (stopped_ || !ClaimUnit()) {
        return;
    }
    if (!reader_.ReadUnitState(table_.unit(), tables_)) {
        emit GroupingNotCleared();
        return;
    }
    ReadGroupingAndTrigger();
    pollCountdown_ = kCountdownAfterRead;
    splashCountdown_ = 1;
}

bool UnitSession::ClaimUnit() {
    if (unitLock_ == nullptr) {
        return true;
    }
    UnitSlot& slot = table_.unit();
    UnitLockHolder holder;
    if (unitLock_->Take({slot.serialNumber, slot.serialIdentifier}, holder) !=
        UnitLock::Outcome::HeldByAnother) {
        return true;
    }
    // Out of the table, so that no command can reach it, nor the save at close.
    slot.deviceIndex = UnitSlot::kEmpty;
    emit UnitHeldElsewhere(holder);
    return false;
}

void UnitSession::UnitLost() {
    // Whatever the unit had lit, the panel can no longer see: nothing is shown or read as lit.
    UnitSlot& slot = table_.unit();
    for (rz470::ChannelRecord& record : slot.channels) {
        record.status = static_cast<uint16_t>(record.status & ~rz470::ChannelStatus::LedOn);
    }
    slot.unitStatus = static_cast<uint16_t>(slot.unitStatus & ~rz470::UnitStatus::LedOn);
    slot.switchAsked.fill(UnitSlot::kNotAsked);
    emit UnitNotFound();
}

bool UnitSession::UnitActive() const {
    return api_.DeviceActive(table_.unit().deviceIndex) != 0;
}

template <typename Command>
SendResult UnitSession::SendWhenActive(Command&& command) {
    // A dialog that outlived the panel's end may still hand back a value: it goes nowhere.
    if (stopped_ || !UnitActive()) {
        return SendResult::Absent();
    }
    return command(table_.unit().deviceIndex);
}

SendResult UnitSession::Checked(int result, const char* call) {
    if (result != 0) {
        return SendResult::Done();
    }
    const QString name = QString::fromLatin1(call);
    qCWarning(lcDevice) << name << "failed: the unit did not take it";
    unitFault_ = name;
    faultTicksLeft_ = kFaultShownTicks;
    emit CommandFailed(name);
    return SendResult::Failed(name);
}

SendResult UnitSession::SendIntensities() {
    // The unit takes all nine at once: with one level unknown nothing can go. The first
    // intensity read that works sends them.
    if (unit().anyLevelUnknown()) {
        return SendResult::Absent();
    }
    return SendWhenActive([this](uint16_t dev) {
        UnitSlot& slot = table_.unit();
        // The other eight go as the unit has them now, not as last polled: a turn of the knob
        // since then would be undone.
        if (const auto now = ReadLevelsNow(dev)) {
            for (size_t c = 0; c < now->size(); ++c) {
                if ((*now)[c] > rz470::kMaxIntensity) {
                    continue;
                }
                if (slot.channels[c].intensity == slot.unitLevel[c]) {
                    slot.channels[c].intensity = (*now)[c];
                }
                slot.unitLevel[c] = (*now)[c];
            }
        }
        const SendResult sent = Checked(SendIntensityLevels(api_, dev, slot.channels), "SetIntensityLevel");
        for (size_t c = 0; c < slot.unitLevel.size(); ++c) {
            // Taken: the unit holds the panel's levels. Refused: the panel shows the unit's.
            if (sent) {
                slot.unitLevel[c] = slot.channels[c].intensity;
            } else {
                slot.channels[c].intensity = slot.unitLevel[c];
            }
        }
        return sent;
    });
}

SendResult UnitSession::SwitchChannel(size_t channel, bool on) {
    if (channel >= static_cast<size_t>(rz470::kChannelCount)) {
        return SendResult::Absent();
    }
    // TurnOFFLEDs switches off where a flag is 0; TurnONLEDs switches on where it is 1.
    std::array<uint8_t, rz470::kChannelCount> flags{};
    flags.fill(on ? 0 : 1);
    flags[channel] = on ? 1 : 0;
    return SendWhenActive([&](uint16_t dev) {
        const auto send = on ? api_.TurnONLEDs : api_.TurnOFFLEDs;
        const SendResult sent =
            Checked(rz470::ForNineChannels([&flags](size_t c) { return flags[c]; },
                                           [&](auto... each) { return send(dev, each...); }),
                    on ? "TurnONLEDs" : "TurnOFFLEDs");
        if (sent) {
            table_.unit().switchAsked[channel] = on ? 1 : 0;
            emit SwitchAsked(channel, on);
        }
        return sent;
    });
}

SendResult UnitSession::SwitchAllOff() {
    return SendWhenActive([this](uint16_t dev) {
        const SendResult sent =
            Checked(rz470::ForNineChannels([](size_t) { return uint8_t{0}; },
                                           [&](auto... each) { return api_.TurnOFFLEDs(dev, each...); }),
                    "TurnOFFLEDs");
        if (sent) {
            table_.unit().switchAsked.fill(0);
            for (size_t channel = 0; channel < static_cast<size_t>(rz470::kChannelCount); ++channel) {
                emit SwitchAsked(channel, false);
            }
        }
        return sent;
    });
}

void UnitSession::ReadGroupingAndTrigger() {
    SendWhenActive([this](uint16_t dev) {
        // Read aside: tables half read would be sent back to the unit by the next edit.
        GroupingAndTrigger read = tables_;
        for (uint8_t group = 1; group <= GroupingAndTrigger::kGroupCount; ++group) {
            if (api_.GetGrouping(dev, group, read.groupMembers[group].data(), rz470::kTableWidth) == 0) {
                qCWarning(lcDevice) << "GetGrouping failed for group" << group << ": tables kept as last read";
                return SendResult::Failed(QStringLiteral("GetGrouping"));
            }
        }
        if (api_.GetTTLSequencing(dev, read.triggerSequence.data(), rz470::kTableWidth) == 0 ||
            api_.GetTTLTimeout(dev, read.ttlTimeout.data(), rz470::kTableWidth) == 0) {
            qCWarning(lcDevice) << "reading the trigger tables failed: tables kept as last read";
            return SendResult::Failed(QStringLiteral("GetTTLSequencing"));
        }
        read.DeriveLedGroups();
        tables_ = read;
        return SendResult::Done();
    });
}

std::optional<QString> UnitSession::ReadUnitName(size_t channel) {
    if (channel >= static_cast<size_t>(rz470::kChannelCount)) {
        return std::nullopt;
    }
    char names[rz470::kChannelCount][rz470::kNameBufferSize] = {};
    const SendResult read = SendWhenActive([&](uint16_t dev) {
        if (rz470::ForNineChannels([&names](size_t c) { return names[c]; },
                                   [&](auto... each) { return api_.GetLEDName(dev, each...); }) == 0) {
            qCWarning(lcDevice) << "GetLEDName failed: the unit's own name is not known";
            return SendResult::Failed(QStringLiteral("GetLEDName"));
        }
        return SendResult::Done();
    });
    if (!read) {
        return std::nullopt;
    }
    // The unit need not end a name that fills its buffer.
    const QString name = LedName::FromNarrow(names[channel]);
    if (LedName::Refusal(name)) {
        return std::nullopt;
    }
    return name;
}

SendResult UnitSession::ApplyUnitSetting(UnitSetting kind) {
    const SendResult sent = SendWhenActive([this, kind](uint16_t dev) {
        switch (kind) {
            case UnitSetting::Grouping:
                return SendGrouping(dev);
            case UnitSetting::TtlTimeouts:
                return Checked(api_.SetTTLTimeout(dev, tables_.ttlTimeout.data(), rz470::kTableWidth),
                               "SetTTLTimeout");
            case UnitSetting::TriggerSequence:
                return Checked(api_.SetTTLSequencing(dev, tables_.triggerSequence.data(), rz470::kTableWidth),
                               "SetTTLSequencing");
        }
        return SendResult::Done();
    });
    if (sent.failed()) {
        // The tables go back to what the unit holds, so no screen shows what it refused.
        ReadGroupingAndTrigger();
    }
    return sent;
}

SendResult UnitSession::SendGroupingUnasked() {
    if (!api_.isBound() || stopped_) {
        return SendResult::Absent();
    }
    return SendGrouping(table_.unit().deviceIndex);
}

SendResult UnitSession::SendGrouping(uint16_t dev) {
    tables_.RebuildGroupMembers();
    SendResult result = SendResult::Done();
    for (uint8_t group = 1; group <= GroupingAndTrigger::kGroupCount; ++group) {
        // The unit takes a group's list only after the group was emptied.
        uint8_t empty = 0;
        const SendResult emptied = Checked(api_.SetGrouping(dev, group, &empty, 1), "SetGrouping");
        const SendResult filled =
            Checked(api_.SetGrouping(dev, group, tables_.groupMembers[group].data(), rz470::kTableWidth),
                    "SetGrouping");
        // Every group is still sent: one refused must not leave the others half changed.
        if (result && !(emptied && filled)) {
            result = emptied ? filled : emptied;
        }
    }
    return result;
}

void UnitSession::RestoreGroupingAndOfferSave(const std::function<bool()>& wantsSave) {
    if (!api_.isBound()) {
        return;
    }
    const uint16_t dev = table_.unit().deviceIndex;
    if (tables_.groupingMode != 0) {
        Checked(api_.SetGroupingEnabled(dev, tables_.groupingMode), "SetGroupingEnabled");
    }
    if (wantsSave()) {
        Checked(api_.SaveUserSettings(dev), "SaveUserSettings");
    }
}
