/*
 * Edits each channel's LED group and the grouping mode in the session's tables, and most edits
 * then send the grouping setting to the unit. Each edit checks its channel and value first. A
 * refusal leaves the tables untouched; otherwise the table is changed in place and the send's
 * result is returned.
 */
#include "GroupingEdits.h"

#include "UnitSession.h"
#include "UnitSessionAccess.h"

GroupingAndTrigger& GroupingEdits::tables() {
    return UnitSessionAccess::tables(session_);
}

ActionResult GroupingEdits::Apply() {
    return ActionResult::Sent(session_.ApplyUnitSetting(UnitSetting::Grouping));
}

ActionResult GroupingEdits::SetGroup(size_t channel, unsigned group) {
    // group may equal MaxGroup. 0 is the cleared value that ClearGroup writes.
    if (channel >= tables().ledGroup.size() || group > tables().MaxGroup()) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    tables().ledGroup[channel] = static_cast<uint8_t>(group);
    return Apply();
}

ActionResult GroupingEdits::StepGroupDown(size_t channel) {
    if (channel >= tables().ledGroup.size()) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    uint8_t& group = tables().ledGroup[channel];
    if (group == 0) {
        return ActionResult::Refused(ActionOutcome::Unchanged);
    }
    --group;
    return Apply();
}

ActionResult GroupingEdits::StepGroupUp(size_t channel) {
    if (channel >= tables().ledGroup.size()) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    uint8_t& group = tables().ledGroup[channel];
    if (group >= tables().MaxGroup()) {
        return ActionResult::Refused(ActionOutcome::Unchanged);
    }
    ++group;
    return Apply();
}

ActionResult GroupingEdits::ClearGroup(size_t channel) {
    return SetGroup(channel, 0);
}

ActionResult GroupingEdits::SwitchMode(uint8_t mode) {
    // Mode 0 is refused here; it is reached only by switching the present mode off.
    if (mode < 1 || mode >= GroupingAndTrigger::kModeCount) {
        return ActionResult::Refused(ActionOutcome::OutOfRange);
    }
    GroupingAndTrigger& grouping = tables();
    ActionResult result;
    // Choosing the mode already set turns grouping off: every channel goes back to group 0, the
    // mode to 0, and that is sent. Choosing another mode only records it, with nothing sent.
    if (grouping.groupingMode == mode) {
        grouping.ledGroup.fill(0);
        grouping.groupingMode = 0;
        result = Apply();
    } else {
        grouping.groupingMode = mode;
    }
    // Checked after either branch. The warning rides on the result and keeps its outcome.
    if (grouping.ExceedsMode()) {
        result.message = QString::fromLatin1(kExceedsLimitText);
        result.title = QString::fromLatin1(kExceedsLimitTitle);
    }
    return result;
}

// Sends the tables as they stand, for example after FavouriteEdits::Load, without going through
// ApplyUnitSetting.
ActionResult GroupingEdits::SendLoaded() {
    session_.SendGroupingUnasked();
    return {};
}
