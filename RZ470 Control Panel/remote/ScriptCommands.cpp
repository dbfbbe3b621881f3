/*
 * Carries script commands to the unit session. Reads build JSON from the session's unit and
 * tables. Acts pass a channel check in OnChannels and their own argument checks, then a refusal
 * check and an acting window in Acting. They run through the same ChannelActions, GroupingEdits,
 * TriggerEdits or FavouriteEdits objects a click uses, and Reply turns the ActionResult into a
 * ScriptReply. The constructor wires the session's tick, read, switch and loss signals into a
 * ChangeEvents and forwards its signals unchanged. Commands that arrive inside a poll tick wait in
 * WaitingCommands until MayRunNow holds.
 */
#include "ScriptCommands.h"

#include "ActionResult.h"
#include "ChannelActions.h"
#include "FavouriteEdits.h"
#include "GroupingEdits.h"
#include "IntensitySteps.h"
#include "LedName.h"
#include "PanelSettings.h"
#include "TriggerEdits.h"
#include "UnitSession.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

// The warning popups' texts, as one line.
QString PopupText(WarningPopup popup) {
    // Any popup value without a case falls through to an empty text.
    switch (popup) {
        case WarningPopup::AlarmActive:
            return QStringLiteral("AlarmActive on LED, Proceed to maintenance screen");
        case WarningPopup::LightGuideOut:
            return QStringLiteral("Light Guide not inserted");
    }
    return {};
}

// 140 reads "1.4.0".
QString VersionText(uint16_t version) {
    QString text;
    // Each decimal digit becomes one dotted part: 140 gives "1.4.0", and 0 gives "0".
    for (const QChar digit : QString::number(version)) {
        text += text.isEmpty() ? QString(digit) : QStringLiteral(".") + digit;
    }
    return text;
}

QJsonArray AsArray(const QList<int>& values) {
    QJsonArray array;
    for (const int value : values) {
        array.append(value);
    }
    return array;
}

QString FailureText(const QString& call) {
    return QStringLiteral("%1 failed: the unit did not take it").arg(call);
}

// The one reply for every case where no unit answers, shared by reads and acts.
const ScriptReply kAbsent = ScriptReply::Error(scripterrors::kAbsent, QStringLiteral("no unit answers"));

}  // namespace

ScriptCommands::ScriptCommands(UnitSession& session, PanelSettings& settings, QObject* parent)
    : QObject(parent),
      session_(session),
      settings_(settings),
      channels_(std::make_unique<ChannelActions>(session, settings)),
      grouping_(std::make_unique<GroupingEdits>(session)),
      trigger_(std::make_unique<TriggerEdits>(session, settings)),
      events_(new ChangeEvents(session.table(), this)),
      waiting_(new WaitingCommands([this] { return MayRunNow(); }, this)) {
    // The demo loop's state is asked at every tick start; with no query set, the loop counts as
    // not running.
    connect(&session_, &UnitSession::TickStarting, events_,
            [this] { events_->TickStarting(demoLoopQuery_ && demoLoopQuery_()); });
    connect(&session_, &UnitSession::ValuesRead, events_, &ChangeEvents::ValuesRead);
    connect(&session_, &UnitSession::SwitchAsked, events_, &ChangeEvents::SwitchAsked);
    connect(&session_, &UnitSession::UnitNotFound, events_, &ChangeEvents::Lost);
    connect(events_, &ChangeEvents::ChannelChanged, this, &ScriptCommands::ChannelChanged);
    connect(events_, &ChangeEvents::AlarmChanged, this, &ScriptCommands::AlarmChanged);
    connect(events_, &ChangeEvents::UnitFound, this, &ScriptCommands::UnitFound);
    connect(events_, &ChangeEvents::UnitLost, this, &ScriptCommands::UnitLost);
    connect(events_, &ChangeEvents::StateChanged, this, &ScriptCommands::StateChanged);
    connect(events_, &ChangeEvents::DemoLoopChanged, this, &ScriptCommands::DemoLoopChanged);
}

ScriptCommands::~ScriptCommands() = default;

// ---- reads

size_t ScriptCommands::IndexOf(int channel) const {
    // Same mapping as in ChangeEvents: panel channel n reads panelMap[n - 1] for the unit's index.
    return session_.table().panelMap[static_cast<size_t>(channel - 1)];
}

bool ScriptCommands::IsFitted(int channel) const {
    return (session_.unit().channels[IndexOf(channel)].status & rz470::ChannelStatus::Fitted) != 0;
}

