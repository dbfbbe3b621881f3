/*
 * Holds the fixed setup of the sliders and applies one entry to a slider. The nine LED sliders are
 * placed along the main screen's panels, carry notify codes 0..8 and run 0..1000. The three
 * unit-setting sliders stay hidden, carry no code and run 0..255 or 0..100. ConfigureSlider
 * places, hides and dresses a slider from its entry, so it is called once per slider with that
 * slider's row of kSliderSetups.
 */
#include "SliderSetup.h"

#include "CBitImage.h"
#include "CMainSliderCtrl.h"
#include "MainScreenLayout.h"
#include "PictureIds.h"

#include <QCursor>

namespace {

constexpr int kLedKnob = pictures::kLedSliderKnob;
constexpr int kLedTrack = pictures::kLedSliderTrack;
constexpr int kUnitKnob = pictures::kSystemSliderKnob;
constexpr int kUnitTrack = pictures::kSystemSliderTrack;

// The slider sits at the same offset inside every panel. Its x is the panel's left edge plus
// kSliderPlace.x, and its y is kSliderPlace.y for all nine.
constexpr QPoint LedPlace(int panel) {
    return QPoint(mainlayout::PanelLeft(panel) + mainlayout::kSliderPlace.x, mainlayout::kSliderPlace.y);
}

// The unit-setting sliders are never shown, so their place does not matter.
constexpr QPoint kHidden(0, 0);

}  // namespace

// clang-format off
const std::array<SliderSetup, kSliderCount> kSliderSetups = {{
    // id  code          place        knob       frame   track       shift range
    {1000, 0,            LedPlace(0), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1001, 1,            LedPlace(1), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1002, 2,            LedPlace(2), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1003, 3,            LedPlace(3), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1007, 4,            LedPlace(4), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1008, 5,            LedPlace(5), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1009, 6,            LedPlace(6), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1010, 7,            LedPlace(7), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1011, 8,            LedPlace(8), kLedKnob,  59, 26, kLedTrack,  -14, 0, 1000},
    {1004, std::nullopt, kHidden,     kUnitKnob, 53, 27, kUnitTrack, -15, 0, 255},  // LCD volume
    {1005, std::nullopt, kHidden,     kUnitKnob, 53, 27, kUnitTrack, -15, 0, 255},  // LCD contrast
    {1006, std::nullopt, kHidden,     kUnitKnob, 53, 27, kUnitTrack, -15, 0, 100},  // screen-saver timeout
}};
// clang-format on

void ConfigureSlider(CMainSliderCtrl& slider, const SliderSetup& setup) {
    slider.move(setup.position);
    // Starts hidden; a screen shows it when needed, and the unit-setting ones stay hidden.
    slider.hide();
    slider.SetCursor(QCursor(Qt::PointingHandCursor));
    // Knob and track are both built at the slider's own picture scale so that they match it.
    const int scale = slider.PictureScale();
    // The knob picture is given its frame size from the entry: 59 by 26 for LED knobs, 53 by 27
    // for unit knobs.
    slider.SetThumbBitmap(CBitImage(setup.knobPictureId, setup.knobFrameWidth, setup.knobFrameHeight, scale));
    const CBitImage track(setup.trackPictureId, 0, 0, scale);
    slider.SetTrackBitmaps(track, track);
    slider.SetThumbShift(setup.thumbShift);
    // Only the LED rows have a code; the unit-setting rows set none here.
    if (setup.notifyCode) {
        slider.SetNotifyCode(*setup.notifyCode);
    }
    slider.SetThumbOffset(0);
    // LED sliders get 0..1000; the unit rows get 0..255 or 0..100.
    slider.setMinimum(setup.minimum);
    slider.setMaximum(setup.maximum);
    // Steps of zero keep keys from moving it; the slider also swallows them.
    slider.setSingleStep(0);
}
