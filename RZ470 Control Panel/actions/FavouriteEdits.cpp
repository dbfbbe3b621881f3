/*
 * Keeps the favourite groupings in the settings in step with the panel's grouping tables. SaveNew
 * and SaveOver copy the tables' LED groups (packed) and grouping mode into a slot, Load copies a
 * slot back into the tables, and Delete empties a slot. The constructor takes a reference to the
 * session's tables once, so every method reads and writes the same live tables. SaveNew and
 * SlotHolding reload the favourites before they look, while SaveOver, Load and Delete check that
 * the slot is in use.
 */
#include "FavouriteEdits.h"

#include "GroupingAndTrigger.h"
#include "PanelSettings.h"
#include "UnitSessionAccess.h"

FavouriteEdits::FavouriteEdits(PanelSettings& settings, UnitSession& session)
    : settings_(settings), tables_(UnitSessionAccess::tables(session)) {}

// Slots run from 1 to kFavouriteSlots. 0 and anything past the end count as unused, and the
// short-circuit keeps Favourite from being asked for them.
bool FavouriteEdits::IsUsedSlot(int slot) const {
    return slot >= 1 && slot <= PanelSettings::kFavouriteSlots && !settings_.Favourite(slot).isFree();
}

ActionResult FavouriteEdits::SaveNew(const QString& name, int* slot) {
    settings_.ReloadFavourites();
    // freeSlot stays 0 until a free slot is seen, so 0 means none was found. For example, with 10
    // slots where 3 and 7 are free, used ends at 8 and freeSlot at 3.
    int freeSlot = 0;
    int used = 0;
    for (int each = 1; each <= PanelSettings::kFavouriteSlots; ++each) {
        const FavouriteGrouping favourite = settings_.Favourite(each);
        used += favourite.isFree() ? 0 : 1;
        if (favourite.isFree() && freeSlot == 0) {
            freeSlot = each;
        }
    }
    if (used >= PanelSettings::kFavouriteSlots || freeSlot == 0) {
        return {ActionOutcome::ListFull, std::nullopt, QString::fromLatin1(kListFullText),
                QString::fromLatin1(kActionTitle)};
    }
    // Checked after the full test, so a full list reports ListFull even when the name is also in
    // use.
    for (int each = 1; each <= PanelSettings::kFavouriteSlots; ++each) {
        if (settings_.Favourite(each).name == name) {
            return {ActionOutcome::NameTaken, std::nullopt, QString::fromLatin1(kSameNameText),
                    QString::fromLatin1(kActionTitle)};
        }
    }
    settings_.SetFavourite(freeSlot,
                           {name, PanelSettings::PackGroups(tables_.ledGroup), tables_.groupingMode});
    // The caller's slot is written only after the save, so a refused save leaves it untouched.
    if (slot != nullptr) {
        *slot = freeSlot;
    }
    return {};
}

int FavouriteEdits::SlotHolding(const QString& name, int listedSlot) const {
    settings_.ReloadFavourites();
    // The listed slot wins, should two favourites share a name; otherwise the scan below gives the
    // lowest-numbered match.
    if (IsUsedSlot(listedSlot) && settings_.Favourite(listedSlot).name == name) {
        return listedSlot;
    }
    for (int slot = 1; slot <= PanelSettings::kFavouriteSlots; ++slot) {
        if (IsUsedSlot(slot) && settings_.Favourite(slot).name == name) {
            return slot;
        }
    }
    return 0;
}

ActionResult FavouriteEdits::SaveOver(int slot) {
    if (!IsUsedSlot(slot)) {
        return ActionResult::Refused(ActionOutcome::NotListed);
    }
    settings_.SetFavouriteGroups(slot, PanelSettings::PackGroups(tables_.ledGroup), tables_.groupingMode);
    return {};
}

ActionResult FavouriteEdits::Load(int slot) {
    if (!IsUsedSlot(slot)) {
        return ActionResult::Refused(ActionOutcome::NotListed);
    }
    const FavouriteGrouping favourite = settings_.Favourite(slot);
    // Only the tables change here; nothing is sent to the unit.
    tables_.ledGroup = PanelSettings::UnpackGroups(favourite.packedGroups);
    tables_.groupingMode = static_cast<uint8_t>(favourite.mode);
    return {};
}

ActionResult FavouriteEdits::Delete(int slot) {
    if (!IsUsedSlot(slot)) {
        return ActionResult::Refused(ActionOutcome::NotListed);
    }
    // The slot is overwritten with a default-constructed favourite rather than removed.
    settings_.SetFavourite(slot, {});
    return {};
}
