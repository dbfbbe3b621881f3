#pragma once

#include "PackedPicture.h"
#include "PictureIds.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>

// Where the generated pictures live in the resources. Every picture is drawn at build time by
// tools/artwork and stored once, packed into runs (PackedPicture's file), at ":/bitmaps/<id>.packed"
// and again with twice the pixels each way at ":/bitmaps/2x/<id>.packed"; an id without a picture
// has no file.
class PanelArtwork {
public:
    static constexpr int kApplicationIconId = pictures::kAppIcon;
    // The device pixel ratios the pictures are drawn at.
    static constexpr int kLargestScale = 2;

    static QString packedPath(int id, int scale = 1);
    // Picture id at exactly that scale, as the surface draws it; none where there is no such
    // picture or its file is damaged.
    static std::optional<PackedPicture> packed(int id, int scale);
    // The scale of pictures to draw on a screen of the given device pixel ratio: the next whole
    // ratio there are pictures for, so a fractional screen gets the larger pictures, reduced.
    static int pictureScale(qreal devicePixelRatio);
    // Picture id for a screen of that device pixel ratio, packed, with the scale it is drawn at:
    // the next whole ratio there are pictures for, else 1. None when there is no such picture.
    struct ScreenPicture {
        PackedPicture packed;
        int scale;
    };
    static std::optional<ScreenPicture> packedForScreen(int id, qreal devicePixelRatio);
    // Picture id for a screen of that device pixel ratio, marked with its scale so that QPainter
    // draws it at its size in logical pixels; the one at scale 1 where there is no larger one.
    // A null image when there is no such picture.
    static QImage picture(int id, qreal devicePixelRatio);

    // The application icon in every generated size.
    static QIcon applicationIcon();
};
