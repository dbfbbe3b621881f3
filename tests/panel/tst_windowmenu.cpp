// The window menu of the real panel: its items, the command handler with its mask, the popup
// menu on the right button and Alt+Space, the About box and the web page.
#include "CAboutDlg.h"
#include "CDemo.h"
#include "ColourButton.h"
#include "SimulatedPanelTest.h"
#include "WindowMenu.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds one line per action that is not a separator and puts a leading "|" on an action that
// follows a separator. A run of separators gives one marker, and a trailing separator leaves
// nothing. For example, [A, separator, separator, B, separator] gives "A", "|B".
QStringList Describe(const QMenu& menu) {
    QStringList lines;
    bool separator = false;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            separator = true;
            continue;
        }
        lines << (separator ? QStringLiteral("|") : QString()) + action->text();
        separator = false;
    }
    return lines;
}

}  // namespace

// Each test gets a fresh URL opener from settle(). Web-page commands are therefore recorded in
// opened_ and never start a browser.
class WindowMenuTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    WindowMenu& menu() { return dialog().windowMenu(); }

    // Runs after the base settle so that the menu exists. It clears the recorded URLs and installs
    // an opener that records each URL and answers with browserStarts_.
    void settle() override {
        SimulatedPanelTest::settle();
        opened_.clear();
        menu().SetUrlOpener([this](const QUrl& url) {
            opened_ << url.toString();
            return browserStarts_;
        });
        // Resetting after the lambda is installed is fine, because the lambda reads the member
        // each time it is called. A row that made the browser fail does not carry into the next
        // test.
        browserStarts_ = true;
    }

    QStringList opened_;
    bool browserStarts_ = true;

