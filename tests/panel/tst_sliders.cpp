// The nine intensity sliders inside the real dialog with the simulated unit: what reaches the
// unit on a press and a release, and what the panel shows and stores.
#include "CBitWnd.h"
#include "MainScreen.h"
#include "MainScreenLayout.h"
#include "ScriptCommands.h"
#include "SettingsKeys.h"
#include "SimulatedPanelTest.h"

#include <QtTest>

namespace {
// The x position, in slider coordinates, used for every track press and drag in these tests.
constexpr int kBandX = 44;  // inside the band that takes presses
}

class SlidersTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    // The dialog holds twelve sliders. Only the first nine belong to panels on the main screen.
    CMainSliderCtrl& slider(int k) { return dialog().slider(k); }
    // This counts SetIntensityLevel in the panel's call log. Tests that call clearLog first count
    // only what they cause themselves.
    int setIntensityCalls() { return panel_->calls().count(QStringLiteral("SetIntensityLevel")); }

private slots:
    void slidersStandBesideTheirPanelsOnTheMainScreenOnly() {
        for (int k = 0; k < 9; ++k) {
            QVERIFY(slider(k).isVisible());
            QCOMPARE(slider(k).pos(), QPoint(mainlayout::PanelLeft(k) + 92, 104));
            // The slider value runs opposite to the level: value = 1000 - intensity. A channel at
            // 500 shows 500, and full power shows 0, at the top.
            QCOMPARE(slider(k).value(), 1000 - panel_->unit().channels[static_cast<size_t>(k)].intensity);
        }
        for (int i = 9; i < 12; ++i) {
            // Sliders 9 to 11 have no panel and stay hidden.
            QVERIFY(!slider(i).isVisible());
        }
        // The sliders hide while another screen is shown and come back with the main screen.
        QTest::mouseClick(&dialog(), Qt::LeftButton, {}, QPoint(1300, 380));  // ALARMS
        QVERIFY(!slider(0).isVisible());
        QTest::mouseClick(&dialog(), Qt::LeftButton, {}, QPoint(100, 380));  // back
        QVERIFY(slider(8).isVisible());
    }

    // A level of 0 equals what a shown copy held before anything was drawn: it must still set its
    // slider at start, or the first touch of the knob sends almost full power.
    void aStoredLevelOfZeroStartsWithItsSliderAtTheBottom() {
        panel_.reset();
        panel_ = std::make_unique<SimulatedPanel>();
        // 470 nm is the fourth wavelength, so this stored 0 belongs to slider 3.
        panel_->profile().writeInt(settings::kIntensitiesSection, QStringLiteral("Intensity470"), 0);
        panel_->start();
        panel_->tick(20);
        for (int k = 0; k < 9; ++k) {
            QCOMPARE(slider(k).value(), 1000 - panel_->unit().channels[static_cast<size_t>(k)].intensity);
        }
        // A value of 1000 is the bottom of the track, which is intensity 0.
        QCOMPARE(slider(3).value(), 1000);

        // The knob moved 5 px up from where it stands.
        CBitWnd* knob = slider(3).findChild<CBitWnd*>();
        QVERIFY(knob != nullptr);
        // The knob's centre is mapped into slider coordinates, because the press, move and release
        // go to the slider and not to the knob.
        const QPoint grip = knob->mapTo(&slider(3), knob->rect().center());
        panel_->clearLog();
        QTest::mousePress(&slider(3), Qt::LeftButton, {}, grip);
        // A hand-built move carries Qt::LeftButton in its buttons, as a move during a drag does.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip - QPoint(0, 5)),
                         slider(3).mapToGlobal(QPointF(grip - QPoint(0, 5))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&slider(3), &move);
        QTest::mouseRelease(&slider(3), Qt::LeftButton, {}, grip - QPoint(0, 5));
        // Five pixels up from the bottom must give a small level. A knob that started at the top
        // would give one near 1000.
        QVERIFY2(panel_->unit().channels[3].intensity < 100,
                 qPrintable(QString::number(panel_->unit().channels[3].intensity)));
    }

    void trackClickSendsOnceAtThePress_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("intensity");
        QTest::addColumn<QString>("text");
        QTest::newRow("top") << 4 << 1000 << "100.0%";
        QTest::newRow("bottom") << 150 << 0 << "0.0%";
    }

    void trackClickSendsOnceAtThePress() {
        QFETCH(int, y);
        QFETCH(int, intensity);
        QTest::mousePress(&slider(2), Qt::LeftButton, {}, QPoint(kBandX, y));
        // The press alone sends the level; the release that follows must not send it again.
        QCOMPARE(setIntensityCalls(), 1);
        QTest::mouseRelease(&slider(2), Qt::LeftButton, {}, QPoint(kBandX, y));
        QCOMPARE(setIntensityCalls(), 1);

        QCOMPARE(int(panel_->unit().channels[2].intensity), intensity);
        QVERIFY(status().contains(QStringLiteral("unit0.channel3.intensity=%1").arg(intensity)));
        // Slider 2 is the 435 nm channel, and the stored level follows the sent one.
        QCOMPARE(panel_->profile().readInt(settings::kIntensitiesSection, QStringLiteral("Intensity435"), -1),
                 intensity);
    }

    void knobPressedAndReleasedInPlaceSendsNothing() {
        CBitWnd* knob = slider(4).findChild<CBitWnd*>();
        QVERIFY(knob != nullptr);
        // The centre is in knob coordinates, because these events go to the knob itself.
        const QPoint centre = knob->rect().center();
        QTest::mousePress(knob, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(knob, Qt::LeftButton, {}, centre);
        QCOMPARE(setIntensityCalls(), 0);
        // The level stays at the unit's starting 500.
        QCOMPARE(panel_->unit().channels[4].intensity, uint16_t(500));
    }

    void dragSendsAtPressAndReleaseOnly() {
        QTest::mousePress(&slider(0), Qt::LeftButton, {}, QPoint(kBandX, 79));
        // atPress records whatever the press itself sent, so the checks below count only the moves
        // and the release.
        const int atPress = setIntensityCalls();
        // There are five moves, at y 80, 90, 100, 110 and 120, and none of them may send.
        for (int y = 80; y <= 120; y += 10) {
            QMouseEvent move(QEvent::MouseMove, QPointF(kBandX, y), slider(0).mapToGlobal(QPointF(kBandX, y)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&slider(0), &move);
        }
        QCOMPARE(setIntensityCalls(), atPress);
        QTest::mouseRelease(&slider(0), Qt::LeftButton, {}, QPoint(kBandX, 120));
        QCOMPARE(setIntensityCalls(), atPress + 1);
        // Dragging down lowers the level from the starting 500.
        QVERIFY(panel_->unit().channels[0].intensity < 500);
    }

    // A level arriving while the user holds the slider leaves the handle under the pointer, and
    // the release sends the level the handle shows, moved or not.
    void heldSliderKeepsItsHandleAndItsReleaseSends_data() {
        QTest::addColumn<int>("releaseY");
        QTest::newRow("released where pressed") << 79;
        QTest::newRow("released after a move") << 120;
    }

    void heldSliderKeepsItsHandleAndItsReleaseSends() {
        QFETCH(int, releaseY);
        QTest::mousePress(&slider(0), Qt::LeftButton, {}, QPoint(kBandX, 79));
        // This is the handle's value before a level arrives from elsewhere.
        const int held = slider(0).value();
        // A script command puts channel 1 at 12.5%. The tick delivers it while the button is still
        // held.
        QVERIFY(dialog().scriptCommands().SetLevel({1}, 12.5).ok);
        panel_->tick(10);
        QCOMPARE(slider(0).value(), held);
        if (releaseY != 79) {
            QMouseEvent move(QEvent::MouseMove, QPointF(kBandX, releaseY),
                             slider(0).mapToGlobal(QPointF(kBandX, releaseY)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&slider(0), &move);
        }
        const int shown = slider(0).value();
        panel_->clearLog();
        QTest::mouseRelease(&slider(0), Qt::LeftButton, {}, QPoint(kBandX, releaseY));
        QCOMPARE(setIntensityCalls(), 1);
        // The release sends 1000 minus the handle's value, not the 12.5% set by the script.
        QCOMPARE(int(panel_->unit().channels[0].intensity), 1000 - shown);
        // The trailing newline anchors the end of the number, so that 125 cannot match the start
        // of 1250.
        QVERIFY(panel_->sim(QStringLiteral("status"))
                    .contains(QStringLiteral("unit0.channel1.intensity=%1\n").arg(1000 - shown)));
    }

    void knobControlChangesMoveTheSlider() {
        // The simulator's control 7 set to 800 moves slider 6 to 1000 - 800 = 200.
        QVERIFY(panel_->sim(QStringLiteral("knob 7 800")) == QStringLiteral("ok"));
        panel_->tick(10);
        QCOMPARE(slider(6).value(), 200);
    }
};

QTEST_MAIN(SlidersTest)
#include "tst_sliders.moc"
