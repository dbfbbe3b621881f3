/*
 * Runs the grouping screen. It builds its button rows in ButtonId order, paints the strip, the
 * menu bar, the mode switches, the fixed texts and the favourites list, and sends every group edit
 * through GroupingEdits. After each edit, ShowEdit redraws the group numbers, and after an edit
 * the unit accepted it also reselects the favourite in force. The Load/Save button hands over to
 * FavouriteGroupings; only a favourite that was actually loaded is sent and shown.
 */
#include "GroupingScreen.h"

#include "FavouriteGroupings.h"
#include "GroupingLayout.h"
#include "MenuButtons.h"
#include "PanelPainter.h"
#include "PanelStyle.h"
#include "Prompts.h"
#include "ScreenNavigation.h"
#include "UnitSession.h"

#include <QString>

using namespace groupinglayout;

namespace {

constexpr StripLook kGroupingStrip{kClosedPanelPicture, kClosedPanelHeight,     kOpenedPanelPicture,
                                   kOpenedPanelHeight,  &ScreenState::Grouping, true};

using layout::Face;
using layout::Tone;

// The places of the fixed texts: right of the switches, the instructions below the strip, the
// favourites' caption and the heading above the switches.
constexpr layout::Place kSwitchCaptions{1226, 98, 195, 200};
constexpr layout::Place kInstructions{0, 170, 860, 175};
constexpr layout::Place kFavouritesCaption{860, 225, 212, 30};
constexpr layout::Place kHeadingPlace{1072, 25, 153, 73};

// The texts after the switches, in drawing order.
constexpr layout::BoxedText kFixedTexts[] = {
    {{{1228, 115}, "PELION Grouping", Face::Large, Tone::Caption}, kSwitchCaptions},
    {{{1228, 182}, "ZEPHRA Grouping", Face::Large, Tone::Caption}, kSwitchCaptions},
    {{{1228, 253}, "Load/Save", Face::Large, Tone::Caption}, kSwitchCaptions},
    {{{50, 175}, "Grouping LEDs together enables:", Face::Small, Tone::Heading}, kInstructions},
    {{{60, 190}, "- Simultaneous on/off control of several LEDs via USB", Face::Small, Tone::Heading},
     kInstructions},
    {{{60, 205},
      "- Compatibility with 4-channel Kynex PELION1 device drivers (*Selecting this option when ZEPHRA is "
      "selected clears all entries)",
      Face::Small,
      Tone::Heading},
     kInstructions},
    {{{60, 220},
      "- Compatibility with 6-channel Kynex ZEPHRA device drivers (*Turning this option off clears all "
      "entries)",
      Face::Small,
      Tone::Heading},
     kInstructions},
    {{{20, 242}, "PELION Grouping", Face::Medium, Tone::Caption}, kInstructions},
    {{{60, 260},
      "1. Assign LEDs to Groups 1 - 4.  Use 0 to omit an LED. (Group numbers will correspond to LED/Channel# "
      "in Kynex PELION1 drivers.)",
      Face::Small,
      Tone::Heading},
     kInstructions},
    {{{60, 275}, "2. Click \u201cPELION ON\u201d to enable grouping. ", Face::Small, Tone::Heading},
     kInstructions},
    {{{20, 292}, "ZEPHRA Grouping", Face::Medium, Tone::Caption}, kInstructions},
    {{{60, 310},
      "1. Assign LEDs to Groups 1 - 6.  Use 0 to omit an LED. (Group numbers will correspond to LED/Channel# "
      "in Kynex ZEPHRA drivers.)",
      Face::Small,
      Tone::Heading},
     kInstructions},
    {{{60, 325}, "2. Click \u201cZEPHRA ON\u201d to enable grouping. ", Face::Small, Tone::Heading},
     kInstructions},
    {{{865, 230}, "Favorite Groupings", Face::Medium, Tone::Caption}, kFavouritesCaption},
};
constexpr layout::BoxedText kHeading{{{1105, 70}, "GROUPING", Face::Large, Tone::Heading}, kHeadingPlace};

ButtonRow SwitchRow(const layout::Place& place, const char* name, std::function<bool()> lit,
                    std::function<void()> action) {
    ButtonRow row;
    row.access.role = ButtonAccess::Role::Toggle;
    row.access.name = [name] { return QString::fromLatin1(name); };
    row.access.checked = std::move(lit);
    row.place = place;
    row.region = row.place.region();
    // Both pictures are dark because DrawPressed draws the switches from the grouping mode, not
    // from the pressed picture.
    row.normalPicture = kSwitchDark;
    row.pressedPicture = kSwitchDark;
    // Its look is the present mode's, pressed or not; the mode change redraws it.
    row.keepOnRelease = true;
    row.action = std::move(action);
    return row;
}

}  // namespace

