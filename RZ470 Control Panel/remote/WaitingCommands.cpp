/*
 * Runs each command at once when mayRunNow_ allows and none wait, else queues it and lets drain_
 * retry every millisecond, running queued commands in arrival order until the check refuses or the
 * queue empties, then stopping the timer.
 */
#include "WaitingCommands.h"

#include <QTimer>

namespace {

constexpr int kDrainRetryMs = 1;

}  // namespace

WaitingCommands::WaitingCommands(std::function<bool()> mayRunNow, QObject* parent)
    : QObject(parent), mayRunNow_(std::move(mayRunNow)), drain_(new QTimer(this)) {
    drain_->setInterval(kDrainRetryMs);
    connect(drain_, &QTimer::timeout, this, &WaitingCommands::Drain);
}

bool WaitingCommands::RunWhenIdle(std::function<void()> job) {
    // Checking waiting_ first keeps a new job from overtaking ones already queued.
    if (waiting_.empty() && mayRunNow_()) {
        job();
        return true;
    }
    if (waiting_.size() >= kMaxWaiting) {
        return false;
    }
    waiting_.push_back(std::move(job));
    drain_->start();
    return true;
}

void WaitingCommands::Drain() {
    while (!waiting_.empty() && mayRunNow_()) {
        std::function<void()> job = std::move(waiting_.front());
        waiting_.pop_front();
        job();
    }
    if (waiting_.empty()) {
        drain_->stop();
    }
}
