// The window menu on Windows: the commands join the window's own system menu, and the system
// commands reach the handler through a native event filter.
#include "WindowMenu.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <string>

#include <windows.h>

namespace {
struct SystemMenu : QAbstractNativeEventFilter, WindowMenu::Platform {
    SystemMenu(WindowMenu& owner, HWND window) : owner(owner), window(window) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SystemMenu() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->hwnd != window || msg->message != WM_SYSCOMMAND ||
            !owner.HandleSystemCommand(static_cast<unsigned>(msg->wParam))) {
            return false;
        }
        // The event loop hands posted messages over without a result to fill in, and a chosen
        // menu item comes posted.
        if (result != nullptr) {
            *result = 0;
        }
        return true;
    }

    void ShowCheck(unsigned command, bool checked) override {
        const HMENU systemMenu = GetSystemMenu(window, FALSE);
        if (systemMenu != nullptr) {
            CheckMenuItem(systemMenu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
        }
    }

    WindowMenu& owner;
    HWND window;
};

}  // namespace

std::unique_ptr<WindowMenu::Platform> WindowMenu::JoinWindow() {
    const HWND window = reinterpret_cast<HWND>(window_.winId());
    const HMENU systemMenu = GetSystemMenu(window, FALSE);
    if (systemMenu == nullptr) {
        return nullptr;
    }
    for (const Item& item : Items()) {
        if (item.separatorBefore) {
            AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
        }
        const std::wstring text = item.text.toStdWString();
        const UINT checked = item.checkable && IsChecked(item.command) ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(systemMenu, MF_STRING | checked, item.command, text.c_str());
    }
    return std::make_unique<SystemMenu>(*this, window);
}
