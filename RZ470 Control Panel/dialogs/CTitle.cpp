#include "CTitle.h"

#include "PanelArtwork.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <optional>

CTitle::CTitle(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    // A thin edge around the picture, as a static frame would draw.
    setFixedSize(kWidth + 2, kHeight + 2);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTitle::ShowCentred() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - rect().center());
    }
    show();
}

void CTitle::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(96, 96, 96));
    const std::optional<PanelArtwork::ScreenPicture> picture =
        PanelArtwork::packedForScreen(kPictureId, devicePixelRatioF());
    if (!picture) {
        painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
        return;
    }
    PaintPicture(painter, *picture, QPoint(1, 1), event->rect());
}

void CTitle::PaintPicture(QPainter& painter, const PanelArtwork::ScreenPicture& picture, QPoint at,
                          const QRect& dirty) {
    // Unpacked a band at a time: the whole title picture unpacked would be 1.5 MB more at the
    // panel's peak (four times that at ratio 2), held for one paint.
    const int scale = picture.scale;
    const QSize pixels = picture.packed.size();
    const int bandRows = kBandRows * scale;
    QImage band(pixels.width(), std::min(bandRows, pixels.height()), QImage::Format_RGB32);
    for (int top = 0; top < pixels.height(); top += bandRows) {
        const int rows = std::min(bandRows, pixels.height() - top);
        const QRectF target(QPointF(at) + QPointF(0, qreal(top) / scale),
                            QSizeF(qreal(pixels.width()) / scale, qreal(rows) / scale));
        if (!dirty.intersects(target.toAlignedRect())) {
            continue;
        }
        picture.packed.DrawInto(band, QPoint(0, 0), QRect(0, top, pixels.width(), rows));
        painter.drawImage(target, band, QRectF(0, 0, pixels.width(), rows));
    }
}

void CTitle::Dismiss() {
    hide();
    // The title shows once a run: its window and the pixels the window system keeps for it (1.5 MB,
    // four times that at ratio 2) are given back now, before the main window is restored and takes
    // its own. Showing it again makes a new window.
    destroy();
}
