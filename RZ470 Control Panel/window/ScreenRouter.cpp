/*
 * Builds the surface, painter and status bar, then one screen for each screen state, all sharing
 * one context, and a route table that picks the screen shown from the current state. Presses,
 * releases and redraws go to that screen. A change of screen leaves the old one before entering
 * the new, and each read from the unit is compared with what is shown so that only changes are
 * redrawn.
 */
#include "ScreenRouter.h"

#include "AlarmsScreen.h"
#include "ChangeDetection.h"
#include "GroupingScreen.h"
#include "MainScreen.h"
#include "MaintenanceScreen.h"
#include "PanelArtwork.h"
#include "TriggerScreen.h"
#include "UnitSession.h"

#include <QWidget>

#include <algorithm>

ScreenRouter::ScreenRouter(QSize size, UnitSession& session, PanelSettings& settings, Prompts& prompts,
                           QWidget& window, CError& errorPopup, LedSliders& ledSliders,
                           WindowRequests requests)
    : canvas_(size, PanelArtwork::pictureScale(window.devicePixelRatioF())),
      painter_(canvas_, fonts_),
      statusBar_(painter_),
      session_(session),
      context_{painter_, statusBar_,          session, settings,   prompts,
               *this,    std::move(requests), window,  errorPopup, ledSliders},
      mainScreen_(std::make_unique<MainScreen>(context_)) {
    // The screens other than the main one are owned by otherScreens_; the route table keeps only
    // their raw pointers.
    const auto add = [this](std::unique_ptr<Screen> screen) {
        return otherScreens_.emplace_back(std::move(screen)).get();
    };
    using Kind = ::ScreenState::Kind;
    routes_ = {
        {Kind::Main, mainScreen_.get()},
        {Kind::Trigger, add(std::make_unique<TriggerScreen>(context_))},
        {Kind::Alarms, add(std::make_unique<AlarmsScreen>(context_))},
        {Kind::Maintenance, add(std::make_unique<MaintenanceScreen>(context_))},
        {Kind::Grouping, add(std::make_unique<GroupingScreen>(context_))},
    };
    connect(&session, &UnitSession::ValuesRead, this, &ScreenRouter::DetectChanges);
    // The notice of a refused command shows at once; the rest waits for the next read.
    connect(&session, &UnitSession::CommandFailed, this, [this] {
        // The notice is drawn only if it changed: on the test's redraws when those are set,
        // otherwise on the screen shown.
        if (statusBar_.NoticeChanged()) {
            (redraws_ != nullptr ? *redraws_ : Shown()).DrawStatusIcons();
        }
    });
}

ScreenRouter::~ScreenRouter() = default;

Screen& ScreenRouter::ScreenFor(::ScreenState state) const {
    const auto route = std::find_if(routes_.begin(), routes_.end(),
                                    [state](const Route& each) { return each.kind == state.kind(); });
    // A kind with no route falls back to the main screen.
    return route != routes_.end() ? *route->screen : *mainScreen_;
}

// Unlike ChangeScreen, no screen is left and nothing is painted here.
void ScreenRouter::Start() {
    screenState_ = ::ScreenState::Main();
    // No press yet: a release the window sees first runs nothing.
    pressedButton_ = kNoButton;
    held_ = false;
    Shown().Enter();
    emit ScreenChanged();
}

void ScreenRouter::ChangeScreen(::ScreenState state) {
    // Leave runs while screenState_ still names the old screen; Enter then runs on the new one.
    Shown().Leave();
    screenState_ = state;
    // A press found its id in the old screen's table; on this one it names another button.
    pressedButton_ = kNoButton;
    held_ = false;
    Shown().Enter();
    PaintScreen();
    emit ScreenChanged();
}

void ScreenRouter::PaintScreen() {
    painter_.DrawBackground();
    Shown().Paint();
}

void ScreenRouter::Press(int x, int y) {
    Screen& screen = Shown();
    // FindButton gives kNoButton when the point is on no button, so held_ stays false and nothing
    // is drawn pressed.
    pressedButton_ = FindButton(screen.Buttons(), x, y);
    held_ = pressedButton_ != kNoButton;
    if (held_) {
        screen.DrawPressed(pressedButton_);
    }
}

void ScreenRouter::Release() {
    Screen& screen = Shown();
    // Taken before any reset, so the screen still receives the pressed id even when it forgets the
    // press.
    const int released = pressedButton_;
    held_ = false;
    if (screen.ForgetsPressOnRelease()) {
        pressedButton_ = kNoButton;
    }
    // A button that is not in this screen's table does nothing.
    screen.Release(released);
}

void ScreenRouter::DetectChanges() {
    ScreenRedraws& redraws = redraws_ != nullptr ? *redraws_ : Shown();
    // Drawn with the icons whenever those change; otherwise on its own.
    const bool noticeChanged = statusBar_.NoticeChanged();
    // Taken before ::DetectChanges runs, so it holds the status shown ahead of any redraw that
    // call makes.
    const uint16_t iconsDrawn = session_.unit().shownUnitStatus;
    ::DetectChanges(session_.unit(), session_.shownCopy(), screenState_, redraws);
    // Equal means the icons did not change and were not redrawn, so a changed notice is drawn here
    // on its own.
    if (noticeChanged && iconsDrawn == session_.unit().unitStatus) {
        redraws.DrawStatusIcons();
    }
}
