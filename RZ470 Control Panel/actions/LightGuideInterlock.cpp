#include "LightGuideInterlock.h"

#include "DeviceLog.h"
#include "UnitSession.h"

LightGuideInterlock::LightGuideInterlock(UnitSession& session, PanelSettings& settings, QObject* parent)
    : QObject(parent), session_(session), channels_(session, settings) {
    connect(&session_, &UnitSession::StatusRead, this, &LightGuideInterlock::StatusRead);
}

void LightGuideInterlock::StatusRead() {
    const UnitSlot& unit = session_.unit();
    if ((unit.unitStatus & rz470::UnitStatus::LightGuideInserted) != 0) {
        switchedOff_ = false;
        return;
    }
    // Lit as read, and not already asked off since (the demo loop stops on the same read).
    bool anyLit = false;
    for (size_t c = 0; c < static_cast<size_t>(rz470::kChannelCount); ++c) {
        anyLit = anyLit || ((unit.channels[c].status & rz470::ChannelStatus::LedOn) != 0 && unit.switchAsked[c] != 0);
    }
    if (!anyLit) {
        return;
    }
    // Tried again on every read that still shows light, should the unit refuse it.
    if (channels_.InterlockSwitchAllOff().outcome == ActionOutcome::Done) {
        qCWarning(lcDevice) << "light guide out with LEDs lit: every LED switched off";
        switchedOff_ = true;
        emit SwitchedOff();
    }
}
