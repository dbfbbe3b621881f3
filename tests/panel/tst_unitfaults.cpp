// What the panel does when the unit is not as the panel last asked: an alarm or the light guide
// out, a request still on its way, a command the unit refused, a level changed at the unit. Real
// dialog, simulated unit, scripts through the same commands the socket and the bus run.
#include "ChannelActions.h"
#include "MainScreenLayout.h"
#include "PanelPainter.h"
#include "ScriptCommands.h"
#include "SettingsKeys.h"
#include "SimulatedPanelTest.h"
#include "SurfaceChecks.h"

#include <QtTest>

#include <functional>

using namespace surfacechecks;

namespace {

constexpr int kSwitchY = 283;
constexpr int kSwitchOff = 164;
constexpr int kSwitchOn = 165;
// Where the status bar tells what the unit refused or what the panel did for the light guide.
const QRect kNoticeBox(936, 0, 318, 25);

QPoint switchAt(int panel) {
    return {mainlayout::PanelLeft(panel) + 70, 310};
}
QPoint upArrow(int panel) {
    return {mainlayout::PanelLeft(panel) + 40, 170};
}

using Step = std::function<void()>;

}  // namespace

Q_DECLARE_METATYPE(Step)

class UnitFaultsTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    ScriptCommands& scripts() { return dialog().scriptCommands(); }
    rz470::ChannelRecord& channel(int c) { return panel_->unit().channels[static_cast<size_t>(c)]; }
    bool ledOn(int led) { return status().contains(QStringLiteral("unit0.channel%1.on=1\n").arg(led)); }
    QString unitLevel(int led) {
        const QString all = status();
        const QString key = QStringLiteral("unit0.channel%1.intensity=").arg(led);
        const int at = all.indexOf(key);
        return at < 0 ? QString() : all.mid(at + key.size()).section(QLatin1Char('\n'), 0, 0);
    }
    int storedIntensity(int wavelength) {
        return panel_->profile().readInt(settings::kIntensitiesSection,
                                         QStringLiteral("Intensity%1").arg(wavelength), -1);
    }
    // The switching calls since the log was cleared, in order.
    QStringList switching() {
        QStringList calls = panel_->calls();
        calls.removeIf([](const QString& call) {
            return call != QLatin1String("TurnONLEDs") && call != QLatin1String("TurnOFFLEDs");
        });
        return calls;
    }
    QImage noticeArea() { return surface().copy(kNoticeBox); }
    // The notice's place as the background has it, nothing written.
    QImage emptyNotice() {
        PanelPainter(dialog().router().surface(), PanelFont::createPanelFonts())
            .DrawBackground({kNoticeBox.x(), kNoticeBox.y(), kNoticeBox.width(), kNoticeBox.height()});
        return noticeArea();
    }

