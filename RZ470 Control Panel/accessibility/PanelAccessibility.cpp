/*
 * Keeps the accessible view of the painted screen: a list of values and a list of buttons in
 * reading order, each entry with a lazily registered interface id and what was last announced of
 * it. A screen change deletes every interface and rebuilds both lists from the new screen. Later
 * pixel changes are folded into one queued comparison that sends name, value and state events for
 * what differs. Focus moves from KeyboardFocus wait for that same comparison, and presses go back
 * through the router as a mouse press and release.
 */
#include "PanelAccessibility.h"

#include "ButtonRow.h"
#include "KeyboardFocus.h"
#include "PaintedButtonAccessible.h"
#include "PaintedTextAccessible.h"
#include "PanelAccessible.h"
#include "Screen.h"
#include "ScreenNavigation.h"

#include <QAccessibleEvent>
#include <QApplication>
#include <QWidget>

#include <algorithm>

PanelAccessibility::PanelAccessibility(QWidget& window, ScreenNavigation& router,
                                       KeyboardFocus& keyboardFocus)
    : QObject(&window), window_(window), router_(router), keyboardFocus_(keyboardFocus) {
    InstallFactory();
    connect(&router_, &ScreenNavigation::ScreenChanged, this, &PanelAccessibility::ScreenChanged);
    connect(&keyboardFocus_, &KeyboardFocus::FocusMoved, this, &PanelAccessibility::FocusMoved);
    // Filled at once so the window reports children before any screen change is signalled.
    ScreenChanged();
}

PanelAccessibility::~PanelAccessibility() {
    // A registered interface stays in Qt's cache until deleted by its id, so each one made here is
    // deleted; an id of 0 was never made.
    for (const std::vector<Known>* children : {&texts_, &buttons_}) {
        for (const Known& known : *children) {
            if (known.id != 0) {
                QAccessible::deleteAccessibleInterface(known.id);
            }
        }
    }
}

void PanelAccessibility::InstallFactory() {
    // Qt keeps one copy of a factory however often it is installed.
    QAccessible::installFactory(&PanelAccessibility::Factory);
}

QAccessibleInterface* PanelAccessibility::Factory(const QString& className, QObject* object) {
    // Asked first with the object's own class, which carries the mark when it is the window's.
    if (object == nullptr || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className()) ||
        object->metaObject()->indexOfClassInfo(kWindowMark) < 0) {
        return nullptr;
    }
    return new PanelAccessible(static_cast<QWidget*>(object));
}

QAccessibleInterface* PanelAccessibility::Interface(Known& known,
                                                    const std::function<QAccessibleInterface*()>& make) {
    // Id 0 marks a child not yet made: the first request registers it, later ones look it up, so a
    // child keeps one interface until DropButtons.
    if (known.id == 0) {
        known.id = QAccessible::registerAccessibleInterface(make());
    }
    return QAccessible::accessibleInterface(known.id);
}

PanelAccessibility::Known& PanelAccessibility::KnownAt(int index) {
    // Places below TextCount are values, the rest buttons: with 2 values and 3 buttons, place 3 is
    // buttons_[1].
    return index < TextCount() ? texts_[static_cast<size_t>(index)]
                               : buttons_[static_cast<size_t>(index - TextCount())];
}

const PanelAccessibility::Known& PanelAccessibility::KnownAt(int index) const {
    return const_cast<PanelAccessibility*>(this)->KnownAt(index);
}

QAccessibleInterface* PanelAccessibility::Child(int index) {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    if (index < TextCount()) {
        return Interface(texts_[static_cast<size_t>(index)],
                         [this, index] { return new PaintedTextAccessible(*this, index); });
    }
    const size_t place = static_cast<size_t>(index - TextCount());
    // The interface keeps the button id from order_, not its place, and asks the table by that id.
    return Interface(buttons_[place],
                     [this, place] { return new PaintedButtonAccessible(*this, order_[place]); });
}

int PanelAccessibility::IndexOf(const QAccessibleInterface* child) const {
    for (int index = 0; index < ChildCount(); ++index) {
        const Known& known = KnownAt(index);
        // Only children already made can match; one never asked for has id 0 and is skipped.
        if (known.id != 0 && QAccessible::accessibleInterface(known.id) == child) {
            return index;
        }
    }
    return -1;
}

