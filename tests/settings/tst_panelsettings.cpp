// The typed settings over a profile in a temporary INI file, with no window.
#include "NumberList.h"
#include "PanelSettings.h"
#include "ProfileStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

using Groups = std::array<uint8_t, 9>;
// addColumn and QFETCH need a registered metatype to carry std::array<uint8_t, 9> in a data row.
Q_DECLARE_METATYPE(Groups)

class PanelSettingsTest : public QObject {
    Q_OBJECT

private:
    // Each test's profile lives in this temporary directory, which is removed with the test
    // object.
    QTemporaryDir dir_;
    std::unique_ptr<ProfileStore> store_;
    // PanelSettings is built over *store_, so it must be destroyed before the store it refers to;
    // writeRaw and reopen both keep that order.
    std::unique_ptr<PanelSettings> settings_;

    QString iniFile() const { return dir_.filePath(QStringLiteral("profile.ini")); }
    // Puts hand-made INI text in place of the profile: both objects are dropped before the file is
    // truncated, so nothing still holds the old profile, then reopen reads the new bytes.
    void writeRaw(const QByteArray& contents) {
        settings_.reset();
        store_.reset();
        QFile file(iniFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        reopen();
    }
    void reopen() {
        settings_.reset();
        // Assigning the new store destroys the previous one, which is only done once settings_ no
        // longer refers to it.
        store_ = std::make_unique<ProfileStore>(iniFile());
        settings_ = std::make_unique<PanelSettings>(*store_);
    }

private slots:
    void init() {
        // Removing the file gives every test an empty profile, whatever the test before it wrote.
        QFile::remove(iniFile());
        reopen();
    }

    // Names and levels are keyed by wavelength (405, 470), not by LED slot; a wavelength never
    // written reads as an empty name and no level.
    void namesAndLevelsFollowTheWavelength() {
        settings_->SetChannelName(405, QStringLiteral("DAPI"));
        settings_->SetChannelIntensity(405, 373);
        reopen();
        QCOMPARE(settings_->ChannelName(405), QStringLiteral("DAPI"));
        QCOMPARE(settings_->ChannelIntensity(405), std::optional<uint16_t>(373));
        QCOMPARE(settings_->ChannelName(470), QString());
        QCOMPARE(settings_->ChannelIntensity(470), std::nullopt);
    }

    // Only 0 to 1000 reads back as a level; anything else, text included, is the same as no stored
    // level.
    void storedLevelsOutsideTheRangeAreAbsent_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("level");  // -1: absent
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("full scale") << QByteArray("1000") << 1000;
        QTest::newRow("above full scale") << QByteArray("1001") << -1;
        QTest::newRow("the absent marker") << QByteArray("65535") << -1;
        QTest::newRow("negative") << QByteArray("-1") << -1;
        QTest::newRow("text") << QByteArray("bright") << -1;
    }

    void storedLevelsOutsideTheRangeAreAbsent() {
        QFETCH(QByteArray, stored);
        QFETCH(int, level);
        writeRaw("[Intensities]\nIntensity470=" + stored + "\n");
        const std::optional<uint16_t> read = settings_->ChannelIntensity(470);
        QCOMPARE(read ? int(*read) : -1, level);
    }

    void groupsPackThreeBitsPerChannel_data() {
        QTest::addColumn<Groups>("groups");
        QTest::addColumn<quint32>("packed");
        // Each LED takes three bits, LED 1 highest at bits 27..29 and LED 9 at bits 3..5, with
        // bits 0..2 zero: LED 1 in group 1 is 1 << 27 = 134217728, LED 1 in 2 plus LED 9 in 1 is
        // (2 << 27) + (1 << 3) = 268435464, and the octal 01234123400 reads LEDs 1 to 9 digit by
        // digit with a final 0 for bits 0..2.
        QTest::newRow("none") << Groups{} << 0u;
        QTest::newRow("LED 1 in group 1") << Groups{1, 0, 0, 0, 0, 0, 0, 0, 0} << 134217728u;
        QTest::newRow("1,2,3,4,1,2,3,4,0") << Groups{1, 2, 3, 4, 1, 2, 3, 4, 0} << 01234123400u;
        QTest::newRow("LED 1 in 2, LED 9 in 1") << Groups{2, 0, 0, 0, 0, 0, 0, 0, 1} << 268435464u;
        QTest::newRow("every LED in 6") << Groups{6, 6, 6, 6, 6, 6, 6, 6, 6} << 06666666660u;
    }