private slots:
    // A lit LED whose alarm came up: switching on is refused for the alarm, and the refusal
    // leaves the channel as the unit reported it, so switching off goes out from every source.
    void offGoesOutAfterARefusedOn_data() {
        QTest::addColumn<QString>("by");
        QTest::newRow("script off") << "off";
        QTest::newRow("script all off") << "all off";
        QTest::newRow("click") << "click";
    }

    void offGoesOutAfterARefusedOn() {
        QFETCH(QString, by);
        simOk(QStringLiteral("led 3 on"));
        panel_->tick(10);
        simOk(QStringLiteral("channel-status 3 set overtemp"));
        panel_->tick(10);

        for (int attempt = 0; attempt < 3; ++attempt) {
            const ScriptReply on = scripts().Switch({3}, true);
            QVERIFY(!on.ok);
            QCOMPARE(on.kind, scripterrors::kRefused);
            QCOMPARE(on.message, QStringLiteral("AlarmActive on LED, Proceed to maintenance screen"));
        }
        QVERIFY(channel(2).status & rz470::ChannelStatus::Fitted);
        panel_->clearLog();

        if (by == QLatin1String("off")) {
            QVERIFY(scripts().Switch({3}, false).ok);
        } else if (by == QLatin1String("all off")) {
            QVERIFY(scripts().AllOff().ok);
        } else {
            click(switchAt(2));
            QVERIFY(panel_->prompts.errors.isEmpty());
        }
        QCOMPARE(switching(), QStringList{QStringLiteral("TurnOFFLEDs")});
        QVERIFY(!ledOn(3));
    }

    // A click asks for the other state than the screen shows, and the screen shows the state last
    // asked for until a status read brings the unit's: a click right after another request
    // toggles it, never repeats it.
    void clickTogglesFromWhatTheScreenShows_data() {
        QTest::addColumn<bool>("litBefore");
        QTest::addColumn<Step>("first");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("litAfter");
        QTest::newRow("script on, then a click")
            << false << Step([this] { QVERIFY(scripts().Switch({3}, true).ok); })
            << QStringList{"TurnONLEDs", "TurnOFFLEDs"} << false;
        QTest::newRow("script off, then a click")
            << true << Step([this] { QVERIFY(scripts().Switch({3}, false).ok); })
            << QStringList{"TurnOFFLEDs", "TurnONLEDs"} << true;
        QTest::newRow("two clicks before a read") << false << Step([this] { click(switchAt(2)); })
                                                  << QStringList{"TurnONLEDs", "TurnOFFLEDs"} << false;
        QTest::newRow("a click on a lit LED, then another")
            << true << Step([this] { click(switchAt(2)); }) << QStringList{"TurnOFFLEDs", "TurnONLEDs"} << true;
    }

    void clickTogglesFromWhatTheScreenShows() {
        QFETCH(bool, litBefore);
        QFETCH(Step, first);
        QFETCH(QStringList, calls);
        QFETCH(bool, litAfter);
        if (litBefore) {
            simOk(QStringLiteral("led 3 on"));
            panel_->tick(10);
        }
        panel_->clearLog();
        first();
        QVERIFY(shows(surface(), litBefore ? kSwitchOff : kSwitchOn, mainlayout::PanelLeft(2), kSwitchY));
        click(switchAt(2));
        QCOMPARE(switching(), calls);
        QCOMPARE(ledOn(3), litAfter);
        panel_->tick(10);
        QVERIFY(shows(surface(), litAfter ? kSwitchOn : kSwitchOff, mainlayout::PanelLeft(2), kSwitchY));
    }

    // A command the unit refused is no success: scripts get 'failed', the window tells it in the
    // status bar until the next good read, the screen shows the unit's state and nothing is stored.
    void refusedCommandsAreToldAndChangeNothing_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<Step>("act");
        QTest::addColumn<QString>("failedCall");
        QTest::newRow("script off")
            << QStringList{"led 3 on", "fail TurnOFFLEDs 5"} << Step([this] {
                   const ScriptReply reply = scripts().Switch({3}, false);
                   QCOMPARE(reply.kind, scripterrors::kFailed);
                   QCOMPARE(reply.message, QStringLiteral("TurnOFFLEDs failed: the unit did not take it"));
               }) << "TurnOFFLEDs";
        QTest::newRow("script all off") << QStringList{"led 3 on", "fail TurnOFFLEDs 5"}
                                        << Step([this] { QCOMPARE(scripts().AllOff().kind, scripterrors::kFailed); })
                                        << "TurnOFFLEDs";
        QTest::newRow("script level") << QStringList{"fail SetIntensityLevel 1"}
                                      << Step([this] { QCOMPARE(scripts().SetLevel({3}, 12.5).kind, scripterrors::kFailed); })
                                      << "SetIntensityLevel";
        QTest::newRow("arrow") << QStringList{"fail SetIntensityLevel 1"} << Step([this] { click(upArrow(2)); })
                               << "SetIntensityLevel";
        QTest::newRow("click on") << QStringList{"fail TurnONLEDs 1"} << Step([this] { click(switchAt(2)); })
                                  << "TurnONLEDs";
    }

    void refusedCommandsAreToldAndChangeNothing() {
        QFETCH(QStringList, setup);
        QFETCH(Step, act);
        QFETCH(QString, failedCall);
        simOk(setup.first());
        panel_->tick(10);
        for (const QString& command : setup.mid(1)) {
            simOk(command);
        }
        const bool wasLit = ledOn(3);
        const QString levelBefore = unitLevel(3);
        const int storedBefore = storedIntensity(435);
        const QImage empty = emptyNotice();

        act();
        QCOMPARE(dialog().session().unitFault(), failedCall);
        QVERIFY(noticeArea() != empty);
        QCOMPARE(ledOn(3), wasLit);
        QVERIFY(shows(surface(), wasLit ? kSwitchOn : kSwitchOff, mainlayout::PanelLeft(2), kSwitchY));
        QCOMPARE(unitLevel(3), levelBefore);
        QCOMPARE(QString::number(channel(2).intensity), levelBefore);
        QCOMPARE(storedIntensity(435), storedBefore);
        QCOMPARE(dialog().slider(2).value(), 1000 - levelBefore.toInt());

        // It stays a while, long enough to be read, then the next good status read ends it;
        // nothing of the refused command comes back.
        simOk(QStringLiteral("fail TurnOFFLEDs 0"));
        panel_->tick(20);
        QVERIFY(noticeArea() != empty);
        panel_->tick(UnitSession::kFaultShownTicks);
        QVERIFY(dialog().session().unitFault().isEmpty());
        QCOMPARE(noticeArea(), empty);
        QCOMPARE(QString::number(channel(2).intensity), levelBefore);
        QCOMPARE(storedIntensity(435), storedBefore);
    }

    // The light guide pulled out with LEDs lit: the panel switches them off at once, says why,
    // and lights nothing again when the guide returns.
    void lightGuideOutSwitchesLitLedsOff() {
        simOk(QStringLiteral("led 1 on"));
        simOk(QStringLiteral("led 4 on"));
        panel_->tick(10);
        panel_->clearLog();
        const QImage empty = emptyNotice();
        simOk(QStringLiteral("unit-status clear lightguide"));
        panel_->tick(10);
        QCOMPARE(switching(), QStringList{QStringLiteral("TurnOFFLEDs")});
        QVERIFY(!ledOn(1));
        QVERIFY(!ledOn(4));
        QVERIFY(shows(surface(), kSwitchOff, mainlayout::PanelLeft(0), kSwitchY));
        QVERIFY(noticeArea() != empty);

        panel_->tick(30);
        QCOMPARE(switching(), QStringList{QStringLiteral("TurnOFFLEDs")});
        simOk(QStringLiteral("unit-status set lightguide"));
        panel_->tick(30);
        QCOMPARE(switching(), QStringList{QStringLiteral("TurnOFFLEDs")});
        QVERIFY(!ledOn(1));
        QCOMPARE(noticeArea(), empty);
    }

    // A turn of the unit's knob between two reads is not undone by a level set elsewhere: the
    // panel sends its own change and the unit's other levels as they are now.
    void knobTurnSurvivesALevelSetElsewhere_data() {
        QTest::addColumn<Step>("act");
        QTest::addColumn<QString>("level3");
        QTest::newRow("script level") << Step([this] { QVERIFY(scripts().SetLevel({3}, 20).ok); }) << "200";
        QTest::newRow("arrow") << Step([this] { click(upArrow(2)); }) << "505";
        QTest::newRow("slider") << Step([this] {
            QTest::mouseClick(&dialog().slider(2), Qt::LeftButton, {}, QPoint(44, 150));
        }) << QString();
    }

    void knobTurnSurvivesALevelSetElsewhere() {
        QFETCH(Step, act);
        QFETCH(QString, level3);
        simOk(QStringLiteral("knob 4 800"));
        act();
        QCOMPARE(unitLevel(4), QStringLiteral("800"));
        if (!level3.isEmpty()) {
            QCOMPARE(unitLevel(3), level3);
        }
        QVERIFY(unitLevel(3) != QLatin1String("500"));
        panel_->tick(10);
        QCOMPARE(unitLevel(4), QStringLiteral("800"));
        QCOMPARE(channel(3).intensity, uint16_t(800));
        QCOMPARE(storedIntensity(470), 800);
    }
};

QTEST_MAIN(UnitFaultsTest)
#include "tst_unitfaults.moc"