QJsonObject ScriptCommands::ChannelObject(int channel) const {
    const size_t index = IndexOf(channel);
    const rz470::ChannelRecord& record = session_.unit().channels[index];
    // An unknown level is written as JSON null rather than the stale intensity.
    const bool levelKnown = !session_.unit().levelUnknown[index];
    return {{QStringLiteral("channel"), channel},
            {QStringLiteral("wavelength"), record.wavelength},
            {QStringLiteral("name"), LedName::FromNarrow(record.name)},
            {QStringLiteral("fitted"), (record.status & rz470::ChannelStatus::Fitted) != 0},
            {QStringLiteral("on"), (record.status & rz470::ChannelStatus::LedOn) != 0},
            {QStringLiteral("level"), levelKnown ? QJsonValue(record.intensity) : QJsonValue()},
            {QStringLiteral("alarm"), record.status & rz470::ChannelStatus::AlarmMask},
            {QStringLiteral("triggered"), record.triggered != 0}};
}

QJsonObject ScriptCommands::Status() const {
    const UnitSlot& unit = session_.unit();
    // Connected means ChangeEvents has found the unit, the session has not stopped and the unit
    // slot is not empty.
    const bool connected = !UnitGone();
    QJsonArray channels;
    bool triggered = false;
    for (int channel = 1; channel <= kChannels; ++channel) {
        channels.append(ChannelObject(channel));
        // True as soon as any one channel reports a trigger.
        triggered = triggered || unit.channels[IndexOf(channel)].triggered != 0;
    }
    // The identifier byte is read as a Latin-1 character and shown only if it is a letter or
    // digit; otherwise the model is empty.
    const QChar model = QChar::fromLatin1(static_cast<char>(unit.serialIdentifier));
    return {{QStringLiteral("connected"), connected},
            {QStringLiteral("model"), connected && model.isLetterOrNumber() ? QString(model) : QString()},
            {QStringLiteral("serial"), !connected ? QString()
                                       : serial_  ? serial_()
                                                  : QString::number(unit.serialNumber)},
            {QStringLiteral("versions"),
             QJsonObject{{QStringLiteral("unit"), VersionText(unit.firmwareVersion)},
                         {QStringLiteral("unit2"), VersionText(unit.firmwareVersion2)},
                         {QStringLiteral("unit3"), VersionText(unit.firmwareVersion3)},
                         {QStringLiteral("panel"), QCoreApplication::applicationVersion()}}},
            {QStringLiteral("lightGuide"), (unit.unitStatus & rz470::UnitStatus::LightGuideInserted) != 0},
            {QStringLiteral("knobLock"), (unit.unitStatus & rz470::UnitStatus::KnobLocked) != 0},
            {QStringLiteral("triggered"), triggered},
            {QStringLiteral("unitAlarm"), unit.unitStatus & ChangeEvents::kUnitAlarmBits},
            {QStringLiteral("scriptingAllowed"), scriptingAllowed()},
            {QStringLiteral("demoLoop"), events_->demoLoopRunning()},
            {QStringLiteral("channels"), channels}};
}

ScriptReply ScriptCommands::Channel(int channel) const {
    // Usage is checked before presence, so a bad number earns usage even with no unit.
    if (!IsChannel(channel)) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("channels are 1 to 9"));
    }
    // With no unit the record is what the panel last saw, or nothing yet: not the channel.
    if (UnitGone()) {
        return kAbsent;
    }
    return ScriptReply::Done(ChannelObject(channel));
}

QJsonObject ScriptCommands::Grouping() const {
    const GroupingAndTrigger& tables = session_.tables();
    QList<int> groups;
    for (int channel = 1; channel <= kChannels; ++channel) {
        // Groups are listed in panel order, looked up at each channel's unit index.
        groups << tables.ledGroup[IndexOf(channel)];
    }
    return {{QStringLiteral("mode"), tables.groupingMode}, {QStringLiteral("groups"), AsArray(groups)}};
}

QJsonObject ScriptCommands::Trigger() const {
    const GroupingAndTrigger& tables = session_.tables();
    QList<int> timeouts;
    QList<int> sequence;
    for (int channel = 1; channel <= kChannels; ++channel) {
        timeouts << tables.ttlTimeout[IndexOf(channel)];
        sequence << tables.triggerSequence[IndexOf(channel)];
    }
    return {{QStringLiteral("timeouts"), AsArray(timeouts)}, {QStringLiteral("sequence"), AsArray(sequence)}};
}

