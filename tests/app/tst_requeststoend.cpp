// The system asking the real panel to end (a logout, `kill`, Ctrl+C, a closed terminal, the display
// gone): it closes as EXIT does, with nobody there to answer, and keeps what it holds. A fault
// still leaves its dump.
#include "PanelProcess.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {

// The simulated unit with its grouping on, which the panel clears at start and restores at close.
const QByteArray kGroupedUnit = "unit0.groupingMode=2\n";
const QString kRestoreGrouping = QStringLiteral("SetGroupingEnabled(0, 2)");

// Two levels in quick succession: the store writes the second out only once its interval is over,
// so it is still waiting when the request comes.
void SetLevelsLastOne12_5(PanelProcess& panel) {
    QCOMPARE(panel.ctl({QStringLiteral("level"), QStringLiteral("1"), QStringLiteral("10")}), QByteArray());
    QCOMPARE(panel.ctl({QStringLiteral("level"), QStringLiteral("1"), QStringLiteral("12.5")}), QByteArray());
}

}  // namespace

class RequestsToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;
    QString locks() const { return root_.filePath(QStringLiteral("locks")); }

private slots:
    void initTestCase() { QVERIFY(root_.isValid()); }

    void aRequestToEndClosesAsExitDoesWithoutAsking_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<bool>("isFailure");
        QTest::newRow("SIGTERM: logout, kill, a service stopped") << int(SIGTERM) << false << false;
        QTest::newRow("SIGINT: Ctrl+C in the terminal") << int(SIGINT) << false << false;
        QTest::newRow("SIGHUP: the terminal closed") << int(SIGHUP) << false << false;
        QTest::newRow("SIGTERM again while closing") << int(SIGTERM) << true << false;
        QTest::newRow("SIGSEGV: a fault still dumps") << int(SIGSEGV) << false << true;
    }

    // Polite: exit 0, no dump, the grouping restored, nothing saved to the unit (there is nobody
    // to answer the question), the last level in the settings file. A fault: exit 1 and a dump.
    void aRequestToEndClosesAsExitDoesWithoutAsking() {
        QFETCH(int, signalNumber);
        QFETCH(bool, twice);
        QFETCH(bool, isFailure);
        PanelProcess panel(root_.path(), QString::fromLatin1(QTest::currentDataTag()).section(':', 0, 0),
                           locks());
        panel.configureUnit(kGroupedUnit);
        panel.start();
        panel.waitForUnit();
        if (QTest::currentTestFailed()) {
            return;
        }
        SetLevelsLastOne12_5(panel);
        if (twice) {
            // A close slow enough for the second request to come in the middle of it.
            QCOMPARE(panel.sim({QStringLiteral("delay"), QStringLiteral("SetGroupingEnabled"),
                                QStringLiteral("1000")}),
                     0);
        }
        const int callsBefore = panel.calls().size();

        QCOMPARE(::kill(static_cast<pid_t>(panel.process.processId()), signalNumber), 0);
        if (twice) {
            QTest::qWait(400);
            QCOMPARE(::kill(static_cast<pid_t>(panel.process.processId()), signalNumber), 0);
        }
        const int exitCode = panel.waitForExit();
        const QStringList closeCalls = panel.calls().mid(callsBefore);
        if (isFailure) {
            QCOMPARE(exitCode, 1);
            QVERIFY(QFile::exists(panel.dumpFile()));
            QVERIFY2(!closeCalls.contains(QLatin1String("SetGroupingEnabled")),
                     qPrintable(closeCalls.join(' ')));
            return;
        }
        QCOMPARE(exitCode, 0);
        QVERIFY2(!QFile::exists(panel.dumpFile()), "a request to end left a crash dump");
        QVERIFY2(panel.callLines().mid(callsBefore).contains(kRestoreGrouping + QStringLiteral(" -> 1")),
                 qPrintable(panel.callLines().mid(callsBefore).join('\n')));
        QVERIFY2(!panel.calls().contains(QLatin1String("SaveUserSettings")),
                 qPrintable(closeCalls.join(' ')));
        QCOMPARE(panel.stored(QStringLiteral("Intensities/Intensity365")).toInt(), 125);
        QVERIFY2(panel.errors().contains("rz470.app: the system asks the panel to end"),
                 panel.errors().constData());
    }

    // Qt ends the process through exit() when the X11 display goes away: the level set just
    // before still reaches the settings file.
    void aLostDisplayStillStoresTheLastLevel() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            QSKIP("Xvfb is not installed");
        }
        QProcess screen;
        screen.setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd: the server takes a free display and says which.
        screen.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1600x600x24")});
        QVERIFY(screen.waitForStarted(10000));
        while (!screen.canReadLine()) {
            QVERIFY2(screen.waitForReadyRead(10000), "Xvfb never said which display it took");
        }
        const QString display = QLatin1Char(':') + QString::fromLatin1(screen.readLine().trimmed());

        PanelProcess panel(root_.path(), QStringLiteral("display"), locks());
        panel.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        panel.environment().insert(QStringLiteral("DISPLAY"), display);
        panel.environment().remove(QStringLiteral("XAUTHORITY"));
        panel.start();
        panel.waitForUnit();
        if (QTest::currentTestFailed()) {
            screen.kill();
            screen.waitForFinished();
            return;
        }
        SetLevelsLastOne12_5(panel);
        screen.kill();
        QVERIFY(screen.waitForFinished(10000));

        QVERIFY2(panel.process.waitForFinished(30000), "the panel outlived its display");
        QVERIFY2(panel.errors().contains("The X11 connection broke"), panel.errors().constData());
        QCOMPARE(panel.stored(QStringLiteral("Intensities/Intensity365")).toInt(), 125);
    }
};

QTEST_GUILESS_MAIN(RequestsToEndTest)
#include "tst_requeststoend.moc"
