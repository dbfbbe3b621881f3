#pragma once

#include "TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

// The real panel executable as a user starts it, in folders of its own under root/name (runtime,
// settings, simulated unit, working folder), its simulated unit writing every call to a file.
// Panels of one test share the units' lock folder, as panels of one machine do.
class PanelProcess {
public:
    PanelProcess(const QString& root, const QString& name, const QString& unitLocks)
        : home_(QDir(root).filePath(name)), unitLocks_(unitLocks) {
        for (const char* sub : {"runtime", "config", "state", "sim", "work"}) {
            QDir().mkpath(path(sub));
        }
        QFile::setPermissions(path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        environment_.insert(QStringLiteral("XDG_STATE_HOME"), path("state"));
        environment_.insert(QStringLiteral("RZ470_SIM_HOME"), path("sim"));
        environment_.insert(QStringLiteral("RZ470_SIM_CALL_LOG"), callLog());
        environment_.insert(QStringLiteral("RZ470_UNIT_LOCK_DIR"), unitLocks_);
        environment_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    }

    ~PanelProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    QString path(const char* sub) const { return QDir(home_).filePath(QString::fromLatin1(sub)); }
    QString callLog() const { return QDir(home_).filePath(QStringLiteral("calls.log")); }
    QString dumpFile() const { return QDir(path("work")).filePath(QStringLiteral("crashdump.dmp")); }
    QString settingsFile() const {
        return QDir(path("config"))
            .filePath(QStringLiteral("Varnholt Technologies Corp/rz470-control-panel.conf"));
    }
    QProcessEnvironment& environment() { return environment_; }

    // A simulated-unit configuration ("key=value" lines) for the next start.
    void configureUnit(const QByteArray& lines) {
        const QString file = QDir(home_).filePath(QStringLiteral("unit.conf"));
        QFile config(file);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(lines);
        environment_.insert(QStringLiteral("RZ470_SIM_CONFIG"), file);
    }

    void start() {
        process.setProgram(testpaths::inBinDir(QStringLiteral("rz470-control-panel")));
        process.setWorkingDirectory(path("work"));
        process.setProcessEnvironment(environment_);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
    }

    // Waits until the panel has read its unit and answers scripts.
    void waitForUnit() {
        for (QDeadlineTimer deadline(30000);; QTest::qWait(100)) {
            QVERIFY2(process.state() == QProcess::Running, errors().constData());
            if (ctl({QStringLiteral("status")}).startsWith("unit: model")) {
                return;
            }
            QVERIFY2(!deadline.hasExpired(), "the panel never reported its unit");
        }
    }

    // Waits until the panel has written line to stderr; false when it ended or took too long.
    bool waitForError(const QByteArray& line) {
        for (QDeadlineTimer deadline(30000); !errors().contains(line); QTest::qWait(50)) {
            if (process.state() != QProcess::Running || deadline.hasExpired()) {
                return false;
            }
        }
        return true;
    }

    QByteArray errors() {
        errors_ += process.readAllStandardError();
        return errors_;
    }

    // rz470-ctl as a script of this user runs it; its standard output.
    QByteArray ctl(const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(testpaths::inBinDir(QStringLiteral("rz470-ctl")), arguments);
        if (!tool.waitForFinished(15000)) {
            tool.kill();
            tool.waitForFinished();
            return {};
        }
        return tool.readAllStandardOutput();
    }

    // rz470-sim steering the panel's simulated unit; its exit code.
    int sim(const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(testpaths::inBinDir(QStringLiteral("rz470-sim")), arguments);
        return tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode()
                                                                                        : -1;
    }

    // The ended panel's exit code, or -1 when it did not end by itself in time.
    int waitForExit() {
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        errors();
        return process.exitCode();
    }

    // The entry points the simulated unit answered, by name, in order.
    QStringList calls() const {
        QFile file(callLog());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList names;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) {
                names << QString::fromLatin1(line.left(line.indexOf('(')));
            }
        }
        return names;
    }

    QStringList callLines() const {
        QFile file(callLog());
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList{};
    }

    QVariant stored(const QString& key) const {
        return QSettings(settingsFile(), QSettings::IniFormat).value(key);
    }

    QProcess process;

private:
    QString home_;
    QString unitLocks_;
    QProcessEnvironment environment_;
    QByteArray errors_;
};
