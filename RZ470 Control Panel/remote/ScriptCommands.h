#pragma once

#include "ChangeEvents.h"
#include "WaitingCommands.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ChannelActions;
class GroupingEdits;
class PanelSettings;
class TriggerEdits;
class UnitSession;
struct ActionResult;

// The answer to one command: done (ok, and for a read its value), or an error of a kind with the
// text the panel shows for it.
struct ScriptReply {
    bool ok = true;
    QString kind;
    QString message;
    QJsonValue value;

    static ScriptReply Done(const QJsonValue& value = {}) { return {true, {}, {}, value}; }
    static ScriptReply Error(const QString& kind, const QString& message) {
        return {false, kind, message, {}};
    }
};

// The error kinds, as the socket writes them.
namespace scripterrors {
inline const QString kUsage = QStringLiteral("usage");
inline const QString kRefused = QStringLiteral("refused");
inline const QString kBusy = QStringLiteral("busy");
inline const QString kOff = QStringLiteral("off");
inline const QString kAbsent = QStringLiteral("absent");
inline const QString kNotFound = QStringLiteral("not-found");
// Sent, and the unit did not take it: nothing changed.
inline const QString kFailed = QStringLiteral("failed");
}  // namespace scripterrors

// What a script may read and do to the unit while the panel runs it: every act goes the way the
// same click goes, so it meets the same refusals and stores the same values, but it never opens
// a dialog. Channels are numbered 1..9 as the panel labels them; levels read in tenths of a
// percent. Both transports call it from the panel's thread. The events it sends come from its
// ChangeEvents, and commands that must wait for a tick to end wait in its WaitingCommands.
class ScriptCommands : public QObject {
    Q_OBJECT

public:
    static constexpr int kChannels = 9;
    // Commands waiting for a poll tick to end; past this the transport answers busy.
    static constexpr size_t kMaxWaiting = WaitingCommands::kMaxWaiting;

    ScriptCommands(UnitSession& session, PanelSettings& settings, QObject* parent = nullptr);
    ~ScriptCommands() override;

    // reads (never refused, whether or not scripting is allowed)
    QJsonObject Status() const;
    ScriptReply Channel(int channel) const;
    QJsonObject Grouping() const;
    QJsonObject Trigger() const;
    QStringList Favourites() const;
    QStringList Errors() const;

    // acts: each runs the same action a click runs; never opens a dialog
    ScriptReply Switch(const QList<int>& channels, bool on);
    ScriptReply SetLevel(const QList<int>& channels, double percent);
    ScriptReply AllOff();
    ScriptReply Rename(int channel, const QString& name);
    ScriptReply SetGroupingMode(int mode);
    ScriptReply SetGroup(int channel, int group);
    ScriptReply LoadFavourite(const QString& name);
    ScriptReply SetTimeout(int channel, int minutes);
    ScriptReply SetSequence(int channel, int step);

    // "Allow scripting": off refuses every act. Kept in the panel's settings.
    bool scriptingAllowed() const;
    void SetScriptingAllowed(bool allowed);
    // Whether the panel's demo loop runs, asked on every tick; acts are refused meanwhile.
    bool demoLoopRunning() const { return events_->demoLoopRunning(); }
    void SetDemoLoopQuery(std::function<bool()> running) { demoLoopQuery_ = std::move(running); }
    // Texts only the panel builds: its error list and the serial number as it prints it.
    void SetErrorSource(std::function<QStringList()> errors) { errors_ = std::move(errors); }
    void SetSerialSource(std::function<QString()> serial) { serial_ = std::move(serial); }

    // Whether a command may run now: not inside a poll tick (a message box a tick opened runs a
    // loop in which commands arrive). RunWhenIdle runs job now or, in order, once the tick has
    // ended; false when kMaxWaiting wait already. With no unit (lost, or not found yet) nothing
    // waits: the tick that found it gone may keep its message up until someone clicks, and the
    // answers then touch no unit (acts are absent, reads say there is none).
    bool idle() const;
    bool RunWhenIdle(std::function<void()> job);

signals:
    void ChannelChanged(int channel, bool on, int level, const QString& name, const QString& by);
    // channel 0: the unit's own bits
    void AlarmChanged(int channel, bool raised, uint bits);
    void UnitFound();
    void UnitLost();
    // Anything a read returns may differ now.
    void StateChanged();
    void ScriptingAllowedChanged(bool allowed);
    void DemoLoopChanged(bool running);
    // A script asked for a channel's switch: the screen shows the state asked for, as it does
    // for a click, until the unit's next status read says how it is.
    void ScriptSwitched(int channel, bool on);
    // A script changed the grouping or trigger tables.
    void TablesChanged();

private:
    // No unit answers the panel: never found, lost, or the panel has ended.
    bool UnitGone() const;
    bool MayRunNow() const;
    // Why an act may not run now; none when it may.
    std::optional<ScriptReply> ActRefusal() const;
    // The channels as panel positions, or the usage error they earn.
    std::optional<ScriptReply> CheckChannels(const QList<int>& channels) const;
    // Runs act once the channels passed their check: the one guard of every act on channels.
    template <typename Act>
    ScriptReply OnChannels(const QList<int>& channels, Act&& act);
    // The acts on channels that passed it.
    ScriptReply SetLevelOn(const QList<int>& channels, double percent);
    ScriptReply RenameOn(int channel, const QString& name);
    ScriptReply SetGroupOn(int channel, int group);
    ScriptReply SetTimeoutOn(int channel, int minutes);
    ScriptReply SetSequenceOn(int channel, int step);
    ScriptReply Reply(const ActionResult& result, int channel) const;
    static bool IsChannel(int channel) { return channel >= 1 && channel <= kChannels; }
    size_t IndexOf(int channel) const;
    bool IsFitted(int channel) const;
    QJsonObject ChannelObject(int channel) const;
    // Runs an act with its changes marked as the script's, then reports them.
    template <typename Act>
    ScriptReply Acting(Act&& act);

    void TablesEdited();

    UnitSession& session_;
    PanelSettings& settings_;
    std::unique_ptr<ChannelActions> channels_;
    std::unique_ptr<GroupingEdits> grouping_;
    std::unique_ptr<TriggerEdits> trigger_;
    std::function<bool()> demoLoopQuery_;
    std::function<QStringList()> errors_;
    std::function<QString()> serial_;
    ChangeEvents* events_;
    WaitingCommands* waiting_;
};
