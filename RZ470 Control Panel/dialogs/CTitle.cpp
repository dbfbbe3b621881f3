#include "CTitle.h"

#include "PanelArtwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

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

void CTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(96, 96, 96));
    const QImage picture = PanelArtwork::picture(kPictureId, devicePixelRatioF());
    if (picture.isNull()) {
        painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
        return;
    }
    painter.drawImage(QPoint(1, 1), picture);
}

void CTitle::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The title shows once a run: its window and the pixels the window system keeps for it (1.5 MB,
    // four times that at ratio 2) are given back rather than held while the panel runs. After the
    // hide has finished; showing it again makes a new window.
    QTimer::singleShot(0, this, [this] {
        if (isHidden()) {
            destroy();
        }
    });
}
