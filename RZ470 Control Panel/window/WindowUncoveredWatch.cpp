/*
 * Calls the uncovered callback when the window system shows the window's pixels again: when an
 * Expose event leaves its native window exposed, or when a state change takes the widget out of
 * minimised. The native window can appear or be replaced after construction, so the watch
 * re-attaches to it on the widget's Show and WinIdChange events.
 */
#include "WindowUncoveredWatch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

WindowUncoveredWatch::WindowUncoveredWatch(QWidget& window, std::function<void()> uncovered)
    : window_(window), uncovered_(std::move(uncovered)) {
    window_.installEventFilter(this);
    WatchHandle();
}

void WindowUncoveredWatch::WatchHandle() {
    QWindow* handle = window_.windowHandle();
    // Same handle, or still none: nothing to move; QPointer reads null once the old native window
    // is destroyed, so no filter is removed from a dead object.
    if (handle == handle_) {
        return;
    }
    if (handle_) {
        handle_->removeEventFilter(this);
    }
    handle_ = handle;
    if (handle_) {
        handle_->installEventFilter(this);
    }
}

bool WindowUncoveredWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        // windowHandle() can be null before the first show and can change later, so both events
        // pick up the current one.
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
            WatchHandle();
        } else if (event->type() == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if ((change->oldState() & Qt::WindowMinimized) != 0 && !window_.isMinimized()) {
                uncovered_();
            }
        }
    } else if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
        // The window system asks for pixels it no longer has.
        uncovered_();
    }
    return QObject::eventFilter(watched, event);
}
