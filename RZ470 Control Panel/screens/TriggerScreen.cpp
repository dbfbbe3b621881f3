/*
 * Builds and paints the trigger screen on top of OpenedLedStripScreen, and turns its buttons into
 * edits of the opened LED's TTL timeout and trigger sequence. BuildButtons pushes its rows in the
 * order of the ButtonId values, which DrawRows ranges rely on. Every edit goes through edits_, a
 * TriggerEdits over the session and settings. After each edit, PaintTriggerValues(true) redraws
 * just the numbers from the session's tables. Paint draws everything, with the status bar before
 * the values.
 */
#include "TriggerScreen.h"

#include "MenuButtons.h"
#include "PanelPainter.h"
#include "PanelStyle.h"
#include "ScreenNavigation.h"
#include "StatusBar.h"
#include "TriggerLayout.h"
#include "UnitSession.h"

#include <QString>

using namespace triggerlayout;

namespace {

// Closed and opened panel pictures with their heights. ScreenState::Trigger gives this screen's
// state for a panel, and per ScreenState a panel outside 0..kChannelCount-1 gives the main screen.
constexpr StripLook kTriggerStrip{kClosedPanelPicture, kClosedPanelHeight,    kOpenedPanelPicture,
                                  kOpenedPanelHeight,  &ScreenState::Trigger, false};

}  // namespace

TriggerScreen::TriggerScreen(ScreenContext& context)
    : OpenedLedStripScreen(context, kTriggerStrip), edits_(context.session, context.settings) {
    // Called here in the constructor, where the virtual call reaches this class's override.
    BuildButtons();
}

const GroupingAndTrigger& TriggerScreen::tables() const {
    return ctx_.session.tables();
}

// The tables are indexed by channel, not by panel position, so the opened panel is mapped through
// OpenedChannel.
uint16_t TriggerScreen::OpenedTimeout() {
    return tables().ttlTimeout[OpenedChannel()];
}

uint8_t TriggerScreen::OpenedSequence() {
    return tables().triggerSequence[OpenedChannel()];
}

void TriggerScreen::BuildButtons() {
    using namespace menubuttons;
    // Both value rows depend on the opened panel, so the arrows and fields built below sit on it.
    const openedstrip::ValueRow timeoutRow = TimeoutRow(OpenedLed());
    const openedstrip::ValueRow sequenceRow = SequenceRow(OpenedLed());
    buttons_.push_back(MenuRow({&kReturnToMain, true, ToScreen(ScreenState::Main())}));
    // Passes the opened LED so that the grouping screen opens the same panel.
    buttons_.push_back(MenuRow({&kGrouping, false, ToScreen(ScreenState::Grouping(OpenedLed()))}));
    AddPanelRows();
    buttons_.push_back(
        ClearRow("CLEAR TRIGGER", kClearCaptionDx, [this] { EditOpened(&TriggerEdits::ClearSequence); }));
    buttons_.push_back(ForOpenedChannel(
        ArrowRow(openedstrip::kDownArrow, timeoutRow, [this] { EditOpened(&TriggerEdits::StepTimeoutDown); }),
        " TTL timeout down"));
    buttons_.push_back(ForOpenedChannel(
        ArrowRow(openedstrip::kUpArrow, timeoutRow, [this] { EditOpened(&TriggerEdits::StepTimeoutUp); }),
        " TTL timeout up"));
    buttons_.push_back(ForOpenedChannel(ArrowRow(openedstrip::kDownArrow, sequenceRow,
                                                 [this] { EditOpened(&TriggerEdits::StepSequenceDown); }),
                                        " trigger sequence down"));
    buttons_.push_back(ForOpenedChannel(
        ArrowRow(openedstrip::kUpArrow, sequenceRow, [this] { EditOpened(&TriggerEdits::StepSequenceUp); }),
        " trigger sequence up"));
    ButtonRow timeoutField =
        ForOpenedChannel(FieldRow(timeoutRow, [this] { EnterTimeout(); }), " TTL timeout");
    // The field reads the table each time it is drawn, so it shows later edits without being
    // rebuilt.
    timeoutField.access.value = [this] { return TimeoutText(OpenedTimeout()); };
    buttons_.push_back(std::move(timeoutField));
    ButtonRow sequenceField =
        ForOpenedChannel(FieldRow(sequenceRow, [this] { EnterSequence(); }), " trigger sequence");
    sequenceField.access.value = [this] { return QString::number(OpenedSequence()); };
    buttons_.push_back(std::move(sequenceField));
    buttons_.push_back(MenuRow({&kMaintenance, true, ToScreen(ScreenState::Maintenance())}));
    buttons_.push_back(MenuRow({&kAlarms, false, ToScreen(ScreenState::Alarms())}));
}

