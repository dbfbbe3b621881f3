/*
 * Keeps the list's item texts and the slot behind each item side by side, so that item i shows
 * items_[i] and stands for slotOfItem_[i]. Rebuild reads the settings again and lists every used
 * slot. SaveNew and Delete first check whether the list still matches the settings, then change
 * the settings through edits_. A list that still matches is patched in place; a stale one is
 * rebuilt.
 */
#include "FavouriteList.h"

#include "FavouriteEdits.h"

#include <algorithm>

FavouriteList::FavouriteList(PanelSettings& settings, FavouriteEdits& edits)
    : settings_(settings), edits_(edits) {
    Empty();
}

void FavouriteList::Empty() {
    items_ = QStringList{QString::fromLatin1(kNotSelected)};
    count_ = 0;
    // Every unused item maps to kNoSlot, and item 0 ("Not Selected") maps to slot 0.
    slotOfItem_.fill(kNoSlot);
    slotOfItem_[0] = 0;
}

void FavouriteList::Rebuild() {
    settings_.ReloadFavourites();
    Empty();
    for (int slot = 1; slot <= PanelSettings::kFavouriteSlots; ++slot) {
        const FavouriteGrouping favourite = settings_.Favourite(slot);
        if (favourite.isFree()) {
            continue;
        }
        ++count_;
        items_ << favourite.name;
        // With slots 2 and 5 used, items 1 and 2 map to slots 2 and 5, and item 3 on maps to
        // kNoSlot.
        slotOfItem_[static_cast<size_t>(count_)] = slot;
    }
}

int FavouriteList::ItemInForce(const Groups& groups, uint8_t mode) const {
    for (int slot = 1; slot <= PanelSettings::kFavouriteSlots; ++slot) {
        const int item = ItemOfSlot(slot);
        // Item 0 here means the slot is not listed, such as a favourite stored by another panel
        // since the last rebuild, so it cannot be chosen.
        if (item == 0) {
            continue;
        }
        const FavouriteGrouping favourite = settings_.Favourite(slot);
        if (PanelSettings::UnpackGroups(favourite.packedGroups) == groups && favourite.mode == mode) {
            return item;
        }
    }
    return 0;
}

int FavouriteList::SlotOfItem(int item) const {
    return item >= 0 && item < kItems ? slotOfItem_[static_cast<size_t>(item)] : kNoSlot;
}

int FavouriteList::ItemOfSlot(int slot) const {
    // Only items 1 to count_ are searched, so a slot that is not listed gives 0, which is "Not
    // Selected".
    const auto found = std::find(slotOfItem_.begin() + 1, slotOfItem_.begin() + 1 + count_, slot);
    return found == slotOfItem_.begin() + 1 + count_ ? 0 : static_cast<int>(found - slotOfItem_.begin());
}

int FavouriteList::SlotHoldingNow(int item) const {
    if (!IsFavourite(item)) {
        return 0;
    }
    return edits_.SlotHolding(items_[item], slotOfItem_[static_cast<size_t>(item)]);
}

bool FavouriteList::MatchesSettings() const {
    int used = 0;
    for (int slot = 1; slot <= PanelSettings::kFavouriteSlots; ++slot) {
        used += settings_.Favourite(slot).isFree() ? 0 : 1;
    }
    if (used != count_) {
        return false;
    }
    for (int item = 1; item <= count_; ++item) {
        if (settings_.Favourite(slotOfItem_[static_cast<size_t>(item)]).name != items_[item]) {
            return false;
        }
    }
    return true;
}

ActionResult FavouriteList::SaveNew(const QString& name, int* chosen) {
    settings_.ReloadFavourites();
    // This is checked before the save, while the settings just read still match what was listed.
    const bool listMatches = MatchesSettings();
    int freeSlot = 0;
    const ActionResult saved = edits_.SaveNew(name, &freeSlot);
    if (saved.refused()) {
        return saved;
    }
    if (!listMatches) {
        // A stale list is rebuilt in slot order, so the new favourite's item is found by its slot
        // rather than taken as the last one.
        Rebuild();
        *chosen = ItemOfSlot(freeSlot);
        return saved;
    }
    ++count_;
    items_ << name;
    slotOfItem_[static_cast<size_t>(count_)] = freeSlot;
    *chosen = count_;
    return saved;
}

void FavouriteList::Delete(int item, int slot) {
    const bool listMatches = MatchesSettings();
    edits_.Delete(slot);
    if (!listMatches || SlotOfItem(item) != slot) {
        Rebuild();
        return;
    }
    items_.removeAt(item);
    // Later slots shift down one item: with count_ 3, deleting item 2 moves item 3's slot into
    // item 2, and item 3 becomes kNoSlot.
    for (int later = item; later < count_; ++later) {
        slotOfItem_[static_cast<size_t>(later)] = slotOfItem_[static_cast<size_t>(later) + 1];
    }
    slotOfItem_[static_cast<size_t>(count_)] = kNoSlot;
    --count_;
}
