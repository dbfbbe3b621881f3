/*
 * Exercises ProfileStore against real files in temporary folders: values written by one instance
 * and read back by the next, a burst of writes sent to disk once per interval, defaults for absent
 * or unreadable values, and reads limited to the program's own per-user file. Damaged files are
 * checked from both sides: the store tells a damage handler set after opening, once, keeps a dated
 * copy beside the file and rewrites only the readable lines, or leaves the file as found when it
 * cannot. Write failures (a read-only file, a folder in its place, a FileSizeLimit in force) are
 * told once to a failure handler while the values set stay readable.
 */
#include "FileSizeLimit.h"
#include "ProfileStore.h"
#include "SettingsKeys.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class ProfileStoreTest : public QObject {
    Q_OBJECT

private:
    // Holds the shared file that iniFile() names. Tests that need copies or obstacles of their own
    // make a local QTemporaryDir instead, so their files never meet this one.
    QTemporaryDir dir_;
    QString iniFile() const { return dir_.filePath(QStringLiteral("profile.ini")); }

    void writeRaw(const QByteArray& contents) { WriteFile(iniFile(), contents); }

    // A failed check here ends only this helper. The test is still marked failed, but the caller
    // carries on past the call.
    static void WriteFile(const QString& path, const QByteArray& contents) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), contents.size());
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // The copies a damaged profile.ini leaves beside it.
    static QStringList Copies(const QTemporaryDir& dir) {
        // The wildcard takes every copy, numbered or not, so a second copy shows as a second
        // entry.
        return QDir(dir.path()).entryList({QStringLiteral("profile.damaged-*")}, QDir::Files);
    }

    // The first copy of a day carries only the ISO date; later ones add "-n", so n=3 gives
    // profile.damaged-<date>-3.ini.
    static QString CopyName(int n) {
        return QStringLiteral("profile.damaged-%1%2.ini")
            .arg(QDate::currentDate().toString(Qt::ISODate),
                 n == 1 ? QString() : QStringLiteral("-%1").arg(n));
    }

    // Keeps only the line numbers, in the order found, so tests compare which lines were flagged
    // and not the wording of the reasons.
    static QList<int> Lines(const StoreDamage& damage) {
        QList<int> lines;
        for (const SettingsFileCheck::Finding& finding : damage.findings) {
            lines << finding.line;
        }
        return lines;
    }

    // Favourite 1's name on line 2, with good values after it in its own section and the next.
    static QByteArray FileWithLine2(const QByteArray& line2) {
        return "[Grp%20Combinations]\n" + line2 +
               "\nValue1=268435464\nMode1=1\n[Intensities]\nIntensity405=373\nIntensity470=120\n"
               "[Names]\nName405=DAPI\nName470=GFP\n";
    }

    static void CompareGoodValues(const ProfileStore& store, int intensity405) {
        QCOMPARE(store.readInt(settings::kFavouritesSection, "Value1", 0), 268435464);
        QCOMPARE(store.readInt(settings::kFavouritesSection, "Mode1", 0), 1);
        QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity405", 0), intensity405);
        QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity470", 0), 120);
        QCOMPARE(store.readString(settings::kNamesSection, "Name405", {}), QStringLiteral("DAPI"));
        QCOMPARE(store.readString(settings::kNamesSection, "Name470", {}), QStringLiteral("GFP"));
    }

