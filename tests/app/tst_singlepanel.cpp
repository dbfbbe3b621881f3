// One panel per user: the lock in the private runtime folder, and a second start of the real
// executable, which brings the running panel forward and ends.
#include "PanelInstanceLock.h"
#include "RaiseRequests.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Both names come from PanelInstanceLock's own constants, so the paths these tests build and check
// are the ones the lock itself uses.
const QString kFolderName = QString::fromLatin1(PanelInstanceLock::kFolderName);
const QString kLockName = QString::fromLatin1(PanelInstanceLock::kLockName);

// Gives runtime/<folder>/<lock>, the file a panel holds while it runs.
QString LockPath(const QTemporaryDir& runtime) {
    return QDir(runtime.filePath(kFolderName)).filePath(kLockName);
}

// What QLockFile writes into its file, as written for this process.
QByteArray LockContents(const QString& scratch) {
    QLockFile model(QDir(scratch).filePath(QStringLiteral("model.lock")));
    // tryLock(0) does not wait; if it fails, the empty result makes the caller's isEmpty check
    // fail instead of writing a made-up lock.
    if (!model.tryLock(0)) {
        return {};
    }
    // Read while model still holds the lock, so the file is still there; model releases it only
    // when it goes out of scope after the read.
    QFile file(QDir(scratch).filePath(QStringLiteral("model.lock")));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A PID no process has: above the kernel's limit.
constexpr qint64 kDeadPid = 2147483000;

}  // namespace

// Tests PanelInstanceLock and RaiseRequests directly in temporary folders, then the built
// executable through Sandbox.
class SinglePanelTest : public QObject {
    Q_OBJECT

private:
    // The real executable in an environment of its own: runtime folder, settings, simulated unit.
    struct Sandbox {
        // Everything a sandboxed panel writes lives under this folder, which is removed with the
        // Sandbox.
        QTemporaryDir root;
        QString runtime() const { return root.filePath(QStringLiteral("runtime")); }
        QString raiseSocket() const {
            return QDir(QDir(runtime()).filePath(kFolderName))
                .filePath(QString::fromLatin1(RaiseRequests::kSocketName));
        }