    void groupsPackThreeBitsPerChannel() {
        QFETCH(Groups, groups);
        QFETCH(quint32, packed);
        QCOMPARE(PanelSettings::PackGroups(groups), packed);
        QCOMPARE(PanelSettings::UnpackGroups(packed), groups);
    }

    // A value edited outside the panel: only bits 3..29 count, and a 7, which names no group,
    // is no group.
    void handEditedFavouritesReadAsSomethingTheUnitTakes_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<Groups>("groups");
        QTest::addColumn<int>("readMode");
        // 939524096 is 7 << 27, LED 1 in 7, which reads as no group; in 07300000000 the 7 drops
        // and LED 2 keeps group 3; 0xC0000007 adds only bits outside 3..29, so LED 9's 5 survives.
        // Modes 0 to 2 are kept, while 3, 258, -1 and text read as 0, so 258 is not cut down to
        // its low byte.
        QTest::newRow("group 7 for LED 1")
            << QByteArray("939524096") << QByteArray("1") << Groups{0, 0, 0, 0, 0, 0, 0, 0, 0} << 1;
        QTest::newRow("7 beside a real group")
            << QByteArray::number(07300000000) << QByteArray("2") << Groups{0, 3, 0, 0, 0, 0, 0, 0, 0} << 2;
        QTest::newRow("-1: every bit set") << QByteArray("-1") << QByteArray("0") << Groups{} << 0;
        QTest::newRow("bits 0..2 and 30..31 set")
            << QByteArray::number(0xC0000007u | (5u << 3)) << QByteArray("2")
            << Groups{0, 0, 0, 0, 0, 0, 0, 0, 5} << 2;
        QTest::newRow("not a number") << QByteArray("lots") << QByteArray("one") << Groups{} << 0;
        QTest::newRow("mode 3") << QByteArray("134217728") << QByteArray("3")
                                << Groups{1, 0, 0, 0, 0, 0, 0, 0, 0} << 0;
        QTest::newRow("mode 258, low byte 2")
            << QByteArray("134217728") << QByteArray("258") << Groups{1, 0, 0, 0, 0, 0, 0, 0, 0} << 0;
        QTest::newRow("mode -1") << QByteArray("0") << QByteArray("-1") << Groups{} << 0;
    }

    void handEditedFavouritesReadAsSomethingTheUnitTakes() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, mode);
        QFETCH(Groups, groups);
        QFETCH(int, readMode);
        // Slot 4 is read through the keys Name4, Value4 and Mode4 of that section.
        writeRaw("[Grp%20Combinations]\nName4=Edited\nValue4=" + value + "\nMode4=" + mode + "\n");
        const FavouriteGrouping read = settings_->Favourite(4);
        QCOMPARE(read.name, QStringLiteral("Edited"));
        QCOMPARE(PanelSettings::UnpackGroups(read.packedGroups), groups);
        QCOMPARE(read.mode, readMode);
    }

    void favouriteNamesAreBounded() {
        // A 5000-character name comes back after reopen 1024 characters long.
        settings_->SetFavourite(1, {QString(5000, QLatin1Char('x')), 0, 0});
        reopen();
        QCOMPARE(settings_->Favourite(1).name.size(), 1024);
    }

    void favouritesKeepNameGroupsAndMode() {
        const Groups groups = {2, 0, 0, 0, 0, 0, 0, 0, 1};
        settings_->SetFavourite(3, {QStringLiteral("FRET"), PanelSettings::PackGroups(groups), 2});
        reopen();
        const FavouriteGrouping read = settings_->Favourite(3);
        QCOMPARE(read.name, QStringLiteral("FRET"));
        QCOMPARE(read.packedGroups, uint32_t(268435464));
        QCOMPARE(read.mode, 2);
        // A slot never written reads as free.
        QVERIFY(settings_->Favourite(4).isFree());

        // Deleting writes an empty name and zeros: the slot is free again.
        settings_->SetFavourite(3, {});
        QVERIFY(settings_->Favourite(3).isFree());
        QCOMPARE(settings_->Favourite(3).packedGroups, uint32_t(0));
    }

    void slotsOutsideOneToTenAreFreeAndTakeNoWrite() {
        // A slot that is written, so the file exists and its reading is seen to work.
        settings_->SetFavourite(1, {QStringLiteral("one"), 8, 1});
        // Slots 0 and 11 lie outside 1 to 10: setting them must add no keys to the file, and
        // reading them gives free slots.
        settings_->SetFavourite(0, {QStringLiteral("zero"), 8, 1});
        settings_->SetFavourite(11, {QStringLiteral("eleven"), 8, 1});
        settings_->SetFavouriteGroups(0, 8, 1);
        settings_->SetFavouriteGroups(11, 8, 1);
        QVERIFY(settings_->Favourite(0).isFree());
        QVERIFY(settings_->Favourite(11).isFree());

        // Flushing pushes pending writes to the file so its raw bytes can be searched for the
        // keys.
        store_->flush();
        QFile file(iniFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY2(written.contains("Name1=one"), written.constData());
        for (const char* key : {"Name0", "Value0", "Mode0", "Name11", "Value11", "Mode11"}) {
            QVERIFY2(!written.contains(key), written.constData());
        }
    }

    void demoLoopListsRoundTrip() {
        // With nothing stored the selection list reads as empty.
        QCOMPARE(settings_->DemoLoop().selection, std::vector<int>{});
        // Selection and order carry nine entries, one per LED; times hold two numbers.
        settings_->SetDemoLoop({0, 1, 1, 0, 1, 0, 0, 1, 0}, {1, 2, 4, 7, 0, 0, 0, 0, 0}, 2000, 100);
        reopen();
        const StoredDemoLoop read = settings_->DemoLoop();
        QCOMPARE(read.selection, (std::vector<int>{0, 1, 1, 0, 1, 0, 0, 1, 0}));
        QCOMPARE(read.order, (std::vector<int>{1, 2, 4, 7, 0, 0, 0, 0, 0}));
        QCOMPARE(read.times, (std::vector<int>{2000, 100}));
    }

    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<QList<int>>("numbers");
        // LeadingNumbers reads up to maxCount comma-separated integers from the start and stops,
        // keeping what it has, at the first entry that is not a whole int: text, an empty entry, a
        // value past int range or a blank after the digits; blanks before a number and a sign are
        // accepted.
        QTest::newRow("nine") << "1,2,3,4,5,6,7,8,9" << 9 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("trailing comma") << "200,10," << 2 << QList<int>{200, 10};
        QTest::newRow("at most maxCount") << "1,2,3" << 2 << QList<int>{1, 2};
        QTest::newRow("fewer than asked") << "4,5" << 9 << QList<int>{4, 5};
        QTest::newRow("blanks before numbers") << " 4, 5" << 9 << QList<int>{4, 5};
        QTest::newRow("signs") << "-3,+4" << 9 << QList<int>{-3, 4};
        QTest::newRow("stops at text") << "1,x,3" << 9 << QList<int>{1};
        QTest::newRow("stops at an empty entry") << "1,,2" << 9 << QList<int>{1};
        QTest::newRow("no number first") << "abc" << 9 << QList<int>{};
        QTest::newRow("empty") << "" << 9 << QList<int>{};
        QTest::newRow("beyond int") << "7,99999999999,8" << 9 << QList<int>{7};
        // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // an int.
        QTest::newRow("lowest int") << "-2147483648" << 1 << QList<int>{-2147483647 - 1};
        QTest::newRow("blank after a number") << "1 ,2" << 9 << QList<int>{1};
    }

    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(int, maxCount);
        QFETCH(QList<int>, numbers);
        const std::vector<int> read = settings::LeadingNumbers(text, maxCount);
        // The vector is copied into a QList so both sides have the same type for QCOMPARE.
        QCOMPARE(QList<int>(read.begin(), read.end()), numbers);
    }
};

QTEST_GUILESS_MAIN(PanelSettingsTest)
#include "tst_panelsettings.moc"
