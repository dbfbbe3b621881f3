#pragma once

#include <QCursor>
#include <QWidget>

#include <optional>

// What a picture control's SetCursor does: keeps cursor as the control's m_cursor and shows it
// while the pointer is over the control; with none, the cursor of what lies beneath shows.
inline void SetControlCursor(QWidget& control, std::optional<QCursor>& kept, std::optional<QCursor> cursor) {
    kept = std::move(cursor);
    if (kept) {
        control.setCursor(*kept);
    } else {
        control.unsetCursor();
    }
}
