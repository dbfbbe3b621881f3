/*
 * Compares the unit's current channel records and unit status with the copy last drawn and asks
 * redraws for only what changed on the shown screen. The copy in drawn is updated only when the
 * matching element was redrawn, so a change seen while another screen is up is still pending when
 * a screen that shows it returns.
 */
#include "ChangeDetection.h"

#include "ScreenRedraws.h"
#include "UnitTable.h"

#include <cstring>

void DetectChanges(const UnitSlot& unit, ShownCopy drawn, ScreenState screen, ScreenRedraws& redraws) {
    const bool main = screen.kind() == ScreenState::Kind::Main;
    const bool alarms = screen.kind() == ScreenState::Kind::Alarms;
    // Channel names appear on the main, grouping and trigger screens; switches and levels only on
    // main, tiles on alarms.
    const bool namesShown =
        main || screen.kind() == ScreenState::Kind::Grouping || screen.kind() == ScreenState::Kind::Trigger;
    for (int k = 0; k < rz470::kChannelCount; ++k) {
        const rz470::ChannelRecord& now = unit.channels[static_cast<size_t>(k)];
        rz470::ChannelRecord& shown = drawn.channels[static_cast<size_t>(k)];

        // The switch shows the state last asked for until a status read brings the unit's.
        const bool on = unit.showsOn(static_cast<size_t>(k));
        // The LedOn bit is replaced by the requested state, so a switch change is drawn before the
        // unit confirms it.
        const auto showing = static_cast<uint16_t>((now.status & ~rz470::ChannelStatus::LedOn) |
                                                   (on ? rz470::ChannelStatus::LedOn : 0));
        if (showing != shown.status) {
            if (main) {
                redraws.DrawSwitch(k, on);
                shown.status = showing;
            } else if (alarms) {
                redraws.UpdateAlarmTiles();
                shown.status = showing;
            }
        }
        if (unit.levelUnknown[static_cast<size_t>(k)]) {
            // Drawn once without a level, then left until one is known: that one differs from
            // the marker and is drawn and stored.
            if (shown.intensity != kNoLevelShown && main) {
                // kNoLevelShown marks that the no-level drawing is on screen, so it is drawn once
                // and not again each pass.
                redraws.ShowAndSaveIntensity(k, false);
                shown.intensity = kNoLevelShown;
            }
        } else if (now.intensity != shown.intensity && now.intensity <= rz470::kMaxIntensity && main) {
            redraws.ShowAndSaveIntensity(k, false);
            shown.intensity = now.intensity;
        }
        // strncmp stops at the field size, so a name filling the whole field without a terminator
        // is still compared within bounds.
        if (std::strncmp(now.name, shown.name, sizeof now.name) != 0 && namesShown) {
            std::memcpy(shown.name, now.name, sizeof shown.name);
            redraws.DrawChannelName(k);
        }
    }

    // Status icons are drawn on every screen, so this copy is updated whatever the screen.
    if (unit.unitStatus != drawn.unitStatus) {
        redraws.DrawStatusIcons();
        if (alarms) {
            redraws.UpdateAlarmTiles();
        }
        drawn.unitStatus = unit.unitStatus;
    }
}
