#pragma once

#include "PanelArtwork.h"
#include "PictureIds.h"

#include <QPainter>
#include <QWidget>

// The title window shown instead of the main window while the panel looks for the unit.
class CTitle : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPictureId = pictures::kTitlePicture;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;
    // Rows of the picture unpacked at a time when it is painted, at scale 1.
    static constexpr int kBandRows = 32;

    explicit CTitle(QWidget* parent = nullptr);

    // Shows the window centred on the screen the panel starts on.
    void ShowCentred();
    // Hides the window and gives back its native window.
    void Dismiss();

    // Paints picture with its top left at at (logical pixels), only the bands of rows that touch
    // dirty, each unpacked in turn.
    static void PaintPicture(QPainter& painter, const PanelArtwork::ScreenPicture& picture, QPoint at,
                             const QRect& dirty);

protected:
    void paintEvent(QPaintEvent* event) override;
};
