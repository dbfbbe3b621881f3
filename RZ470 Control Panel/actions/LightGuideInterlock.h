#pragma once

#include "ChannelActions.h"

#include <QObject>

class PanelSettings;
class UnitSession;

// Light with no light guide in is what the unit's interlock exists to prevent, and the panel
// cannot know what the unit does by itself: on every status read that shows the guide out with
// an LED lit, every LED is switched off. Nothing is switched on again when the guide returns.
class LightGuideInterlock : public QObject {
    Q_OBJECT

public:
    LightGuideInterlock(UnitSession& session, PanelSettings& settings, QObject* parent = nullptr);

    // Whether LEDs were switched off for the guide, and it is still out.
    bool switchedOff() const { return switchedOff_; }

signals:
    // The LEDs were switched off for the guide: the caller may tell the user.
    void SwitchedOff();

private:
    void StatusRead();

    UnitSession& session_;
    ChannelActions channels_;
    bool switchedOff_ = false;
};
