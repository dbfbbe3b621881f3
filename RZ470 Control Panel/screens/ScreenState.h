#pragma once

#include "RZ470Api.h"

#include <optional>

// The screen shown: which screen, and on the grouping and trigger screens which LED panel is
// opened for editing (panel position 0..8). Every value names a screen that exists.
class ScreenState {
public:
    enum class Kind { Main, Trigger, Alarms, Maintenance, Grouping };

    // The main screen.
    constexpr ScreenState() = default;

    static constexpr ScreenState Main() { return {}; }
    static constexpr ScreenState Alarms() { return {Kind::Alarms, 0}; }
    static constexpr ScreenState Maintenance() { return {Kind::Maintenance, 0}; }
    // With LED panel led opened; a panel the strip does not have means the main screen.
    static constexpr ScreenState Trigger(int led) { return Opening(Kind::Trigger, led); }
    static constexpr ScreenState Grouping(int led) { return Opening(Kind::Grouping, led); }

    constexpr Kind kind() const { return kind_; }
    // The panel opened on the grouping and trigger screens; 0 on the others.
    constexpr int OpenedLed() const { return opened_; }

    // The number the screen state has always been known by: 1 main, 2..10 trigger with LED 1..9
    // opened, 12 alarms, 13 maintenance, 15..23 grouping with LED 1..9 opened.
    constexpr int Number() const {
        switch (kind_) {
            case Kind::Trigger:
                return 2 + opened_;
            case Kind::Alarms:
                return 12;
            case Kind::Maintenance:
                return 13;
            case Kind::Grouping:
                return 15 + opened_;
            case Kind::Main:
                break;
        }
        return 1;
    }

    // The screen state known by number; none for a number no screen has (11, 14 and the like).
    static constexpr std::optional<ScreenState> FromNumber(int number) {
        if (number >= 2 && number <= 10) {
            return Trigger(number - 2);
        }
        if (number >= 15 && number <= 23) {
            return Grouping(number - 15);
        }
        switch (number) {
            case 1:
                return Main();
            case 12:
                return Alarms();
            case 13:
                return Maintenance();
            default:
                return std::nullopt;
        }
    }

    friend constexpr bool operator==(ScreenState a, ScreenState b) {
        return a.kind_ == b.kind_ && a.opened_ == b.opened_;
    }
    friend constexpr bool operator!=(ScreenState a, ScreenState b) { return !(a == b); }

private:
    constexpr ScreenState(Kind kind, int opened) : kind_(kind), opened_(opened) {}
    static constexpr ScreenState Opening(Kind kind, int led) {
        return led >= 0 && led < rz470::kChannelCount ? ScreenState(kind, led) : ScreenState();
    }

    Kind kind_ = Kind::Main;
    int opened_ = 0;
};
