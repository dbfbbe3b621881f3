/*
 * Base for the strip screens of LED panels in which one panel is opened wider for editing. Enter
 * takes the opened position from the router's screen state and rebuilds the button table through
 * the variant's BuildButtons, which uses AddPanelRows and the row builders here. AddPanelRows
 * records where the panel rows start, so ReadingOrder can place the variant's opened controls
 * right after the opened panel. Panel positions map to channels through the session table, and
 * names and values are fetched from it when asked.
 */
#include "OpenedLedStripScreen.h"

#include "NumberEntry.h"
#include "PanelPainter.h"
#include "PanelStyle.h"
#include "Prompts.h"
#include "ScreenNavigation.h"
#include "UnitSession.h"

#include <algorithm>

using namespace openedstrip;

OpenedLedStripScreen::OpenedLedStripScreen(ScreenContext& context, const StripLook& look)
    : Screen(context), look_(look) {}

void OpenedLedStripScreen::Enter() {
    // The table is cleared first so that a repeated Enter does not append a second set of rows and
    // shift every id.
    opened_ = ctx_.router.ScreenState().OpenedLed();
    buttons_.clear();
    BuildButtons();
}

size_t OpenedLedStripScreen::ChannelAt(int panel) const {
    // panelMap holds, for each panel position, the channel that position shows. panel indexes it
    // directly, so it must be a valid position.
    return ctx_.session.table().panelMap[static_cast<size_t>(panel)];
}

bool OpenedLedStripScreen::IsFitted(int panel) const {
    return (ctx_.session.table().channelAtPanel(panel).status & rz470::ChannelStatus::Fitted) != 0;
}

void OpenedLedStripScreen::DrawStrip() {
    for (int i = 0; i < rz470::kChannelCount; ++i) {
        const bool opened = i == opened_;
        // The opened panel takes kClosedWidth + kOpenedExtra and the opened picture and height.
        // Every other panel takes the closed ones. Each is placed at PanelLeft, which depends on
        // which panel is opened.
        ctx_.painter.DrawBitmap(opened ? look_.openedPicture : look_.closedPicture, PanelLeft(i), kTop,
                                opened ? kClosedWidth + kOpenedExtra : kClosedWidth,
                                opened ? look_.openedHeight : look_.closedHeight);
    }
}

