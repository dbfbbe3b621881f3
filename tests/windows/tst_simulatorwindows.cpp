// The simulated unit on Windows: its folder under %LOCALAPPDATA%, the saved state there, and
// rz470-sim.exe steering the library through the control spool while the library is polled.
#include "RZ470Api.h"
#include "RZ470Sim.h"
#include "TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

// Loads the simulated-unit library with LOCALAPPDATA pointed at a temporary folder, then checks
// that the first UpdateData call creates the spool folder and that saving writes the unit's state
// file there. The tool tests start rz470-sim.exe as a child process and keep calling UpdateData
// until it exits, so the library loaded here can answer the tool through the spool. Results are
// read from the tool's output and directly through RZ470Sim_Command. initTestCase must run first,
// since every slot uses the loaded library.
class SimulatorWindowsTest : public QObject {
    Q_OBJECT

private:
    // Stands in for LOCALAPPDATA and is removed along with the test object.
    QTemporaryDir localData_;
    HMODULE library_ = nullptr;
    RZ470Sim_Command_t command_ = nullptr;

    // The folder the library is expected to create under LOCALAPPDATA; every file check is made
    // against it.
    QString simHome() const { return QDir(localData_.path()).filePath(QStringLiteral("rz470-sim")); }

    template <typename T>
    T entry(const char* name) {
        // GetProcAddress yields nullptr for an unknown name; the cast through void* turns the raw
        // address into the function pointer type.
        return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
    }

    // Runs rz470-sim.exe with args while the library is polled as a panel polls it.
    QProcess* startTool(const QStringList& args, const QProcessEnvironment& environment) {
        // Parented to the test object, so each process object lives until the test ends and no
        // slot deletes it.
        auto* tool = new QProcess(this);
        tool->setProcessEnvironment(environment);
        tool->start(testpaths::inBinDir(QStringLiteral("rz470-sim.exe")), args);
        return tool;
    }

    void pollUntilFinished(QProcess* tool) {
        const auto updateData = entry<RZ470_UpdateData_t>("UpdateData");
        QElapsedTimer timer;
        timer.start();
        // Waits at most 20 ms per round, so the library is polled about fifty times a second;
        // after 30 s it stops quietly and the exit code checks report the failure.
        while (!tool->waitForFinished(20) && timer.elapsed() < 30000) {
            updateData();
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(localData_.isValid());
        // The library reads its folder when it is loaded.
        qunsetenv("RZ470_SIM_HOME");
        qputenv("LOCALAPPDATA", QDir::toNativeSeparators(localData_.path()).toLocal8Bit());
        // The path goes in with native separators as UTF-16, as the wide API needs.
        library_ = LoadLibraryW(reinterpret_cast<LPCWSTR>(
            QDir::toNativeSeparators(testpaths::inBinDir(QStringLiteral("RZ470.dll"))).utf16()));
        QVERIFY(library_ != nullptr);
        command_ = entry<RZ470Sim_Command_t>("RZ470Sim_Command");
        QVERIFY(command_ != nullptr);
    }

    void keepsItsFilesUnderLocalAppData() {
        // The unit comes up with the first call, as a panel's first poll brings it up.
        entry<RZ470_UpdateData_t>("UpdateData")();
        QVERIFY(QFileInfo(QDir(simHome()).filePath(QStringLiteral("spool"))).isDir());
        QVERIFY(entry<RZ470_SaveUserSettings_t>("SaveUserSettings")(0) != 0);
        QVERIFY(QFile::exists(QDir(simHome()).filePath(QStringLiteral("unit-42.state"))));
    }

    void theToolSteersTheLoadedLibrary() {
        QProcess* tool = startTool({QStringLiteral("led"), QStringLiteral("3"), QStringLiteral("on")},
                                   QProcessEnvironment::systemEnvironment());
        pollUntilFinished(tool);
        QCOMPARE(tool->exitCode(), 0);
        QCOMPARE(tool->readAllStandardOutput().trimmed(), QByteArray("ok"));
        // Reading through command_ shows the change reached the library in this process, not just
        // the tool's reply.
        QVERIFY(QByteArray(command_("status")).contains("unit0.channel3.on=1"));

        tool = startTool({QStringLiteral("status")}, QProcessEnvironment::systemEnvironment());
        pollUntilFinished(tool);
        QCOMPARE(tool->exitCode(), 0);
        QVERIFY(tool->readAllStandardOutput().contains("unit0.channel3.on=1"));

        tool = startTool({QStringLiteral("knob"), QStringLiteral("3"), QStringLiteral("2000")},
                         QProcessEnvironment::systemEnvironment());
        pollUntilFinished(tool);
        // The tool refuses a knob value of 2000 with exit code 1 and an error line on stderr.
        QCOMPARE(tool->exitCode(), 1);
        QVERIFY(tool->readAllStandardError().startsWith("error:"));
    }

    void theToolSaysWhenNobodyAnswersOrTheFolderIsUnknown() {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LOCALAPPDATA"), QDir::toNativeSeparators(elsewhere.path()));
        // No library polls the spool under this other folder, so after its 200 ms wait the tool
        // exits with code 2.
        QProcess* tool = startTool({QStringLiteral("--timeout-ms"), QStringLiteral("200"), QStringLiteral("status")},
                                   environment);
        QVERIFY(tool->waitForFinished(30000));
        QCOMPARE(tool->exitCode(), 2);

        // Without LOCALAPPDATA the tool cannot find the folder and exits with code 4, naming the
        // variable.
        environment.remove(QStringLiteral("LOCALAPPDATA"));
        tool = startTool({QStringLiteral("status")}, environment);
        QVERIFY(tool->waitForFinished(30000));
        QCOMPARE(tool->exitCode(), 4);
        QVERIFY(tool->readAllStandardError().contains("LOCALAPPDATA"));
    }
};

QTEST_GUILESS_MAIN(SimulatorWindowsTest)
#include "tst_simulatorwindows.moc"
