/*
 * Gives every painted child the panel window's native window and the window's own interface as
 * parent, or null once the panel is gone.
 */
#include "PaintedChildAccessible.h"

#include "PanelAccessibility.h"

#include <QWidget>

QWindow* PaintedChildAccessible::window() const {
    return panel_ != nullptr ? panel_->window().window()->windowHandle() : nullptr;
}

QAccessibleInterface* PaintedChildAccessible::parent() const {
    return panel_ != nullptr ? QAccessible::queryAccessibleInterface(&panel_->window()) : nullptr;
}
