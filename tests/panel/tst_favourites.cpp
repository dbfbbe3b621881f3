// The favourite groupings on the real dialog with the simulated unit: the list under "Favorite
// Groupings" and its Load/Save button, checked in the combo box, the stored values, the answers
// asked for and the calls made.
#include "FavouriteGroupings.h"
#include "GroupingAndTrigger.h"
#include "GroupingLayout.h"
#include "PanelSettings.h"
#include "RecordingWaits.h"
#include "SettingsKeys.h"
#include "SimulatedPanelTest.h"
#include "StoredFavourites.h"
#include "SurfaceChecks.h"
#include "UnitSessionTestAccess.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

#include <optional>

using namespace storedfavourites;
using namespace surfacechecks;

namespace {

using Option = Prompts::FavouriteOption;

// The main-screen point that open() clicks to reach the grouping screen with LED 1 opened, which
// open() then checks as ScreenState::Grouping(0).
constexpr QPoint kGroupingButton(800, 380);
// The Load/Save button of the grouping screen. With a name typed it saves the name; with a
// favourite chosen it asks for an option, which the tests script through prompts.options.
constexpr QPoint kLoadSave(1140, 265);
// The default handed to readString. A slot whose Name key is missing reads as this marker, while a
// name that was deleted reads as an empty string, so the tests can tell the two apart.
const QString kAbsent = QStringLiteral("<absent>");
// The text of the refusal, compared in full including its trailing space. typedNames expects it
// for a stored name typed exactly and also for an empty name.
const QString kSameName =
    QStringLiteral("The same name was found in the list, Please select a different name and try again ");
// The text expected once all ten slots hold names, compared exactly as the concatenated literal
// gives it.
const QString kListFull = QStringLiteral(
    "There are 10 combination settings already, please delete one or just modify one exist setting value "
    "then "
    "try again, ");

// A second panel's favourites on the same settings file, with a cache of its own as another
// process has: its store opens the file under a second name.
struct OtherPanel {
    // Members are built in declaration order. linked comes first, so the link exists before store
    // opens it, and favourites comes last, after the window, settings, prompts and session it is
    // built from. linked is false when QFile::link fails, and the tests check it before going on.
    OtherPanel(const QString& file, const QString& link)
        : linked(QFile::link(file, link)),
          store(link),
          settings(store),
          favourites(window, settings, prompts, session) {}

    // Types a name into this panel's own list and runs the Load/Save action directly, without any
    // mouse event. The refresh first rebuilds the list from the file as this panel's store reads
    // it.
    void save(const QString& name) {
        favourites.RefreshFavourites();
        auto& combo = static_cast<QComboBox&>(favourites.widget());
        // The whole shown text is selected first so the typed keys replace it rather than append
        // to it.
        combo.lineEdit()->selectAll();
        QTest::keyClicks(combo.lineEdit(), name);
        favourites.FavouriteOptions();
    }
    // Picks the item bearing the name, as the user would, and runs the action with the option
    // given. If no item has that name, findText gives -1 and the combo is left with no current
    // item.
    void act(const QString& name, Prompts::FavouriteOption option) {
        favourites.RefreshFavourites();
        auto& combo = static_cast<QComboBox&>(favourites.widget());
        combo.setCurrentIndex(combo.findText(name));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the
        // panel handle a pick.
        emit combo.activated(combo.currentIndex());
        // The answer is scripted before FavouriteOptions runs, because the option is asked during
        // that call.
        prompts.options = {option};
        favourites.FavouriteOptions();
    }

    // Set from QFile::link, which returns false if the link cannot be made.
    bool linked;
    // Opens the settings file under the link's name, so this panel caches the file separately from
    // the dialog's own store.
    ProfileStore store;
    PanelSettings settings;
    ScriptedPrompts prompts;
    RecordingWaits waits;
    // A panel with no unit: only its tables count here.
    UnitSession session{waits, StoredChannelValues{}};
    // A reference into session's grouping tables. Tests write ledGroup and groupingMode here to
    // give this panel groups of its own to save.
    GroupingAndTrigger& tables = UnitSessionTestAccess::tables(session);
    QWidget window;
    FavouriteGroupings favourites;
};

}  // namespace

