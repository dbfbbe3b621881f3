// The version the started panel gives of itself is the project's, wherever it is read: scripts'
// status here, the About box and the maintenance screen from the same application version.
#include "PanelProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class PanelVersionTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;

private slots:
    void statusGivesThePanelsVersion() {
        QVERIFY(root_.isValid());
        PanelProcess panel(root_.path(), QStringLiteral("panel"), root_.filePath(QStringLiteral("locks")));
        panel.start();
        panel.waitForUnit();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QJsonObject status =
            QJsonDocument::fromJson(panel.ctl({QStringLiteral("status"), QStringLiteral("--json")})).object();
        QCOMPARE(status.value(QStringLiteral("versions")).toObject().value(QStringLiteral("panel")).toString(),
                 QStringLiteral(RZ470_PROJECT_VERSION));
        QCOMPARE(::kill(static_cast<pid_t>(panel.process.processId()), SIGTERM), 0);
        QCOMPARE(panel.waitForExit(), 0);
    }
};

QTEST_GUILESS_MAIN(PanelVersionTest)
#include "tst_panelversion.moc"
