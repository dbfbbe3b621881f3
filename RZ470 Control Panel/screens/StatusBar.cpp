/*
 * Draws the bar along the top of a screen. Each indicator's icon is lit when its bit is set in the
 * unit status word, and the labels follow. A notice box sits between the alarm label and the
 * LED-on icon. Icons are drawn in table order, labels in kLabelOrder's left-to-right order.
 * DrawNotice keeps the last text drawn in shownNotice_, so the box is repainted only while there
 * is a notice or just was one.
 */
#include "StatusBar.h"

#include "PanelPainter.h"
#include "PanelStyle.h"
#include "PictureIds.h"
#include "RZ470Api.h"

namespace {

// One indicator: the status bit it shows, where its icon goes, its dim and lit pictures, and its
// label.
struct Indicator {
    uint16_t bit;
    layout::Place icon;
    int dimPicture, litPicture;
    layout::BoxedText label;
};

constexpr layout::Place Icon(int x) {
    return {x, 0, 31, 18};
}
constexpr int kBarHeight = 25;
// A label runs to the next icon, or to the window's edge.
constexpr layout::BoxedText Label(int x, int nextIconX, const char* text) {
    // For example, Label(473, 846, ...) writes at (473, 1) inside a box 373 wide and 25 high,
    // ending where the padlock's neighbour icon begins.
    return {{{x, 1}, text, layout::Face::Small, layout::Tone::StatusLabel},
            {x, 0, nextIconX - x, kBarHeight}};
}

// In drawing order.
constexpr Indicator kIndicators[] = {
    {rz470::UnitStatus::LightGuideInserted, Icon(433), pictures::kBulbDim, pictures::kBulbLit,
     Label(473, 846, "Light Guide Inserted")},
    {rz470::UnitStatus::KnobLocked, Icon(20), pictures::kPadlockDim, pictures::kPadlockLit,
     Label(60, 433, "RotaKNOB Locked")},
    {rz470::UnitStatus::AlarmActive, Icon(846), pictures::kBellDim, pictures::kBellLit,
     Label(886, 1259, "Alarm")},
    {rz470::UnitStatus::LedOn, Icon(1259), pictures::kLedOnDim, pictures::kLedOnLit,
     Label(1300, 1421, "LED on")},
};
// Labels go left to right.
constexpr int kLabelOrder[] = {1, 0, 2, 3};

// Between the alarm's label and the LED-on icon.
constexpr layout::Place kNoticeBox{936, 0, 318, kBarHeight};
// The text starts 4 px right of the box's left edge (940 against 936) and 1 px down.
constexpr layout::Point kNoticeAt{940, 1};
const QColor kNoticeColour(200, 60, 20);

}  // namespace

void StatusBar::DrawStatusIcons(uint16_t unitStatus) {
    for (const Indicator& indicator : kIndicators) {
        // Any set bit lights the icon; the other bits of the word are ignored.
        const bool lit = (unitStatus & indicator.bit) != 0;
        painter_.DrawPicture(lit ? indicator.litPicture : indicator.dimPicture, indicator.icon);
    }
    DrawNotice();
}

void StatusBar::DrawNotice() {
    const QString notice = Notice();
    // The background under an empty notice is already there, unless one was drawn on it.
    if (notice.isEmpty() && shownNotice_.isEmpty()) {
        return;
    }
    // Kept before drawing so that NoticeChanged compares against this text, including an empty one
    // once a notice is gone.
    shownNotice_ = notice;
    // The box is cleared first, so a shorter or empty notice leaves nothing of the last one.
    painter_.DrawBackground(kNoticeBox);
    if (shownNotice_.isEmpty()) {
        return;
    }
    painter_.DrawFittedLabel(painter_.fonts().small, kNoticeColour, kNoticeAt.x, kNoticeAt.y, shownNotice_,
                             kNoticeBox);
}

QString StatusBar::RefusedText(const QString& call) {
    return QStringLiteral("Unit refused %1").arg(call);
}

QString StatusBar::LightGuideOffText() {
    return QStringLiteral("LEDs switched off: light guide out");
}

void StatusBar::DrawStatusBar(uint16_t unitStatus) {
    DrawStatusIcons(unitStatus);
    // Labels come after the icons; DrawStatusIcons on its own leaves them as they are.
    for (int index : kLabelOrder) {
        panelstyle::DrawText(painter_, kIndicators[index].label);
    }
}
