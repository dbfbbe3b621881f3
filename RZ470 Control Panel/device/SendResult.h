#pragma once

#include <QString>

// How a command to the unit went: taken, not sent because no unit answered, or sent and refused
// by the library (its call returned 0). Converts to true only when the unit took it.
struct SendResult {
    enum class Kind { Done, UnitAbsent, Failed };

    Kind kind = Kind::Done;
    QString failedCall;  // the entry point that returned 0

    explicit operator bool() const { return kind == Kind::Done; }
    bool failed() const { return kind == Kind::Failed; }

    static SendResult Done() { return {}; }
    static SendResult Absent() { return {Kind::UnitAbsent, {}}; }
    static SendResult Failed(const QString& call) { return {Kind::Failed, call}; }
};
