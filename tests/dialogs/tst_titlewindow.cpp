/*
 * Verifies that CTitle::PaintPicture draws a packed picture band by band. A gradient of distinct
 * pixels is painted onto a canvas filled with a marker colour. Each pixel must then either match
 * the picture at its offset or keep the marker, depending on whether its band meets the dirty
 * rectangle. A second test grabs the real window and compares its inner area with the title
 * artwork.
 */
#include "CTitle.h"
#include "PanelArtwork.h"

#include <QtTest>

namespace {

// Every canvas starts in this colour, and a pixel still holding it counts as untouched.
const QColor kUntouched(1, 2, 3);

// A picture of distinct rows and columns, so that a band drawn from the wrong rows shows.
PanelArtwork::ScreenPicture Gradient(QSize pixels, int scale) {
    QImage image(pixels, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Red follows the column and green the row, so a band drawn from the wrong rows or
            // shifted sideways differs. For example, pixel (300, 10) is (44, 10, 44), with blue
            // (42 + 2) % 256.
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 7 + y / 5) % 256));
        }
    }
    return {PackedPicture::Pack(image).value(), scale};
}

// What PaintPicture leaves on a canvas of the given logical size at the picture's scale.
QImage Painted(const PanelArtwork::ScreenPicture& picture, QSize logical, QPoint at, QRect dirty) {
    // The canvas holds logical size times scale physical pixels, and the device pixel ratio lets
    // PaintPicture work in logical coordinates. The ratio is set back to 1 after painting so the
    // result is read as plain pixels.
    QImage canvas(logical * picture.scale, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(picture.scale);
    canvas.fill(kUntouched);
    QPainter painter(&canvas);
    CTitle::PaintPicture(painter, picture, at, dirty);
    painter.end();
    canvas.setDevicePixelRatio(1);
    return canvas;
}

}  // namespace

class TitleWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The picture comes out whole and in place whatever band its rows fall in, the last band
    // short or not; only bands that touch the part to paint are drawn.
    void paintsInBands_data() {
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QRect>("dirty");

        const QSize title(CTitle::kWidth, CTitle::kHeight);
        // 37 wide and two full bands plus 5 rows tall, so the last band is only 5 rows.
        const QSize shortLast(37, 2 * CTitle::kBandRows + 5);
        QTest::newRow("title, ratio 1, whole") << title << 1 << QRect(0, 0, 802, 482);
        QTest::newRow("title, ratio 2, whole") << title << 2 << QRect(0, 0, 802, 482);
        QTest::newRow("short last band, ratio 1") << shortLast << 1 << QRect(0, 0, 39, 100);
        QTest::newRow("short last band, ratio 2") << shortLast << 2 << QRect(0, 0, 39, 100);
        QTest::newRow("a strip across a band edge") << title << 2 << QRect(0, 30, 802, 4);
        // An empty dirty rectangle meets no band, so the whole canvas must keep the marker colour.
        QTest::newRow("nothing to paint") << title << 1 << QRect();
    }
    void paintsInBands() {
        QFETCH(QSize, logical);
        QFETCH(int, scale);
        QFETCH(QRect, dirty);
        const PanelArtwork::ScreenPicture picture = Gradient(logical * scale, scale);
        const QPoint at(1, 1);
        // Two extra logical pixels with the picture at (1, 1) leave a one-pixel margin all round,
        // which must stay untouched.
        const QImage canvas = Painted(picture, logical + QSize(2, 2), at, dirty);
        const QImage whole = picture.packed.Unpack();

        const QRect placed(at * scale, logical * scale);
        QRect wanted;
        // Rebuilds the expected area from bands of kBandRows logical rows from the picture's top,
        // the last one cut to what remains; each band meeting dirty is added in physical pixels.
        // With the short picture at scale 2, the third band starts at logical row 1 + 2 ×
        // kBandRows, is 5 rows high, and covers 10 physical rows.
        for (int top = 0; top < logical.height(); top += CTitle::kBandRows) {
            const QRect band(at.x(), at.y() + top, logical.width(), std::min(CTitle::kBandRows, logical.height() - top));
            if (band.intersects(dirty)) {
                wanted |= QRect(band.topLeft() * scale, band.size() * scale);
            }
        }
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb expected = wanted.contains(x, y) ? whole.pixel(QPoint(x, y) - placed.topLeft())
                                                            : kUntouched.rgb();
                if (canvas.pixel(x, y) != expected) {
                    // Stops at the first wrong pixel and reports both colours in hex.
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(canvas.pixel(x, y), 0, 16)
                                         .arg(expected, 0, 16)));
                }
            }
        }
    }

    // The window itself: its edge, then the title picture as the resources hold it.
    void windowShowsTheTitlePicture() {
        CTitle title;
        const QImage shot = title.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grab adds a one-pixel gray edge on every side around the picture at scale 1; the
        // top-left and bottom-right corners are checked.
        QCOMPARE(shot.size(), QSize(CTitle::kWidth + 2, CTitle::kHeight + 2));
        QCOMPARE(QColor(shot.pixel(0, 0)), QColor(96, 96, 96));
        QCOMPARE(QColor(shot.pixel(CTitle::kWidth + 1, CTitle::kHeight + 1)), QColor(96, 96, 96));
        const QImage picture = PanelArtwork::picture(CTitle::kPictureId, 1).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!picture.isNull());
        QVERIFY(shot.copy(1, 1, CTitle::kWidth, CTitle::kHeight) == picture);
    }
};

QTEST_MAIN(TitleWindowTest)
#include "tst_titlewindow.moc"
