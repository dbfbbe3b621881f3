/*
 * Gives the marked window a dialog interface whose children are the panel's painted children
 * first, then the child widgets Qt knows, whose indexes are shifted past the painted ones. The
 * panel is looked up as a direct child on each call, so a window without one behaves as a plain
 * widget.
 */
#include "PanelAccessible.h"

#include "PanelAccessibility.h"

#include <QWidget>

PanelAccessible::PanelAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

PanelAccessibility* PanelAccessible::Panel() const {
    return widget()->findChild<PanelAccessibility*>(QString(), Qt::FindDirectChildrenOnly);
}

int PanelAccessible::PaintedCount() const {
    const PanelAccessibility* panel = Panel();
    return panel != nullptr ? panel->ChildCount() : 0;
}

int PanelAccessible::childCount() const {
    // With 5 painted children and 2 widgets, indexes 5 and 6 are widgets 0 and 1.
    return PaintedCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* PanelAccessible::child(int index) const {
    const int painted = PaintedCount();
    // Panel() is only dereferenced when painted is above 0, which needs a panel; otherwise every
    // index goes to the widgets.
    if (index < 0) {
        return nullptr;
    }
    return index < painted ? Panel()->Child(index) : QAccessibleWidget::child(index - painted);
}

int PanelAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (const PanelAccessibility* panel = Panel()) {
        const int index = panel->IndexOf(child);
        if (index >= 0) {
            return index;
        }
    }
    // Painted children are searched first; a widget's own index is shifted past them.
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    return widgetIndex < 0 ? -1 : PaintedCount() + widgetIndex;
}

QAccessibleInterface* PanelAccessible::childAt(int x, int y) const {
    // The real child widgets lie over the painting.
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface* onWidget = QAccessibleWidget::child(i);
        if (onWidget != nullptr && !onWidget->state().invisible && onWidget->rect().contains(x, y)) {
            return onWidget;
        }
    }
    PanelAccessibility* panel = Panel();
    if (panel == nullptr) {
        return nullptr;
    }
    // The panel looks points up in window coordinates, while assistive technology passes screen
    // ones.
    const int index = panel->IndexAt(widget()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? panel->Child(index) : nullptr;
}

QAccessibleInterface* PanelAccessible::focusChild() const {
    if (PanelAccessibility* panel = Panel()) {
        // The ring's button wins over Qt's focus child only while FocusedIndex reports it.
        const int index = panel->FocusedIndex();
        if (index >= 0) {
            return panel->Child(index);
        }
    }
    return QAccessibleWidget::focusChild();
}
