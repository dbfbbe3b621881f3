#pragma once

#include "FavouriteEdits.h"
#include "FavouriteList.h"

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class Prompts;
class QObject;
class QWidget;
class UnitSession;
struct GroupingAndTrigger;

// The favourite groupings of the grouping screen: the combo box under "Favorite Groupings" that
// shows the FavouriteList, with its keys, and what its Load/Save button does. Favourites live
// only in the settings; the list is rebuilt from them and shows the favourite in force.
class FavouriteGroupings {
public:
    // The combo box is a child of window, created hidden.
    FavouriteGroupings(QWidget& window, PanelSettings& settings, Prompts& prompts, UnitSession& session);
    ~FavouriteGroupings();
    FavouriteGroupings(const FavouriteGroupings&) = delete;
    FavouriteGroupings& operator=(const FavouriteGroupings&) = delete;

    void Show();
    void Hide();
    // The list, for the keyboard's way through the screen.
    QWidget& widget() const { return *combo_; }

    // Rebuilds the list from the settings and selects the first favourite equal to the present
    // grouping and mode, or "Not Selected". Typed text is lost.
    void RefreshFavourites();
    // The Load/Save button: a typed name is saved as a new favourite; a chosen favourite is saved
    // over, loaded or deleted as the user answers. True when a favourite was loaded into the
    // tables, which the caller then shows and sends.
    bool FavouriteOptions();

    // Escape in the text field: drops what was typed there; false when nothing was typed.
    bool DropTypedText();

private:
    // The list item chosen, or -1 when the user typed a name since.
    int SelectedItem() const;
    void Select(int item);
    // The box shows the list's items with item chosen, its text in the field.
    void ShowList(int item);
    QStringList ItemTexts() const;
    void SaveNew();

    Prompts& prompts_;
    const GroupingAndTrigger& tables_;
    FavouriteEdits edits_;
    FavouriteList list_;
    QPointer<QComboBox> combo_;
    bool typed_ = false;
    QString typedText_;
    // Set while the text field handles Enter, which picks the item equal to the typed name.
    bool enterInField_ = false;
    std::unique_ptr<QObject> fieldKeys_;
    std::unique_ptr<QObject> closingClicks_;
};
