// The script events alone: a unit table set by hand, the session's moments called in turn, and
// what is told and to whom it is put down. No panel, socket or bus.
#include "ChangeEvents.h"
#include "UnitTable.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t kFitted = rz470::ChannelStatus::Fitted | rz470::ChannelStatus::Present;

// The ChannelChanged of one spy entry as "channel on/off level name by".
QString Told(const QList<QVariant>& event) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(event[0].toInt())
        .arg(event[1].toBool() ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(event[2].toInt())
        .arg(event[3].toString(), event[4].toString());
}

QStringList AllTold(QSignalSpy& spy) {
    QStringList told;
    for (const QList<QVariant>& event : spy) {
        told << Told(event);
    }
    spy.clear();
    return told;
}

}  // namespace

class ChangeEventsTest : public QObject {
    Q_OBJECT

private:
    UnitTable table_;

    UnitSlot& unit() { return table_.unit(); }
    // A unit in slot 0 with every channel fitted, off, at 10 %, named "LEDn".
    void Connect() {
        table_.Prepare();
        unit().deviceIndex = 0;
        unit().unitStatus = rz470::UnitStatus::LightGuideInserted;
        for (size_t c = 0; c < rz470::kChannelCount; ++c) {
            unit().channels[c].status = kFitted;
            unit().channels[c].intensity = 100;
            std::snprintf(unit().channels[c].name, sizeof unit().channels[c].name, "LED%zu", c + 1);
        }
    }
    void SetOn(size_t channel, bool on) {
        uint16_t& status = unit().channels[channel].status;
        status = static_cast<uint16_t>(on ? status | rz470::ChannelStatus::LedOn
                                          : status & ~rz470::ChannelStatus::LedOn);
    }

private slots:
    void init() { Connect(); }

    void theFirstReadFindsTheUnitAndChangesAfterItAreTold() {
        ChangeEvents events(table_);
        QSignalSpy found(&events, &ChangeEvents::UnitFound);
        QSignalSpy changed(&events, &ChangeEvents::ChannelChanged);

        events.Observe(changedby::kPanel);  // nothing found yet: nothing told
        QVERIFY(!events.connected());
        events.ValuesRead();
        QCOMPARE(found.count(), 1);
        QVERIFY(events.connected());
        QCOMPARE(changed.count(), 0);  // what the unit holds when found is where events start

        unit().channels[2].intensity = 455;
        events.ValuesRead();
        QCOMPARE(AllTold(changed), QStringList{QStringLiteral("3 off 455 LED3 unit")});
        events.ValuesRead();
        QCOMPARE(changed.count(), 0);  // told once
    }

    void eachChangeIsPutDownToWhoMadeIt() {
        ChangeEvents events(table_);
        events.ValuesRead();
        QSignalSpy changed(&events, &ChangeEvents::ChannelChanged);

        // A click between ticks shows at the next tick as the panel's.
        std::strcpy(unit().channels[0].name, "Blue");
        events.TickStarting(false);
        QCOMPARE(AllTold(changed), QStringList{QStringLiteral("1 off 100 Blue panel")});

        // A script's act is observed as the script's.
        unit().channels[1].intensity = 200;
        events.Observe(changedby::kScript);
        QCOMPARE(AllTold(changed), QStringList{QStringLiteral("2 off 200 LED2 script")});

        // A switch a script asked for keeps its author until the read that shows it.
        events.SetActing(true);
        events.SwitchAsked(4, true);
        events.SetActing(false);
        SetOn(4, true);
        events.ValuesRead();
        QCOMPARE(AllTold(changed), QStringList{QStringLiteral("5 on 100 LED5 script")});

        // One the unit did on its own (no switch asked) is the unit's.
        SetOn(4, false);
        events.ValuesRead();
        QCOMPARE(AllTold(changed), QStringList{QStringLiteral("5 off 100 LED5 unit")});
    }