QStringList ScriptCommands::Favourites() const {
    // Another writer may have changed them since the panel last looked.
    settings_.ReloadFavourites();
    // Free slots are skipped, so the list can be shorter than kFavouriteSlots and holds no gaps.
    QStringList names;
    for (int slot = 1; slot <= PanelSettings::kFavouriteSlots; ++slot) {
        const FavouriteGrouping favourite = settings_.Favourite(slot);
        if (!favourite.isFree()) {
            names << favourite.name;
        }
    }
    return names;
}

QStringList ScriptCommands::Errors() const {
    // The panel's error list is returned only while a unit answers and a source has been set.
    return !UnitGone() && errors_ ? errors_() : QStringList();
}

// ---- acts

bool ScriptCommands::scriptingAllowed() const {
    return settings_.ScriptingAllowed();
}

void ScriptCommands::SetScriptingAllowed(bool allowed) {
    // Setting the value already held emits nothing and writes nothing.
    if (allowed == scriptingAllowed()) {
        return;
    }
    settings_.SetScriptingAllowed(allowed);
    emit ScriptingAllowedChanged(allowed);
    emit StateChanged();
}

std::optional<ScriptReply> ScriptCommands::ActRefusal() const {
    // Before anything else: this is answered at once even while a tick's message is up.
    if (UnitGone()) {
        return kAbsent;
    }
    if (!scriptingAllowed()) {
        return ScriptReply::Error(scripterrors::kOff, QStringLiteral("scripting is off"));
    }
    // Both the state stored at the last tick and a live query are checked, so a loop started since
    // that tick is still refused.
    if (events_->demoLoopRunning() || (demoLoopQuery_ && demoLoopQuery_())) {
        return ScriptReply::Error(scripterrors::kBusy, QStringLiteral("busy: demo loop"));
    }
    if (!idle()) {
        return ScriptReply::Error(scripterrors::kBusy, QStringLiteral("busy: the unit is being read"));
    }
    // Reached only when the unit looks present; the session's own view can still say it is not
    // active.
    if (!session_.UnitActive()) {
        return kAbsent;
    }
    return std::nullopt;
}

std::optional<ScriptReply> ScriptCommands::CheckChannels(const QList<int>& channels) const {
    if (channels.isEmpty()) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("name at least one channel"));
    }
    for (const int channel : channels) {
        if (!IsChannel(channel)) {
            return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("channels are 1 to 9"));
        }
    }
    return std::nullopt;
}

ScriptReply ScriptCommands::Reply(const ActionResult& result, int channel) const {
    const QString led = QStringLiteral("LED %1").arg(channel);
    // A warning popup wins over any outcome, so the script gets the popup's text as the refusal.
    if (result.popup) {
        return ScriptReply::Error(scripterrors::kRefused, PopupText(*result.popup));
    }
    switch (result.outcome) {
        case ActionOutcome::Done:
        // Unchanged is a success, so repeating an act already in force is not an error.
        case ActionOutcome::Unchanged:
            return ScriptReply::Done();
        case ActionOutcome::UnitAbsent:
            return kAbsent;
        case ActionOutcome::Triggered:
            return ScriptReply::Error(scripterrors::kRefused, led + QStringLiteral(" is triggered"));
        case ActionOutcome::NotFitted:
            return ScriptReply::Error(scripterrors::kRefused, led + QStringLiteral(" is not fitted"));
        case ActionOutcome::AlarmActive:
        case ActionOutcome::LightGuideOut:
        case ActionOutcome::OutOfRange:
        case ActionOutcome::ListFull:
        case ActionOutcome::NameTaken:
            // These outcomes share the fallback below: the action's trimmed message, or "out of
            // range" when it gave none.
            break;
        case ActionOutcome::NotListed:
            return ScriptReply::Error(scripterrors::kNotFound, QStringLiteral("no favourite of that name"));
        case ActionOutcome::Failed:
            // For Failed, message holds the call's name and is wrapped into the failure text.
            return ScriptReply::Error(scripterrors::kFailed, FailureText(result.message));
    }
    return ScriptReply::Error(scripterrors::kRefused, result.message.isEmpty()
                                                          ? QStringLiteral("out of range")
                                                          : result.message.trimmed());
}

template <typename Act>
ScriptReply ScriptCommands::Acting(Act&& act) {
    // The refusal comes before acting is set, so a refused act changes nothing and reports no
    // events.
    if (std::optional<ScriptReply> refusal = ActRefusal()) {
        return *refusal;
    }
    // Switches the session asks for while act runs are credited to the script. Observe afterwards
    // reports the act's changes at once as the script's, instead of waiting for the next tick.
    events_->SetActing(true);
    const ScriptReply reply = act();
    events_->SetActing(false);
    events_->Observe(changedby::kScript);
    return reply;
}