int PanelAccessibility::IndexAt(QPoint windowPoint) const {
    // Buttons are tried before values, so a point on both gives the button; an id not in order_
    // falls through to the values.
    const int id = FindButton(router_.ShownScreen().Buttons(), windowPoint.x(), windowPoint.y());
    const auto at = std::find(order_.begin(), order_.end(), id);
    if (at != order_.end()) {
        return TextCount() + static_cast<int>(at - order_.begin());
    }
    for (int index = 0; index < TextCount(); ++index) {
        const ShownText* shown = Text(index);
        if (shown != nullptr && shown->region.contains(windowPoint.x(), windowPoint.y())) {
            return index;
        }
    }
    return -1;
}

int PanelAccessibility::FocusedIndex() const {
    // No focused child unless the ring shows and the window itself holds the keyboard focus, so a
    // focused slider gives -1.
    if (!keyboardFocus_.IsRingShown() || !window_.hasFocus()) {
        return -1;
    }
    const auto at = std::find(order_.begin(), order_.end(), keyboardFocus_.FocusedButton());
    return at == order_.end() ? -1 : TextCount() + static_cast<int>(at - order_.begin());
}

const ShownText* PanelAccessibility::Text(int index) const {
    const ShownTexts& texts = router_.ShownScreen().Texts();
    // The interfaces made for one screen are dropped when another is shown.
    if (index < 0 || index >= TextCount() || index >= static_cast<int>(texts.size())) {
        return nullptr;
    }
    return &texts[static_cast<size_t>(index)];
}

const ButtonRow* PanelAccessibility::Row(int id) const {
    const ButtonTable& table = router_.ShownScreen().Buttons();
    // A row that IsButton rejects gives null, so its id reads as no button.
    if (id < 0 || id >= static_cast<int>(table.size()) || !IsButton(table[static_cast<size_t>(id)])) {
        return nullptr;
    }
    return &table[static_cast<size_t>(id)];
}

QRect PanelAccessibility::ScreenRect(int id) const {
    const ButtonRow* row = Row(id);
    if (row == nullptr) {
        return {};
    }
    const QRect rect = row->region.rect();
    return QRect(window_.mapToGlobal(rect.topLeft()), rect.size());
}

QAccessible::State PanelAccessibility::State(int id) const {
    QAccessible::State state;
    const ButtonRow* row = Row(id);
    if (row == nullptr) {
        state.invalid = true;
        return state;
    }
    state.invisible = !window_.isVisible();
    state.focusable = true;
    // Focused only when FocusedIndex agrees, so a ring left on the button while a child widget has
    // the focus does not count.
    state.focused = keyboardFocus_.FocusedButton() == id && FocusedIndex() >= 0;
    state.pressed = router_.HeldButton() == id;
    if (row->access.role == ButtonAccess::Role::Toggle) {
        state.checkable = true;
        state.checked = IsChecked(*row);
    }
    return state;
}

void PanelAccessibility::Press(int id) {
    // The screen state at request time is captured so the queued call can tell whether the screen
    // changed in between.
    const ScreenState askedOn = router_.ScreenState();
    QMetaObject::invokeMethod(
        this,
        [this, id, askedOn] {
            // Not on another screen than the one asked about, and not past a modal dialog, which
            // keeps the mouse off the panel too.
            const QWidget* modal = QApplication::activeModalWidget();
            const ButtonRow* row = Row(id);
            if (router_.ScreenState() != askedOn || row == nullptr ||
                (modal != nullptr && modal != &window_)) {
                return;
            }
            const QPoint centre = row->region.centre();
            // Press and release at once make one click at the row's centre.
            router_.Press(centre.x(), centre.y());
            router_.Release();
        },
        Qt::QueuedConnection);
}

void PanelAccessibility::SurfaceChanged() {
    // Changes before the event loop runs again share one comparison: only the first queues
    // AnnounceChanges.
    if (comparePending_) {
        return;
    }
    comparePending_ = true;
    QMetaObject::invokeMethod(this, &PanelAccessibility::AnnounceChanges, Qt::QueuedConnection);
}

