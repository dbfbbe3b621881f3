/*
 * Decides what a channel shows and how its level becomes known, held or unknown, and resets the
 * table to its starting state. The slot helpers that take a channel index ignore one past the
 * channel count.
 */
#include "UnitTable.h"

#include <algorithm>

bool UnitSlot::anyLevelUnknown() const {
    return std::any_of(levelUnknown.begin(), levelUnknown.end(), [](bool unknown) { return unknown; });
}

bool UnitSlot::showsOn(size_t c) const {
    if (c >= switchAsked.size()) {
        return false;
    }
    // A state the user asked for overrides the last status read until it is set back to kNotAsked.
    if (switchAsked[c] != kNotAsked) {
        return switchAsked[c] != 0;
    }
    return (channels[c].status & rz470::ChannelStatus::LedOn) != 0;
}

void UnitSlot::holdLevel(size_t c, uint16_t level) {
    if (c >= levelUnknown.size()) {
        return;
    }
    channels[c].intensity = level;
    levelUnknown[c] = false;
    levelHeld[c] = true;
}

void UnitSlot::takeReportedLevel(size_t c, uint16_t level) {
    if (c >= levelUnknown.size()) {
        return;
    }
    const bool junk = level > rz470::kMaxIntensity;
    // No made-up level: an unknown one is shown as none and never sent.
    channels[c].intensity = junk ? 0 : level;
    unitLevel[c] = channels[c].intensity;
    levelUnknown[c] = junk;
    levelHeld[c] = false;
}

void UnitTable::Prepare() {
    for (UnitSlot& slot : unitSlots) {
        slot = UnitSlot{};
        for (rz470::ChannelRecord& record : slot.channels) {
            // The shown copies hold kNothingShown, so the first refresh finds every record
            // different and draws each one.
            record.intensity = rz470::kMaxIntensity;
        }
        for (rz470::ChannelRecord& shown : slot.shownChannels) {
            shown.intensity = kNothingShown;
        }
    }
    for (uint8_t position = 0; position < panelMap.size(); ++position) {
        panelMap[position] = position;
    }
}
