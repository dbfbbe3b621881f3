#include "CDemo.h"
#include "CRZ470ControlPanelDlg.h"
#include "MainScreenLayout.h"
#include "MenuButtons.h"
#include "ProfileStore.h"
#include "RecordingWaits.h"
#include "ScriptedPrompts.h"
#include "SimulatedPanel.h"
#include "UnitSessionTestAccess.h"

#include <QDir>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

QStringList g_calls;

int RZ470_CALL recordSetGroupingEnabled(RZ470Word dev, RZ470Byte mode) {
    g_calls << QStringLiteral("SetGroupingEnabled(%1,%2)").arg(dev).arg(mode);
    return 1;
}

int RZ470_CALL recordSaveUserSettings(RZ470Word dev) {
    g_calls << QStringLiteral("SaveUserSettings(%1)").arg(dev);
    return 1;
}

// The stand-in library's unit at index 0 answers; it has no other.
int RZ470_CALL unitZeroActive(RZ470Word dev) {
    return dev == 0 ? 1 : 0;
}

const QString kSaveQuestion = QStringLiteral("Would you like to save settings on exit?");
const QString kNotFound =
    QStringLiteral("ORVANE Device Not Found, please connect and power on and restart Control Panel.");

QPoint Centre(const layout::Place& place, int dx = 0) {
    return {place.x + dx + place.width / 2, place.y + place.height / 2};
}

// Where the user opens a dialog on the main screen, and what the test answers in it.
enum class Opened { LevelEntry, NameEntry, DemoLoop };

// Whether the unit answers when the panel closes.
enum class UnitAtClose { Answering, LostAndTold, NeverFound };

// What is open when the system asks the panel to end.
enum class OpenAtRequest { Nothing, LevelEntry, SaveQuestion, NotFoundMessage };

// One Escape event as the platform hands it to a window.
struct EscapeKey {
    QEvent::Type type;
    bool repeat;
    ulong time;
};

}  // namespace

Q_DECLARE_METATYPE(Opened)
Q_DECLARE_METATYPE(UnitAtClose)
Q_DECLARE_METATYPE(OpenAtRequest)
Q_DECLARE_METATYPE(QList<EscapeKey>)

class DialogLifecycleTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QTemporaryDir simHome_;
    RecordingWaits waits_;
    ScriptedPrompts prompts_;
    std::unique_ptr<ProfileStore> profile_;

    std::unique_ptr<CRZ470ControlPanelDlg> makeDialog(const QString& libraryDir,
                                                      const QString& fontFile = PanelFont::kResourcePath) {
        return std::make_unique<CRZ470ControlPanelDlg>(
            PanelServices{waits_, prompts_, *profile_, {libraryDir}, false, fontFile});
    }

    static QString completeLibraryDir() {
        return QDir(QStringLiteral(RZ470_TEST_LIBS_DIR)).filePath(QStringLiteral("complete"));
    }

    // A dialog bound to the always-failing stand-in library, its unit at index 0 answering, with
    // the close calls recorded.
    std::unique_ptr<CRZ470ControlPanelDlg> makeBoundDialog() {
        auto dialog = makeDialog(completeLibraryDir());
        dialog->InitDialog();
        UnitSessionTestAccess::unit(dialog->session()).deviceIndex = 0;
        UnitSessionTestAccess::api(dialog->session()).DeviceActive = unitZeroActive;
        UnitSessionTestAccess::api(dialog->session()).SetGroupingEnabled = recordSetGroupingEnabled;
        UnitSessionTestAccess::api(dialog->session()).SaveUserSettings = recordSaveUserSettings;
        dialog->show();
        return dialog;
    }

