/*
 * Runs the window menu's commands and keeps the platform's menu showing the scripting check as the
 * switch reports it. Install joins the platform once. A check shown before then, or where there is
 * no platform, is skipped, and Install shows the current state when it joins.
 */
#include "WindowMenu.h"

#include "CAboutDlg.h"
#include "ProductVersion.h"
#include "Prompts.h"

#include <QDesktopServices>

WindowMenu::WindowMenu(QWidget& window, Prompts& prompts, std::function<void()> runDemoLoop)
    : window_(window), prompts_(prompts), runDemoLoop_(std::move(runDemoLoop)) {}

WindowMenu::~WindowMenu() = default;

void WindowMenu::Install() {
    if (!platform_) {
        platform_ = JoinWindow();
        ShowCheck(kAllowScripting, IsChecked(kAllowScripting));
    }
}

void WindowMenu::ShowCheck(unsigned command, bool checked) {
    if (platform_) {
        platform_->ShowCheck(command, checked);
    }
}

QMenu* WindowMenu::popupMenu() const {
    return platform_ ? platform_->popupMenu() : nullptr;
}

WindowMenu::Texts WindowMenu::DefaultTexts() {
    return {QString::fromLatin1(kWebPageText), QString::fromLatin1(kAboutText),
            QString::fromLatin1(kDemoLoopText), QString::fromLatin1(kAllowScriptingText)};
}

std::vector<WindowMenu::Item> WindowMenu::Items(const Texts& texts) {
    std::vector<Item> items;
    const auto add = [&items](bool separatorBefore, unsigned command, const QString& text,
                              bool checkable = false) {
        if (!text.isEmpty()) {
            items.push_back({separatorBefore, command, text, checkable});
        }
    };
    add(false, kWebPage, texts.webPage);
    add(true, kAbout, texts.about);
    add(true, kDemoLoop, texts.demoLoop);
    add(true, kAllowScripting, texts.allowScripting, true);
    return items;
}

bool WindowMenu::HandleSystemCommand(unsigned command) {
    // The mask keeps the low four bits the platform adds from hiding the command, so 0x103 still
    // matches kAllowScripting.
    switch (command & kCommandMask) {
        case kAbout:
            ShowAbout();
            return true;
        case kWebPage:
            OpenWebPage();
            return true;
        case kDemoLoop:
            runDemoLoop_();
            return true;
        case kAllowScripting:
            ToggleScripting();
            return true;
        default:
            return false;
    }
}

void WindowMenu::ShowAbout() {
    CAboutDlg about(&window_);
    about.m_version = ReadProductVersion(QStringLiteral("ProductVersion"));
    prompts_.runModal(about);
}

void WindowMenu::OpenWebPage() {
    const std::function<bool(const QUrl&)> open =
        openUrl_ ? openUrl_ : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // Only an opener that returns false leads to the error message.
    if (!open(QUrl(QString::fromLatin1(kWebPageAddress)))) {
        prompts_.message(QString::fromLatin1(kBrowserFailedText), QString::fromLatin1(kErrorTitle),
                         Prompts::Buttons::Ok, Prompts::Icon::None);
    }
}

void WindowMenu::SetScriptingSwitch(std::function<bool()> allowed, std::function<void(bool)> allow) {
    scriptingAllowed_ = std::move(allowed);
    allowScripting_ = std::move(allow);
    // The check follows the new switch at once if the platform is already joined.
    ShowCheck(kAllowScripting, IsChecked(kAllowScripting));
}

bool WindowMenu::IsChecked(unsigned command) const {
    // Only the scripting item is checkable; with no switch set, it reads unchecked.
    return command == kAllowScripting && scriptingAllowed_ && scriptingAllowed_();
}

void WindowMenu::ToggleScripting() {
    if (allowScripting_) {
        // Toggles from the switch's current value, not from the menu's check. With no setter
        // nothing changes, but the check is still refreshed from the switch.
        allowScripting_(!IsChecked(kAllowScripting));
    }
    ShowCheck(kAllowScripting, IsChecked(kAllowScripting));
}
