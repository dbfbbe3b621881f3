/*
 * Decides from one status read whether a demo loop may start or must stop, by comparing the unit's
 * light guide bit and each shown position's alarm bits with the positions the loop switches on.
 * AlarmPositions turns the read into a nine-bit mask that StopsLoop tests against the looped
 * flags; BlocksStart tests the same bits directly, so it can tell the light guide from an alarm.
 */
#include "DemoAlarmStop.h"

#include "RZ470Api.h"

namespace demoalarm {

uint16_t AlarmPositions(uint16_t unitStatus, const std::array<uint16_t, 9>& statusAtPosition) {
    if ((unitStatus & rz470::UnitStatus::LightGuideInserted) == 0) {
        // With the light guide out, all nine positions count as alarmed, so any looped position
        // stops the loop.
        return kAllPositions;
    }
    uint16_t mask = 0;
    for (size_t i = 0; i < statusAtPosition.size(); ++i) {
        if ((statusAtPosition[i] & rz470::ChannelStatus::AlarmMask) != 0) {
            // Example: alarms at positions 0 and 4 give the mask 0x11.
            mask |= static_cast<uint16_t>(1u << i);
        }
    }
    return mask;
}

bool StopsLoop(uint16_t unitStatus, const std::array<uint16_t, 9>& statusAtPosition,
               const std::array<uint8_t, 9>& looped) {
    // Each channel's own bits count whatever the unit's word says: with one alarm already up, a
    // second one does not change the word.
    const uint16_t mask = AlarmPositions(unitStatus, statusAtPosition);
    for (size_t i = 0; i < looped.size(); ++i) {
        if (looped[i] != 0 && (mask & (1u << i)) != 0) {
            return true;
        }
    }
    return false;
}

StartBlock BlocksStart(uint16_t unitStatus, const std::array<uint16_t, 9>& statusAtPosition,
                       const std::array<uint8_t, 9>& looped) {
    if ((unitStatus & rz470::UnitStatus::LightGuideInserted) == 0) {
        return StartBlock::LightGuideOut;
    }
    for (size_t i = 0; i < looped.size(); ++i) {
        if (looped[i] != 0 && (statusAtPosition[i] & rz470::ChannelStatus::AlarmMask) != 0) {
            return StartBlock::ChannelAlarm;
        }
    }
    return StartBlock::None;
}

}  // namespace demoalarm