        // The runtime folder is made owner-only, as an XDG runtime folder is, so the lock's own
        // folder can be created inside it.
        Sandbox() {
            for (const char* sub : {"runtime", "config", "home", "sim"}) {
                QDir(root.path()).mkdir(QString::fromLatin1(sub));
            }
            QFile::setPermissions(runtime(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }

        // Points every per-user location into root, so panels started from one Sandbox share one
        // lock folder and raise socket with each other and with nothing outside; offscreen needs
        // no display.
        void prepare(QProcess& panel) const {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
            environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
            environment.insert(QStringLiteral("RZ470_SIM_HOME"), root.filePath(QStringLiteral("sim")));
            panel.setProcessEnvironment(environment);
            panel.setProgram(testpaths::inBinDir(QStringLiteral("rz470-control-panel")));
            panel.setProcessChannelMode(QProcess::SeparateChannels);
        }

        // Starts a panel and waits until it listens for a second start.
        void startRunning(QProcess& panel) const {
            // A killed panel leaves its socket file behind, so it is removed first; otherwise a
            // stale socket would end the wait before the new panel listens.
            QFile::remove(raiseSocket());
            prepare(panel);
            panel.start();
            QVERIFY2(panel.waitForStarted(10000), qPrintable(panel.errorString()));
            // Each pass checks that the panel is still running, so a panel that exits early fails
            // at once with its stderr instead of waiting out the 20 seconds.
            QDeadlineTimer deadline(20000);
            while (!QFileInfo::exists(raiseSocket())) {
                QVERIFY2(panel.state() == QProcess::Running, panel.readAllStandardError().constData());
                QVERIFY2(!deadline.hasExpired(), "the panel never listened for a second start");
                QTest::qWait(50);
            }
        }
    };

    // kill() ends the process without any cleanup, so the lock file it held stays on disk; the
    // last test depends on that.
    static void stop(QProcess& panel) {
        panel.kill();
        panel.waitForFinished(10000);
    }

private slots:
    void aSecondAcquireFailsUntilTheFirstIsGone() {
        QTemporaryDir runtime;
        // Held through a pointer so that reset() can destroy it partway through, releasing the
        // lock while second lives on.
        auto first = std::make_unique<PanelInstanceLock>(runtime.path());
        QCOMPARE(first->Acquire(), PanelInstanceLock::Outcome::Acquired);
        QVERIFY(first->isHeld());
        QCOMPARE(first->folder(), runtime.filePath(kFolderName));
        struct stat made {};
        QCOMPARE(::stat(QFile::encodeName(first->folder()).constData(), &made), 0);
        // Masking with 07777 keeps the setuid, setgid and sticky bits as well, so the folder must
        // be exactly 0700.
        QCOMPARE(made.st_mode & 07777, mode_t(0700));

        PanelInstanceLock second(runtime.path());
        QCOMPARE(second.Acquire(), PanelInstanceLock::Outcome::HeldByAnother);
        QVERIFY(!second.isHeld());
        // After reset() the same object that was refused may try again and now gets the lock, so a
        // refused Acquire leaves it usable.
        first.reset();
        QCOMPARE(second.Acquire(), PanelInstanceLock::Outcome::Acquired);
    }

    void aLeftLockIsJudgedByItsWriter_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("takenOver");
        // Both rows with a dead writer are taken over, whether the file is fresh or an hour old:
        // the file's age alone decides nothing.
        QTest::newRow("writer crashed a moment ago") << "gone" << 0 << true;
        QTest::newRow("writer crashed long ago") << "gone" << 3600 << true;
        // A panel left running over lunch still holds its lock, however old the file.
        QTest::newRow("writer runs, lock an hour old") << "another" << 3600 << false;
        // A crashed panel's process id given again to the panel starting now.
        QTest::newRow("writer's id is this process's") << "this" << 0 << true;
    }

    void aLeftLockIsJudgedByItsWriter() {
        QFETCH(QString, writer);
        QFETCH(int, ageSeconds);
        QFETCH(bool, takenOver);
        QTemporaryDir runtime;
        QVERIFY(QDir(runtime.path()).mkdir(kFolderName));
        QFile::setPermissions(runtime.filePath(kFolderName),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // Written as QLockFile writes it (process id, program name, host, ...), but by nobody
        // holding it now.
        QByteArray contents = LockContents(runtime.path());
        QVERIFY(!contents.isEmpty());
        // The first line holds the process id and the second the program name; the rows change
        // only these two.
        QList<QByteArray> lines = contents.split('\n');
        QVERIFY(lines.size() >= 3);
        QProcess running;
        // The "this" row leaves the lines as written, holding this process's own id, and the lock
        // must still be taken over.
        if (writer == QLatin1String("gone")) {
            lines[0] = QByteArray::number(kDeadPid);
        } else if (writer == QLatin1String("another")) {
            running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
            QVERIFY(running.waitForStarted());
            lines[0] = QByteArray::number(running.processId());
            // The name is changed as well so that it matches the process that now has that id.
            lines[1] = "sleep";
        }
        // Runs on every way out of the test, a failed check included, so no sleep is left running.
        const auto stopRunning = qScopeGuard([&running] {
            running.kill();
            running.waitForFinished();
        });
        contents = lines.join('\n');
        QFile left(LockPath(runtime));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(contents);
        left.close();
        // setFileTime works on an open file, so the file is opened again to backdate it by
        // ageSeconds; 3600 makes it an hour old.
        QVERIFY(left.open(QIODevice::ReadWrite));
        const QDateTime then = QDateTime::currentDateTimeUtc().addSecs(-ageSeconds);
        QVERIFY(left.setFileTime(then, QFileDevice::FileModificationTime));
        left.close();

        PanelInstanceLock lock(runtime.path());
        QCOMPARE(lock.Acquire(), takenOver ? PanelInstanceLock::Outcome::Acquired
                                           : PanelInstanceLock::Outcome::HeldByAnother);
    }

    void aFolderNotTheUsersAloneIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mode 0755") << "0755";
        QTest::newRow("mode 0777") << "0777";
        // Even execute permission for others alone is enough to refuse the folder.
        QTest::newRow("mode 0701") << "0701";
        QTest::newRow("a link to a private folder") << "link";
        QTest::newRow("a file in its place") << "file";
    }

