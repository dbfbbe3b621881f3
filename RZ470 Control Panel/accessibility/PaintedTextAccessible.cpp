/*
 * Exposes one painted value of the shown screen by its place in the screen's text list, calling
 * the label and value callbacks afresh on each query, and reports it invalid once that place no
 * longer exists.
 */
#include "PaintedTextAccessible.h"

#include "ButtonRow.h"
#include "PanelAccessibility.h"

#include <QWidget>

bool PaintedTextAccessible::isValid() const {
    return panel_ != nullptr && panel_->Text(index_) != nullptr;
}

QString PaintedTextAccessible::text(QAccessible::Text t) const {
    const ShownText* shown = panel_ != nullptr ? panel_->Text(index_) : nullptr;
    if (shown == nullptr) {
        return {};
    }
    switch (t) {
        case QAccessible::Name:
            // An unset callback gives an empty string instead of a call through an empty function.
            return shown->label ? shown->label() : QString();
        case QAccessible::Value:
        case QAccessible::Description:
            return shown->value ? shown->value() : QString();
        default:
            return {};
    }
}

QRect PaintedTextAccessible::rect() const {
    const ShownText* shown = panel_ != nullptr ? panel_->Text(index_) : nullptr;
    if (shown == nullptr) {
        return {};
    }
    const QRect rect = shown->region.rect();
    // The region is in window coordinates and assistive technology expects screen ones, so only
    // the corner is mapped and the size is kept.
    return QRect(panel_->window().mapToGlobal(rect.topLeft()), rect.size());
}

QAccessible::State PaintedTextAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !panel_->window().isVisible();
    state.readOnly = true;
    return state;
}
