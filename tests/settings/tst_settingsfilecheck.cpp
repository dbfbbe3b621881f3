#include "SettingsFileCheck.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// What QSettings itself reads of a file, as "key=value" lines, and whether it met an error.
struct QSettingsReading {
    QStringList values;
    QSettings::Status status = QSettings::NoError;
};

class SettingsFileCheckTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    int files_ = 0;

    QSettingsReading ReadWithQSettings(const QByteArray& contents) {
        // A new name each time: QSettings keeps a file it read by its name.
        const QString path = dir_.filePath(QStringLiteral("check%1.ini").arg(++files_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
            // A file that could not be written gives a marker value and AccessError, so the
            // caller's checks fail rather than pass on nothing.
            return {{QStringLiteral("<not written>")}, QSettings::AccessError};
        }
        file.close();
        QSettings settings(path, QSettings::IniFormat);
        QSettingsReading reading;
        // allKeys names values inside a section as "Section/key", so results compare as e.g.
        // "Names/Name405=DAPI".
        for (const QString& key : settings.allKeys()) {
            reading.values << key + QLatin1Char('=') + settings.value(key).toString();
        }
        reading.status = settings.status();
        return reading;
    }

private slots:
    void eachLineStandsOnItsOwn_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QList<int>>("unreadable");
        QTest::addColumn<QStringList>("values");
        // Shared by the rows where only Name405 survives.
        const QStringList dapi{"Names/Name405=DAPI"};
        QTest::newRow("a ';' and a '=' inside quotes") << QByteArray("[Names]\nName405=\"a;b=c\"\n")
                                                       << QList<int>{} << QStringList{"Names/Name405=a;b=c"};
        QTest::newRow("an escaped quote opens none")
            << QByteArray("[Names]\nName405=a\\\"b\nName470=GFP\n") << QList<int>{}
            << QStringList{"Names/Name405=a\"b", "Names/Name470=GFP"};
        QTest::newRow("a quote not closed takes no line after it")
            << QByteArray("[Names]\nName470=\"G\"F\"P\nName405=DAPI\n") << QList<int>{2} << dapi;
        QTest::newRow("a quote in the value name")
            << QByteArray("[Names]\nNa\"me\"470=GFP\nName405=DAPI\n") << QList<int>{2} << dapi;
        QTest::newRow("a ';' in the value name")
            << QByteArray("[Names]\nNa;me470=GFP\nName405=DAPI\n") << QList<int>{2} << dapi;
        QTest::newRow("no value name")
            << QByteArray("[Names]\n=GFP\nName405=DAPI\n") << QList<int>{2} << dapi;
        QTest::newRow("Windows line ends count one line each")
            << QByteArray("[Names]\r\n# mine\r\nName405=DAPI\r\n") << QList<int>{2} << dapi;
        QTest::newRow("a byte order mark")
            << QByteArray("\xEF\xBB\xBF[Names]\nName405=DAPI\n") << QList<int>{1} << dapi;
        QTest::newRow("a comment after a section name")
            << QByteArray("[Names] ; channel names\nName405=DAPI\n") << QList<int>{1} << dapi;
        QTest::newRow("a section name not closed drops the values below it")
            << QByteArray(
                   "[Names]\nName405=DAPI\n[Intensities\nIntensity405=373\n; kept apart\n"
                   "Intensity470=120\n[Grp%20Combinations]\nMode1=1\n")
            << QList<int>{3, 4, 5, 6} << QStringList{"Grp Combinations/Mode1=1", "Names/Name405=DAPI"};
        QTest::newRow("a Latin-1 section name drops the values below it")
            << QByteArray("[Names]\nName405=DAPI\n[Caf\xe9]\nName1=x\n") << QList<int>{3, 4} << dapi;
        // Both lines go, so nothing at all is readable.
        QTest::newRow("text after a section name")
            << QByteArray("[Names]x\nName405=DAPI\n") << QList<int>{1, 2} << QStringList();
        QTest::newRow("an empty section name")
            << QByteArray("[Names]\nName405=DAPI\n[ ]\nName470=GFP\n") << QList<int>{3, 4} << dapi;
        QTest::newRow("a file too large to be the panel's")
            << QByteArray("[Names]\nName405=DAPI\n").leftJustified(SettingsFileCheck::kMaxFileBytes + 1, ' ')
            << QList<int>{0} << QStringList();
    }

    // The readable lines are what QSettings reads of them without an error, and a further check
    // finds nothing in them.
    void eachLineStandsOnItsOwn() {
        QFETCH(QByteArray, contents);
        QFETCH(QList<int>, unreadable);
        QFETCH(QStringList, values);
        const SettingsFileCheck check(contents);
        QList<int> lines;
        for (const SettingsFileCheck::Finding& finding : check.findings()) {
            // Every finding must carry a reason.
            QVERIFY(!finding.reason.isEmpty());
            lines << finding.line;
        }
        QCOMPARE(lines, unreadable);

        const QSettingsReading reading = ReadWithQSettings(check.readableLines());
        QCOMPARE(reading.status, QSettings::NoError);
        QCOMPARE(reading.values, values);
        QVERIFY(SettingsFileCheck(check.readableLines()).isClean());
    }

    void manyFindingsAreCountedBeyondTheListed() {
        QByteArray contents("[Names]\n");
        for (int i = 0; i < SettingsFileCheck::kMaxFindings + 5; ++i) {
            contents += "# comment\nName" + QByteArray::number(i) + "=x\n";
        }
        const SettingsFileCheck check(contents);
        QCOMPARE(check.findings().size(), SettingsFileCheck::kMaxFindings);
        QCOMPARE(check.unlistedFindings(), 5);
        QCOMPARE(check.findings().last().line, 2 * SettingsFileCheck::kMaxFindings);
        // Findings past the listed ones still leave every value readable.
        QCOMPARE(ReadWithQSettings(check.readableLines()).values.size(), SettingsFileCheck::kMaxFindings + 5);
    }
};

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(SettingsFileCheckTest)
#include "tst_settingsfilecheck.moc"
