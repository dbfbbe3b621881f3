// Every stored value the panel reads, from a settings file edited by anyone: hostile types,
// lengths and bytes read back bounded, and what the panel writes reads back as written.
#include "DemoLoopSettings.h"
#include "FuzzCheck.h"
#include "LedName.h"
#include "PanelSettings.h"
#include "ProfileStore.h"
#include "SettingsFileCheck.h"
#include "SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// One folder for the whole process, made on the first call under /dev/shm when it exists and under
// the system temporary folder otherwise; QTemporaryDir removes it with its contents when the
// process ends.
QString FreshIniPath() {
    // Every write syncs the file to disk; in memory that costs nothing.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/rz470-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/rz470-fuzz-XXXXXX"));
    // Counts calls across runs, so names go profile1.ini, profile2.ini and on, never repeating
    // within a process.
    static int count = 0;
    // A new name every time: QSettings caches a file by its name and may not see a rewrite
    // within the same second.
    return folder.filePath(QStringLiteral("profile%1.ini").arg(++count));
}

// Whatever the settings hold must read back bounded: names within the stored length, levels within
// 1000, favourites with bounded names, modes 0 to 2 and groups up to 6, and demo loop lists of at
// most nine, nine and two entries.
void CheckReads(const PanelSettings& settings, const std::vector<uint16_t>& wavelengths) {
    for (const uint16_t wavelength : wavelengths) {
        FUZZ_CHECK(settings.ChannelName(wavelength).size() <= settings::kMaxStoredStringLength);
        if (const std::optional<uint16_t> level = settings.ChannelIntensity(wavelength)) {
            FUZZ_CHECK(*level <= 1000);
        }
    }
    // Slots run from -1 to one past the last, so the two slots below and the one above the range
    // 1..kFavouriteSlots that the writer picks from must still read as bounded values.
    for (int slot = -1; slot <= PanelSettings::kFavouriteSlots + 1; ++slot) {
        const FavouriteGrouping favourite = settings.Favourite(slot);
        FUZZ_CHECK(favourite.name.size() <= settings::kMaxStoredStringLength);
        FUZZ_CHECK(favourite.mode >= 0 && favourite.mode <= 2);
        for (const uint8_t group : PanelSettings::UnpackGroups(favourite.packedGroups)) {
            FUZZ_CHECK(group <= 6);
        }
    }
    const StoredDemoLoop stored = settings.DemoLoop();
    FUZZ_CHECK(stored.selection.size() <= 9 && stored.order.size() <= 9 && stored.times.size() <= 2);
    DemoLoopSettings demo;
    demo.ApplyStored(stored);
    for (const uint8_t selected : demo.m_selected) {
        FUZZ_CHECK(selected <= 1);
    }
    // A copy, so Validate may change validated while demo still supplies the texts of the order
    // boxes.
    DemoLoopSettings validated = demo;
    // Unless the order is refused, the loop count that Validate leaves must equal the number of
    // selected entries.
    if (validated.Validate(demo.OrderBoxTexts()) != DemoLoopSettings::Verdict::InvalidOrder) {
        FUZZ_CHECK(validated.m_loopCount == validated.SelectedCount());
    }
}

}  // namespace

