/*
 * Publishes the panel's scripting commands on D-Bus. Each method call queues its command on
 * ScriptCommands with a delayed reply, and the reply, or an error named from the reply's kind, is
 * sent once the command has run. The unit's channel, alarm and presence signals are passed
 * through, and changes to the readable properties go out as one PropertiesChanged signal holding
 * only the values that differ from the set kept in announced_.
 */
#include "BusObject.h"

#include "BusValues.h"
#include "ScriptCommands.h"

#include <QDBusConnection>
#include <QJsonArray>

const QString BusObject::kInterface = QStringLiteral("example.varnholt.Orvane1");
const QString BusObject::kPath = QStringLiteral("/example/varnholt/Orvane");

namespace {

struct ErrorNaming {
    const QString& kind;
    const char* name;
};
// Maps each ScriptReply error kind to the suffix of its bus error name; ErrorName looks kinds up
// here.
const ErrorNaming kErrorNames[] = {
    {scripterrors::kUsage, "Usage"},       {scripterrors::kRefused, "Refused"},
    {scripterrors::kBusy, "Busy"},         {scripterrors::kOff, "ScriptingOff"},
    {scripterrors::kAbsent, "UnitAbsent"}, {scripterrors::kNotFound, "NotFound"},
    {scripterrors::kFailed, "Failed"},
};

// A list from the bus may be as long as a message: more entries than channels are refused before
// any runs, so one call cannot queue a million acts.
BusObject::Command Bounded(const QList<int>& channels, BusObject::Command command) {
    // A list too long is never queued as given: the replacement command returns a Usage error, so
    // no channel is acted on.
    if (channels.size() <= ScriptCommands::kChannels) {
        return command;
    }
    return [](ScriptCommands&) {
        return ScriptReply::Error(scripterrors::kUsage, QStringLiteral("name at most 9 channels"));
    };
}

QDBusMessage ErrorReply(const QDBusMessage& call, const ScriptReply& reply) {
    return call.createErrorReply(BusObject::ErrorName(reply.kind), reply.message);
}

// The out argument of a read, typed as the contract has it even when empty.
QVariant AsMap(const QJsonValue& value) {
    // A value that is not an object becomes an empty object, so the caller still gets a map.
    return busvalues::FromJson(value.toObject());
}
QVariant AsStrings(const QJsonValue& value) {
    QStringList strings;
    // A value that is not an array gives an empty list; an item that is not a string becomes an
    // empty string.
    for (const QJsonValue& item : value.toArray()) {
        strings.append(item.toString());
    }
    return strings;
}

}  // namespace

BusObject::BusObject(ScriptCommands& commands, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), commands_(commands), bus_(bus) {
    connect(&commands_, &ScriptCommands::ChannelChanged, this, &BusObject::ChannelChanged);
    connect(&commands_, &ScriptCommands::AlarmChanged, this, &BusObject::AlarmChanged);
    connect(&commands_, &ScriptCommands::UnitFound, this, &BusObject::UnitFound);
    connect(&commands_, &ScriptCommands::UnitLost, this, &BusObject::UnitLost);
    // The same state changes also refresh the announced properties, which sends a signal only when
    // a value really differs.
    for (auto changed :
         {&ScriptCommands::StateChanged, &ScriptCommands::UnitFound, &ScriptCommands::UnitLost}) {
        connect(&commands_, changed, this, &BusObject::AnnounceChangedProperties);
    }
    connect(&commands_, &ScriptCommands::ChannelChanged, this, &BusObject::AnnounceChangedProperties);
    connect(&commands_, &ScriptCommands::ScriptingAllowedChanged, this,
            &BusObject::AnnounceChangedProperties);
    connect(&commands_, &ScriptCommands::DemoLoopChanged, this, &BusObject::AnnounceChangedProperties);
    // What a caller reads at the start is known to it; only later changes are announced.
    announced_.Update(Properties());
}

QString BusObject::ErrorName(const QString& kind) {
    for (const ErrorNaming& naming : kErrorNames) {
        if (naming.kind == kind) {
            return kInterface + QStringLiteral(".Error.") + QLatin1String(naming.name);
        }
    }
    // A kind not in the table is reported as Refused.
    return kInterface + QStringLiteral(".Error.Refused");
}

QVariantMap BusObject::Properties() const {
    const QJsonObject status = commands_.Status();
    QList<bool> on;
    QList<int> levels;
    QStringList names;
    // The three lists follow the order of the status's channels array, one entry per channel; a
    // missing on or name field gives false or an empty string.
    for (const QJsonValue& channel : status.value(QStringLiteral("channels")).toArray()) {
        const QJsonObject fields = channel.toObject();
        on.append(fields.value(QStringLiteral("on")).toBool());
        // -1 for a level not known yet, as the events have it.
        levels.append(fields.value(QStringLiteral("level")).toInt(-1));
        names.append(fields.value(QStringLiteral("name")).toString());
    }
    return {
        {QStringLiteral("Connected"), status.value(QStringLiteral("connected")).toBool()},
        {QStringLiteral("Model"), status.value(QStringLiteral("model")).toString()},
        {QStringLiteral("SerialNumber"), status.value(QStringLiteral("serial")).toString()},
        {QStringLiteral("On"), QVariant::fromValue(on)},
        {QStringLiteral("Levels"), QVariant::fromValue(levels)},
        {QStringLiteral("Names"), names},
        {QStringLiteral("ScriptingAllowed"), commands_.scriptingAllowed()},
        {QStringLiteral("DemoLoopRunning"), commands_.demoLoopRunning()},
    };
}