private slots:
    void initTestCase() {
        QVERIFY(simHome_.isValid());
        SimulatedPanel::isolateSimulator(simHome_.path());
    }

    void init() {
        g_calls.clear();
        prompts_ = ScriptedPrompts();
        profile_ = std::make_unique<ProfileStore>(dir_.filePath(QStringLiteral("profile.ini")));
    }

    void missingLibraryEndsWithOneMessageAndNoSaveQuestion() {
        QTemporaryDir empty;
        auto dialog = makeDialog(empty.path());
        dialog->InitDialog();
        QVERIFY(dialog->hasEnded());
        QCOMPARE(prompts_.texts(), QStringList{QStringLiteral("Unable to obtain DLL version information!")});
        QCOMPARE(prompts_.shown[0].title, QStringLiteral("RZ470.DLL Module load failure"));
        QCOMPARE(prompts_.shown[0].buttons, Prompts::Buttons::Ok);
        QVERIFY(!UnitSessionTestAccess::api(dialog->session()).isBound());
    }

    // The font message runs its own loop; were the poll timer running by then, its ticks could
    // find the unit and end the title phase before the title window is even shown.
    void aFontFailureIsReportedBeforeThePollStarts() {
        auto dialog = makeDialog(completeLibraryDir(), dir_.filePath(QStringLiteral("missing.ttf")));
        bool pollingWhileShown = true;
        prompts_.whileShown = [&](const ScriptedPrompts::Shown&) {
            pollingWhileShown = dialog->isPollTimerRunning();
        };
        dialog->InitDialog();

        QCOMPARE(prompts_.texts(), QStringList{QStringLiteral("Unable to load Font!")});
        QCOMPARE(prompts_.shown[0].title, QStringLiteral("Error"));
        QVERIFY(!pollingWhileShown);
        QVERIFY(dialog->isPollTimerRunning());
        QVERIFY(dialog->titleWindow().isVisible());
        QVERIFY(!dialog->hasEnded());
        dialog->reject();
    }

    void closingAsksToSaveAndRestoresGrouping_data() {
        QTest::addColumn<int>("groupingMode");
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<QStringList>("expectedCalls");

        QTest::newRow("mode 0, No") << 0 << Prompts::Answer::No << QStringList{};
        QTest::newRow("mode 0, Yes") << 0 << Prompts::Answer::Yes << QStringList{"SaveUserSettings(0)"};
        QTest::newRow("mode 2, No") << 2 << Prompts::Answer::No << QStringList{"SetGroupingEnabled(0,2)"};
        QTest::newRow("mode 1, Yes") << 1 << Prompts::Answer::Yes
                                     << QStringList{"SetGroupingEnabled(0,1)", "SaveUserSettings(0)"};
    }

    void closingAsksToSaveAndRestoresGrouping() {
        QFETCH(int, groupingMode);
        QFETCH(Prompts::Answer, answer);
        QFETCH(QStringList, expectedCalls);

        auto dialog = makeBoundDialog();
        UnitSessionTestAccess::tables(dialog->session()).groupingMode = static_cast<uint8_t>(groupingMode);
        prompts_.answers = {answer};
        dialog->close();

        QVERIFY(dialog->hasEnded());
        QCOMPARE(prompts_.texts(), QStringList{kSaveQuestion});
        QCOMPARE(prompts_.shown[0].title, QStringLiteral("Save Settings?"));
        QCOMPARE(prompts_.shown[0].buttons, Prompts::Buttons::YesNo);
        QCOMPARE(prompts_.shown[0].icon, Prompts::Icon::Question);
        QCOMPARE(g_calls, expectedCalls);
    }

    void closeMessageRunsOnce() {
        auto dialog = makeBoundDialog();
        dialog->SendCloseMessage();
        dialog->SendCloseMessage();
        dialog->close();
        QCOMPARE(prompts_.texts(), QStringList{kSaveQuestion});
    }

    // Escape is Cancel, which closes as EXIT does: the unit's grouping first, then the question.
    void returnDoesNothingAndEscapeClosesAsExitDoes() {
        auto dialog = makeBoundDialog();
        UnitSessionTestAccess::tables(dialog->session()).groupingMode = 2;
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        QTest::keyClick(dialog.get(), Qt::Key_Enter);
        QVERIFY(!dialog->hasEnded());
        QVERIFY(dialog->isVisible());
        QVERIFY(prompts_.shown.isEmpty());

        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(dialog->hasEnded());
        QCOMPARE(prompts_.texts(), QStringList{kSaveQuestion});
        QCOMPARE(g_calls, QStringList{"SetGroupingEnabled(0,2)"});
    }

    void onlyAFreshEscapeEndsThePanel_data() {
        QTest::addColumn<QList<EscapeKey>>("keys");
        QTest::addColumn<bool>("ends");
        const QEvent::Type press = QEvent::KeyPress;
        const QEvent::Type release = QEvent::KeyRelease;
        QTest::newRow("a fresh press") << QList<EscapeKey>{{press, false, 100}} << true;
        QTest::newRow("a repeat of a key held in a dialog") << QList<EscapeKey>{{press, true, 0}} << false;
        QTest::newRow("a repeat Qt did not mark: release and press of one time")
            << QList<EscapeKey>{{release, false, 200}, {press, false, 200}} << false;
        QTest::newRow("released, then pressed afresh")
            << QList<EscapeKey>{{release, false, 300}, {press, false, 340}} << true;
    }

    // Escape as the platform hands it to the window. A key left held from a closed entry (or by a
    // tool that pressed it and never let go) repeats here: that never ends the panel.
    void onlyAFreshEscapeEndsThePanel() {
        QFETCH(QList<EscapeKey>, keys);
        QFETCH(bool, ends);
        auto dialog = makeBoundDialog();
        UnitSessionTestAccess::tables(dialog->session()).groupingMode = 2;
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        for (const EscapeKey& key : keys) {
            QKeyEvent event(key.type, Qt::Key_Escape, Qt::NoModifier, QString(), key.repeat);
            event.setTimestamp(key.time);
            QGuiApplication::sendEvent(dialog->windowHandle(), &event);
        }
        QCOMPARE(dialog->hasEnded(), ends);
        QCOMPARE(prompts_.texts(), ends ? QStringList{kSaveQuestion} : QStringList{});
        QCOMPARE(g_calls, ends ? QStringList{"SetGroupingEnabled(0,2)"} : QStringList{});
        if (!ends) {
            dialog->done(QDialog::Rejected);
        }
    }

    // A folder where the settings file should be: the user is told once, naming the file, after
    // the action that wrote; the panel goes on with the values set.
    void settingsThatCannotBeSavedAreToldOnce() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("profile.ini"));
        QVERIFY(QDir().mkdir(file));
        profile_ = std::make_unique<ProfileStore>(file);
        auto dialog = makeBoundDialog();

        dialog->settings().SetChannelName(405, QStringLiteral("DAPI"));
        dialog->settings().SetChannelIntensity(405, 500);
        QVERIFY(prompts_.shown.isEmpty());
        QTRY_COMPARE(prompts_.shown.size(), 1);
        dialog->settings().SetChannelName(405, QStringLiteral("GFP"));
        QTest::qWait(20);

        QCOMPARE(prompts_.shown.size(), 1);
        QVERIFY2(prompts_.shown[0].text.contains(file), qPrintable(prompts_.shown[0].text));
        QCOMPARE(prompts_.shown[0].title, QStringLiteral("Settings Not Saved"));
        QCOMPARE(prompts_.shown[0].buttons, Prompts::Buttons::Ok);
        QVERIFY(!dialog->hasEnded());
        QCOMPARE(dialog->settings().ChannelName(405), QStringLiteral("GFP"));
        QCOMPARE(dialog->settings().ChannelIntensity(405), std::optional<uint16_t>(500));
        dialog->done(QDialog::Rejected);
    }

    // The store is opened before the window, as in the program: once the window runs, the user is
    // told once which line could not be read and where the file as found is kept, and the panel
    // goes on with the other values.
    void aDamagedSettingsFileIsToldOnce() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("profile.ini"));
        {
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("[Names]\nName405=\"DAPI\nName470=GFP\n");
        }
        profile_ = std::make_unique<ProfileStore>(file);
        auto dialog = makeBoundDialog();

        QTRY_COMPARE(prompts_.shown.size(), 1);
        QTest::qWait(20);
        QCOMPARE(prompts_.shown.size(), 1);
        const QStringList copies = QDir(dir.path()).entryList({QStringLiteral("profile.damaged-*.ini")});
        QCOMPARE(copies.size(), 1);
        const QString text = prompts_.shown[0].text;
        QCOMPARE(prompts_.shown[0].title, QStringLiteral("Settings File Damaged"));
        QVERIFY2(text.contains(file), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("line 2: a quote that is not closed")), qPrintable(text));
        QVERIFY2(text.contains(dir.filePath(copies[0])), qPrintable(text));
        QCOMPARE(prompts_.shown[0].buttons, Prompts::Buttons::Ok);
        QVERIFY(!dialog->hasEnded());
        QCOMPARE(dialog->settings().ChannelName(470), QStringLiteral("GFP"));
        QCOMPARE(dialog->settings().ChannelName(405), QString());
        dialog->done(QDialog::Rejected);
    }

    void aLostUnitClosesTheOpenDialogUnappliedBeforeItsMessage_data() {
        QTest::addColumn<Opened>("opened");
        QTest::newRow("LED 3's level entry, 100 typed") << Opened::LevelEntry;
        QTest::newRow("LED 1's name entry, a name typed") << Opened::NameEntry;
        QTest::newRow("the demo loop") << Opened::DemoLoop;
    }

    // The unit goes while the user has a dialog open: it closes before the message, what the user
    // typed in it is neither sent nor stored, and the run ends without a save question.
    void aLostUnitClosesTheOpenDialogUnappliedBeforeItsMessage() {
        QFETCH(Opened, opened);
        SimulatedPanel panel;
        panel.start();
        panel.tick(20);
        ScriptedPrompts& prompts = panel.prompts;
        PanelSettings& settings = panel.dialog().settings();
        std::optional<uint16_t> levelBefore;

        bool openAtMessage = true;
        prompts.whileShown = [&](const ScriptedPrompts::Shown& shown) {
            if (shown.text == kNotFound) {
                openAtMessage = !prompts.open.isEmpty() || panel.dialog().demoLoop().isVisible();
            }
        };
        const auto loseTheUnit = [&](QDialog&) {
            levelBefore = settings.ChannelIntensity(435);
            panel.clearLog();
            QCOMPARE(panel.sim(QStringLiteral("unplug 0")), QStringLiteral("ok"));
            panel.tick();
        };
        prompts.whileEntryOpen = loseTheUnit;
        prompts.whileModal = loseTheUnit;
        prompts.entries = {
            {opened == Opened::LevelEntry ? QStringLiteral("100") : QStringLiteral("Lost"), true, false}};
        prompts.answers = {Prompts::Answer::Ok, Prompts::Answer::No};
        const QPoint at =
            opened == Opened::LevelEntry  ? Centre(mainlayout::kValueBox.place, mainlayout::PanelLeft(2))
            : opened == Opened::NameEntry ? Centre(mainlayout::kNameField.place, mainlayout::PanelLeft(0))
                                          : Centre(menubuttons::kDemoLoop.button.place);
        QTest::mouseClick(&panel.dialog(), Qt::LeftButton, {}, at);

        QVERIFY(!openAtMessage);
        QCOMPARE(prompts.texts(), QStringList{kNotFound});
        QVERIFY(panel.dialog().hasEnded());
        QCOMPARE(prompts.askedAfterEnd, 0);
        QVERIFY(levelBefore != std::optional<uint16_t>(1000));
        QCOMPARE(settings.ChannelIntensity(435), levelBefore);
        QVERIFY(settings.ChannelName(365) != QLatin1String("Lost"));
        for (const QString& call : panel.calls()) {
            QVERIFY2(!call.startsWith(QLatin1String("Set")) && !call.startsWith(QLatin1String("Turn")),
                     qPrintable(call));
        }
    }

    void theSaveQuestionIsAskedOnlyOfAUnitThatAnswers_data() {
        QTest::addColumn<UnitAtClose>("unitAtClose");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("saved");
        QTest::newRow("the unit answers, EXIT: asked, Yes saves")
            << UnitAtClose::Answering << QStringList{kSaveQuestion} << true;
        QTest::newRow("the unit lost: told, then nothing asked")
            << UnitAtClose::LostAndTold << QStringList{kNotFound} << false;
        QTest::newRow("no unit at start: told, then nothing asked")
            << UnitAtClose::NeverFound << QStringList{kNotFound} << false;
    }

    // A unit that is gone has nothing to save: a Yes would reach nobody. What the panel itself
    // stores is kept either way.
    void theSaveQuestionIsAskedOnlyOfAUnitThatAnswers() {
        QFETCH(UnitAtClose, unitAtClose);
        QFETCH(QStringList, texts);
        QFETCH(bool, saved);
        SimulatedPanel panel;
        // Yes to any question; a message box takes the first and ignores it.
        panel.prompts.answers = {Prompts::Answer::Yes, Prompts::Answer::Yes};
        switch (unitAtClose) {
            case UnitAtClose::Answering:
                panel.start();
                panel.dialog().close();
                break;
            case UnitAtClose::LostAndTold:
                panel.start();
                QCOMPARE(panel.sim(QStringLiteral("unplug 0")), QStringLiteral("ok"));
                panel.tick();
                break;
            case UnitAtClose::NeverFound:
                QCOMPARE(panel.sim(QStringLiteral("unplug 0")), QStringLiteral("ok"));
                panel.tick(UnitSession::kSplashTicks);
                break;
        }
        QVERIFY(panel.dialog().hasEnded());
        QCOMPARE(panel.prompts.texts(), texts);
        QCOMPARE(panel.calls().contains(QLatin1String("SaveUserSettings")), saved);
    }

    void aRequestToEndClosesWithoutAskingWhateverIsOpen_data() {
        QTest::addColumn<OpenAtRequest>("open");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("unitThere");
        QTest::newRow("the main screen") << OpenAtRequest::Nothing << QStringList{} << true;
        QTest::newRow("LED 3's level entry, 100 about to be typed")
            << OpenAtRequest::LevelEntry << QStringList{} << true;
        QTest::newRow("the save question, Yes about to be chosen")
            << OpenAtRequest::SaveQuestion << QStringList{kSaveQuestion} << true;
        QTest::newRow("the lost unit's message")
            << OpenAtRequest::NotFoundMessage << QStringList{kNotFound} << false;
    }

    // A logout or `kill` while the panel shows something: it closes as EXIT does, with the grouping
    // of a unit still there restored, but asks nothing, saves nothing to the unit and takes nothing
    // from what was open. What it stores is on disk when the request has been handled.
    void aRequestToEndClosesWithoutAskingWhateverIsOpen() {
        QFETCH(OpenAtRequest, open);
        QFETCH(QStringList, texts);
        QFETCH(bool, unitThere);
        SimulatedPanel panel;
        QCOMPARE(UnitSessionTestAccess::api(panel.dialog().session()).SetGroupingEnabled(0, 2), 1);
        panel.start();
        panel.tick(20);
        PanelSettings& settings = panel.dialog().settings();
        const std::optional<uint16_t> levelBefore = settings.ChannelIntensity(435);
        // The second write waits for the store's interval.
        settings.SetChannelIntensity(405, 111);
        settings.SetChannelIntensity(405, 123);
        ScriptedPrompts& prompts = panel.prompts;
        prompts.answers = {Prompts::Answer::Yes};
        const auto requestToEnd = [&] { panel.dialog().CloseOnSystemRequest(); };
        panel.clearLog();
        switch (open) {
            case OpenAtRequest::Nothing:
                requestToEnd();
                break;
            case OpenAtRequest::LevelEntry:
                prompts.entries = {{QStringLiteral("100"), true, false}};
                prompts.whileEntryOpen = [&](QDialog&) { requestToEnd(); };
                QTest::mouseClick(&panel.dialog(), Qt::LeftButton, {},
                                  Centre(mainlayout::kValueBox.place, mainlayout::PanelLeft(2)));
                break;
            case OpenAtRequest::SaveQuestion:
            case OpenAtRequest::NotFoundMessage:
                prompts.whileShown = [&](const ScriptedPrompts::Shown& shown) {
                    if (shown.text == texts.first()) {
                        requestToEnd();
                    }
                };
                if (open == OpenAtRequest::SaveQuestion) {
                    panel.dialog().close();
                } else {
                    QCOMPARE(panel.sim(QStringLiteral("unplug 0")), QStringLiteral("ok"));
                    panel.tick();
                }
                break;
        }

        QVERIFY(panel.dialog().hasEnded());
        QCOMPARE(prompts.texts(), texts);
        QCOMPARE(prompts.askedAfterEnd, 0);
        const QStringList calls = panel.callLines();
        QCOMPARE(calls.filter(QStringLiteral("SetGroupingEnabled(0, 2)")).size(), unitThere ? 1 : 0);
        QVERIFY2(!panel.calls().contains(QLatin1String("SaveUserSettings")), qPrintable(calls.join('\n')));
        QVERIFY2(!panel.calls().contains(QLatin1String("SetIntensityLevel")), qPrintable(calls.join('\n')));
        QCOMPARE(settings.ChannelIntensity(435), levelBefore);
        QCOMPARE(QSettings(panel.profile().location(), QSettings::IniFormat)
                     .value("Intensities/Intensity405")
                     .toInt(),
                 123);
    }

    // The window closed from outside while an entry is open (its close box, the session ending):
    // the entry goes with it, and what the user then typed there reaches neither unit nor file.
    void aPanelClosedUnderAnOpenEntryTakesNothingFromIt() {
        SimulatedPanel panel;
        panel.start();
        panel.tick(20);
        ScriptedPrompts& prompts = panel.prompts;
        std::optional<uint16_t> levelBefore;
        prompts.whileEntryOpen = [&](QDialog&) {
            levelBefore = panel.dialog().settings().ChannelIntensity(435);
            panel.clearLog();
            panel.dialog().close();
        };
        prompts.entries = {{QStringLiteral("100"), true, false}};
        QTest::mouseClick(&panel.dialog(), Qt::LeftButton, {},
                          Centre(mainlayout::kValueBox.place, mainlayout::PanelLeft(2)));

        QVERIFY(panel.dialog().hasEnded());
        QCOMPARE(prompts.texts(), QStringList{kSaveQuestion});
        QCOMPARE(prompts.closedWhileOpen, QStringList{QStringLiteral("Entry")});
        QCOMPARE(panel.dialog().settings().ChannelIntensity(435), levelBefore);
        // Only whether the unit is there, before the save question.
        QCOMPARE(panel.calls(), QStringList{QStringLiteral("DeviceActive")});
    }

    void windowHasTheFixedClientSizeAndCaption() {
        auto dialog = makeBoundDialog();
        QCOMPARE(dialog->size(), QSize(1421, 423));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Kynex ORVANE/RZ470 Control Panel"));
        dialog->reject();
    }
};

QTEST_MAIN(DialogLifecycleTest)
#include "tst_dialoglifecycle.moc"
