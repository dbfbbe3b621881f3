#pragma once

#include <QObject>

#include <memory>

// The system's requests that the panel end: SIGTERM (logout, `kill`, a service stopped), SIGINT
// and SIGHUP on Linux; the session ending and the console's events on Windows. Each arrives on
// the event loop as StopRequested, once per run, for the panel to close as EXIT does with nobody
// there to answer its questions. Failures are no such request: the crash handler keeps those.
class StopRequests : public QObject {
    Q_OBJECT

public:
    explicit StopRequests(QObject* parent = nullptr);
    ~StopRequests() override;

    // Starts taking the requests; false when the system would not let it (the reason is logged).
    // Until then a request ends the process as the system's default does.
    bool Install();

signals:
    // At the end of a Windows session the process is ended once this returns: what the slot does
    // must be done by then, not left to the event loop.
    void StopRequested();

private:
    struct Platform;

    void Deliver();

    std::unique_ptr<Platform> platform_;
    bool delivered_ = false;
};
