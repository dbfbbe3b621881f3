#pragma once

#include <QObject>

#include <cstddef>
#include <deque>
#include <functional>

class QTimer;

// Script commands that arrive while none may run (inside a poll tick: a message box the tick
// opened runs a loop in which commands arrive), kept in their order and run once one may.
class WaitingCommands : public QObject {
    Q_OBJECT

public:
    // Past this many waiting, a new command is turned away and the transport answers busy.
    static constexpr size_t kMaxWaiting = 256;

    explicit WaitingCommands(std::function<bool()> mayRunNow, QObject* parent = nullptr);

    // Runs job now when nothing waits and one may run, else keeps it to run in order later;
    // false when kMaxWaiting already wait.
    bool RunWhenIdle(std::function<void()> job);
    size_t waiting() const { return waiting_.size(); }

private:
    void Drain();

    std::function<bool()> mayRunNow_;
    std::deque<std::function<void()>> waiting_;
    QTimer* drain_;
};