private slots:
    // QtTest runs init() before each test function and each data row, so no values carry from one
    // to the next.
    void init() { QFile::remove(iniFile()); }

    // The inner block destroys the first store, and with it any write still waiting, before a
    // second instance reads the file. valueName builds the same keys the literals below read, e.g.
    // kNameValue with 405 gives "Name405".
    void roundTripsAcrossInstances() {
        {
            ProfileStore store(iniFile());
            store.writeString(settings::kNamesSection, settings::valueName(settings::kNameValue, 405),
                              "DAPI");
            store.writeInt(settings::kIntensitiesSection, settings::valueName(settings::kIntensityValue, 405),
                           373);
            store.writeInt(settings::kFavouritesSection,
                           settings::valueName(settings::kFavouriteGroupsValue, 10), 268435464);
            store.writeString(settings::kDemoLoopSection, settings::kDemoSelectionValue, "1,0,1,0,1,0,1,0,1");
        }
        ProfileStore reopened(iniFile());
        QCOMPARE(reopened.readString(settings::kNamesSection, "Name405", {}), QStringLiteral("DAPI"));
        QCOMPARE(reopened.readInt(settings::kIntensitiesSection, "Intensity405", 65535), 373);
        QCOMPARE(reopened.readInt(settings::kFavouritesSection, "Value10", 0), 268435464);
        QCOMPARE(reopened.readString(settings::kDemoLoopSection, "Selection", {}),
                 QStringLiteral("1,0,1,0,1,0,1,0,1"));
    }

    // A burst of writes (a slider dragged, a script setting levels) goes out to disk once its
    // interval is over, with its last values; nothing waiting is lost at a flush or at the end.
    void aBurstOfWritesGoesOutTogether() {
        // The file's own text: a QSettings in this process would share the store's unwritten values.
        const auto onDisk = [this] {
            QFile file(iniFile());
            if (!file.open(QIODevice::ReadOnly)) {
                return -1;
            }
            // Gives -1 when the file is missing or has no Intensity405 line, so neither case can
            // pass for a written level.
            const QRegularExpressionMatch found = QRegularExpression(QStringLiteral("Intensity405=(\\d+)"))
                                                      .match(QString::fromUtf8(file.readAll()));
            return found.hasMatch() ? found.captured(1).toInt() : -1;
        };
        {
            ProfileStore store(iniFile());
            store.writeInt(settings::kIntensitiesSection, "Intensity405", 100);
            QCOMPARE(onDisk(), 100);  // the first goes out at once
            // Fifty writes in a row, all inside one interval.
            for (int level = 101; level <= 150; ++level) {
                store.writeInt(settings::kIntensitiesSection, "Intensity405", level);
            }
            // Reads come from memory and show the latest value at once.
            QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity405", 0), 150);
            // Disk still holds 100 because the interval has not ended.
            QCOMPARE(onDisk(), 100);
            // Waits up to ten intervals; only the last value, 150, counts, not any level in
            // between.
            QTRY_COMPARE_WITH_TIMEOUT(onDisk(), 150, 10 * ProfileStore::kWriteIntervalMs);

            store.writeInt(settings::kIntensitiesSection, "Intensity405", 200);
            // flush() sends the waiting value out at once, without waiting for the interval.
            store.flush();
            QCOMPARE(onDisk(), 200);
            // Left waiting on purpose: destroying the store at the block's end must write it, as
            // checked below.
            store.writeInt(settings::kIntensitiesSection, "Intensity405", 300);
        }
        QCOMPARE(onDisk(), 300);
    }

    // Reading with a default must never write that default back, so the file is either absent or
    // empty afterwards.
    void absentValuesYieldDefaultsAndAreNotCreated() {
        ProfileStore store(iniFile());
        QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity365", settings::kIntensityAbsent),
                 65535);
        QCOMPARE(store.readString(settings::kNamesSection, "Name365", QStringLiteral("x")),
                 QStringLiteral("x"));
        // An empty default comes back as a null QString.
        QCOMPARE(store.readString(settings::kNamesSection, "Name365", {}), QString());
        QVERIFY(!QFile::exists(iniFile()) || QFile(iniFile()).size() == 0);
    }

    // Any text that is not wholly one number in int range gives the default: "12abc" is not read
    // as 12, "99999999999" is too large, and "1, 2" reads as a list.
    void unreadableIntegersYieldTheDefault_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << QByteArray("512") << 512;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        QTest::newRow("text") << QByteArray("bright") << 65535;
        QTest::newRow("number then text") << QByteArray("12abc") << 65535;
        QTest::newRow("empty") << QByteArray("") << 65535;
        QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << 65535;
        QTest::newRow("list") << QByteArray("1, 2") << 65535;
        // Registry numbers are unsigned 32-bit words read back as int.
        QTest::newRow("largest word") << QByteArray("4294967295") << -1;
    }

    // writeRaw bypasses the store, so the file holds the text exactly as a hand edit would leave
    // it.
    void unreadableIntegersYieldTheDefault() {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        writeRaw("[Intensities]\nIntensity405=" + stored + "\n");
        ProfileStore store(iniFile());
        QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity405", settings::kIntensityAbsent),
                 expected);
    }

    // QSettings reads unquoted commas as a list; readString returns it as one string joined by
    // bare commas, so the spaces typed after them are gone.
    void handEditedListsReadAsText() {
        writeRaw("[Demo%20Loop]\nOrder=0, 1, 2\n");
        ProfileStore store(iniFile());
        QCOMPARE(store.readString(settings::kDemoLoopSection, settings::kDemoOrderValue, {}),
                 QStringLiteral("0,1,2"));
    }

    // Values the company-wide file or the machine-wide folder hold are not this program's: they
    // must neither show on the panel nor reach the unit.
    void theUsersStoreReadsOnlyTheProgramsOwnKey() {
        QTemporaryDir userDir;
        QTemporaryDir systemDir;
        // Points QSettings' native user and system locations into the temporary folders, so the
        // real ones are never touched. The application name decides the file the store opens when
        // built without a path, as location() shows below.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userDir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, systemDir.path());
        QCoreApplication::setApplicationName(QStringLiteral("rz470-control-panel"));
        const QString company = settings::kCompanyKey;
        const QByteArray foreign = "[Names]\nName470=Foreign\n[Intensities]\nIntensity470=1\n";
        // The company-wide user file, the program's system-wide file and the company-wide system
        // file are where QSettings would otherwise fall back for values the user's file lacks.
        for (const QString& file : {userDir.filePath(company + QStringLiteral(".conf")),
                                    systemDir.filePath(company + QStringLiteral("/rz470-control-panel.conf")),
                                    systemDir.filePath(company + QStringLiteral(".conf"))}) {
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(foreign);
        }

        ProfileStore store;
        // Neither value shows, so the store does not fall back to any of the three files.
        QCOMPARE(store.readString(settings::kNamesSection, "Name470", {}), QString());
        QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity470", settings::kIntensityAbsent),
                 settings::kIntensityAbsent);

        store.writeString(settings::kNamesSection, "Name470", "Own");
        // A second store reading "Own" shows the write reached the user's own file, the one
        // location() names.
        QCOMPARE(ProfileStore().readString(settings::kNamesSection, "Name470", {}), QStringLiteral("Own"));
        QCOMPARE(store.location(), userDir.filePath(company + QStringLiteral("/rz470-control-panel.conf")));
    }

    void theUsersFileIsLookedThroughBeforeItIsRead() {
        QTemporaryDir userDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userDir.path());
        QCoreApplication::setApplicationName(QStringLiteral("rz470-control-panel"));
        const QString company = settings::kCompanyKey;
        QVERIFY(QDir().mkpath(userDir.filePath(company)));
        const QString file = userDir.filePath(company + QStringLiteral("/rz470-control-panel.conf"));
        const QByteArray asFound = "[Names]\nName470=\"Own\nName405=DAPI\n";
        WriteFile(file, asFound);

        ProfileStore store;
        QList<StoreDamage> told;
        store.setDamageHandler([&told](const StoreDamage& damage) { told << damage; });
        QCOMPARE(store.readString(settings::kNamesSection, "Name405", {}), QStringLiteral("DAPI"));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].location, file);
        QCOMPARE(told[0].copy,
                 userDir.filePath(company + QStringLiteral("/rz470-control-panel.damaged-") +
                                  QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".conf")));
        QCOMPARE(ReadFile(told[0].copy), asFound);
    }

    void aWriteTheStoreCannotKeepIsReportedOnce_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<bool>("fails");
        // The control row: with nothing in the way, nothing is told and hasWriteFailed() stays
        // false.
        QTest::newRow("a writable file") << "none" << false;
        QTest::newRow("a read-only file") << "read-only" << true;
        QTest::newRow("a folder in the file's place") << "folder" << true;
        QTest::newRow("no room on the disk") << "full" << true;
    }

    // The values set stay readable for the rest of the run, and the store goes on taking writes.
    void aWriteTheStoreCannotKeepIsReportedOnce() {
        QFETCH(QString, obstacle);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("profile.ini"));
        if (obstacle == QLatin1String("read-only")) {
            if (::geteuid() == 0) {
                QSKIP("a read-only file is writable for root");
            }
            // The file gets real contents before it is made owner-read-only, so the store has
            // something to read.
            QFile made(file);
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.write("[Names]\nName365=Old\n");
            made.close();
            QVERIFY(made.setPermissions(QFileDevice::ReadOwner));
        } else if (obstacle == QLatin1String("folder")) {
            // A folder at the file's path leaves nothing to open as a file.
            QVERIFY(QDir().mkdir(file));
        }
        std::unique_ptr<FileSizeLimit> full;
        if (obstacle == QLatin1String("full")) {
            // The limit is held while the writes run and is lifted by reset() before the checks
            // below.
            full = std::make_unique<FileSizeLimit>(8);  // as a disk with no room
        }

        ProfileStore store(file);
        QStringList reported;
        store.setWriteFailureHandler([&reported](const QString& location) { reported << location; });
        // The first write goes out at once, as the burst test shows, so a failure is known by the
        // checks below; the two later writes, one to the same key, must not add to the report.
        store.writeString(settings::kNamesSection, "Name405", "DAPI");
        store.writeInt(settings::kIntensitiesSection, "Intensity405", 373);
        store.writeString(settings::kNamesSection, "Name405", "GFP");
        full.reset();

        QCOMPARE(reported, fails ? QStringList{file} : QStringList{});
        QCOMPARE(store.hasWriteFailed(), fails);
        // Whether or not the disk took them, the values set are still read back, the last one
        // winning.
        QCOMPARE(store.readString(settings::kNamesSection, "Name405", {}), QStringLiteral("GFP"));
        QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity405", 0), 373);
    }

    void aDamagedFileIsKeptAndWhatCanBeReadGoesOn_data() {
        QTest::addColumn<QByteArray>("line2");
        QTest::addColumn<QList<int>>("unreadable");
        QTest::addColumn<QString>("favouriteName");
        QTest::newRow("nothing damaged") << QByteArray("Name1=Pairs") << QList<int>{} << "Pairs";
        QTest::newRow("missing closing quote") << QByteArray("Name1=\"Pairs") << QList<int>{2} << "";
        QTest::newRow("comment line") << QByteArray("# pairs for the confocal") << QList<int>{2} << "";
        QTest::newRow("comment line QSettings skips")
            << QByteArray("; pairs for the confocal") << QList<int>{2} << "";
        QTest::newRow("line without =") << QByteArray("Name1 Pairs") << QList<int>{2} << "";
        // The explicit length 13 keeps both NUL bytes; built from a plain string, the array would
        // stop at the first one.
        QTest::newRow("NUL bytes") << QByteArray("Name1=Pa\0\0irs", 13) << QList<int>{2} << "";
        QTest::newRow("Latin-1 byte") << QByteArray("Name1=Caf\xe9") << QList<int>{2} << "";
        QTest::newRow("backslash at the end") << QByteArray("Name1=Pairs\\") << QList<int>{2} << "";
        QTest::newRow("comment after the value")
            << QByteArray("Name1=Pairs ; the usual") << QList<int>{2} << "Pairs";
    }

    // The store is opened before anyone listens, as the panel opens it before its window: what it
    // found is told to the handler set later, once. A later write keeps every readable value, and
    // the next start finds a clean file.
    void aDamagedFileIsKeptAndWhatCanBeReadGoesOn() {
        QFETCH(QByteArray, line2);
        QFETCH(QList<int>, unreadable);
        QFETCH(QString, favouriteName);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("profile.ini"));
        const QByteArray asFound = FileWithLine2(line2);
        WriteFile(file, asFound);

        QList<StoreDamage> told;
        {
            ProfileStore store(file);
            // The handler is set after opening, yet it must still be told what opening found.
            store.setDamageHandler([&told](const StoreDamage& damage) { told << damage; });
            QCOMPARE(store.readString(settings::kFavouritesSection, "Name1", {}), favouriteName);
            CompareGoodValues(store, 373);
            // These writes, sent out when the block ends, replace the damaged file with its
            // readable lines plus the new values.
            store.writeInt(settings::kIntensitiesSection, "Intensity405", 400);
            store.writeString(settings::kNamesSection, "Name365", "UV");
        }

        if (unreadable.isEmpty()) {
            QCOMPARE(told.size(), 0);
            QCOMPARE(Copies(dir), QStringList());
        } else {
            QCOMPARE(told.size(), 1);
            QCOMPARE(Lines(told[0]), unreadable);
            QCOMPARE(told[0].location, file);
            QCOMPARE(Copies(dir), QStringList{CopyName(1)});
            QCOMPARE(told[0].copy, dir.filePath(CopyName(1)));
            QVERIFY(told[0].rewritten);
            QCOMPARE(ReadFile(told[0].copy), asFound);
        }

        told.clear();
        // On the second start nothing is told, the values written earlier are read back, and no
        // new copy appears.
        ProfileStore again(file);
        again.setDamageHandler([&told](const StoreDamage& damage) { told << damage; });
        QCOMPARE(told.size(), 0);
        QCOMPARE(again.readString(settings::kFavouritesSection, "Name1", {}), favouriteName);
        CompareGoodValues(again, 400);
        QCOMPARE(again.readString(settings::kNamesSection, "Name365", {}), QStringLiteral("UV"));
        QCOMPARE(Copies(dir).size(), unreadable.isEmpty() ? 0 : 1);
    }

    // A copy that already has today's first name keeps its contents; the next damaged files take
    // the numbers 2 and 3 in turn.
    void anEarlierCopyIsNeverOverwritten() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("profile.ini"));
        WriteFile(dir.filePath(CopyName(1)), "kept by hand");
        const QByteArray first = FileWithLine2("# first");
        const QByteArray second = FileWithLine2("# second");
        WriteFile(file, first);
        // Each temporary store is opened and destroyed within one statement, with no write, and
        // still leaves its copy.
        ProfileStore(file).setDamageHandler([](const StoreDamage&) {});
        WriteFile(file, second);
        ProfileStore(file).setDamageHandler([](const StoreDamage&) {});

        QCOMPARE(ReadFile(dir.filePath(CopyName(1))), QByteArray("kept by hand"));
        QCOMPARE(ReadFile(dir.filePath(CopyName(2))), first);
        QCOMPARE(ReadFile(dir.filePath(CopyName(3))), second);
    }

    // Another writer (an editor) damages the file while the panel runs: the store's next write
    // keeps a copy first and does not take the lines below the damage into one value.
    void aFileDamagedWhileTheStoreRunsIsKeptBeforeTheNextWrite() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("profile.ini"));
        WriteFile(file, FileWithLine2("Name1=Pairs"));
        ProfileStore store(file);
        QList<StoreDamage> told;
        store.setDamageHandler([&told](const StoreDamage& damage) { told << damage; });
        // This write goes out while the file is still clean.
        store.writeInt(settings::kIntensitiesSection, "Intensity405", 373);

        const QByteArray edited = FileWithLine2("Name1=\"Triples");
        WriteFile(file, edited);
        store.writeString(settings::kNamesSection, "Name365", "UV");
        store.flush();

        QCOMPARE(told.size(), 1);
        QCOMPARE(Lines(told[0]), QList<int>{2});
        QCOMPARE(ReadFile(told[0].copy), edited);
        ProfileStore again(file);
        CompareGoodValues(again, 373);
        QCOMPARE(again.readString(settings::kNamesSection, "Name365", {}), QStringLiteral("UV"));
    }

    void aDamagedFileThatCannotBeRewrittenIsLeftAsFound_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("no room for the copy") << "full";
        QTest::newRow("a read-only file") << "read-only";
    }

    // Without a copy or a rewrite, no write of the store reaches the file: it would keep only the
    // readable lines. The store goes on with those, and the first write is reported as failed.
    void aDamagedFileThatCannotBeRewrittenIsLeftAsFound() {
        QFETCH(QString, obstacle);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("profile.ini"));
        const QByteArray asFound = FileWithLine2("Name1=\"Pairs");
        WriteFile(file, asFound);
        std::unique_ptr<FileSizeLimit> full;
        if (obstacle == QLatin1String("full")) {
            // Room for the readable lines the store holds, not for a copy of the whole file.
            full = std::make_unique<FileSizeLimit>(SettingsFileCheck(asFound).readableLines().size());
        } else {
            if (::geteuid() == 0) {
                QSKIP("a read-only file is writable for root");
            }
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        }

        QList<StoreDamage> told;
        QStringList reported;
        {
            ProfileStore store(file);
            // The limit covers only the opening, where the copy and rewrite are tried. It is
            // lifted before any write, so the file stays as found only because the store withholds
            // its writes, not because the disk refuses them.
            full.reset();
            store.setDamageHandler([&told](const StoreDamage& damage) { told << damage; });
            store.setWriteFailureHandler([&reported](const QString& location) { reported << location; });
            // The readable values are still served.
            CompareGoodValues(store, 373);
            store.writeInt(settings::kIntensitiesSection, "Intensity405", 400);
            store.flush();
            // The new value lives only in memory; location() still names the original file.
            QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity405", 0), 400);
            QCOMPARE(store.location(), file);
        }

        QCOMPARE(told.size(), 1);
        QVERIFY(!told[0].rewritten);
        // When full, no copy exists at all; when read-only, the copy is made in the writable
        // folder but the file itself is not rewritten.
        QCOMPARE(told[0].copy.isEmpty(), obstacle == QLatin1String("full"));
        QCOMPARE(Copies(dir).size(), obstacle == QLatin1String("full") ? 0 : 1);
        QCOMPARE(reported, QStringList{file});
        // The file ends byte for byte as it was found.
        QCOMPARE(ReadFile(file), asFound);
    }

    void aWriteFailureAfterAnUnreadableLineIsReported_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("the file made read-only") << "read-only";
        QTest::newRow("a folder put in the file's place") << "folder";
        QTest::newRow("no room left on the disk") << "full";
    }

    // QSettings keeps the first error it met, here the unreadable comment line; a write that
    // fails after it is still told.
    void aWriteFailureAfterAnUnreadableLineIsReported() {
        QFETCH(QString, obstacle);
        if (obstacle == QLatin1String("read-only") && ::geteuid() == 0) {
            QSKIP("a read-only file is writable for root");
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("profile.ini"));
        WriteFile(file, "[Names]\n# mine\nName405=DAPI\n");
        ProfileStore store(file);
        QStringList reported;
        store.setWriteFailureHandler([&reported](const QString& location) { reported << location; });
        store.writeInt(settings::kIntensitiesSection, "Intensity405", 373);
        store.flush();
        QCOMPARE(reported, QStringList());

        std::unique_ptr<FileSizeLimit> full;
        if (obstacle == QLatin1String("read-only")) {
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        } else if (obstacle == QLatin1String("folder")) {
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkdir(file));
        } else {
            full = std::make_unique<FileSizeLimit>(8);
        }
        // Two failing writes, each flushed, must give one report, not two.
        store.writeInt(settings::kIntensitiesSection, "Intensity470", 777);
        store.flush();
        store.writeInt(settings::kIntensitiesSection, "Intensity470", 778);
        store.flush();
        full.reset();

        QCOMPARE(reported, QStringList{file});
        QVERIFY(store.hasWriteFailed());
        // The last value set is still read back from memory, and the untouched Name405 with it.
        QCOMPARE(store.readInt(settings::kIntensitiesSection, "Intensity470", 0), 778);
        QCOMPARE(store.readString(settings::kNamesSection, "Name405", {}), QStringLiteral("DAPI"));
    }

    void valueNamesCarryTheirNumber_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name by wavelength") << settings::kNameValue << 405 << "Name405";
        QTest::newRow("delay by channel") << settings::kDelayValue << 0 << "Delay0";
        QTest::newRow("favourite slot 10") << settings::kFavouriteGroupsValue << 10 << "Value10";
        QTest::newRow("on by wavelength") << settings::kOnValue << 635 << "On635";
    }

    void valueNamesCarryTheirNumber() {
        QFETCH(QString, pattern);
        QFETCH(int, number);
        QFETCH(QString, expected);
        // The pattern is carried as a QString in the data row and turned back into Latin-1 bytes
        // for valueName.
        QCOMPARE(settings::valueName(pattern.toLatin1().constData(), number), expected);
    }
};

// Runs the tests under a QCoreApplication with no GUI, which the application-name and QSettings
// path calls need.
QTEST_GUILESS_MAIN(ProfileStoreTest)
#include "tst_profilestore.moc"
