/*
 * Carries out channel actions by panel position: each public method checks the position, works out
 * a level or a switch state, and hands it to the session, which talks to the unit. Channel() is
 * the record the unit reported and Shown() the copy the screen draws. A level goes first into the
 * session's held levels through HoldLevel, then out with SendAndStore, which sends all levels and
 * writes the fitted, known levels of the panels touched to the settings. Switching goes through
 * Ask, which marks the shown copy lit or dark only when the caller draws it and the send went out.
 * Out-of-range positions and the switch refusals return before anything is held or sent.
 */
#include "ChannelActions.h"

#include "IntensitySteps.h"
#include "LedName.h"
#include "PanelSettings.h"
#include "UnitSession.h"
#include "UnitSessionAccess.h"

// Positions 0 to kChannelCount - 1; every public method checks this first, since ChannelIndex
// indexes panelMap with the position directly.
bool ChannelActions::IsPanel(int panel) {
    return panel >= 0 && panel < rz470::kChannelCount;
}

rz470::ChannelRecord& ChannelActions::Channel(int panel) {
    return UnitSessionAccess::table(session_).channelAtPanel(panel);
}

rz470::ChannelRecord& ChannelActions::Shown(int panel) {
    return UnitSessionAccess::table(session_).shownAtPanel(panel);
}

// The unit's channel index for a panel position, read from the table's panel map; the unit's
// per-channel arrays (levelUnknown, switchAsked, the held levels) are indexed by it, not by the
// position.
size_t ChannelActions::ChannelIndex(int panel) const {
    return session_.table().panelMap[static_cast<size_t>(panel)];
}

void ChannelActions::HoldLevel(int panel, uint16_t level) {
    UnitSessionAccess::unit(session_).holdLevel(ChannelIndex(panel), level);
}

uint16_t ChannelActions::MinimumLevel(int panel) {
    return intensitysteps::MinimumLevel(Channel(panel).minIntensityPercent);
}

ActionResult ChannelActions::SendAndStore(const std::vector<int>& panels) {
    const SendResult sent = session_.SendIntensities();
    // A level the unit refused is not the unit's: the panel holds the unit's again, and keeps
    // what it had stored.
    if (sent.failed()) {
        return ActionResult::Sent(sent);
    }
    // Reached only when the send did not fail; each touched panel is checked on its own, so one
    // unfitted panel in a group does not keep the others from being stored.
    for (const int panel : panels) {
        const rz470::ChannelRecord& record = Channel(panel);
        // A channel that is not fitted shows no level, and none of it is kept; nor is a level not
        // known.
        if ((record.status & rz470::ChannelStatus::Fitted) != 0 &&
            !session_.unit().levelUnknown[ChannelIndex(panel)]) {
            settings_.SetChannelIntensity(record.wavelength, record.intensity);
        }
    }
    return ActionResult::Sent(sent);
}

ActionResult ChannelActions::SetTypedLevel(int panel, float percent) {
    return SetTypedLevels({panel}, percent);
}

// Two passes: every panel's level is worked out first, so one panel whose minimum rejects the
// percentage refuses the whole set with nothing held. For example, panels {0, 2} with a percentage
// TypedLevel rejects for panel 2 return OutOfRange, and panel 0 keeps its level.
ActionResult ChannelActions::SetTypedLevels(const std::vector<int>& panels, float percent) {
    std::vector<uint16_t> levels;
    for (const int panel : panels) {
        if (!IsPanel(panel)) {
            return ActionResult::Refused(ActionOutcome::OutOfRange);
        }
        const std::optional<uint16_t> level = intensitysteps::TypedLevel(percent, MinimumLevel(panel));
        if (!level) {
            return ActionResult::Refused(ActionOutcome::OutOfRange);
        }
        levels.push_back(*level);
    }
    // levels[i] lines up with panels[i], because the first loop pushes exactly one level per panel
    // or returns.
    for (size_t i = 0; i < panels.size(); ++i) {
        HoldLevel(panels[i], levels[i]);
    }
    return SendAndStore(panels);
}

ActionResult ChannelActions::SetShownLevel(int panel, uint16_t level) {
    if (!IsPanel(panel) || level > rz470::kMaxIntensity) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    rz470::ChannelRecord& shown = Shown(panel);
    // A level set elsewhere while the slider was held (a script, the knob) differs from the
    // slider's: its release sends the slider's.
    if (level == shown.intensity && level == Channel(panel).intensity) {
        return ActionResult::Refused(ActionOutcome::Unchanged);
    }
    shown.intensity = level;
    HoldLevel(panel, level);
    const ActionResult result = SendAndStore(panel);
    // On a refused send the shown copy goes back to the record's level, which holds what the unit
    // has; with the unit absent the slider's level stays shown.
    if (result.outcome == ActionOutcome::Failed) {
        shown.intensity = Channel(panel).intensity;
    }
    return result;
}

