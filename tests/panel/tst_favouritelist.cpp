// The favourites list of the grouping screen as a plain class over a settings file: its items,
// the slot behind each, and what saving and deleting leave listed, with no widget.
#include "FavouriteEdits.h"
#include "FavouriteList.h"
#include "GroupingAndTrigger.h"
#include "RecordingWaits.h"
#include "UnitSession.h"
#include "UnitSessionTestAccess.h"
#include "PanelSettings.h"
#include "ProfileStore.h"
#include "StoredFavourites.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using namespace storedfavourites;

// This is the slot value the list reports for an item that lists nothing.
constexpr int kNone = FavouriteList::kNoSlot;

// The slots of items 0..10, those past the listed ones kNoSlot.
QList<int> Slots(const QList<int>& listed) {
    // Item 0, "Not Selected", always has slot 0. The listed slots follow it, and the rest are
    // padded with kNone up to kItems. For example, Slots({2,3}) gives 0, 2, 3, and then kNone.
    QList<int> itemSlots{0};
    itemSlots << listed;
    while (itemSlots.size() < FavouriteList::kItems) {
        itemSlots << kNone;
    }
    return itemSlots;
}

// Fills slots 1 to count with names F1 to Fcount, other groups, and mode 0. Named(10) fills every
// slot.
QList<Stored> Named(int count) {
    QList<Stored> stored;
    for (int slot = 1; slot <= count; ++slot) {
        stored.append({slot, QStringLiteral("F%1").arg(slot), kOther, 0});
    }
    return stored;
}

// The list's items over Named(count).
QStringList NamedItems(int count) {
    // These are the items expected over Named(count): "Not Selected" first, then the names in slot
    // order.
    QStringList items{QStringLiteral("Not Selected")};
    for (const Stored& stored : Named(count)) {
        items << stored.name;
    }
    return items;
}

}  // namespace

Q_DECLARE_METATYPE(ActionOutcome)

class FavouriteListTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves every test. init deletes the profile file in it, so each row
    // starts from an empty profile.
    QTemporaryDir dir_;
    // The order of declaration matters: settings_ depends on store_, session_ on waits_, edits_ on
    // settings_ and session_, and list_ on settings_ and edits_.
    std::unique_ptr<ProfileStore> store_;
    std::unique_ptr<PanelSettings> settings_;
    RecordingWaits waits_;
    // A session with no library: the list and its edits only read and write the tables.
    UnitSession session_{waits_, StoredChannelValues{[](uint16_t) { return QString(); },
                                                     [](uint16_t) { return std::optional<uint16_t>(); }}};
    std::unique_ptr<FavouriteEdits> edits_;
    std::unique_ptr<FavouriteList> list_;

    // Writes only the slots it is given, without rebuilding the list. After build it acts as
    // another writer: its entries add to or overwrite what the list was built over.
    void store(const QList<Stored>& favourites) { Store(*settings_, favourites); }
    // The list built over favourites.
    void build(const QList<Stored>& favourites) {
        store(favourites);
        list_->Rebuild();
    }
    // Reads the slot behind each of the kItems items, so the whole list can be compared with
    // Slots().
    QList<int> listedSlots() const {
        QList<int> itemSlots;
        for (int item = 0; item < FavouriteList::kItems; ++item) {
            itemSlots << list_->SlotOfItem(item);
        }
        return itemSlots;
    }

