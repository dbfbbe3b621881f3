#include "StopRequests.h"

#include "AppLog.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWinEventNotifier>

#include <windows.h>

#include <functional>

namespace {

// The system ends the process this long after a console's close, logoff or shutdown event; the
// handler gives the close nearly all of it.
constexpr DWORD kConsoleGraceMs = 4500;

// Manual-reset events, made once and kept for the life of the process: the console handler runs
// on a thread of its own and may come while the panel is torn down.
HANDLE g_requested = nullptr;  // a console event asked the process to end
HANDLE g_closed = nullptr;     // the panel has closed on it

BOOL WINAPI OnConsoleEvent(DWORD type) {
    SetEvent(g_requested);
    switch (type) {
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // The process ends as soon as this returns.
            WaitForSingleObject(g_closed, kConsoleGraceMs);
            break;
        default:
            break;
    }
    return TRUE;
}

// The end of the session reaches every top-level window as WM_ENDSESSION; once it returns, the
// system ends the process, so the close runs inside it.
class EndOfSessionFilter : public QAbstractNativeEventFilter {
public:
    explicit EndOfSessionFilter(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG") {
            const MSG* msg = static_cast<const MSG*>(message);
            if (msg->message == WM_ENDSESSION && msg->wParam != FALSE) {
                onEnd_();
            }
        }
        return false;
    }

private:
    std::function<void()> onEnd_;
};

}  // namespace

struct StopRequests::Platform {
    std::unique_ptr<EndOfSessionFilter> filter;
    QWinEventNotifier* notifier = nullptr;
};

StopRequests::StopRequests(QObject* parent) : QObject(parent), platform_(std::make_unique<Platform>()) {}

StopRequests::~StopRequests() {
    if (platform_->filter && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(platform_->filter.get());
    }
}

bool StopRequests::Install() {
    if (platform_->filter) {
        return true;
    }
    platform_->filter = std::make_unique<EndOfSessionFilter>([this] { Deliver(); });
    QCoreApplication::instance()->installNativeEventFilter(platform_->filter.get());

    if (g_requested == nullptr) {
        g_requested = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        g_closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    if (g_requested == nullptr || g_closed == nullptr) {
        qCWarning(lcApp) << "console events to end cannot be taken: error" << GetLastError();
        return false;
    }
    platform_->notifier = new QWinEventNotifier(g_requested, this);
    connect(platform_->notifier, &QWinEventNotifier::activated, this, [this] {
        ResetEvent(g_requested);
        Deliver();
        SetEvent(g_closed);
    });
    // The panel is a windowed program; a console is there only when one was given to it.
    if (!SetConsoleCtrlHandler(OnConsoleEvent, TRUE)) {
        qCWarning(lcApp) << "console events to end cannot be taken: error" << GetLastError();
    }
    return true;
}
