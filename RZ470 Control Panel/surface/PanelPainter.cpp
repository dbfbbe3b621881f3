/*
 * Turns layout places into SurfaceCanvas calls: pictures, the full-window background and its
 * redraw under one place, and labels cut to their box, with fitted labels shortened to the room
 * left before the box's right edge.
 */
#include "PanelPainter.h"

#include "PictureIds.h"
#include "SurfaceCanvas.h"

#include <QFontMetrics>

namespace {
// DrawBackground(area) redraws only the part of this picture that lies under area.
constexpr layout::Picture kBackground{pictures::kBackground, {0, 0, 1450, 424}};
}  // namespace

bool PanelPainter::DrawBitmap(int id, int x, int y, int w, int h) {
    return canvas_.drawBitmap(id, x, y, w, h);
}

void PanelPainter::DrawBackground() {
    DrawPicture(kBackground);
}

void PanelPainter::DrawBackground(const layout::Place& area) {
    canvas_.drawBitmapArea(kBackground.id, QRect(area.x, area.y, area.width, area.height));
}

void PanelPainter::DrawLabel(const QFont& font, const QColor& colour, int x, int y, const QString& text,
                             const layout::Place& box) {
    canvas_.drawText(font, colour, x, y, text, QRect(box.x, box.y, box.width, box.height));
}

QString PanelPainter::Fitted(const QFont& font, const QString& text, int room) {
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= room) {
        return text;
    }
    return metrics.elidedText(text, Qt::ElideRight, room);
}

void PanelPainter::DrawFittedLabel(const QFont& font, const QColor& colour, int x, int y, const QString& text,
                                   const layout::Place& box) {
    // Example: x 100 in a box starting at 80 and 200 wide leaves room 180, so a 190-pixel text is
    // elided.
    DrawLabel(font, colour, x, y, Fitted(font, text, box.x + box.width - x), box);
}