private slots:
    // The rows expect the handler to ignore the low four bits of a command. 0x4A acts as 0x40,
    // 0x1F as 0x10 and 0x8C as 0x80. 0x50 is not 0x40, 0x0F matches nothing, and the window's
    // close command 0xF060 is returned as unhandled.
    void commandsIgnoreTheirLowBits_data() {
        QTest::addColumn<unsigned>("command");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("modals");
        QTest::addColumn<int>("pagesOpened");
        const QStringList about{CAboutDlg::kCaption};
        const QStringList demo{QStringLiteral("Demo Loop Setting")};
        QTest::newRow("0x40 web page") << 0x40u << true << QStringList{} << 1;
        QTest::newRow("0x4A web page") << 0x4Au << true << QStringList{} << 1;
        QTest::newRow("0x10 About") << 0x10u << true << about << 0;
        QTest::newRow("0x1F About") << 0x1Fu << true << about << 0;
        QTest::newRow("0x80 demo loop") << 0x80u << true << demo << 0;
        QTest::newRow("0x8C demo loop") << 0x8Cu << true << demo << 0;
        QTest::newRow("0x0F nothing") << 0x0Fu << false << QStringList{} << 0;
        QTest::newRow("0xF060 the window's close") << 0xF060u << false << QStringList{} << 0;
        QTest::newRow("0x50 is not 0x40") << 0x50u << false << QStringList{} << 0;
    }

    // Each row is checked four ways: the handler's answer, the captions of the modal dialogs it
    // showed, the number of pages opened, and that the panel dialog is still running.
    void commandsIgnoreTheirLowBits() {
        QFETCH(unsigned, command);
        QFETCH(bool, handled);
        QFETCH(QStringList, modals);
        QFETCH(int, pagesOpened);
        QCOMPARE(menu().HandleSystemCommand(command), handled);
        QCOMPARE(panel_->prompts.modalsShown, modals);
        QCOMPARE(opened_.size(), pagesOpened);
        QVERIFY(!dialog().hasEnded());
    }

    // The whileModal hook runs while the About box is modal. It reads both labels, presses OK, and
    // then checks that the box is hidden and accepted.
    void aboutShowsTheVersion() {
        QString version;
        QString second;
        panel_->prompts.whileModal = [&](QDialog& shown) {
            auto& about = static_cast<CAboutDlg&>(shown);
            version = about.versionLabel()->text();
            second = about.secondLabel()->text();
            QTest::mouseClick(about.okButton(), Qt::LeftButton);
            QVERIFY(!about.isVisible());
            QCOMPARE(about.result(), int(QDialog::Accepted));
        };
        // modalsShown records each modal dialog by caption, so exactly one caption means the About
        // box was the only modal shown.
        menu().HandleSystemCommand(WindowMenu::kAbout);
        QCOMPARE(panel_->prompts.modalsShown,
                 QStringList{QStringLiteral("About Kynex ORVANE Control Panel")});
        QCOMPARE(version, QStringLiteral("ORVANE Control Panel, Version 1.1.1.0"));
        QVERIFY(!second.isEmpty());
    }

    void webPage_data() {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("browser starts") << true << QStringList{};
        QTest::newRow("no browser") << false << QStringList{"Default Browser Cannot Be Opened!"};
    }

    void webPage() {
        QFETCH(bool, starts);
        QFETCH(QStringList, messages);
        browserStarts_ = starts;
        menu().HandleSystemCommand(WindowMenu::kWebPage);
        QCOMPARE(opened_, QStringList{WindowMenu::kWebPageAddress});
        QCOMPARE(panel_->prompts.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(panel_->prompts.shown.first().title, QStringLiteral("Error"));
        }
    }

    // The popup must hold the four items in this order, with a separator before each item after
    // the first.
    void popupOnTheRightButtonAndAltSpace() {
        QMenu* popup = menu().popupMenu();
        QVERIFY(popup != nullptr);
        QCOMPARE(Describe(*popup), (QStringList{"&ORVANE Website", "|&About ORVANE Control Panel...",
                                                "|&Demo Loop", "|Allow &scripting"}));

        // A mouse-reason context-menu event at (700, 200), with its global position mapped from
        // the dialog, stands for a right click. It is sent directly to the dialog.
        QContextMenuEvent rightButton(QContextMenuEvent::Mouse, QPoint(700, 200),
                                      dialog().mapToGlobal(QPoint(700, 200)));
        QApplication::sendEvent(&dialog(), &rightButton);
        QVERIFY(popup->isVisible());
        popup->hide();

        QTest::keyClick(&dialog(), Qt::Key_Space, Qt::AltModifier);
        QVERIFY(popup->isVisible());
        popup->hide();
        // Space without Alt must not open the popup.
        QTest::keyClick(&dialog(), Qt::Key_Space);
        QVERIFY(!popup->isVisible());
    }

    // The same handler runs the popup's commands.
    void popupItemsRunTheirCommands() {
        // The lookup matches an item by its exact text and gives null when no item has that text.
        // Each trigger then runs the item's command through the window menu's handler: one page
        // for the web item, then the About and Demo Loop dialogs in that order.
        QMenu* popup = menu().popupMenu();
        QVERIFY(popup != nullptr);
        const QList<QAction*> actions = popup->actions();
        const auto item = [&actions](const QString& text) {
            for (QAction* action : actions) {
                if (action->text() == text) {
                    return action;
                }
            }
            // The cast gives both returns the same type, so the lambda's return type can be
            // deduced.
            return static_cast<QAction*>(nullptr);
        };
        item(WindowMenu::kWebPageText)->trigger();
        QCOMPARE(opened_.size(), 1);
        item(WindowMenu::kAboutText)->trigger();
        item(WindowMenu::kDemoLoopText)->trigger();
        QCOMPARE(panel_->prompts.modalsShown,
                 (QStringList{"About Kynex ORVANE Control Panel", "Demo Loop Setting"}));
    }

    // After the demo-loop dialog the panel is the active window again, so the keys reach it and
    // Alt+Space opens the menu on top of it.
    void menuOpensFromTheKeyboardAfterTheDemoLoop() {
        // The panel is made active and confirmed active first, so the focus changes that follow
        // start from the panel.
        dialog().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        // The save question as a real window: on X the focus falls back to the root window when
        // it closes, and again when the demo dialog does.
        panel_->prompts.whileShown = [](const ScriptedPrompts::Shown&) {
            // The message box takes the current active window as parent and is waited on until it
            // is active. The 100 ms wait after hiding it gives the window system time to move the
            // focus.
            QMessageBox question(QApplication::activeWindow());
            question.show();
            QVERIFY(QTest::qWaitForWindowActive(&question));
            question.hide();
            QTest::qWait(100);
        };
        // The demo dialog is waited on until active. On/off is clicked twice so the loop's state
        // ends where it began, and the main-screen button then closes the dialog.
        panel_->prompts.whileModal = [](QDialog& demo) {
            QVERIFY(QTest::qWaitForWindowActive(&demo));
            QTest::mouseClick(static_cast<CDemo&>(demo).onOffButton(), Qt::LeftButton);
            QTest::mouseClick(static_cast<CDemo&>(demo).onOffButton(), Qt::LeftButton);
            QTest::mouseClick(static_cast<CDemo&>(demo).mainScreenButton(), Qt::LeftButton);
        };
        // The hooks above assume this click at (600, 380) leads to the save question and then the
        // demo dialog, which whileModal casts to CDemo.
        click(QPoint(600, 380));
        // Both hooks are cleared so that no later prompt in this test is driven by them.
        panel_->prompts.whileModal = {};
        panel_->prompts.whileShown = {};
        QVERIFY(QApplication::activeModalWidget() == nullptr ||
                QApplication::activeModalWidget() == &dialog());
        // Activation arrives as an event from the window system, so the check retries until the
        // panel becomes active.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog()));

        // Keys go where a real key press would go: the focus widget if there is one, otherwise the
        // active window.
        QWidget* keys = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                               : QApplication::activeWindow();
        QVERIFY(keys != nullptr);
        QTest::keyClick(keys, Qt::Key_Space, Qt::AltModifier);
        QMenu* popup = menu().popupMenu();
        QVERIFY(popup->isVisible());
        // Being the active popup widget shows the menu has taken input, not merely that it is
        // drawn.
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(popup));
        popup->hide();
    }

    // From the menu the demo loop leaves the screen as it was; DEMO LOOP returns to the main one.
    void demoLoopFromTheMenuKeepsTheScreen() {
        // The click at (1300, 380) puts the router on the Alarms screen, which the rest of the
        // test expects to survive the demo loop.
        QTest::mouseClick(&dialog(), Qt::LeftButton, {}, QPoint(1300, 380));
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Alarms());
        QString ch2Name;
        // The second channel's name is read from the demo loop while its dialog is still modal.
        panel_->prompts.whileModal = [this, &ch2Name](QDialog&) { ch2Name = dialog().demoLoop().m_names[1]; };
        menu().HandleSystemCommand(WindowMenu::kDemoLoop);
        QCOMPARE(ch2Name, QStringLiteral("Violet 405"));
        // After the demo loop started from the menu has closed, the screen must still be Alarms.
        QCOMPARE(dialog().router().ScreenState(), ScreenState::Alarms());
    }
};

QTEST_MAIN(WindowMenuTest)
#include "tst_windowmenu.moc"