void PanelAccessibility::AnnounceChanges() {
    // Cleared first, so a change during the comparison queues another one.
    comparePending_ = false;
    // What was told is updated even with nobody listening, so a listener that starts later hears
    // only changes from then on.
    const bool listened = Listened();
    for (int index = 0; index < ChildCount(); ++index) {
        Known& known = KnownAt(index);
        const Told now = index < TextCount() ? DescribeText(index)
                                             : Describe(order_[static_cast<size_t>(index - TextCount())]);
        if (listened) {
            Announce(Child(index), known.told, now);
        }
        known.told = now;
    }
    // Focus is told after the children are compared, and only if a button still has it.
    if (focusPending_) {
        focusPending_ = false;
        const int index = FocusedIndex();
        if (listened && index >= 0) {
            QAccessibleEvent event(Child(index), QAccessible::Focus);
            Send(event);
        }
    }
}

void PanelAccessibility::Announce(QAccessibleInterface* child, const Told& before, const Told& now) {
    if (now.name != before.name) {
        QAccessibleEvent event(child, QAccessible::NameChanged);
        Send(event);
    }
    if (now.value != before.value) {
        if (child->role() == QAccessible::StaticText) {
            // AT-SPI passes a label's new text on as its description.
            QAccessibleEvent described(child, QAccessible::DescriptionChanged);
            Send(described);
            QAccessibleValueChangeEvent event(child, now.value);
            Send(event);
        } else if (child->valueInterface() != nullptr) {
            // AT-SPI passes on value changes only of what offers a number.
            QAccessibleValueChangeEvent event(child, child->valueInterface()->currentValue());
            Send(event);
        }
    }
    QAccessible::State changed;
    // Only checked and pressed are compared; the event carries just the flags that changed.
    changed.checked = now.checked != before.checked;
    changed.pressed = now.pressed != before.pressed;
    if (changed.checked || changed.pressed) {
        QAccessibleStateChangeEvent event(child, changed);
        Send(event);
    }
}

void PanelAccessibility::ScreenChanged() {
    // The old interfaces go first, since their places refer to the old screen's lists.
    DropButtons();
    order_ = router_.ShownScreen().ReadingOrder();
    texts_.assign(router_.ShownScreen().Texts().size(), Known{});
    buttons_.assign(order_.size(), Known{});
    // Baselines are taken without announcing, so the first comparison on a new screen reports only
    // what changed after it was shown.
    for (int index = 0; index < TextCount(); ++index) {
        texts_[static_cast<size_t>(index)].told = DescribeText(index);
    }
    for (size_t place = 0; place < order_.size(); ++place) {
        buttons_[place].told = Describe(order_[place]);
    }
    // ObjectReorder on the window makes assistive technology read its children again.
    if (Listened()) {
        QAccessibleEvent event(&window_, QAccessible::ObjectReorder);
        Send(event);
    }
}

void PanelAccessibility::FocusMoved(int) {
    // Told once the screen's buttons are known: the ring moves on a screen change before the
    // buttons here follow it.
    focusPending_ = true;
    // Goes through the queued comparison, so focus is told after pending child updates.
    SurfaceChanged();
}

void PanelAccessibility::DropButtons() {
    const bool listened = Listened();
    for (std::vector<Known>* children : {&texts_, &buttons_}) {
        for (Known& known : *children) {
            if (known.id == 0) {
                continue;
            }
            // ObjectDestroyed is sent before deleting, while the interface can still be found by
            // its id.
            if (listened) {
                QAccessibleEvent event(QAccessible::accessibleInterface(known.id),
                                       QAccessible::ObjectDestroyed);
                Send(event);
            }
            QAccessible::deleteAccessibleInterface(known.id);
            // Reset so Interface makes a new one if this entry is asked for again.
            known.id = 0;
        }
    }
}

PanelAccessibility::Told PanelAccessibility::Describe(int id) const {
    const ButtonRow* row = Row(id);
    if (row == nullptr) {
        return {};
    }
    // Checked is recorded for every row; only Toggle rows report it as a state.
    return {AccessibleName(*row), AccessibleValue(*row), IsChecked(*row), router_.HeldButton() == id};
}

PanelAccessibility::Told PanelAccessibility::DescribeText(int index) const {
    const ShownText* shown = Text(index);
    if (shown == nullptr) {
        return {};
    }
    // Values keep checked and pressed false, so they never send state events.
    return {shown->label ? shown->label() : QString(), shown->value ? shown->value() : QString()};
}

void PanelAccessibility::Send(QAccessibleEvent& event) {
    // The listener sees each event before Qt, which drops it while no assistive technology is
    // active.
    if (listener_) {
        listener_(event);
    }
    QAccessible::updateAccessibility(&event);
}