bool BusObject::scriptingAllowed() const {
    return commands_.scriptingAllowed();
}

bool BusObject::demoLoopRunning() const {
    return commands_.demoLoopRunning();
}

void BusObject::AnnounceChangedProperties() {
    // Update returns only the entries that differ from those last stored and keeps the new set, so
    // a change that leaves every value as it was sends nothing.
    const QVariantMap changed = announced_.Update(Properties());
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The invalidated list is empty because every changed value travels in the map itself.
    signal << kInterface << changed << QStringList();
    bus_.send(signal);
}

void BusObject::Run(Command command, ToBus out) {
    // The method's own return value is then not sent; the reply goes out from the queued closure
    // instead.
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = bus_;
    ScriptCommands* commands = &commands_;
    // Everything the closure needs is captured by value or pointer, because it runs after this
    // call has returned: the call message to answer, a copy of the connection and the commands
    // object.
    const bool queued = commands_.RunWhenIdle([commands, command, out, call, bus]() mutable {
        const ScriptReply reply = command(*commands);
        if (!reply.ok) {
            bus.send(ErrorReply(call, reply));
        } else {
            // out turns the reply's JSON value into the method's out argument; a method with no
            // out argument gets an empty reply.
            bus.send(out ? call.createReply(out(reply.value)) : call.createReply());
        }
    });
    // When the queue refuses the command it never runs, and the caller gets a Busy error at once
    // instead of waiting.
    if (!queued) {
        bus.send(call.createErrorReply(ErrorName(scripterrors::kBusy),
                                       QStringLiteral("busy: too many commands waiting")));
    }
}

QVariantMap BusObject::GetStatus() {
    Run([](ScriptCommands& commands) { return ScriptReply::Done(commands.Status()); }, AsMap);
    // Ignored by the bus because the reply is delayed; the real map is sent from Run.
    return {};
}

QVariantMap BusObject::GetChannel(int channel) {
    Run([channel](ScriptCommands& commands) { return commands.Channel(channel); }, AsMap);
    return {};
}

QVariantMap BusObject::GetGrouping() {
    Run([](ScriptCommands& commands) { return ScriptReply::Done(commands.Grouping()); }, AsMap);
    return {};
}

QVariantMap BusObject::GetTrigger() {
    Run([](ScriptCommands& commands) { return ScriptReply::Done(commands.Trigger()); }, AsMap);
    return {};
}

QStringList BusObject::GetFavourites() {
    Run(
        [](ScriptCommands& commands) {
            return ScriptReply::Done(QJsonArray::fromStringList(commands.Favourites()));
        },
        AsStrings);
    return {};
}

QStringList BusObject::GetErrors() {
    Run(
        [](ScriptCommands& commands) {
            return ScriptReply::Done(QJsonArray::fromStringList(commands.Errors()));
        },
        AsStrings);
    return {};
}

void BusObject::SwitchOn(const QList<int>& channels) {
    // The length check happens before queuing, so a refused list costs one queue slot and no
    // channel work.
    Run(Bounded(channels, [channels](ScriptCommands& commands) { return commands.Switch(channels, true); }));
}

void BusObject::SwitchOff(const QList<int>& channels) {
    Run(Bounded(channels, [channels](ScriptCommands& commands) { return commands.Switch(channels, false); }));
}

void BusObject::SetLevel(const QList<int>& channels, double percent) {
    Run(Bounded(channels, [channels, percent](ScriptCommands& commands) {
        return commands.SetLevel(channels, percent);
    }));
}

void BusObject::AllOff() {
    // Takes no channel list, so it is queued without the length bound.
    Run([](ScriptCommands& commands) { return commands.AllOff(); });
}

void BusObject::Rename(int channel, const QString& name) {
    Run([channel, name](ScriptCommands& commands) { return commands.Rename(channel, name); });
}

void BusObject::SetGroupingMode(int mode) {
    Run([mode](ScriptCommands& commands) { return commands.SetGroupingMode(mode); });
}

void BusObject::SetGroup(int channel, int group) {
    Run([channel, group](ScriptCommands& commands) { return commands.SetGroup(channel, group); });
}

void BusObject::LoadFavourite(const QString& name) {
    Run([name](ScriptCommands& commands) { return commands.LoadFavourite(name); });
}

void BusObject::SetTimeout(int channel, int minutes) {
    Run([channel, minutes](ScriptCommands& commands) { return commands.SetTimeout(channel, minutes); });
}

void BusObject::SetSequence(int channel, int step) {
    Run([channel, step](ScriptCommands& commands) { return commands.SetSequence(channel, step); });
}