GroupingScreen::GroupingScreen(ScreenContext& context)
    : OpenedLedStripScreen(context, kGroupingStrip),
      edits_(context.session),
      favourites_(std::make_unique<FavouriteGroupings>(context.window, context.settings, context.prompts,
                                                       context.session)) {
    // The rows are built after favourites_ exists, because their lambdas capture this and
    // Load/Save reaches favourites_.
    BuildButtons();
}

GroupingScreen::~GroupingScreen() = default;

const GroupingAndTrigger& GroupingScreen::tables() const {
    return ctx_.session.tables();
}

uint8_t GroupingScreen::OpenedGroup() {
    return tables().ledGroup[OpenedChannel()];
}

// The push order must match ButtonId. Rows 0 and 1 come first, AddPanelRows adds the nine panels
// as 2 to 10, and the rows that follow are 11 (ClearGrouping) through 19 (LoadSave).
void GroupingScreen::BuildButtons() {
    using namespace menubuttons;
    buttons_.push_back(MenuRow({&kReturnToMain, true, ToScreen(ScreenState::Main())}));
    // OpenedLed() is read once, when this row is built.
    buttons_.push_back(MenuRow({&kTrigger, false, ToScreen(ScreenState::Trigger(OpenedLed()))}));
    AddPanelRows();
    buttons_.push_back(ClearRow("CLEAR GROUPING", kClearCaptionDx, [this] { ClearGroup(); }));
    buttons_.push_back(ForOpenedChannel(ArrowRow(openedstrip::kDownArrow, kGroupRow, [this] { StepDown(); }),
                                        " group number down"));
    buttons_.push_back(ForOpenedChannel(ArrowRow(openedstrip::kUpArrow, kGroupRow, [this] { StepUp(); }),
                                        " group number up"));
    ButtonRow field = ForOpenedChannel(FieldRow(kGroupRow, [this] { EnterGroupNumber(); }), " group number");
    // The number is read each time it is asked for, so it follows every edit.
    field.access.value = [this] { return QString::number(OpenedGroup()); };
    buttons_.push_back(std::move(field));
    buttons_.push_back(MenuRow({&kMaintenance, true, ToScreen(ScreenState::Maintenance())}));
    buttons_.push_back(MenuRow({&kAlarms, false, ToScreen(ScreenState::Alarms())}));
    // A switch is lit for its own mode: 1 for PELION, 2 for ZEPHRA. Its toggle of 0 or 1 becomes
    // that mode inside SwitchGroupingMode.
    buttons_.push_back(SwitchRow(
        kPelionSwitch, "PELION Grouping", [this] { return tables().groupingMode == 1; },
        [this] { SwitchGroupingMode(0); }));
    buttons_.push_back(SwitchRow(
        kZephraSwitch, "ZEPHRA Grouping", [this] { return tables().groupingMode == 2; },
        [this] { SwitchGroupingMode(1); }));

    ButtonRow loadSave;
    // The row's place is shifted by the pressed offset, while its click region stays on the
    // unshifted picture.
    loadSave.place = kLoadSave.place.movedBy(kLoadSavePressedDx);
    loadSave.region = kLoadSave.place.region();
    loadSave.normalPicture = kLoadSave.picture;
    loadSave.pressedPicture = kLoadSave.pressedPicture;
    loadSave.caption = kLoadSaveCaption;
    loadSave.captionWhenPressed = true;
    loadSave.captionOnRelease = true;
    loadSave.action = [this] { FavouriteOptions(); };
    buttons_.push_back(std::move(loadSave));
}

std::vector<int> GroupingScreen::OpenedControls() const {
    return {ClearGrouping, NumberField, DownArrow, UpArrow};
}

QString GroupingScreen::PanelValue(int panel) {
    return QStringLiteral("group %1").arg(tables().ledGroup[ChannelAt(panel)]);
}

std::vector<Screen::FocusWidget> GroupingScreen::FocusWidgets() const {
    // The favourites combo box takes the keyboard focus just before the Load/Save button.
    return {{&favourites_->widget(), LoadSave}};
}

void GroupingScreen::Enter() {
    OpenedLedStripScreen::Enter();
    favourites_->Show();
}

void GroupingScreen::Leave() {
    favourites_->Hide();
}

void GroupingScreen::Paint() {
    // PaintGroupingScreen rebuilds the favourites list. Passing false to PaintGroupingValues draws
    // the names as well as the numbers.
    PaintGroupingEditor();
    PaintGroupingScreen();
    // The icons only: this screen has no status bar labels.
    DrawStatusIcons();
    PaintGroupingValues(false);
}

