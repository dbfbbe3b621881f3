#include "StopRequests.h"

#include "AppLog.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe lives as long as the process: a signal arriving while the panel is torn down must still
// find the end it writes to open, never a number the system has given to another file since.
int g_readEnd = -1;
int g_writeEnd = -1;

// All a signal handler may safely do: one byte for the event loop to find.
void OnStopSignal(int signalNumber) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // A full pipe already holds a request; nothing is lost.
    [[maybe_unused]] const ssize_t written = write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

bool OpenPipe() {
    if (g_readEnd >= 0) {
        return true;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcApp) << "requests to end cannot be taken:" << std::strerror(errno);
        return false;
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    return true;
}

// The number of requests waiting; the pipe is empty afterwards.
int Drain() {
    int count = 0;
    char bytes[64];
    for (;;) {
        const ssize_t got = read(g_readEnd, bytes, sizeof bytes);
        if (got > 0) {
            count += static_cast<int>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return count;
        }
    }
}

}  // namespace

struct StopRequests::Platform {
    QSocketNotifier* notifier = nullptr;
};

StopRequests::StopRequests(QObject* parent) : QObject(parent), platform_(std::make_unique<Platform>()) {}

StopRequests::~StopRequests() = default;

bool StopRequests::Install() {
    if (platform_->notifier != nullptr) {
        return true;
    }
    if (!OpenPipe()) {
        return false;
    }
    platform_->notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(platform_->notifier, &QSocketNotifier::activated, this, [this] {
        if (Drain() > 0) {
            Deliver();
        }
    });

    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signalNumber : kStopSignals) {
        sigaction(signalNumber, &action, nullptr);
        sigaddset(&stopSignals, signalNumber);
    }
    // A mask inherited from the parent must not keep the requests away.
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    return true;
}