template <typename Act>
ScriptReply ScriptCommands::OnChannels(const QList<int>& channels, Act&& act) {
    if (std::optional<ScriptReply> usage = CheckChannels(channels)) {
        return *usage;
    }
    return act();
}

ScriptReply ScriptCommands::Switch(const QList<int>& channels, bool on) {
    return OnChannels(channels, [&] {
        return Acting([&] {
            for (const int channel : channels) {
                // Channels run in list order and stop at the first refusal; channels switched
                // before it stay switched and have had their ScriptSwitched. The action takes the
                // zero-based panel position.
                const ScriptReply reply = Reply(channels_->Switch(channel - 1, on), channel);
                if (!reply.ok) {
                    return reply;
                }
                emit ScriptSwitched(channel, on);
            }
            return ScriptReply::Done();
        });
    });
}

ScriptReply ScriptCommands::SetLevel(const QList<int>& channels, double percent) {
    return OnChannels(channels, [&] { return SetLevelOn(channels, percent); });
}

ScriptReply ScriptCommands::SetLevelOn(const QList<int>& channels, double percent) {
    // The value must be finite, non-negative and fit a float before the cast; the channel's own
    // range is left to TypedLevel.
    if (!std::isfinite(percent) || percent < 0.0 || percent > std::numeric_limits<float>::max()) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("a level is a percentage"));
    }
    return Acting([&] {
        std::vector<int> panels;
        for (const int channel : channels) {
            // Every channel is checked before anything is sent, so one unfitted or out-of-range
            // channel leaves all of them as they were.
            if (!IsFitted(channel)) {
                return Reply(ActionResult::Refused(ActionOutcome::NotFitted), channel);
            }
            const uint16_t minimum =
                intensitysteps::MinimumLevel(session_.unit().channels[IndexOf(channel)].minIntensityPercent);
            if (!intensitysteps::TypedLevel(static_cast<float>(percent), minimum)) {
                // minimum is printed divided by 10 with one decimal, so a minimum of 50 reads
                // "5.0".
                return ScriptReply::Error(scripterrors::kRefused,
                                          QStringLiteral("LED %1 takes 0 or %2 to 100.0 %")
                                              .arg(channel)
                                              .arg(minimum / 10.0, 0, 'f', 1));
            }
            panels.push_back(channel - 1);
        }
        // All levels go in one call, and any refusal from it is put down to the first channel
        // named.
        return Reply(channels_->SetTypedLevels(panels, static_cast<float>(percent)), channels.first());
    });
}

ScriptReply ScriptCommands::AllOff() {
    return Acting([&] {
        const ActionResult result = channels_->SwitchAllOff();
        // Only Done tells the screen all nine are off; Unchanged and refusals send no
        // ScriptSwitched. Refusals name channel 0, as no single channel applies.
        if (result.outcome == ActionOutcome::Done) {
            for (int channel = 1; channel <= kChannels; ++channel) {
                emit ScriptSwitched(channel, false);
            }
        }
        return Reply(result, 0);
    });
}

ScriptReply ScriptCommands::Rename(int channel, const QString& name) {
    return OnChannels({channel}, [&] { return RenameOn(channel, name); });
}

ScriptReply ScriptCommands::RenameOn(int channel, const QString& name) {
    // Argument checks run before Acting, so a bad name earns usage even when scripting is off or
    // no unit answers.
    if (const std::optional<QString> refusal = LedName::Refusal(name)) {
        return ScriptReply::Error(scripterrors::kUsage, *refusal);
    }
    if (LedName::Length(name) > LedName::kMaxLength) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("a name has at most 8 characters"));
    }
    return Acting([&] {
        if (!IsFitted(channel)) {
            return Reply(ActionResult::Refused(ActionOutcome::NotFitted), channel);
        }
        return Reply(channels_->Rename(channel - 1, name), channel);
    });
}

ScriptReply ScriptCommands::SetGroupingMode(int mode) {
    // Modes run from 0 up to kModeCount - 1.
    if (mode < 0 || mode >= GroupingAndTrigger::kModeCount) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("the grouping mode is 0, 1 or 2"));
    }
    return Acting([&] {
        const uint8_t now = session_.tables().groupingMode;
        // Asking for the mode in force is Done without sending anything.
        if (now == mode) {
            return ScriptReply::Done();
        }
        // The grouping screen turns grouping off by choosing the mode in force again.
        const ActionResult result = grouping_->SwitchMode(static_cast<uint8_t>(mode == 0 ? now : mode));
        // Tables are reported as changed even when the switch was refused.
        TablesEdited();
        return result.refused() ? Reply(result, 0) : ScriptReply::Done();
    });
}