// Lets QTest::addColumn and QFETCH carry the option type in aListGoneStaleActsOnNoOtherFavourite.
Q_DECLARE_METATYPE(Prompts::FavouriteOption)

class FavouritesTest : public SimulatedPanelTest {
    Q_OBJECT

private:
    // The dialog has one QComboBox, the favourites list, and this returns the first found without
    // a null check.
    QComboBox& combo() { return *dialog().findChild<QComboBox*>(); }

    // Writes the given favourites into the dialog's settings before the screen is opened, so the
    // list is built from them.
    void store(const QList<Stored>& favourites) { Store(dialog().settings(), favourites); }
    // The grouping screen with the grouping and mode given, the log and the prompts empty.
    void open(const Groups& groups = kPresent, uint8_t mode = 1) {
        // The tables are set before the click because the list selects its favourite by comparing
        // against the groups and mode in force when the screen opens.
        tables().ledGroup = groups;
        tables().groupingMode = mode;
        click(kGroupingButton);
        QCOMPARE(state(), ScreenState::Grouping(0));
        // The log is cleared so that groupingSends counts only calls made by the test's own steps.
        panel_->clearLog();
    }
    // Item texts in list order. Item 0 is always "Not Selected" in these tests, so item n is the
    // nth favourite listed.
    QStringList items() {
        QStringList texts;
        for (int i = 0; i < combo().count(); ++i) {
            texts << combo().itemText(i);
        }
        return texts;
    }
    // As the user does it: into the text field, replacing what it shows.
    void type(const QString& text) {
        // Backspace after selectAll leaves the field empty even when the new text is empty, which
        // the "empty" row of typedNames relies on.
        combo().lineEdit()->selectAll();
        QTest::keyClick(combo().lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(combo().lineEdit(), text);
    }
    // A key pressed while the list box has the focus: the window system gives it to the box, not
    // to its text field, whose focus the box takes.
    void press(Qt::Key key) {
        // Checks the precondition stated above: the text field hands its focus to the box, so a
        // key sent to the box is the key the user's press would give.
        QCOMPARE(combo().lineEdit()->focusProxy(), &combo());
        QTest::keyClick(&combo(), key);
    }
    // As the list does when the user picks an item.
    void choose(int item) {
        // As in OtherPanel::act, the activated signal is emitted by hand because setCurrentIndex
        // does not emit it.
        combo().setCurrentIndex(item);
        emit combo().activated(item);
    }
    // As the file holds it now.
    QString storedName(int slot) {
        // Reloaded first, because the dialog writes through its own cache and the values wanted
        // are those now in the file.
        panel_->profile().reload();
        return panel_->profile().readString(settings::kFavouritesSection, QStringLiteral("Name%1").arg(slot),
                                            kAbsent);
    }
    // Reads a value such as groups or mode for a slot. -99 comes back when the key is missing,
    // which is distinct from the 0 left in a deleted slot.
    int storedInt(const char* pattern, int slot) {
        panel_->profile().reload();
        return panel_->profile().readInt(settings::kFavouritesSection, settings::valueName(pattern, slot),
                                         -99);
    }
    // One send to the unit shows in the log as twelve SetGrouping calls, which is the count the
    // tests compare against.
    int groupingSends() { return panel_->calls().count(QStringLiteral("SetGrouping")); }

private slots:
    // With nothing stored, the list holds only "Not Selected", and Load/Save asks nothing, shows
    // nothing and writes no slot 1.
    void noFavourites() {
        open();
        QCOMPARE(items(), QStringList{"Not Selected"});
        QCOMPARE(combo().currentIndex(), 0);
        QVERIFY(combo().isEditable());
        click(kLoadSave);
        QCOMPARE(panel_->prompts.optionsAsked, 0);
        QVERIFY(panel_->prompts.shown.isEmpty());
        QCOMPARE(storedName(1), kAbsent);
    }

    // A favourite is selected only when both its groups and its mode match those in force. The
    // list is ordered by slot, not by the order Store was given. When two favourites match, the
    // one in the lower slot wins: Low in slot 2 over High in slot 5.
    void listSelectsTheFavouriteInForce_data() {
        QTest::addColumn<QList<Stored>>("favourites");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("selected");
        QTest::newRow("same groups and mode")
            << QList<Stored>{{3, "Alpha", kPresent, 1}} << QStringList{"Not Selected", "Alpha"} << "Alpha";
        QTest::newRow("same groups, other mode") << QList<Stored>{{3, "Alpha", kPresent, 2}}
                                                 << QStringList{"Not Selected", "Alpha"} << "Not Selected";
        QTest::newRow("other groups, same mode") << QList<Stored>{{3, "Alpha", kOther, 1}}
                                                 << QStringList{"Not Selected", "Alpha"} << "Not Selected";
        QTest::newRow("two equal: the lower slot wins, listed in slot order")
            << QList<Stored>{{5, "High", kPresent, 1}, {2, "Low", kPresent, 1}, {1, "Other", kOther, 1}}
            << QStringList{"Not Selected", "Other", "Low", "High"} << "Low";
    }

    // Each row stores its favourites, opens with kPresent in mode 1, then checks the list order
    // and the selected text.
    void listSelectsTheFavouriteInForce() {
        QFETCH(QList<Stored>, favourites);
        QFETCH(QStringList, listed);
        QFETCH(QString, selected);
        store(favourites);
        open();
        QCOMPARE(items(), listed);
        QCOMPARE(combo().currentText(), selected);
    }

    // With Enter the Return key is pressed in the box before the click. An empty message means the
    // name is expected to be saved.
    void typedNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::newRow("a name in use") << "Beta" << false << kSameName;
        QTest::newRow("a name in use, Enter selects its item") << "Beta" << true << kSameName;
        // The stored name differs only in case, which is not an exact match, so the name saves.
        QTest::newRow("the name in other case") << "beta" << false << QString();
        QTest::newRow("the name in other case, Enter") << "beta" << true << QString();
        // An empty name is refused with the same message as a duplicate.
        QTest::newRow("empty") << "" << false << kSameName;
    }