ActionResult ChannelActions::StepUp(int panel) {
    if (!IsPanel(panel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    // The step is computed from the record's level, not the shown one, and is sent even when it
    // leaves the level where it was.
    HoldLevel(panel, intensitysteps::StepUp(Channel(panel).intensity, MinimumLevel(panel)));
    return SendAndStore(panel);
}

ActionResult ChannelActions::StepDown(int panel) {
    if (!IsPanel(panel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    HoldLevel(panel, intensitysteps::StepDown(Channel(panel).intensity, MinimumLevel(panel)));
    return SendAndStore(panel);
}

ActionResult ChannelActions::ToggleSwitch(int panel) {
    if (!IsPanel(panel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    // From what the screen shows: the state last asked for until a read brings the unit's.
    return Switch(panel, !session_.unit().showsOn(ChannelIndex(panel)));
}

std::optional<ActionResult> ChannelActions::LightingRefusal(int panel) const {
    const rz470::ChannelRecord& record = session_.table().channelAtPanel(panel);
    // Refusing changes nothing the panel knows of the unit: the channel's bits stay as read.
    if ((record.status & rz470::ChannelStatus::AlarmMask) != 0) {
        return ActionResult{ActionOutcome::AlarmActive, WarningPopup::AlarmActive, {}, {}};
    }
    // Checked after the channel's alarm, so a channel with an alarm while the light guide is out
    // reports AlarmActive.
    if ((session_.unit().unitStatus & rz470::UnitStatus::LightGuideInserted) == 0) {
        return ActionResult{ActionOutcome::LightGuideOut, WarningPopup::LightGuideOut, {}, {}};
    }
    return std::nullopt;
}

ActionResult ChannelActions::Switch(int panel, bool on) {
    if (!IsPanel(panel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    const size_t channel = ChannelIndex(panel);
    const rz470::ChannelRecord& record = Channel(panel);
    // May be lit by the unit's status bit, or because switchAsked for its channel is 1 while LedOn
    // is still clear; either way an off request goes out.
    const bool mayBeLit = (record.status & rz470::ChannelStatus::LedOn) != 0 ||
                          session_.unit().switchAsked[channel] == 1;
    // Switching off whatever may be lit always goes: no state of the channel is a reason to keep
    // an LED lit.
    if (!on && mayBeLit) {
        return Ask(panel, false, Drawn::ByCaller);
    }
    // Triggered and not fitted refuse switching on, and switching off a channel that shows nothing
    // lit; they come after the off case, so they never keep a lit LED lit.
    if (record.triggered == 1) {
        return ActionResult::Refused(ActionOutcome::Triggered);
    }
    if ((record.status & rz470::ChannelStatus::Fitted) == 0) {
        return ActionResult::Refused(ActionOutcome::NotFitted);
    }
    // Only switching on meets the alarm and light guide checks.
    if (on) {
        if (std::optional<ActionResult> refusal = LightingRefusal(panel)) {
            return *refusal;
        }
    }
    return Ask(panel, on, Drawn::ByCaller);
}

ActionResult ChannelActions::SwitchAllOff() {
    const SendResult sent = session_.SwitchAllOff();
    // When sent tests true, every panel's shown copy is marked dark at once; otherwise the copies
    // stay as they were.
    if (sent) {
        for (int panel = 0; panel < rz470::kChannelCount; ++panel) {
            MarkShown(panel, false);
        }
    }
    return ActionResult::Sent(sent);
}

ActionResult ChannelActions::LoopSwitchOn(int panel) {
    if (!IsPanel(panel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    if (std::optional<ActionResult> refusal = LightingRefusal(panel)) {
        return *refusal;
    }
    return Ask(panel, true, Drawn::AtNextRead);
}

ActionResult ChannelActions::LoopSwitchAllOff() {
    // The shown copies are left alone here; the next status read draws them.
    return ActionResult::Sent(session_.SwitchAllOff());
}

ActionResult ChannelActions::Ask(int panel, bool on, Drawn drawn) {
    const SendResult sent = session_.SwitchChannel(ChannelIndex(panel), on);
    // With Drawn::AtNextRead the shown copy is untouched, and the next status read draws the LED.
    if (sent && drawn == Drawn::ByCaller) {
        MarkShown(panel, on);
    }
    return ActionResult::Sent(sent);
}

void ChannelActions::MarkShown(int panel, bool on) {
    rz470::ChannelRecord& shown = Shown(panel);
    // Only the LedOn bit of the shown copy changes; the other status bits stay as read.
    shown.status = static_cast<uint16_t>(on ? shown.status | rz470::ChannelStatus::LedOn
                                            : shown.status & ~rz470::ChannelStatus::LedOn);
}

ActionResult ChannelActions::Rename(int panel, const QString& name) {
    if (!IsPanel(panel)) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    rz470::ChannelRecord& record = Channel(panel);
    if (name.isEmpty()) {
        // No name of the user's: the unit's own, now as at the next start, where an empty stored
        // name reads the unit's.
        const std::optional<QString> own = session_.ReadUnitName(ChannelIndex(panel));
        // A unit name that cannot be read becomes an empty string, so the channel's name is
        // cleared.
        const QByteArray narrow = LedName::ToNarrow(own.value_or(QString()));
        CopyBoundedText(record.name, narrow.constData(), static_cast<size_t>(narrow.size()));
        settings_.SetChannelName(record.wavelength, QString());
        return {};
    }
    const bool fits = LedName::Store(name, record.name);
    // What is stored is read back from the record, so a name that did not fit stores the name the
    // channel kept.
    settings_.SetChannelName(record.wavelength, LedName::FromNarrow(record.name));
    return fits ? ActionResult{} : ActionResult::Refused(ActionOutcome::OutOfRange);
}