    void anAskedSwitchIsForgottenAfterItsReads() {
        ChangeEvents events(table_);
        events.ValuesRead();
        QSignalSpy changed(&events, &ChangeEvents::ChannelChanged);
        events.SetActing(true);
        events.SwitchAsked(0, true);
        events.SetActing(false);
        for (int read = 0; read < ChangeEvents::kReadsToFollow; ++read) {
            events.ValuesRead();
        }
        SetOn(0, true);
        events.ValuesRead();
        QCOMPARE(AllTold(changed), QStringList{QStringLiteral("1 on 100 LED1 unit")});
    }

    void aSwitchAskedFollowsThePanelMap() {
        table_.panelMap = {8, 1, 2, 3, 4, 5, 6, 7, 0};
        ChangeEvents events(table_);
        events.ValuesRead();
        QSignalSpy changed(&events, &ChangeEvents::ChannelChanged);
        events.SetActing(true);
        events.SwitchAsked(8, true);  // the unit's index 8 is shown at panel position 1
        events.SetActing(false);
        SetOn(8, true);
        events.ValuesRead();
        QCOMPARE(AllTold(changed), QStringList{QStringLiteral("1 on 100 LED9 script")});
    }

    void alarmsOfChannelsAndOfTheUnit() {
        ChangeEvents events(table_);
        events.ValuesRead();
        QSignalSpy alarms(&events, &ChangeEvents::AlarmChanged);
        QSignalSpy state(&events, &ChangeEvents::StateChanged);

        unit().channels[3].status |= rz470::ChannelStatus::OverTemperature;
        unit().unitStatus |= rz470::UnitStatus::AlarmActive | rz470::UnitStatus::KnobLocked;
        events.ValuesRead();
        QCOMPARE(alarms.count(), 2);
        QCOMPARE(alarms[0], (QList<QVariant>{4, true, uint(rz470::ChannelStatus::OverTemperature)}));
        QCOMPARE(alarms[1], (QList<QVariant>{0, true, uint(rz470::UnitStatus::AlarmActive)}));
        QCOMPARE(state.count(), 1);

        // A status bit that is no alarm changes the state, not the alarms.
        alarms.clear();
        state.clear();
        unit().unitStatus &= static_cast<uint16_t>(~rz470::UnitStatus::KnobLocked);
        events.ValuesRead();
        QCOMPARE(alarms.count(), 0);
        QCOMPARE(state.count(), 1);

        unit().channels[3].status = kFitted;
        unit().unitStatus = rz470::UnitStatus::LightGuideInserted;
        events.ValuesRead();
        QCOMPARE(alarms.count(), 2);
        QCOMPARE(alarms[0], (QList<QVariant>{4, false, 0u}));
        QCOMPARE(alarms[1], (QList<QVariant>{0, false, 0u}));
    }

    void theUnitLostIsToldOnceAndFoundAgain() {
        ChangeEvents events(table_);
        QSignalSpy lost(&events, &ChangeEvents::UnitLost);
        QSignalSpy found(&events, &ChangeEvents::UnitFound);
        events.Lost();  // never found: nothing to lose
        QCOMPARE(lost.count(), 0);

        events.ValuesRead();
        events.Lost();
        events.Lost();
        QCOMPARE(lost.count(), 1);
        QVERIFY(!events.connected());

        // Nothing is told while there is no unit, and the next unit starts afresh.
        QSignalSpy changed(&events, &ChangeEvents::ChannelChanged);
        unit().channels[0].intensity = 999;
        events.TickStarting(false);
        QCOMPARE(changed.count(), 0);
        events.ValuesRead();
        QCOMPARE(found.count(), 2);
        QCOMPARE(changed.count(), 0);
    }

    void theDemoLoopIsToldWhenItStartsAndEnds() {
        ChangeEvents events(table_);
        QSignalSpy demo(&events, &ChangeEvents::DemoLoopChanged);
        events.TickStarting(false);
        QCOMPARE(demo.count(), 0);
        events.TickStarting(true);
        events.TickStarting(true);
        QVERIFY(events.demoLoopRunning());
        events.TickStarting(false);
        QCOMPARE(demo.count(), 2);
        QCOMPARE(demo[0][0].toBool(), true);
        QCOMPARE(demo[1][0].toBool(), false);
    }
};

QTEST_GUILESS_MAIN(ChangeEventsTest)
#include "tst_changeevents.moc"
