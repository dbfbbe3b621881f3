// The screen state as a value: the numbers it has always been known by outside (the bench's
// repaint run takes one), and only screens that exist.
#include "ScreenState.h"
#include "ScreenStateText.h"

#include <QtTest>

#include <optional>

// Registering std::optional<ScreenState> lets it serve as a QTest column and a QFETCH target. An
// empty optional in a row means the number names no screen.
Q_DECLARE_METATYPE(std::optional<ScreenState>)

class ScreenStateTest : public QObject {
    Q_OBJECT

private slots:
    void numbers_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<std::optional<ScreenState>>("state");
        QTest::newRow("1 main") << 1 << std::optional(ScreenState::Main());
        // Trigger(k) pairs with 2 + k. LED 1 is k = 0 and gets 2; LED 9 is k = 8 and gets 10.
        QTest::newRow("2 trigger, LED 1") << 2 << std::optional(ScreenState::Trigger(0));
        QTest::newRow("10 trigger, LED 9") << 10 << std::optional(ScreenState::Trigger(8));
        QTest::newRow("12 alarms") << 12 << std::optional(ScreenState::Alarms());
        QTest::newRow("13 maintenance") << 13 << std::optional(ScreenState::Maintenance());
        // Grouping(k) pairs with 15 + k, so the nine LEDs take 15 to 23; Grouping(4) gets 19.
        QTest::newRow("15 grouping, LED 1") << 15 << std::optional(ScreenState::Grouping(0));
        QTest::newRow("19 grouping, LED 5") << 19 << std::optional(ScreenState::Grouping(4));
        QTest::newRow("23 grouping, LED 9") << 23 << std::optional(ScreenState::Grouping(8));
        // The numbers 11 and 14 fall in the gaps between the known ones, and 24 is one past the
        // last grouping screen. 0x10001 has the same low 16 bits as 1, the main screen, yet it
        // must still name no screen.
        for (const int unused : {-1, 0, 11, 14, 24, 0x10001}) {
            QTest::addRow("%d names no screen", unused) << unused << std::optional<ScreenState>();
        }
    }

    void numbers() {
        QFETCH(int, number);
        QFETCH(std::optional<ScreenState>, state);
        const std::optional<ScreenState> read = ScreenState::FromNumber(number);
        // QCOMPARE returns from the test function when it fails. So the dereference of read below
        // runs only when both optionals are present.
        QCOMPARE(read.has_value(), state.has_value());
        if (state) {
            QCOMPARE(*read, *state);
            // This checks the round trip: the state gives back the number it was read from.
            QCOMPARE(state->Number(), number);
        }
    }

    void aPanelTheStripDoesNotHaveMeansTheMainScreen_data() {
        QTest::addColumn<ScreenState>("state");
        QTest::newRow("trigger, panel 9") << ScreenState::Trigger(9);
        // Panels run from 0 to 8, so 9 is one past the last and -1 is one before the first. Both
        // collapse to the main screen when the state is built.
        QTest::newRow("trigger, panel -1") << ScreenState::Trigger(-1);
        QTest::newRow("grouping, panel 9") << ScreenState::Grouping(9);
    }

    void aPanelTheStripDoesNotHaveMeansTheMainScreen() {
        QFETCH(ScreenState, state);
        QCOMPARE(state, ScreenState::Main());
        QCOMPARE(state.Number(), 1);
    }

    void theOpenedPanelTellsVariantsApart() {
        QVERIFY(ScreenState::Grouping(3) != ScreenState::Grouping(4));
        QVERIFY(ScreenState::Grouping(3) != ScreenState::Trigger(3));
        QCOMPARE(ScreenState::Grouping(3).OpenedLed(), 3);
        // A screen without a panel reports LED 0, the same as Trigger(0), so OpenedLed alone
        // cannot tell screens apart.
        QCOMPARE(ScreenState::Alarms().OpenedLed(), 0);
    }
};

QTEST_GUILESS_MAIN(ScreenStateTest)
#include "tst_screenstate.moc"