// One run: the values the panel would write are drawn first and everything left becomes the
// settings file; the file is checked, opened through a store, read, written and read again through
// a second store.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The fixed wavelengths cover both ends of the 16-bit range; three more come from the input.
    std::vector<uint16_t> wavelengths{0, 365, 405, 65535};
    for (int i = 0; i < 3; ++i) {
        wavelengths.push_back(input.ConsumeIntegral<uint16_t>());
    }
    // What the panel itself would write afterwards.
    const uint16_t writtenWavelength = input.ConsumeIntegral<uint16_t>();
    const QString typedName = QString::fromUtf8(input.ConsumeRandomLengthString(40).c_str());
    const auto writtenLevel = input.ConsumeIntegralInRange<uint16_t>(0, 1000);
    const int favouriteSlot = input.ConsumeIntegralInRange<int>(1, PanelSettings::kFavouriteSlots);
    const QString favouriteName = QString::fromUtf8(input.ConsumeRandomLengthString(40).c_str());
    const auto packedGroups = input.ConsumeIntegral<uint32_t>();
    const auto favouriteMode = input.ConsumeIntegralInRange<int>(0, 2);
    std::array<uint8_t, 9> selection{};
    std::array<uint8_t, 9> order{};
    for (size_t i = 0; i < 9; ++i) {
        selection[i] = input.ConsumeIntegralInRange<uint8_t>(0, 1);
        order[i] = input.ConsumeIntegral<uint8_t>();
    }
    const auto onTime = input.ConsumeIntegral<uint16_t>();
    const auto offTime = input.ConsumeIntegral<uint16_t>();
    // Takes all remaining input, so it must be drawn last; everything drawn before is fixed by the
    // leading bytes.
    const std::string fileBytes = input.ConsumeRemainingBytesAsString();

    const QString path = FreshIniPath();
    {
        // The file closes at the end of this scope, so its bytes are written before anything reads
        // it.
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        file.write(fileBytes.data(), static_cast<qint64>(fileBytes.size()));
    }
    // The lines kept of a damaged file are read by QSettings without an error, and look clean.
    const QByteArray contents(fileBytes.data(), static_cast<qsizetype>(fileBytes.size()));
    const SettingsFileCheck check(contents);
    // Keeping only the readable lines is enough: checking them a second time finds nothing left to
    // drop.
    FUZZ_CHECK(SettingsFileCheck(check.readableLines()).isClean());
    {
        const QString readable = FreshIniPath();
        QFile file(readable);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        file.write(check.readableLines());
        file.close();
        QSettings reader(readable, QSettings::IniFormat);
        // allKeys makes QSettings parse the file, so the status that follows reflects its whole
        // content.
        static_cast<void>(reader.allKeys());
        FUZZ_CHECK(reader.status() == QSettings::NoError);
        // The second file serves only this check and is removed at once.
        QFile::remove(readable);
    }
    QString copy;
    {
        ProfileStore store(path);
        // The check below needs the damage report to have come by the time setDamageHandler
        // returns: a damaged file yields the path of a copy, a clean one leaves copy empty.
        store.setDamageHandler([&copy](const StoreDamage& damage) { copy = damage.copy; });
        FUZZ_CHECK(check.isClean() == copy.isEmpty());
        if (!copy.isEmpty()) {
            QFile kept(copy);
            // The copy keeps the file's original bytes exactly, while the file itself now holds
            // only the readable lines.
            FUZZ_CHECK(kept.open(QIODevice::ReadOnly) && kept.readAll() == contents);
            QFile rewritten(path);
            FUZZ_CHECK(rewritten.open(QIODevice::ReadOnly) && rewritten.readAll() == check.readableLines());
        }
        PanelSettings settings(store);
        CheckReads(settings, wavelengths);

        // A name comes from the text entry through the channel record, so it is the 8-bit form.
        char field[50] = {};
        // The name takes the route a typed name takes into a channel record: cut, stored as 8-bit
        // into the zeroed field and read back, and that form, not typedName, is what must come
        // back from the file.
        LedName::Store(LedName::Cut(typedName), field);
        const QString channelName = LedName::FromNarrow(field);
        settings.SetChannelName(writtenWavelength, channelName);
        settings.SetChannelIntensity(writtenWavelength, writtenLevel);
        const FavouriteGrouping favourite{favouriteName, packedGroups, favouriteMode};
        settings.SetFavourite(favouriteSlot, favourite);
        settings.SetDemoLoop(selection, order, onTime, offTime);
        CheckReads(settings, wavelengths);

        // Read back through a second store on the same file, as at the next start.
        ProfileStore again(path);
        const PanelSettings reread(again);
        FUZZ_CHECK(reread.ChannelName(writtenWavelength) == channelName);
        FUZZ_CHECK(reread.ChannelIntensity(writtenWavelength) == std::optional<uint16_t>(writtenLevel));
        const FavouriteGrouping stored = reread.Favourite(favouriteSlot);
        // A favourite's name comes back cut to the stored length, while packed groups and mode
        // come back exactly; the demo loop's bytes and times come back as ints.
        FUZZ_CHECK(stored.name == favouriteName.left(settings::kMaxStoredStringLength));
        FUZZ_CHECK(stored.packedGroups == packedGroups && stored.mode == favouriteMode);
        const StoredDemoLoop demo = reread.DemoLoop();
        FUZZ_CHECK(demo.selection == std::vector<int>(selection.begin(), selection.end()));
        FUZZ_CHECK(demo.order == std::vector<int>(order.begin(), order.end()));
        FUZZ_CHECK(demo.times == (std::vector<int>{onTime, offTime}));
    }
    // The run's files are removed; the folder stays for later runs.
    QFile::remove(path);
    if (!copy.isEmpty()) {
        QFile::remove(copy);
    }
    return 0;
}