void GroupingScreen::PaintGroupingEditor() {
    DrawStrip();
    DrawRows(ClearGrouping, UpArrow);
}

void GroupingScreen::PaintGroupingScreen() {
    DrawRows(ReturnToMain, Trigger);
    DrawRows(Maintenance, Alarms);

    PanelPainter& painter = ctx_.painter;
    panelstyle::DrawText(painter, kHeading);
    DrawModeSwitches();
    // A copy is drawn at the unshifted place, so the stored row keeps its shifted place for the
    // pressed look.
    ButtonRow loadSave = buttons_[LoadSave];
    loadSave.place = kLoadSave.place;
    DrawButtonRow(painter, loadSave, false, true);
    for (const layout::BoxedText& text : kFixedTexts) {
        panelstyle::DrawText(painter, text);
    }
    // Every full paint reselects the favourite in force, so any name typed in the box is lost.
    favourites_->RefreshFavourites();
}

void GroupingScreen::PaintGroupingValues(bool valuesOnly) {
    for (int i = 0; i < rz470::kChannelCount; ++i) {
        // Panels with no fitted LED get neither a name nor a number.
        if (!IsFitted(i)) {
            continue;
        }
        if (!valuesOnly) {
            DrawName(i);
        }
        DrawValue(i, kGroupRow, QString::number(tables().ledGroup[ChannelAt(i)]), valuesOnly);
    }
}

void GroupingScreen::DrawModeSwitches() {
    const uint8_t mode = tables().groupingMode;
    // Mode 1 lights the PELION switch and mode 2 the ZEPHRA switch; any other mode, such as 0,
    // leaves both dark.
    for (const auto& [place, lit] :
         {std::pair{kPelionSwitch, mode == 1}, std::pair{kZephraSwitch, mode == 2}}) {
        ctx_.painter.DrawBitmap(lit ? kSwitchLit : kSwitchDark, place.x, place.y, place.width, place.height);
    }
}

void GroupingScreen::DrawPressed(int id) {
    // The switches always show the mode in force, even while pressed; the mode change itself
    // redraws them.
    if (id == PelionSwitch || id == ZephraSwitch) {
        DrawModeSwitches();
        return;
    }
    Screen::DrawPressed(id);
}

void GroupingScreen::ShowEdit(const ActionResult& result) {
    // A group change the unit accepted can make the present grouping equal to a favourite, or stop
    // it from being one.
    if (result.outcome == ActionOutcome::Done) {
        favourites_->RefreshFavourites();
    }
    PaintGroupingValues(true);
}

void GroupingScreen::ClearGroup() {
    ShowEdit(edits_.ClearGroup(OpenedChannel()));
}

void GroupingScreen::StepDown() {
    ShowEdit(edits_.StepGroupDown(OpenedChannel()));
}

void GroupingScreen::StepUp() {
    ShowEdit(edits_.StepGroupUp(OpenedChannel()));
}

void GroupingScreen::EnterGroupNumber() {
    // The entry opens on the present group. No value back means the entry was cancelled, so only
    // the numbers are redrawn.
    const std::optional<int> group = EnteredNumber(OpenedGroup());
    if (!group) {
        PaintGroupingValues(true);
        return;
    }
    // A number above the mode's limit is dropped unannounced.
    ShowEdit(edits_.SetGroup(OpenedChannel(), static_cast<unsigned>(*group)));
}

void GroupingScreen::SwitchGroupingMode(int toggle) {
    // Toggle 0 gives mode 1 and toggle 1 gives mode 2. Pressing the switch of the mode in force
    // turns grouping off, so with mode 2 in force, ZEPHRA gives turnsOff.
    const auto mode = static_cast<uint8_t>(toggle + 1);
    // Only turning grouping off empties the groups and sends them.
    const bool turnsOff = tables().groupingMode == mode;
    const ActionResult result = edits_.SwitchMode(mode);
    if (turnsOff) {
        ShowEdit(result);
    }
    // The switches are redrawn before any message opens, so the message stands over the switches'
    // new state.
    DrawModeSwitches();
    if (!result.message.isEmpty()) {
        ctx_.prompts.message(result.message, result.title);
    }
}

void GroupingScreen::FavouriteOptions() {
    // False unless a favourite was loaded and changed the tables; a save, a delete or a cancel
    // sends nothing.
    if (!favourites_->FavouriteOptions()) {
        return;
    }
    // A loaded favourite is shown and sent as it is, whatever its mode allows.
    edits_.SendLoaded();
    PaintGroupingValues(true);
    DrawModeSwitches();
}