private slots:
    // init runs before each row. Objects that hold references to others are reset first: the list,
    // then the edits, then the settings. The file and tables are then recreated, so that kPresent
    // in mode 1 is the grouping in force.
    void init() {
        list_.reset();
        edits_.reset();
        settings_.reset();
        const QString file = dir_.filePath(QStringLiteral("profile.ini"));
        QFile::remove(file);
        store_ = std::make_unique<ProfileStore>(file);
        settings_ = std::make_unique<PanelSettings>(*store_);
        // The test-access class gives direct write access to the session's tables, since there is
        // no unit library here.
        GroupingAndTrigger& tables = UnitSessionTestAccess::tables(session_);
        tables = {};
        tables.ledGroup = kPresent;
        tables.groupingMode = 1;
        edits_ = std::make_unique<FavouriteEdits>(*settings_, session_);
        list_ = std::make_unique<FavouriteList>(*settings_, *edits_);
    }

    // The inForce column is the item whose stored groups and mode match the present ones, or 0 if
    // none do. Items are listed by slot, so in the row with two equal matches, "Low" in slot 2 is
    // item 2 and wins over "High" in slot 5.
    void rebuiltInSlotOrderWithTheFavouriteInForce_data() {
        QTest::addColumn<QList<Stored>>("stored");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("itemSlots");
        QTest::addColumn<int>("inForce");
        QTest::newRow("nothing stored")
            << QList<Stored>{} << 1 << QStringList{"Not Selected"} << Slots({}) << 0;
        QTest::newRow("the present grouping in slot 3")
            << QList<Stored>{{3, "Alpha", kPresent, 1}} << 1 << QStringList{"Not Selected", "Alpha"}
            << Slots({3}) << 1;
        QTest::newRow("the present groups in another mode")
            << QList<Stored>{{3, "Alpha", kPresent, 1}} << 2 << QStringList{"Not Selected", "Alpha"}
            << Slots({3}) << 0;
        QTest::newRow("two equal: the lower slot")
            << QList<Stored>{{5, "High", kPresent, 1}, {2, "Low", kPresent, 1}, {1, "Other", kOther, 1}} << 1
            << QStringList{"Not Selected", "Other", "Low", "High"} << Slots({1, 2, 5}) << 2;
        QTest::newRow("every slot used")
            << Named(10) << 1 << NamedItems(10) << Slots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << 0;
    }

    void rebuiltInSlotOrderWithTheFavouriteInForce() {
        QFETCH(QList<Stored>, stored);
        QFETCH(int, mode);
        QFETCH(QStringList, items);
        QFETCH(QList<int>, itemSlots);
        QFETCH(int, inForce);
        build(stored);
        QCOMPARE(list_->Items(), items);
        // Count leaves out the "Not Selected" item.
        QCOMPARE(list_->Count(), items.size() - 1);
        QCOMPARE(listedSlots(), itemSlots);
        QCOMPARE(list_->ItemInForce(kPresent, uint8_t(mode)), inForce);
    }

    void savingANewFavourite_data() {
        QTest::addColumn<QList<Stored>>("stored");
        QTest::addColumn<QList<Stored>>("storedSince");  // by another writer, after the list was built
        QTest::addColumn<QString>("name");
        QTest::addColumn<ActionOutcome>("outcome");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("itemSlots");
        QTest::addColumn<int>("chosen");
        const QList<Stored> twoAndThree{{2, "Two", kOther, 0}, {3, "Three", kOther, 0}};
        // The new favourite takes the first free slot, which is 1 here, but it is listed after the
        // existing items.
        QTest::newRow("into the first free slot, listed last")
            << twoAndThree << QList<Stored>{} << "New" << ActionOutcome::Done
            << QStringList{"Not Selected", "Two", "Three", "New"} << Slots({2, 3, 1}) << 3;
        // Names are compared case by case, so "two" can sit beside "Two".
        QTest::newRow("a name in another case")
            << twoAndThree << QList<Stored>{} << "two" << ActionOutcome::Done
            << QStringList{"Not Selected", "Two", "Three", "two"} << Slots({2, 3, 1}) << 3;
        QTest::newRow("a name in use") << twoAndThree << QList<Stored>{} << "Two" << ActionOutcome::NameTaken
                                       << QStringList{"Not Selected", "Two", "Three"} << Slots({2, 3}) << -1;
        // An empty name is refused with the same outcome as a name already in use.
        QTest::newRow("no name") << twoAndThree << QList<Stored>{} << "" << ActionOutcome::NameTaken
                                 << QStringList{"Not Selected", "Two", "Three"} << Slots({2, 3}) << -1;
        QTest::newRow("every slot used")
            << Named(10) << QList<Stored>{} << "Eleven" << ActionOutcome::ListFull << NamedItems(10)
            << Slots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << -1;
        // When "One" was written to slot 1 after the build, saving first rebuilds the list. "New"
        // then takes slot 4, the first free slot, and becomes item 4.
        QTest::newRow("settings changed since: rebuilt, the new one chosen in its place")
            << twoAndThree << QList<Stored>{{1, "One", kOther, 0}} << "New" << ActionOutcome::Done
            << QStringList{"Not Selected", "One", "Two", "Three", "New"} << Slots({1, 2, 3, 4}) << 4;
        // When slot 10 was filled after the build, saving reports the list as full. The items
        // expected still stop at the nine built over.
        QTest::newRow("the last free slot taken since")
            << Named(9) << QList<Stored>{{10, "F10", kOther, 0}} << "New" << ActionOutcome::ListFull
            << NamedItems(9) << Slots({1, 2, 3, 4, 5, 6, 7, 8, 9}) << -1;
    }

    // The item starts at -1 and must stay there when nothing is saved.
    void savingANewFavourite() {
        QFETCH(QList<Stored>, stored);
        QFETCH(QList<Stored>, storedSince);
        QFETCH(QString, name);
        QFETCH(ActionOutcome, outcome);
        QFETCH(QStringList, items);
        QFETCH(QList<int>, itemSlots);
        QFETCH(int, chosen);
        build(stored);
        store(storedSince);
        int item = -1;
        const ActionResult saved = list_->SaveNew(name, &item);
        QCOMPARE(saved.outcome, outcome);
        QCOMPARE(list_->Items(), items);
        QCOMPARE(listedSlots(), itemSlots);
        QCOMPARE(item, chosen);
        // For a saved row, the chosen item's slot must hold the typed name and the packed form of
        // the present groups.
        if (saved.changed()) {
            const int slot = list_->SlotOfItem(item);
            QCOMPARE(settings_->Favourite(slot).name, name);
            QCOMPARE(settings_->Favourite(slot).packedGroups, PanelSettings::PackGroups(kPresent));
        }
    }

    // The list is built over A in slot 1, B in slot 2, and C in slot 4. Deleting an item must
    // shift the later items up, with their slots moving with them.
    void deletingKeepsItemsAndSlotsTogether_data() {
        QTest::addColumn<QList<Stored>>("storedSince");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("itemSlots");
        QTest::newRow("the first item")
            << QList<Stored>{} << 1 << QStringList{"Not Selected", "B", "C"} << Slots({2, 4});
        QTest::newRow("the middle item")
            << QList<Stored>{} << 2 << QStringList{"Not Selected", "A", "C"} << Slots({1, 4});
        QTest::newRow("the last item")
            << QList<Stored>{} << 3 << QStringList{"Not Selected", "A", "B"} << Slots({1, 2});
        // After D is written to slot 3, item 2 is still B in slot 2, so B is deleted and the
        // rebuilt list reads A, D, C.
        QTest::newRow("settings changed since: rebuilt")
            << QList<Stored>{{3, "D", kOther, 0}} << 2 << QStringList{"Not Selected", "A", "D", "C"}
            << Slots({1, 3, 4});
    }

    void deletingKeepsItemsAndSlotsTogether() {
        QFETCH(QList<Stored>, storedSince);
        QFETCH(int, item);
        QFETCH(QStringList, items);
        QFETCH(QList<int>, itemSlots);
        build({{1, "A", kOther, 0}, {2, "B", kOther, 0}, {4, "C", kOther, 0}});
        store(storedSince);
        // The slot is looked up before Delete, and Delete is given both the item and that slot.
        const int slot = list_->SlotHoldingNow(item);
        list_->Delete(item, slot);
        QCOMPARE(list_->Items(), items);
        QCOMPARE(listedSlots(), itemSlots);
        QVERIFY(settings_->Favourite(slot).isFree());
        // Checks that every item left names what its slot holds.
        for (int each = 1; each < items.size(); ++each) {
            QCOMPARE(settings_->Favourite(list_->SlotOfItem(each)).name, items[each]);
        }
    }

    // The list is built with Alpha in slot 3 as item 1. An entry with an empty name frees its
    // slot. If Alpha has moved to slot 7, that slot is found. If Alpha is gone, if its slot now
    // holds another name, or if the item is Not Selected or past the list, the answer is 0.
    void theSlotHoldingAnItemNow_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QList<Stored>>("storedSince");
        QTest::addColumn<int>("slot");
        QTest::newRow("still in its slot") << 1 << QList<Stored>{} << 3;
        QTest::newRow("moved to another slot")
            << 1 << QList<Stored>{{3, "", {}, 0}, {7, "Alpha", kOther, 0}} << 7;
        QTest::newRow("gone") << 1 << QList<Stored>{{3, "", {}, 0}} << 0;
        QTest::newRow("its slot holding another") << 1 << QList<Stored>{{3, "Beta", kOther, 0}} << 0;
        QTest::newRow("Not Selected") << 0 << QList<Stored>{} << 0;
        QTest::newRow("past the list") << 2 << QList<Stored>{} << 0;
    }

    void theSlotHoldingAnItemNow() {
        QFETCH(int, item);
        QFETCH(QList<Stored>, storedSince);
        QFETCH(int, slot);
        build({{3, "Alpha", kPresent, 1}});
        store(storedSince);
        QCOMPARE(list_->SlotHoldingNow(item), slot);
    }
};

QTEST_GUILESS_MAIN(FavouriteListTest)
#include "tst_favouritelist.moc"