    void aFolderNotTheUsersAloneIsRefused() {
        QFETCH(QString, kind);
        QTemporaryDir runtime;
        const QString path = runtime.filePath(kFolderName);
        if (kind == QLatin1String("link")) {
            // The target itself is private (0700), so the only reason to refuse is that the path
            // is a link.
            const QString target = runtime.filePath(QStringLiteral("elsewhere"));
            QVERIFY(QDir().mkdir(target));
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0700), 0);
            QVERIFY(QFile::link(target, path));
        } else if (kind == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkdir(path));
            // The row name is read as octal, so "0701" gives the mode 0701.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), kind.toUInt(nullptr, 8)), 0);
        }

        PanelInstanceLock lock(runtime.path());
        QCOMPARE(lock.Acquire(), PanelInstanceLock::Outcome::FolderRefused);
        QVERIFY(!lock.isHeld());
        // A refused folder leaves no folder path, names the refused path in its failure, and no
        // lock file is created inside it.
        QVERIFY(lock.folder().isEmpty());
        QVERIFY2(lock.failure().contains(path), qPrintable(lock.failure()));
        QVERIFY(!QFileInfo::exists(QDir(path).filePath(kLockName)));
    }

    void aRaiseRequestIsAnswered() {
        QTemporaryDir folder;
        RaiseRequests requests;
        QVERIFY(requests.Listen(folder.path()));
        QSignalSpy raised(&requests, &RaiseRequests::RaiseRequested);
        bool answered = false;
        // The asking side blocks; the listening side answers from the event loop.
        QTimer::singleShot(0, [&] { answered = RaiseRequests::AskToRaise(folder.path(), 3000); });
        // Ends as soon as either side has done its part; the next check then waits until exactly
        // one raise signal has come.
        QTRY_VERIFY(answered || raised.count() > 0);
        QTRY_COMPARE(raised.count(), 1);
    }

    // A second start asks the running panel to come forward and ends at once with one line; a
    // panel killed outright leaves a lock that does not keep the next one from starting.
    void aSecondStartEndsAndAKilledPanelBlocksNothing() {
        Sandbox sandbox;
        QVERIFY(sandbox.root.isValid());
        QProcess first;
        sandbox.startRunning(first);
        if (QTest::currentTestFailed()) {
            stop(first);
            return;
        }

        QProcess second;
        // Prepared the same way as the first, so it finds the same runtime folder and the lock
        // already held.
        sandbox.prepare(second);
        second.start();
        const bool ended = second.waitForFinished(20000);
        // Read before the checks so that the message can be shown if any of them fail.
        const QString errors = QString::fromLocal8Bit(second.readAllStandardError());
        QVERIFY2(ended, "the second start did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // Exactly one newline, at the end: the second start writes a single line.
        QVERIFY2(errors.endsWith(QLatin1Char('\n')) && errors.count(QLatin1Char('\n')) == 1,
                 qPrintable(errors));
        QVERIFY2(errors.contains(QLatin1String("already running")), qPrintable(errors));
        QVERIFY2(errors.contains(QLatin1String("brought to the front")), qPrintable(errors));
        // The second start must leave the running panel untouched.
        QCOMPARE(first.state(), QProcess::Running);

        stop(first);
        // The killed panel's lock file is still on disk, yet the third start below must run past
        // it.
        QVERIFY(QFileInfo::exists(QDir(QDir(sandbox.runtime()).filePath(kFolderName)).filePath(kLockName)));
        QProcess third;
        sandbox.startRunning(third);
        QCOMPARE(third.state(), QProcess::Running);
        stop(third);
    }
};

QTEST_MAIN(SinglePanelTest)
#include "tst_singlepanel.moc"
