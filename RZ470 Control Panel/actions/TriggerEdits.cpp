/*
 * Edits each channel's TTL timeout and trigger sequence step in the session's tables and sends the
 * matching setting to the unit. The Set methods only send. The Step and Clear methods also copy
 * what was sent into the panel settings: timeouts as each channel's on value keyed by the
 * wavelength read from the unit, and sequence steps by channel index. Every method refuses a
 * channel index at or past kChannelCount before touching the tables.
 */
#include "TriggerEdits.h"

#include "PanelSettings.h"
#include "UnitSession.h"
#include "UnitSessionAccess.h"

#include <limits>

namespace {

// The up arrow stops here: wrapping to 0 would turn the timeout off unasked.
constexpr uint16_t kLongestTimeout = std::numeric_limits<uint16_t>::max();

}  // namespace

GroupingAndTrigger& TriggerEdits::tables() {
    return UnitSessionAccess::tables(session_);
}

bool TriggerEdits::IsChannel(size_t channel) {
    return channel < static_cast<size_t>(rz470::kChannelCount);
}

// The settings are stored only after a successful send. A failed send leaves them as they were,
// while the tables keep the new value.
ActionResult TriggerEdits::ApplyAndStoreTimeouts() {
    if (const SendResult sent = session_.ApplyUnitSetting(UnitSetting::TtlTimeouts); !sent) {
        return ActionResult::Sent(sent);
    }
    const UnitSlot& unit = session_.unit();
    // What is stored is the unit's onValue for each channel, keyed by that channel's wavelength,
    // not the ttlTimeout just edited.
    for (size_t channel = 0; channel < static_cast<size_t>(rz470::kChannelCount); ++channel) {
        settings_.SetTriggerOnValue(unit.channels[channel].wavelength, unit.channels[channel].onValue);
    }
    return {};
}

ActionResult TriggerEdits::ApplyAndStoreSequence() {
    if (const SendResult sent = session_.ApplyUnitSetting(UnitSetting::TriggerSequence); !sent) {
        return ActionResult::Sent(sent);
    }
    for (int channel = 0; channel < rz470::kChannelCount; ++channel) {
        settings_.SetTriggerStep(channel, tables().triggerSequence[static_cast<size_t>(channel)]);
    }
    return {};
}

// minutes is taken as given, 0 included, whatever the firmware, and nothing is stored in the
// settings.
ActionResult TriggerEdits::SetTimeout(size_t channel, uint16_t minutes) {
    if (!IsChannel(channel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    tables().ttlTimeout[channel] = minutes;
    return ActionResult::Sent(session_.ApplyUnitSetting(UnitSetting::TtlTimeouts));
}

ActionResult TriggerEdits::StepTimeoutDown(size_t channel) {
    if (!IsChannel(channel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    uint16_t& timeout = tables().ttlTimeout[channel];
    // At kShortestTimeout or below, firmware from kTimeoutOffFromVersion on goes to 0, which is
    // off. Older firmware stays where it is and the result reports Unchanged.
    if (timeout > kShortestTimeout) {
        --timeout;
    } else if (session_.unit().firmwareVersion >= kTimeoutOffFromVersion) {
        timeout = 0;
    } else {
        return ActionResult::Refused(ActionOutcome::Unchanged);
    }
    return ApplyAndStoreTimeouts();
}

ActionResult TriggerEdits::StepTimeoutUp(size_t channel) {
    if (!IsChannel(channel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    uint16_t& timeout = tables().ttlTimeout[channel];
    if (timeout >= kLongestTimeout) {
        return ActionResult::Refused(ActionOutcome::Unchanged);
    }
    // From 0 (off) the next step is kShortestTimeout, not 1. The cast cannot wrap, since 65535 was
    // refused above.
    timeout = timeout == 0 ? kShortestTimeout : static_cast<uint16_t>(timeout + 1);
    return ApplyAndStoreTimeouts();
}

ActionResult TriggerEdits::SetSequence(size_t channel, unsigned step) {
    // step may equal kLastSequenceStep. Anything above it is refused rather than cut to a byte.
    if (!IsChannel(channel) || step > kLastSequenceStep) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    tables().triggerSequence[channel] = static_cast<uint8_t>(step);
    return ActionResult::Sent(session_.ApplyUnitSetting(UnitSetting::TriggerSequence));
}

ActionResult TriggerEdits::StepSequenceDown(size_t channel) {
    if (!IsChannel(channel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    uint8_t& step = tables().triggerSequence[channel];
    // 0 is the lowest step.
    if (step == 0) {
        return ActionResult::Refused(ActionOutcome::Unchanged);
    }
    --step;
    return ApplyAndStoreSequence();
}

ActionResult TriggerEdits::StepSequenceUp(size_t channel) {
    if (!IsChannel(channel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    uint8_t& step = tables().triggerSequence[channel];
    if (step >= kLastSequenceStep) {
        return ActionResult::Refused(ActionOutcome::Unchanged);
    }
    ++step;
    return ApplyAndStoreSequence();
}

ActionResult TriggerEdits::ClearSequence(size_t channel) {
    if (!IsChannel(channel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    // Unlike SetSequence, this also stores the cleared step in the settings.
    tables().triggerSequence[channel] = 0;
    return ApplyAndStoreSequence();
}
