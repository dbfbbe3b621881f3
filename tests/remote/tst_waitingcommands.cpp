// The queue of script commands that wait for a poll tick to end, alone: a flag stands for the
// tick. No panel, socket or bus.
#include "WaitingCommands.h"

#include <QtTest>

// Each case builds WaitingCommands over a lambda that says whether a command may run now; a bool
// captured by reference stands for being outside a poll tick, so the test flips it directly
// instead of running a real tick.
class WaitingCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void aCommandRunsAtOnceWhenItMay() {
        // With the check always true and nothing queued, RunWhenIdle runs the command before it
        // returns, so ran is already set and nothing is left waiting.
        WaitingCommands waiting([] { return true; });
        bool ran = false;
        QVERIFY(waiting.RunWhenIdle([&ran] { ran = true; }));
        QVERIFY(ran);
        QCOMPARE(waiting.waiting(), size_t(0));
    }

    void commandsInsideATickRunInOrderOnceItEnds() {
        bool inTick = true;
        WaitingCommands waiting([&inTick] { return !inTick; });
        QStringList ran;
        QVERIFY(waiting.RunWhenIdle([&ran] { ran << QStringLiteral("first"); }));
        QVERIFY(waiting.RunWhenIdle([&ran] { ran << QStringLiteral("second"); }));
        // Turning the event loop and waiting 5 ms gives any deferred run its chance; while the
        // check says no, nothing may run.
        QCoreApplication::processEvents();
        QTest::qWait(5);
        QVERIFY(ran.isEmpty());

        inTick = false;
        // One that may run now still queues behind those waiting, so the order holds.
        QVERIFY(waiting.RunWhenIdle([&ran] { ran << QStringLiteral("third"); }));
        QVERIFY(ran.isEmpty());
        // QTRY_COMPARE keeps the event loop turning, which is when the queued commands get to run,
        // first to third.
        QTRY_COMPARE(
            ran, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
        QCOMPARE(waiting.waiting(), size_t(0));
    }

    void aTickStartedByAWaitingCommandHoldsTheRest() {
        bool inTick = true;
        WaitingCommands waiting([&inTick] { return !inTick; });
        QStringList ran;
        waiting.RunWhenIdle([&] {
            ran << QStringLiteral("opens a tick");
            // Setting the flag again from inside the first command makes the check fail once more,
            // so the second stays queued (waiting() is 1) until the flag is cleared below.
            inTick = true;
        });
        waiting.RunWhenIdle([&ran] { ran << QStringLiteral("after it"); });
        inTick = false;
        QTRY_COMPARE(ran, QStringList{QStringLiteral("opens a tick")});
        QTest::qWait(5);
        QCOMPARE(waiting.waiting(), size_t(1));
        inTick = false;
        QTRY_COMPARE(ran.size(), 2);
    }

    void pastTheLimitACommandIsTurnedAway() {
        // The check never passes, so every accepted command queues and none runs; the one past
        // kMaxWaiting gets false and the count stays at kMaxWaiting.
        WaitingCommands waiting([] { return false; });
        int ran = 0;
        for (size_t i = 0; i < WaitingCommands::kMaxWaiting; ++i) {
            QVERIFY(waiting.RunWhenIdle([&ran] { ++ran; }));
        }
        QVERIFY(!waiting.RunWhenIdle([&ran] { ++ran; }));
        QCOMPARE(waiting.waiting(), WaitingCommands::kMaxWaiting);
        QCOMPARE(ran, 0);
    }
};

QTEST_GUILESS_MAIN(WaitingCommandsTest)
#include "tst_waitingcommands.moc"