std::vector<int> TriggerScreen::OpenedControls() const {
    // The controls that belong to the opened panel, as opposed to the menu rows.
    return {ClearTrigger, TimeoutField, TimeoutDown, TimeoutUp, SequenceField, SequenceDown, SequenceUp};
}

// The panel's index is mapped to its channel first. For a timeout of 5 and sequence 3, the result
// is "5 min, sequence 3".
QString TriggerScreen::PanelValue(int panel) {
    const size_t channel = ChannelAt(panel);
    return TimeoutText(tables().ttlTimeout[channel]) +
           QStringLiteral(", sequence %1").arg(tables().triggerSequence[channel]);
}

// For example, 30 gives "30 min".
QString TriggerScreen::TimeoutText(uint16_t timeout) {
    return QString::number(timeout) + QStringLiteral(" min");
}

void TriggerScreen::Paint() {
    PaintTriggerEditor();
    PaintTriggerScreen();
    // The status bar is drawn after the menu and before the values.
    ctx_.statusBar.DrawStatusBar(ctx_.session.unit().unitStatus);
    PaintTriggerValues(false);
}

void TriggerScreen::PaintTriggerEditor() {
    DrawStrip();
    DrawRows(ClearTrigger, SequenceUp);
}

void TriggerScreen::PaintTriggerScreen() {
    DrawRows(ReturnToMain, Grouping);
    DrawRows(Maintenance, Alarms);
    PanelPainter& painter = ctx_.painter;
    for (const layout::Text& instruction : kInstructions) {
        panelstyle::DrawText(painter, instruction, kInstructionArea);
    }
}

// Panels without a fitted LED are skipped entirely.
void TriggerScreen::PaintTriggerValues(bool valuesOnly) {
    const openedstrip::ValueRow timeoutRow = TimeoutRow(OpenedLed());
    const openedstrip::ValueRow sequenceRow = SequenceRow(OpenedLed());
    for (int i = 0; i < rz470::kChannelCount; ++i) {
        if (!IsFitted(i)) {
            continue;
        }
        if (!valuesOnly) {
            // Names are drawn only on a full paint; an edit redraws numbers alone.
            DrawName(i);
        }
        const size_t channel = ChannelAt(i);
        const uint16_t timeout = tables().ttlTimeout[channel];
        // Only the opened panel shows the unit. With a timeout of 30 it reads "30 min", while the
        // other panels read "30".
        DrawValue(i, timeoutRow, i == OpenedLed() ? TimeoutText(timeout) : QString::number(timeout),
                  valuesOnly);
        DrawValue(i, sequenceRow, QString::number(tables().triggerSequence[channel]), valuesOnly);
    }
}

// The edit's ActionResult is not used here. The values are redrawn whatever it was.
void TriggerScreen::EditOpened(ActionResult (TriggerEdits::*edit)(size_t)) {
    (edits_.*edit)(OpenedChannel());
    PaintTriggerValues(true);
}

void TriggerScreen::EnterTimeout() {
    // The current value is handed in; when no number comes back, nothing is set, but the values
    // are still redrawn.
    if (const std::optional<int> timeout = EnteredNumber(OpenedTimeout())) {
        edits_.SetTimeout(OpenedChannel(), static_cast<uint16_t>(*timeout));
    }
    PaintTriggerValues(true);
}

void TriggerScreen::EnterSequence() {
    // A number the unit has no step for is dropped unannounced.
    if (const std::optional<int> step = EnteredNumber(OpenedSequence())) {
        edits_.SetSequence(OpenedChannel(), static_cast<unsigned>(*step));
    }
    PaintTriggerValues(true);
}