    // A typed name is saved into the first free slot unless a stored name equals it exactly.
    void typedNames() {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, message);
        // Slots 1 and 3 are taken, so slot 2 is the first free one and the slot the checks read.
        store({{1, "Beta", kOther, 2}, {3, "Alpha", kOther, 0}});
        open();
        type(typed);
        if (enter) {
            press(Qt::Key_Return);
        }
        click(kLoadSave);
        // A typed name goes straight to saving or refusal and never asks for an option, Enter
        // included.
        QCOMPARE(panel_->prompts.optionsAsked, 0);
        if (!message.isEmpty()) {
            QCOMPARE(panel_->prompts.texts(), QStringList{message});
            QCOMPARE(panel_->prompts.shown[0].title, QStringLiteral("Action"));
            // After a refusal nothing is written, so slot 2 still has no Name key.
            QCOMPARE(storedName(2), kAbsent);
            return;
        }
        QVERIFY(panel_->prompts.shown.isEmpty());
        QCOMPARE(storedName(2), typed);
        // The values saved are the groups and mode in force (kPresent, mode 1), not those of any
        // stored favourite.
        QCOMPARE(storedInt(settings::kFavouriteGroupsValue, 2), int(PanelSettings::PackGroups(kPresent)));
        QCOMPARE(storedInt(settings::kFavouriteModeValue, 2), 1);
        // The new item goes last and is selected, at index 3 after the two stored ones.
        QCOMPARE(items(), (QStringList{"Not Selected", "Beta", "Alpha", typed}));
        QCOMPARE(combo().currentIndex(), 3);
        // Saving touches only the file; nothing is sent to the unit.
        QCOMPARE(groupingSends(), 0);
    }

    void tenFavouritesLeaveNoRoom() {
        for (int slot = 1; slot <= 10; ++slot) {
            // One Store call per slot. The check of all ten names afterwards shows that each call
            // added a slot and left the earlier ones in place.
            store({{slot, QStringLiteral("F%1").arg(slot), kOther, 0}});
        }
        open();
        type(QStringLiteral("Eleven"));
        click(kLoadSave);
        QCOMPARE(panel_->prompts.texts(), QStringList{kListFull});
        QCOMPARE(panel_->prompts.shown[0].title, QStringLiteral("Action"));
        // "Not Selected" plus the ten stored names; the refused name was not added.
        QCOMPARE(combo().count(), 11);
        for (int slot = 1; slot <= 10; ++slot) {
            QCOMPARE(storedName(slot), QStringLiteral("F%1").arg(slot));
        }
    }

    // Until the next rebuild a new favourite is listed last, whatever its slot.
    void aNewFavouriteTakesTheFirstFreeSlot() {
        // One is item 1. Deleting it frees slot 1, which is lower than the free slot 3.
        store({{1, "One", kOther, 0}, {2, "Two", kOther, 0}});
        open();
        choose(1);
        panel_->prompts.options = {Option::Delete};
        click(kLoadSave);
        // After the delete the list selects "Not Selected", so typing and clicking saves a new
        // name rather than acting on One.
        type(QStringLiteral("Three"));
        click(kLoadSave);
        QCOMPARE(storedName(1), QStringLiteral("Three"));
        QCOMPARE(items(), (QStringList{"Not Selected", "Two", "Three"}));
        QCOMPARE(combo().currentText(), QStringLiteral("Three"));
        // A full paint rebuilds the list in slot order, which moves Three (slot 1) ahead of Two
        // (slot 2) and keeps it selected.
        dialog().router().PaintScreen();
        QCOMPARE(items(), (QStringList{"Not Selected", "Three", "Two"}));
        QCOMPARE(combo().currentText(), QStringLiteral("Three"));
    }

    // The stored slots 1, 2 and 4 leave a gap at 3, so an item's index and its slot differ for C:
    // item 3 is slot 4.
    void deletingKeepsTheListAndItsSlotsTogether_data() {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<Groups>("secondItemGroups");
        // After the middle item goes, item 2 is C with C's groups. After the last item goes, item
        // 2 is still B.
        QTest::newRow("the middle item") << 2 << QStringList{"Not Selected", "A", "C"} << Groups{0, 0, 3};
        QTest::newRow("the last item") << 3 << QStringList{"Not Selected", "A", "B"} << Groups{0, 2};
    }

    void deletingKeepsTheListAndItsSlotsTogether() {
        QFETCH(int, deleted);
        QFETCH(QStringList, listed);
        QFETCH(Groups, secondItemGroups);
        // Groups{1} puts LED 1 in group 1, and {0, 2} puts LED 2 in group 2. All three favourites
        // use mode 0.
        store({{1, "A", {1}, 0}, {2, "B", {0, 2}, 0}, {4, "C", {0, 0, 3}, 0}});
        open();
        choose(deleted);
        panel_->prompts.options = {Option::Delete};
        click(kLoadSave);
        QCOMPARE(items(), listed);
        // Deleting returns the list to "Not Selected".
        QCOMPARE(combo().currentIndex(), 0);
        // The values stay, emptied.
        const int slot = deleted == 2 ? 2 : 4;
        // The name key is emptied rather than removed, so it reads as an empty string, not
        // kAbsent.
        QCOMPARE(storedName(slot), QString());
        QCOMPARE(storedInt(settings::kFavouriteGroupsValue, slot), 0);
        QCOMPARE(storedInt(settings::kFavouriteModeValue, slot), 0);

        // The item after the deleted one loads its own slot.
        choose(2);
        panel_->prompts.options = {Option::Load};
        click(kLoadSave);
        QCOMPARE(tables().ledGroup, secondItemGroups);
    }

    void savingOverKeepsNameAndPlace() {
        store({{1, "A", kOther, 1}, {2, "B", kOther, 2}, {3, "C", kOther, 0}});
        open(kPresent, 1);
        // Item 2 is B in slot 2, stored with kOther in mode 2. Saving over it writes kPresent in
        // mode 1.
        choose(2);
        panel_->prompts.options = {Option::Save};
        click(kLoadSave);
        // Picking a stored favourite leads to exactly one option question.
        QCOMPARE(panel_->prompts.optionsAsked, 1);
        QCOMPARE(storedName(2), QStringLiteral("B"));
        QCOMPARE(storedInt(settings::kFavouriteGroupsValue, 2), int(PanelSettings::PackGroups(kPresent)));
        QCOMPARE(storedInt(settings::kFavouriteModeValue, 2), 1);
        // Saving over a favourite neither reorders the list nor moves the selection.
        QCOMPARE(items(), (QStringList{"Not Selected", "A", "B", "C"}));
        QCOMPARE(combo().currentIndex(), 2);
        QCOMPARE(groupingSends(), 0);
        // After the rebuild, B is the only favourite matching kPresent in mode 1, so it is
        // selected again.
        dialog().router().PaintScreen();
        QCOMPARE(combo().currentText(), QStringLiteral("B"));
    }

    // No answer is scripted before the click. After one question, the tables, the stored value and
    // the unit are all left as they were.
    void cancelDoesNothing() {
        store({{1, "A", kOther, 2}});
        open();
        choose(1);
        click(kLoadSave);
        QCOMPARE(panel_->prompts.optionsAsked, 1);
        QCOMPARE(tables().ledGroup, kPresent);
        QCOMPARE(storedInt(settings::kFavouriteGroupsValue, 1), int(PanelSettings::PackGroups(kOther)));
        QCOMPARE(groupingSends(), 0);
    }

    // The load is expected to behave the same whether or not the simulated unit is plugged in.
    void loading_data() {
        QTest::addColumn<bool>("unitThere");
        QTest::newRow("unit there") << true;
        QTest::newRow("unit away") << false;
    }

    // Groups and mode come back, are shown and go out as twelve calls even without the unit, with
    // no warning although PELION was on.
    void loading() {
        QFETCH(bool, unitThere);
        // zephra puts LEDs 1 and 9 in group 5 and LED 2 in group 6. It is stored in slot 4 but is
        // the only favourite, so it is item 1.
        const Groups zephra{5, 6, 0, 0, 0, 0, 0, 0, 5};
        store({{4, "Z", zephra, 2}});
        open(kPresent, 1);
        choose(1);
        if (!unitThere) {
            // Removes the simulated unit 0 before the load, so the sends go out with no unit to
            // take them.
            simOk(QStringLiteral("unplug 0"));
        }
        // Cleared after the unplug so that the count of 12 covers the load alone.
        panel_->clearLog();
        panel_->prompts.options = {Option::Load};
        click(kLoadSave);

        QCOMPARE(tables().ledGroup, zephra);
        QCOMPARE(int(tables().groupingMode), 2);
        QVERIFY(panel_->prompts.shown.isEmpty());
        QCOMPARE(groupingSends(), 12);
        using namespace groupinglayout;
        QVERIFY(shows(dialog().router().surface().image(), kSwitchDark, kPelionSwitch.x, kPelionSwitch.y));
        QVERIFY(shows(dialog().router().surface().image(), kSwitchLit, kZephraSwitch.x, kZephraSwitch.y));
        const QString status = panel_->sim(QStringLiteral("status"));
        if (unitThere) {
            // Only a present unit reports the loaded groups. Here group 5 lists LEDs 1 and 9 and
            // group 6 lists LED 2, matching zephra.
            QVERIFY2(status.contains(QStringLiteral("unit0.group5=1,9,0,0,0,0,0,0,0")), qPrintable(status));
            QVERIFY(status.contains(QStringLiteral("unit0.group6=2,0,0,0,0,0,0,0,0")));
        }
        // The values were painted as a full paint paints them.
        const QRect fields(0, 100, 1070, 60);
        // The number-field band is captured before a full paint and compared after it, so the
        // load's partial paint must match the full one.
        const QImage loaded = dialog().router().surface().image().copy(fields);
        dialog().router().PaintScreen();
        QVERIFY(dialog().router().surface().image().copy(fields) == loaded);
    }

    // A 7, which names no group, loads as no group, and a mode outside 0..2 as off; the favourite
    // then counts as in force.
    void handEditedFavouriteLoads() {
        // Writes the slot's keys directly, bypassing the panel's own save, to get values the panel
        // would not write itself.
        ProfileStore& profile = panel_->profile();
        profile.writeString(settings::kFavouritesSection, QStringLiteral("Name1"), QStringLiteral("Edited"));
        // Bit 31 is set in the packed value, so the int written is negative. The load checked
        // below still yields LED 2 in group 3 and no other group.
        profile.writeInt(settings::kFavouritesSection, QStringLiteral("Value1"),
                         int(07300000007u | (1u << 31)));
        profile.writeInt(settings::kFavouritesSection, QStringLiteral("Mode1"), 5);
        open(kPresent, 1);
        // Before the load, nothing is selected, as the tables in force are kPresent in mode 1.
        QCOMPARE(combo().currentIndex(), 0);
        choose(1);
        panel_->prompts.options = {Option::Load};
        click(kLoadSave);
        QCOMPARE(tables().ledGroup, (Groups{0, 3}));
        QCOMPARE(int(tables().groupingMode), 0);
        QCOMPARE(groupingSends(), 12);
        // The unit receives the loaded groups: its group 3 lists LED 2.
        QVERIFY(panel_->sim(QStringLiteral("status")).contains(QStringLiteral("unit0.group3=2,0,")));
        dialog().router().PaintScreen();
        // After the load and a full paint, the hand-edited favourite matches the groups and mode
        // in force and is selected.
        QCOMPARE(combo().currentText(), QStringLiteral("Edited"));
    }

    // Every send rebuilds the list: what was typed is gone, and Load/Save then does nothing.
    void typedTextIsLostAtASend() {
        open(kPresent, 1);
        type(QStringLiteral("Delta"));
        // A down-arrow click on LED 1's opened panel changes the group, and that change is sent to
        // the unit.
        click(QPoint(openedstrip::PanelLeft(0, 0) + 200, 135));  // down arrow
        QCOMPARE(groupingSends(), 12);
        // The rebuild after the send replaced the typed "Delta" with "Not Selected", so Load/Save
        // below has neither a name to save nor a favourite to act on.
        QCOMPARE(combo().currentText(), QStringLiteral("Not Selected"));
        click(kLoadSave);
        QCOMPARE(storedName(1), kAbsent);
        QVERIFY(panel_->prompts.shown.isEmpty());
        QCOMPARE(panel_->prompts.optionsAsked, 0);
    }

    // Typing and then picking an item leaves the item chosen: Load/Save asks for an option and
    // saves no "xyz" to slot 2.
    void anItemPickedAfterTypingIsChosen() {
        store({{1, "A", kOther, 0}});
        open();
        type(QStringLiteral("xyz"));
        choose(1);
        click(kLoadSave);
        QCOMPARE(panel_->prompts.optionsAsked, 1);
        QCOMPARE(storedName(2), kAbsent);
    }

    // Whatever was typed, an item picked from the list is that favourite, even when it bears the
    // typed name.
    void anItemPickedFromTheListIsChosenWhateverWasTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inOpenList");
        // The open-list rows pick with Return inside the popup. The last row picks with choose(2)
        // instead.
        QTest::newRow("its own name, Enter in the open list") << "Beta" << true;
        QTest::newRow("another name, Enter in the open list") << "xyz" << true;
        QTest::newRow("its own name, picked") << "Beta" << false;
    }

    void anItemPickedFromTheListIsChosenWhateverWasTyped() {
        QFETCH(QString, typed);
        QFETCH(bool, inOpenList);
        store({{1, "Alpha", kOther, 0}, {2, "Beta", kOther, 2}});
        open();
        type(typed);
        if (inOpenList) {
            // The popup's current row is set to index 2, Beta, and Return is sent to the popup's
            // view, not to the text field.
            combo().showPopup();
            QAbstractItemView* view = combo().view();
            view->setCurrentIndex(view->model()->index(2, 0));
            QTest::keyClick(view, Qt::Key_Return);
            // The popup closes through events, so the check is polled until the view is hidden.
            QTRY_VERIFY(!view->isVisible());
        } else {
            choose(2);
        }
        QCOMPARE(combo().currentText(), QStringLiteral("Beta"));

        // Beta is the only favourite stored with mode 2, so mode 2 after the load shows that Beta
        // was the one loaded.
        panel_->prompts.options = {Option::Load};
        click(kLoadSave);
        QCOMPARE(panel_->prompts.optionsAsked, 1);
        QVERIFY2(panel_->prompts.shown.isEmpty(), qPrintable(panel_->prompts.texts().join('|')));
        QCOMPARE(int(tables().groupingMode), 2);
    }

    // Save over a favourite writes its groups and mode; its name stays as stored, even one the
    // panel would have written otherwise.
    void savingOverLeavesAHandEditedNameAlone_data() {
        // Raw bytes written into the file, compared byte for byte after the save.
        QTest::addColumn<QByteArray>("storedName");  // as it stands in the file
        QTest::newRow("with a comma, unquoted") << QByteArray("a, b");
        QTest::newRow("over 1024 characters") << QByteArray(1500, 'n');
    }

    void savingOverLeavesAHandEditedNameAlone() {
        QFETCH(QByteArray, storedName);
        // The dialog's settings file is overwritten below so that it holds only this slot.
        const QString file = panel_->profile().location();
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write("[Grp%20Combinations]\nName1=" + storedName + "\nValue1=0\nMode1=0\n");
        }
        // Reloaded so that the dialog's store reads the hand-written file before the screen opens.
        panel_->profile().reload();
        open(kPresent, 1);
        // "Not Selected" and the one hand-written name.
        QCOMPARE(items().size(), 2);
        choose(1);
        panel_->prompts.options = {Option::Save};
        click(kLoadSave);

        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray contents = in.readAll();
        // The Name1 line must come back exactly as written. Only Value1 and Mode1 change.
        QVERIFY2(contents.contains("\nName1=" + storedName + "\n"), contents.left(200).constData());
        QCOMPARE(storedInt(settings::kFavouriteGroupsValue, 1), int(PanelSettings::PackGroups(kPresent)));
        QCOMPARE(storedInt(settings::kFavouriteModeValue, 1), 1);
    }

    // Two panels on one settings file: each chooses a slot and deletes as the file holds them
    // when it acts, not as its list showed them.
    void twoPanelsOnOneFileKeepEachOthersFavourites() {
        // Holds the link and removes it when the test ends. The link makes both panels use one
        // file under two names.
        QTemporaryDir linkDir;
        OtherPanel other(panel_->profile().location(), linkDir.filePath(QStringLiteral("same.ini")));
        QVERIFY(other.linked);
        open();
        // Refreshed now, before Alpha is saved, so the other panel's list still shows slot 1 as
        // free.
        other.favourites.RefreshFavourites();

        // This panel saves Alpha into slot 1.
        type(QStringLiteral("Alpha"));
        click(kLoadSave);
        // The other panel's groups differ from this panel's, so slot 2's value identifies what the
        // other panel saved.
        other.tables.ledGroup = kOther;
        // Its list, built before Alpha was saved, shows slot 1 free.
        auto& otherCombo = static_cast<QComboBox&>(other.favourites.widget());
        otherCombo.lineEdit()->selectAll();
        QTest::keyClicks(otherCombo.lineEdit(), QStringLiteral("Beta"));
        // Saving reads the file as it is now: Beta goes to slot 2 because Alpha took slot 1 after
        // the other panel's list was built.
        other.favourites.FavouriteOptions();
        QCOMPARE(storedName(1), QStringLiteral("Alpha"));
        QCOMPARE(storedName(2), QStringLiteral("Beta"));

        // This panel deletes its item 1, Alpha. Only slot 1 empties, and Beta keeps its name and
        // groups.
        choose(1);
        panel_->prompts.options = {Option::Delete};
        click(kLoadSave);
        QCOMPARE(storedName(1), QString());
        QCOMPARE(storedName(2), QStringLiteral("Beta"));
        QCOMPARE(storedInt(settings::kFavouriteGroupsValue, 2), int(PanelSettings::PackGroups(kOther)));
        // The delete rebuilds the list from the file, so Beta now shows and "Not Selected" is
        // current.
        QCOMPARE(items(), (QStringList{"Not Selected", "Beta"}));
        QCOMPARE(combo().currentIndex(), 0);
    }

    void aListGoneStaleActsOnNoOtherFavourite_data() {
        QTest::addColumn<Option>("option");
        QTest::newRow("Save") << Option::Save;
        QTest::newRow("Load") << Option::Load;
        QTest::newRow("Delete") << Option::Delete;
    }

    // Alpha's slot now holds the other panel's Beta: this panel's list still shows Alpha there.
    void aListGoneStaleActsOnNoOtherFavourite() {
        QFETCH(Option, option);
        QTemporaryDir linkDir;
        OtherPanel other(panel_->profile().location(), linkDir.filePath(QStringLiteral("same.ini")));
        QVERIFY(other.linked);
        // Alpha matches the groups and mode in force, so this panel's list shows it selected.
        store({{1, "Alpha", kPresent, 1}});
        open(kPresent, 1);
        // The other panel deletes Alpha and saves Beta, with kOther in mode 2, into the freed slot
        // 1.
        other.act(QStringLiteral("Alpha"), Option::Delete);
        other.tables.ledGroup = kOther;
        other.tables.groupingMode = 2;
        other.save(QStringLiteral("Beta"));
        // Read through the other panel's store, which is separate from the dialog's cache.
        QCOMPARE(other.store.readString(settings::kFavouritesSection, QStringLiteral("Name1"), {}),
                 QStringLiteral("Beta"));

        // Item 1 still reads Alpha in this panel's list, though slot 1 now holds Beta.
        choose(1);
        panel_->prompts.options = {option};
        // Whatever the option, Beta stays in slot 1 with its values, the tables in force are
        // unchanged, nothing is sent, and the list is rebuilt to show Beta.
        click(kLoadSave);
        QCOMPARE(storedName(1), QStringLiteral("Beta"));
        QCOMPARE(storedInt(settings::kFavouriteGroupsValue, 1), int(PanelSettings::PackGroups(kOther)));
        QCOMPARE(storedInt(settings::kFavouriteModeValue, 1), 2);
        QCOMPARE(tables().ledGroup, kPresent);
        QCOMPARE(groupingSends(), 0);
        QCOMPARE(items(), (QStringList{"Not Selected", "Beta"}));
    }

    // Escape first drops the typed name; a second Escape closes the panel as EXIT does.
    void escapeInTheListDropsTheTypedNameThenCloses() {
        store({{1, "Alpha", kPresent, 2}});
        open(kPresent, 2);
        QCOMPARE(combo().currentText(), QStringLiteral("Alpha"));
        // The text field is focused first, so the Escape in press() goes to a box that has the
        // focus.
        combo().lineEdit()->setFocus();
        type(QStringLiteral("Gamma"));
        press(Qt::Key_Escape);
        QVERIFY(!dialog().hasEnded());
        QCOMPARE(combo().currentText(), QStringLiteral("Alpha"));
        QVERIFY(panel_->prompts.shown.isEmpty());
        // What shows is the chosen favourite again, not a name to save.
        panel_->prompts.options = {Option::Cancel};
        // Alpha is chosen again, so Load/Save asks for an option. Cancel is the answer, and
        // nothing is saved to slot 2.
        click(kLoadSave);
        QCOMPARE(panel_->prompts.optionsAsked, 1);
        QCOMPARE(storedName(2), kAbsent);

        // Cleared so the calls checked below come only from the closing.
        panel_->clearLog();
        press(Qt::Key_Escape);
        QVERIFY(dialog().hasEnded());
        // Closing asks whether to save settings, and its calls include SetGroupingEnabled(0, 2),
        // which carries the mode in force, 2.
        QCOMPARE(panel_->prompts.texts(),
                 QStringList{QStringLiteral("Would you like to save settings on exit?")});
        QVERIFY2(panel_->callLines().join(' ').contains(QStringLiteral("SetGroupingEnabled(0, 2)")),
                 qPrintable(panel_->callLines().join(' ')));
    }

    void listShowsOnlyOnTheGroupingScreen() {
        // On the main screen, before any grouping screen opens, the list is hidden.
        QVERIFY(combo().isHidden());
        open();
        QVERIFY(!combo().isHidden());
        QCOMPARE(combo().parentWidget(), &dialog());
        // The RETURN button's point. Leaving the grouping screen hides the list again.
        click(QPoint(100, 380));
        QVERIFY(combo().isHidden());
    }
};

QTEST_MAIN(FavouritesTest)
#include "tst_favourites.moc"
