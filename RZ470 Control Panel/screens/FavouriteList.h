#pragma once

#include "ActionResult.h"
#include "PanelSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class FavouriteEdits;

// The list of favourite groupings as the grouping screen shows it, and the settings slot behind
// each item: "Not Selected" first, then the favourites' names. Rebuilt from the settings it is in
// slot order; a favourite saved since is listed last until the next rebuild. A change reads the
// settings again first and acts on the slot that holds the favourite now, so a list gone stale
// (the settings edited by another panel meanwhile) never overwrites or deletes another favourite.
class FavouriteList {
public:
    static constexpr int kItems = PanelSettings::kFavouriteSlots + 1;  // "Not Selected" first
    static constexpr int kNoSlot = -1;
    static constexpr const char* kNotSelected = "Not Selected";
    using Groups = std::array<uint8_t, PanelSettings::kChannels>;

    FavouriteList(PanelSettings& settings, FavouriteEdits& edits);

    // From the settings as they are now, in slot order.
    void Rebuild();
    // The item of the first favourite, by slot, whose groups and mode are these; 0 when none is.
    int ItemInForce(const Groups& groups, uint8_t mode) const;

    // Every item's text, "Not Selected" first.
    const QStringList& Items() const { return items_; }
    int Count() const { return count_; }
    // The slot item shows: 0 for "Not Selected", kNoSlot past the last favourite.
    int SlotOfItem(int item) const;
    // Whether item is a listed favourite rather than "Not Selected" or past the end.
    bool IsFavourite(int item) const { return item >= 1 && item <= count_; }
    // The slot that holds the favourite listed as item now, 0 when none does.
    int SlotHoldingNow(int item) const;

    // Saves the present grouping as a new favourite called name, refused when every slot is used
    // or the name is taken. Once saved, *chosen is the item that shows it.
    ActionResult SaveNew(const QString& name, int* chosen);
    // Deletes the favourite of slot, listed as item; "Not Selected" is to be chosen then.
    void Delete(int item, int slot);

private:
    // "Not Selected" alone.
    void Empty();
    // Whether each listed favourite is still in its slot and no other has been stored since.
    bool MatchesSettings() const;
    int ItemOfSlot(int slot) const;

    PanelSettings& settings_;
    FavouriteEdits& edits_;
    QStringList items_;
    int count_ = 0;
    std::array<int, kItems> slotOfItem_{};
};