ScriptReply ScriptCommands::SetGroup(int channel, int group) {
    return OnChannels({channel}, [&] { return SetGroupOn(channel, group); });
}

ScriptReply ScriptCommands::SetGroupOn(int channel, int group) {
    // Any group past kGroupCount is a usage error. A group the current mode does not take is
    // refused below, as it depends on the unit's state.
    if (group < 0 || group > GroupingAndTrigger::kGroupCount) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("groups are 0 to 6"));
    }
    return Acting([&] {
        const uint8_t limit = session_.tables().MaxGroup();
        if (group > limit) {
            return ScriptReply::Error(scripterrors::kRefused,
                                      QStringLiteral("grouping mode %1 takes groups 0 to %2")
                                          .arg(session_.tables().groupingMode)
                                          .arg(limit));
        }
        const ScriptReply reply =
            Reply(grouping_->SetGroup(IndexOf(channel), static_cast<unsigned>(group)), channel);
        TablesEdited();
        return reply;
    });
}

ScriptReply ScriptCommands::LoadFavourite(const QString& name) {
    if (name.isEmpty()) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("name a favourite"));
    }
    return Acting([&] {
        // Built per call, over the same settings and session. SlotHolding gives 0 when no
        // favourite has the name, as slots count from 1.
        FavouriteEdits favourites(settings_, session_);
        const int slot = favourites.SlotHolding(name);
        if (slot == 0) {
            return ScriptReply::Error(scripterrors::kNotFound,
                                      QStringLiteral("no favourite called \"%1\"").arg(name));
        }
        const ActionResult loaded = favourites.Load(slot);
        if (loaded.refused()) {
            return Reply(loaded, 0);
        }
        // Only a load that was not refused sends the loaded tables and reports them.
        grouping_->SendLoaded();
        TablesEdited();
        return ScriptReply::Done();
    });
}

ScriptReply ScriptCommands::SetTimeout(int channel, int minutes) {
    return OnChannels({channel}, [&] { return SetTimeoutOn(channel, minutes); });
}

ScriptReply ScriptCommands::SetTimeoutOn(int channel, int minutes) {
    // The range is checked before the cast to uint16_t so no value wraps.
    if (minutes < 0 || minutes > std::numeric_limits<uint16_t>::max()) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("a timeout is 0 to 65535 minutes"));
    }
    return Acting([&] {
        const ScriptReply reply =
            Reply(trigger_->SetTimeout(IndexOf(channel), static_cast<uint16_t>(minutes)), channel);
        TablesEdited();
        return reply;
    });
}

ScriptReply ScriptCommands::SetSequence(int channel, int step) {
    return OnChannels({channel}, [&] { return SetSequenceOn(channel, step); });
}

ScriptReply ScriptCommands::SetSequenceOn(int channel, int step) {
    // Steps run from 0 to kLastSequenceStep.
    if (step < 0 || step > TriggerEdits::kLastSequenceStep) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("a sequence step is 0 to 9"));
    }
    return Acting([&] {
        const ScriptReply reply =
            Reply(trigger_->SetSequence(IndexOf(channel), static_cast<unsigned>(step)), channel);
        TablesEdited();
        return reply;
    });
}

void ScriptCommands::TablesEdited() {
    // Tables first, then the general notice that any read may now differ.
    emit TablesChanged();
    emit StateChanged();
}

// ---- waiting for a tick to end

bool ScriptCommands::idle() const {
    // Inside a poll tick the session is busy, so commands wait or acts are refused as busy.
    return !session_.inTick();
}

bool ScriptCommands::UnitGone() const {
    // Any one of these means no unit answers; ChangeEvents' flag alone stays set until the session
    // reports the unit not found.
    return !events_->connected() || session_.isStopped() || session_.unit().isEmpty();
}

bool ScriptCommands::MayRunNow() const {
    // With no unit, waiting commands run at once even inside a tick, so none are held behind a
    // tick that keeps its message up; they then get absent answers.
    return idle() || UnitGone();
}

bool ScriptCommands::RunWhenIdle(std::function<void()> job) {
    // Returns false when kMaxWaiting commands already wait; the transport then answers busy.
    return waiting_->RunWhenIdle(std::move(job));
}
