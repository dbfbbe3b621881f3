// One panel per unit on the whole machine: the lock keyed by the unit, a panel that finds its unit
// held, and two real panels of different logins on one unit.
#include "MachineUnitLock.h"
#include "PanelProcess.h"
#include "SimulatedPanel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The simulated unit's identity.
const UnitIdentity kSimulatedUnit{42, 'B'};

// What a panel may call on a unit before it knows whose it is: finding it and reading its identity.
const QStringList kFindingCalls = {"UpdateData", "GetNumDevicesConnected", "DeviceActive",
                                   "Connect",    "GetUnitSerialNumber",    "GetSerialIdentifier"};

QStringList CallsBeyondFinding(const QStringList& calls) {
    QStringList beyond;
    for (const QString& call : calls) {
        if (!kFindingCalls.contains(call)) {
            beyond << call;
        }
    }
    return beyond;
}

}  // namespace

Q_DECLARE_METATYPE(UnitLock::Outcome)

class UnitLockTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir simHome_;

private slots:
    void initTestCase() {
        QVERIFY(simHome_.isValid());
        SimulatedPanel::isolateSimulator(simHome_.path());
    }

    // Each lock keeps its own open file, as each process does: a second one in this process is
    // refused just as another panel's would be.
    void aUnitIsHeldByOneLockAtATime() {
        QTemporaryDir folder;
        auto first = std::make_unique<MachineUnitLock>(folder.path());
        UnitLockHolder holder;
        QCOMPARE(first->Take(kSimulatedUnit, holder), UnitLock::Outcome::Taken);
        QCOMPARE(first->Take(kSimulatedUnit, holder), UnitLock::Outcome::Taken);

        MachineUnitLock second(folder.path());
        QCOMPARE(second.Take(kSimulatedUnit, holder), UnitLock::Outcome::HeldByAnother);
        QCOMPARE(holder.pid, QCoreApplication::applicationPid());
        QCOMPARE(holder.program, QCoreApplication::applicationName());
        QVERIFY(!holder.user.isEmpty());

        MachineUnitLock other(folder.path());
        UnitLockHolder none;
        QCOMPARE(other.Take({43, 'B'}, none), UnitLock::Outcome::Taken);
        QCOMPARE(other.Take({42, 'C'}, none), UnitLock::Outcome::Taken);

        first.reset();
        QCOMPARE(second.Take(kSimulatedUnit, holder), UnitLock::Outcome::Taken);
    }

    void whatLiesUnderTheLocksNameIsJudged_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<UnitLock::Outcome>("outcome");
        QTest::newRow("nothing") << "" << UnitLock::Outcome::Taken;
        QTest::newRow("the file of a panel that ended") << "left" << UnitLock::Outcome::Taken;
        // Whoever made the link could point it at any file the panel's user may write.
        QTest::newRow("a link to another file") << "link" << UnitLock::Outcome::Unavailable;
        QTest::newRow("a folder") << "folder" << UnitLock::Outcome::Unavailable;
    }

    void whatLiesUnderTheLocksNameIsJudged() {
        QFETCH(QString, planted);
        QFETCH(UnitLock::Outcome, outcome);
        QTemporaryDir folder;
        const QString path =
            folder.filePath(MachineUnitLock::LockName(kSimulatedUnit) + QStringLiteral(".lock"));
        const QString other = folder.filePath(QStringLiteral("precious.txt"));
        QFile precious(other);
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.write("keep me\n");
        precious.close();
        if (planted == QLatin1String("left")) {
            QFile left(path);
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write("pid=999999\nuser=gone\nprogram=rz470-control-panel\n");
        } else if (planted == QLatin1String("link")) {
            QVERIFY(QFile::link(other, path));
        } else if (planted == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        }

        MachineUnitLock lock(folder.path());
        UnitLockHolder holder;
        QCOMPARE(lock.Take(kSimulatedUnit, holder), outcome);
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("keep me\n"));
        if (outcome == UnitLock::Outcome::Taken) {
            QFile note(path);
            QVERIFY(note.open(QIODevice::ReadOnly));
            const UnitLockHolder written = MachineUnitLock::ReadNote(QString::fromUtf8(note.readAll()));
            QCOMPARE(written.pid, QCoreApplication::applicationPid());
            QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::WriteOther) ||
                    planted == QLatin1String("left"));
        }
    }

    // The panel that finds its unit held tells whose it is and ends: it has sent the unit nothing
    // (no stored level, no grouping cleared), and asks nothing about saving at its close.
    void aPanelFindingItsUnitHeldSendsNothingAndNamesTheHolder() {
        QTemporaryDir folder;
        MachineUnitLock holderLock(folder.path());
        UnitLockHolder unused;
        QCOMPARE(holderLock.Take(kSimulatedUnit, unused), UnitLock::Outcome::Taken);

        MachineUnitLock lock(folder.path());
        SimulatedPanel panel(&lock);
        QCOMPARE(UnitSessionTestAccess::api(panel.dialog().session()).SetGroupingEnabled(0, 2), 1);
        panel.clearLog();
        panel.prompts.answers = {Prompts::Answer::Ok, Prompts::Answer::Yes};
        panel.tick(20);

        QVERIFY(panel.dialog().hasEnded());
        QCOMPARE(panel.prompts.shown.size(), 1);
        const ScriptedPrompts::Shown& shown = panel.prompts.shown.first();
        QCOMPARE(shown.title, QStringLiteral("ORVANE In Use"));
        QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
        QVERIFY2(shown.text.contains(QCoreApplication::applicationName()), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(shown.text));
        QVERIFY2(CallsBeyondFinding(panel.calls()).isEmpty(), qPrintable(panel.callLines().join('\n')));
        QCOMPARE(panel.prompts.askedAfterEnd, 0);
    }

    // Two real panels, each in a login of its own (another runtime folder), on one unit: the second
    // says who holds it and sends nothing; once the first is killed outright the unit is free.
    void aSecondLoginsPanelLeavesTheUnitToTheFirst() {
        QTemporaryDir root;
        const QString locks = root.filePath(QStringLiteral("locks"));
        PanelProcess first(root.path(), QStringLiteral("first"), locks);
        first.start();
        first.waitForUnit();
        if (QTest::currentTestFailed()) {
            return;
        }

        PanelProcess second(root.path(), QStringLiteral("second"), locks);
        second.configureUnit("unit0.groupingMode=2\n");
        second.start();
        const QByteArray holder = QByteArrayLiteral("is held by rz470-control-panel of user ");
        QVERIFY2(second.waitForError(holder), second.errors().constData());
        QVERIFY2(second.errors().contains("with process id " + QByteArray::number(first.process.processId())),
                 second.errors().constData());
        // Its message waits for a click nobody gives; a request to end closes it.
        QVERIFY(second.process.state() == QProcess::Running);
        second.process.terminate();
        QCOMPARE(second.waitForExit(), 0);
        QVERIFY2(CallsBeyondFinding(second.calls()).isEmpty(), qPrintable(second.callLines().join('\n')));
        QVERIFY(first.process.state() == QProcess::Running);
        QVERIFY(first.ctl({QStringLiteral("status")}).startsWith("unit: model"));

        first.process.kill();
        QVERIFY(first.process.waitForFinished(10000));
        PanelProcess third(root.path(), QStringLiteral("third"), locks);
        third.start();
        third.waitForUnit();
        QVERIFY2(third.errors().contains("holding the unit"), third.errors().constData());
    }
};

QTEST_MAIN(UnitLockTest)
#include "tst_unitlock.moc"
