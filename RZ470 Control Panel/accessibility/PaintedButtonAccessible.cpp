/*
 * Answers assistive technology's questions about one painted button by asking the panel for the
 * button's current table row on every call, so nothing is cached and a button that leaves the
 * shown screen reads as invalid. Its actions go through the panel's queued press, and the value
 * interface is offered only while the value text starts with a number.
 */
#include "PaintedButtonAccessible.h"

#include "ButtonRow.h"
#include "PanelAccessibility.h"

#include <QRegularExpression>
#include <QWidget>

bool PaintedButtonAccessible::isValid() const {
    return panel_ != nullptr && panel_->Row(id_) != nullptr;
}

QString PaintedButtonAccessible::text(QAccessible::Text t) const {
    const ButtonRow* row = panel_ != nullptr ? panel_->Row(id_) : nullptr;
    if (row == nullptr) {
        return {};
    }
    switch (t) {
        case QAccessible::Name:
            return AccessibleName(*row);
        case QAccessible::Value:
            return AccessibleValue(*row);
        default:
            return {};
    }
}

QRect PaintedButtonAccessible::rect() const {
    return panel_ != nullptr ? panel_->ScreenRect(id_) : QRect();
}

QAccessible::Role PaintedButtonAccessible::role() const {
    const ButtonRow* row = panel_ != nullptr ? panel_->Row(id_) : nullptr;
    // Only rows whose access role is Toggle become check boxes; a missing row falls back to
    // Button.
    return row != nullptr && row->access.role == ButtonAccess::Role::Toggle ? QAccessible::CheckBox
                                                                            : QAccessible::Button;
}

QAccessible::State PaintedButtonAccessible::state() const {
    if (panel_ == nullptr) {
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }
    return panel_->State(id_);
}

void* PaintedButtonAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    // Number() parses the text on each call, so the value interface comes and goes as the text
    // changes: "42.5 bar" gives 42.5, "off" gives nothing and so no interface.
    if (type == QAccessible::ValueInterface && Number().isValid()) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return nullptr;
}

QStringList PaintedButtonAccessible::actionNames() const {
    // Both names lead to the same press, since a switch flips by being pressed.
    if (role() == QAccessible::CheckBox) {
        return {pressAction(), toggleAction()};
    }
    return {pressAction()};
}

void PaintedButtonAccessible::doAction(const QString& actionName) {
    // An unknown action name is ignored rather than pressing the button.
    if (panel_ != nullptr && actionNames().contains(actionName)) {
        panel_->Press(id_);
    }
}

QStringList PaintedButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    return actionNames().contains(actionName) ? QStringList{QStringLiteral("Space")} : QStringList{};
}

QVariant PaintedButtonAccessible::currentValue() const {
    return Number();
}

QVariant PaintedButtonAccessible::Number() const {
    // A leading sign or dot does not match: "-3" and ".5" give no number.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\d+(\\.\\d+)?"));
    const QRegularExpressionMatch match = leadingNumber.match(text(QAccessible::Value));
    return match.hasMatch() ? QVariant(match.captured().toDouble()) : QVariant();
}