void OpenedLedStripScreen::AddPanelRows() {
    // This is the first panel row's id, so panel i's row is firstPanelRow_ + i; ReadingOrder
    // relies on that.
    firstPanelRow_ = static_cast<int>(buttons_.size());
    for (int i = 0; i < rz470::kChannelCount; ++i) {
        const bool opened = i == opened_;
        const int left = PanelLeft(i);
        // Only the last panel, when the look asks for it and that panel is closed, reacts over its
        // whole width. Every other panel reacts only over its name strip, down to
        // kNameStripBottom.
        const bool fullWidth = look_.lastPanelFullWidth && i == rz470::kChannelCount - 1 && !opened;
        ButtonRow row;
        row.region = {left, kTop, left + (fullWidth ? kClosedWidth : kNameStripWidth), kNameStripBottom};
        // The panel's own picture serves as both looks; it hides the name and values until the
        // screen is painted again.
        row.place = {left, kTop, opened ? kClosedWidth + kOpenedExtra : kClosedWidth,
                     opened ? look_.openedHeight : look_.closedHeight};
        row.normalPicture = row.pressedPicture = opened ? look_.openedPicture : look_.closedPicture;
        if (opened) {
            // A click on the panel already opened just repaints the screen. A click on a closed
            // panel changes to the look's screen state that opens that panel.
            row.action = [this] { ctx_.router.PaintScreen(); };
        } else {
            row.action = ToScreen(look_.opening(i));
        }
        row.access.name = [this, i] {
            // Panel 2 named "Red" reads "LED 3 Red". An unfitted or blank-named channel reads just
            // "LED 3", and an unfitted one has no value.
            const QString name = ChannelName(i).trimmed();
            return QStringLiteral("LED %1").arg(i + 1) +
                   (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
        };
        row.access.value = [this, i] { return IsFitted(i) ? PanelValue(i) : QString(); };
        buttons_.push_back(std::move(row));
    }
}

ButtonRow OpenedLedStripScreen::OpenedRow(const layout::Button& button, int y,
                                          std::function<void()> action) const {
    ButtonRow row;
    row.place = OpenedPlace(button.place, y);
    row.region = row.place.region();
    row.normalPicture = button.picture;
    row.pressedPicture = button.pressedPicture;
    row.action = std::move(action);
    return row;
}

ButtonRow OpenedLedStripScreen::ClearRow(const char* caption, int captionDx,
                                         std::function<void()> action) const {
    ButtonRow row = OpenedRow(kClearButton, kClearButton.place.y, std::move(action));
    row.caption = {
        {OpenedLeft() + captionDx, kClearCaptionY}, caption, layout::Face::Medium, layout::Tone::Caption};
    row.captionOnRelease = true;
    return row;
}

ButtonRow OpenedLedStripScreen::ArrowRow(const layout::Button& arrow, const ValueRow& valueRow,
                                         std::function<void()> action) const {
    return OpenedRow(arrow, valueRow.top, std::move(action));
}

ButtonRow OpenedLedStripScreen::FieldRow(const ValueRow& valueRow, std::function<void()> action) const {
    // One field picture serves as both looks, drawn at fieldPictureY. The clickable region instead
    // spans kFieldLeftDx..kFieldRightDx from the opened panel's left and runs kFieldHeight down
    // from the value row's top.
    ButtonRow row = OpenedRow({kOpenedField.place, kOpenedField.id, kOpenedField.id}, valueRow.fieldPictureY,
                              std::move(action));
    row.region = {OpenedLeft() + kFieldLeftDx, valueRow.top, OpenedLeft() + kFieldRightDx,
                  valueRow.top + kFieldHeight};
    return row;
}

ButtonRow OpenedLedStripScreen::ForOpenedChannel(ButtonRow row, const char* purpose) {
    // The title is built when asked, from the panel opened at that moment. purpose is appended
    // with no separator, so it carries its own leading space, as in " group number up".
    row.access.name = [this, purpose] { return ChannelTitle(opened_) + QLatin1String(purpose); };
    return row;
}

layout::Place OpenedLedStripScreen::OpenedPlace(const layout::Place& place, int y) const {
    return {OpenedLeft() + place.x, y, place.width, place.height};
}

void OpenedLedStripScreen::DrawName(int panel) {
    const int left = PanelLeft(panel);
    ctx_.painter.DrawFittedLabel(ctx_.painter.fonts().large, panelstyle::kValue, left + NameDx(left), kNameY,
                                 ChannelName(panel), NameBox(panel, opened_));
}

void OpenedLedStripScreen::ShowTablesChanged() {
    ctx_.router.PaintScreen();
}

std::optional<int> OpenedLedStripScreen::EnteredNumber(int shown) {
    NumberEntry entry(ctx_.prompts, &ctx_.window);
    // Whole-number mode. The shown number is narrowed to a 16-bit unsigned value before the dialog
    // opens.
    entry.m_decimalMode = 0;
    entry.m_value = static_cast<uint16_t>(shown);
    ctx_.prompts.runNumberEntry(entry);
    if (!entry.m_entered) {
        return std::nullopt;
    }
    return entry.m_value;
}

void OpenedLedStripScreen::DrawValue(int panel, const ValueRow& row, const QString& text, bool blankFirst) {
    const int left = PanelLeft(panel);
    if (panel == opened_) {
        const layout::Place field = OpenedPlace(kOpenedField.place, row.fieldPictureY);
        if (blankFirst) {
            // Blanking paints the field's picture over the previous text, so a shorter new value
            // leaves no trace of the old one.
            ctx_.painter.DrawPicture(kOpenedField.id, field);
        }
        ctx_.painter.DrawLabel(ctx_.painter.fonts().large, panelstyle::kValue, left + kOpenedTextDx,
                               row.openedTextY, text, field);
        return;
    }
    const layout::Place field = kClosedField.place.movedBy(left + ClosedBlankDx(left), row.closedBlankY);
    if (blankFirst) {
        ctx_.painter.DrawPicture(kClosedField.id, field);
    }
    ctx_.painter.DrawLabel(ctx_.painter.fonts().large, panelstyle::kValue, left + ClosedNumberDx(left),
                           row.closedTextY, text, field);
}

std::vector<int> OpenedLedStripScreen::ReadingOrder() const {
    std::vector<int> order = Screen::ReadingOrder();
    const std::vector<int> controls = OpenedControls();
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&controls](int id) {
                                   return std::find(controls.begin(), controls.end(), id) != controls.end();
                               }),
                order.end());
    // The controls are moved to just after the opened panel's row. When that row is not in the
    // base order, they go at the end, after the menu bar.
    const auto openedPanel = std::find(order.begin(), order.end(), firstPanelRow_ + opened_);
    order.insert(openedPanel == order.end() ? order.end() : openedPanel + 1, controls.begin(),
                 controls.end());
    return order;
}
