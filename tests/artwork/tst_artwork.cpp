/*
 * Checks the panel's pictures against one fixed list of ids and logical sizes. Each reference
 * bitmap must be an uncompressed 24-bit file of its listed size, with a 2x file that is not a
 * plain rescale of it, and the generator's table, the embedded packed files and PanelArtwork's
 * pictures must all agree with that list. Other tests compare pixels where the panel draws one
 * picture over another, and check the slider pictures' marks and knob index against SliderScale.
 * The application icon's sizes and the embedded font's registration, substitution and cell heights
 * are checked too, after initTestCase has registered the font.
 */
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "PanelArtwork.h"
#include "PanelFont.h"
#include "PictureTable.h"
#include "ReferencePictures.h"
#include "SliderScale.h"

namespace {
// The fields of a bitmap file's headers that say how its pixels are stored.
struct BitmapHeader {
    // Set only when the file opened, gave at least 34 bytes and began with "BM"; otherwise every
    // field keeps its zero default.
    bool valid = false;
    qint32 width = 0;
    // Kept signed as stored, because a negative height marks a top-down bitmap; callers compare
    // its absolute value.
    qint32 height = 0;
    quint16 bitsPerPixel = 0;
    // In the bitmap format, 0 means uncompressed rows, which is what picture() requires.
    quint32 compression = 0;
};

// Reads just the first 34 bytes: the 14-byte file header, then the info header's width at offset
// 18, height at 22, bits per pixel at 28 and compression at 30, all little-endian. A file that
// will not open, is shorter than 34 bytes or lacks the "BM" signature gives the default header
// with valid false.
BitmapHeader readBitmapHeader(const QString& path) {
    QFile file(path);
    BitmapHeader header;
    if (!file.open(QIODevice::ReadOnly)) {
        return header;
    }
    const QByteArray bytes = file.read(34);
    if (bytes.size() < 34 || !bytes.startsWith("BM")) {
        return header;
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    header.valid = true;
    header.width = qFromLittleEndian<qint32>(data + 18);
    header.height = qFromLittleEndian<qint32>(data + 22);
    header.bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
    header.compression = qFromLittleEndian<quint32>(data + 30);
    return header;
}

// Decodes the reference bitmap for an id. When no file exists at the path, QImage gives a null
// image, and idWithoutPictureDoesNotLoad relies on that.
QImage bitmap(int id) {
    return QImage(referencepictures::path(id));
}

// One expected picture: its id, its width and height in logical pixels at scale 1, and a role that
// only names the test row.
struct ExpectedPicture {
    int id;
    int width;
    int height;
    const char* role;
};

// Every picture the panel draws, by id, with the size the panel copies it at.
const std::vector<ExpectedPicture>& expectedPictures() {
    // Built on the first call and shared by every data function, so the size checks, the table
    // check and the resource check all read the same 65 rows.
    static const std::vector<ExpectedPicture> pictures = {
        {131, 1450, 424, "background"},
        {132, 142, 51, "menu button"},
        {133, 142, 51, "menu button pressed"},
        {271, 166, 64, "EXIT button"},
        {202, 342, 51, "wide button"},
        {170, 342, 51, "wide button pressed"},
        {134, 31, 18, "bell dim"},
        {135, 31, 18, "bell lit"},
        {136, 31, 18, "bulb dim"},
        {137, 31, 18, "bulb lit"},
        {138, 31, 18, "LED dim"},
        {139, 31, 18, "LED lit"},
        {140, 31, 18, "padlock dim"},
        {141, 31, 18, "padlock lit"},
        {163, 156, 60, "name field"},
        {143, 92, 58, "value box"},
        {168, 92, 70, "up arrow grey"},
        {169, 92, 70, "up arrow green"},
        {166, 92, 70, "down arrow grey"},
        {167, 92, 70, "down arrow green"},
        {232, 64, 20, "scale top"},
        {231, 64, 20, "scale bottom"},
        {164, 156, 60, "switch unlit"},
        {165, 156, 60, "switch ON lit"},
        {129, 156, 60, "TRIGGERED light"},
        {178, 156, 60, "TRIGGERED dark"},
        {144, 64, 158, "LED slider track"},
        {145, 59, 26, "LED slider knob"},
        {225, 53, 281, "system slider track"},
        {226, 53, 27, "system slider knob"},
        {281, 89, 144, "grouping panel closed"},
        {280, 359, 149, "grouping panel opened"},
        {273, 89, 217, "trigger panel closed"},
        {274, 359, 223, "trigger panel opened"},
        {278, 246, 50, "CLEAR button"},
        {182, 87, 49, "step down"},
        {183, 87, 49, "step down pressed"},
        {184, 87, 49, "step up"},
        {185, 87, 49, "step up pressed"},
        {200, 132, 46, "number field opened"},
        {284, 72, 45, "number field closed"},
        {173, 153, 67, "mode switch dark"},
        {174, 153, 67, "mode switch ON lit"},
        {282, 790, 312, "alarms frame"},
        {152, 101, 107, "Max Temp"},
        {153, 101, 107, "Max Temp lit"},
        {154, 101, 107, "Min Temp"},
        {155, 101, 107, "Min Temp lit"},
        {148, 101, 107, "LED Module Fail"},
        {149, 101, 107, "LED Module Fail lit"},
        {150, 101, 107, "Light Guide Not Present"},
        {151, 101, 107, "Light Guide Not Present lit"},
        {146, 101, 107, "Comms Error"},
        {147, 101, 107, "Comms Error lit"},
        {213, 101, 107, "Watchdog Timeout"},
        {214, 101, 107, "Watchdog Timeout lit"},
        {156, 101, 107, "NVM Fail"},
        {210, 101, 107, "NVM Fail lit"},
        {211, 101, 107, "System Performance"},
        {212, 101, 107, "System Performance lit"},
        {199, 408, 312, "maintenance frame"},
        {230, 370, 162, "error list frame"},
        {221, 144, 45, "value frame"},
        {223, 403, 203, "warning popup"},
        {130, 800, 480, "title picture"},
    };
    return pictures;
}
}  // namespace

class TestArtwork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void picture_data();
    void picture();
    void pictureScaleForScreens_data();
    void pictureScaleForScreens();
    void tableHoldsExactlyThePanelsPictures();
    void panelHoldsEachPictureOnceAndPacked();
    void idWithoutPictureDoesNotLoad_data();
    void idWithoutPictureDoesNotLoad();
    void pairedPicturesDiffer_data();
    void pairedPicturesDiffer();
    void blankFieldMatchesItsPanel_data();
    void blankFieldMatchesItsPanel();
    void statusIconsBlendIntoStatusStrip_data();
    void statusIconsBlendIntoStatusStrip();
    void sliderScaleOnSharedRows_data();
    void sliderScaleOnSharedRows();
    void applicationIconHasSeveralSizes();
    void applicationIconPixmapsAreNeverEnlarged_data();
    void applicationIconPixmapsAreNeverEnlarged();
    void embeddedFontRegistersOnce();
    void faceNameMapsOntoEmbeddedFont();
    void panelFontCellHeights_data();
    void panelFontCellHeights();
};

// Both font calls must report success before any test runs. The face-name test and the font rows
// depend on the font being registered and substituted first.
void TestArtwork::initTestCase() {
    QVERIFY(PanelFont::registerEmbeddedFont() >= 0);
    QVERIFY(PanelFont::substituteFaceName());
}

// One row per listed picture, named by id and role, so a failure names the picture at fault.
void TestArtwork::picture_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    for (const ExpectedPicture& picture : expectedPictures()) {
        QTest::addRow("%d %s", picture.id, picture.role)
            << picture.id << QSize(picture.width, picture.height);
    }
}

// For one id, requires the same size from the bitmap header, the decoded image, the generator's
// table row and, doubled, the 2x bitmap. It then checks that PanelArtwork::picture returns the
// reference pixels at each scale.
void TestArtwork::picture() {
    QFETCH(int, id);
    QFETCH(QSize, size);
    const QString path = referencepictures::path(id);

    const BitmapHeader header = readBitmapHeader(path);
    QVERIFY2(header.valid, qPrintable(path + QStringLiteral(" is not a bitmap resource")));
    // Only uncompressed 24-bit files pass. 24 bits per pixel carry no alpha, and the
    // hasAlphaChannel check below repeats that on the decoded image.
    QCOMPARE(header.bitsPerPixel, quint16(24));
    QCOMPARE(header.compression, quint32(0));
    // qAbs lets top-down files pass: a header of 142 × -51 matches the menu button's 142 × 51.
    QCOMPARE(QSize(header.width, qAbs(header.height)), size);

    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QVERIFY(!image.hasAlphaChannel());

    // The generator's row must exist and carry the same size, so the table cannot disagree with
    // the files.
    const artwork::PictureRow* row = artwork::findPicture(id);
    QVERIFY(row);
    QCOMPARE(QSize(row->width, row->height), size);

    // The same picture for screens of pixel ratio 2: twice the pixels each way, and not merely
    // the small one enlarged.
    const QString doubledPath = referencepictures::path(id, 2);
    const BitmapHeader doubled = readBitmapHeader(doubledPath);
    QVERIFY2(doubled.valid, qPrintable(doubledPath + QStringLiteral(" is not a bitmap resource")));
    QCOMPARE(doubled.bitsPerPixel, quint16(24));
    QCOMPARE(doubled.compression, quint32(0));
    // Doubled both ways: for the 1450 × 424 background, the file must be 2900 × 848.
    QCOMPARE(QSize(doubled.width, qAbs(doubled.height)), size * 2);
    const QImage large(doubledPath);
    // Both sides are converted to RGB32 so that only pixels are compared. The check fails when the
    // 2x file equals the 1x picture scaled with Qt's default, unsmoothed scaling.
    QVERIFY2(image.convertToFormat(QImage::Format_RGB32).scaled(size * 2) !=
                 large.convertToFormat(QImage::Format_RGB32),
             "the 2x picture is the small one enlarged");

    // What the panel's dialogs and sliders draw: the packed picture, marked with its scale.
    for (const int scale : {1, 2}) {
        // The returned image must carry the scale as its device pixel ratio, so a painter draws it
        // at its logical size. Its pixels must equal the reference for that scale.
        const QImage shown = PanelArtwork::picture(id, scale);
        QCOMPARE(shown.devicePixelRatio(), qreal(scale));
        QVERIFY(shown.convertToFormat(QImage::Format_RGB32) ==
                (scale == 1 ? image : large).convertToFormat(QImage::Format_RGB32));
    }
}

// In these rows, any ratio above 1 takes the 2x pictures, 1 and below take the 1x ones, and
// nothing goes above 2.
void TestArtwork::pictureScaleForScreens_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("scale");
    QTest::newRow("1") << 1.0 << 1;
    QTest::newRow("1.25 takes the larger pictures, reduced") << 1.25 << 2;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2") << 2.0 << 2;
    QTest::newRow("3 has no larger pictures than 2") << 3.0 << 2;
    QTest::newRow("below 1") << 0.5 << 1;
}

void TestArtwork::pictureScaleForScreens() {
    QFETCH(qreal, ratio);
    QFETCH(int, scale);
    QCOMPARE(PanelArtwork::pictureScale(ratio), scale);
}

// A picture added to the generator's table but not listed above would go untested.
void TestArtwork::tableHoldsExactlyThePanelsPictures() {
    QList<int> drawn;
    for (const artwork::PictureRow& row : artwork::pictureTable()) {
        // Icon rows have no entry in the expected list, so only the drawn pictures are collected.
        if (!row.isIcon()) {
            drawn.append(row.id);
        }
    }
    QList<int> listed;
    for (const ExpectedPicture& picture : expectedPictures()) {
        listed.append(picture.id);
    }
    // Both lists are sorted, so order does not matter. Duplicates still count, so an id that
    // appears twice on one side fails the comparison.
    std::sort(drawn.begin(), drawn.end());
    std::sort(listed.begin(), listed.end());
    QCOMPARE(drawn, listed);
}

// The bitmaps are the tests' reference alone; the panel keeps only the packed files.
void TestArtwork::panelHoldsEachPictureOnceAndPacked() {
    QStringList held;
    // Walks every file under :/bitmaps, subdirectories included, so an extra file anywhere there
    // fails the comparison.
    QDirIterator files(QStringLiteral(":/bitmaps"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        held.append(files.next());
    }
    QStringList expected;
    for (const ExpectedPicture& picture : expectedPictures()) {
        // Each picture must be held exactly twice, once per scale: 65 listed pictures give 130
        // expected paths.
        expected << PanelArtwork::packedPath(picture.id, 1) << PanelArtwork::packedPath(picture.id, 2);
    }
    held.sort();
    expected.sort();
    QCOMPARE(held, expected);
}

// Ids with no picture: zero, the application icon's id, gaps in the numbering such as 11 and 157,
// and 999, which is above every listed id.
void TestArtwork::idWithoutPictureDoesNotLoad_data() {
    QTest::addColumn<int>("id");
    QTest::newRow("zero") << 0;
    QTest::newRow("application icon is not a bitmap") << 267;
    QTest::newRow("unused 11") << 11;
    QTest::newRow("between pictures 157") << 157;
    QTest::newRow("unknown 999") << 999;
}

void TestArtwork::idWithoutPictureDoesNotLoad() {
    QFETCH(int, id);
    // Every route must fail alike: no reference file, a null QImage, no packed data, and a null
    // picture at both scales.
    QVERIFY(!QFile::exists(referencepictures::path(id)));
    QVERIFY(bitmap(id).isNull());
    QVERIFY(!PanelArtwork::packed(id, 1));
    QVERIFY(PanelArtwork::picture(id, 1).isNull());
    QVERIFY(PanelArtwork::picture(id, 2).isNull());
}

// Pairs that must not be identical: each control's two states, plus look-alikes with different
// meanings, such as the two arrow directions or the two scale ends.
void TestArtwork::pairedPicturesDiffer_data() {
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("other");
    const struct {
        int normal;
        int other;
        const char* role;
    } pairs[] = {
        {132, 133, "menu button"},
        {202, 170, "wide button"},
        {168, 169, "up arrow"},
        {166, 167, "down arrow"},
        {182, 183, "step down"},
        {184, 185, "step up"},
        {164, 165, "switch"},
        {129, 178, "TRIGGERED"},
        {173, 174, "mode switch"},
        {134, 135, "bell"},
        {136, 137, "bulb"},
        {138, 139, "LED"},
        {140, 141, "padlock"},
        {152, 153, "Max Temp"},
        {154, 155, "Min Temp"},
        {148, 149, "LED Module Fail"},
        {150, 151, "Light Guide"},
        {146, 147, "Comms Error"},
        {213, 214, "Watchdog"},
        {156, 210, "NVM Fail"},
        {211, 212, "System Performance"},
        {281, 280, "grouping panel"},
        {273, 274, "trigger panel"},
        {168, 166, "arrow direction"},
        {182, 184, "step direction"},
        {152, 154, "temperature tiles"},
        {232, 231, "scale ends"},
    };
    for (const auto& pair : pairs) {
        QTest::addRow("%s %d/%d", pair.role, pair.normal, pair.other) << pair.normal << pair.other;
    }
}

void TestArtwork::pairedPicturesDiffer() {
    QFETCH(int, normal);
    QFETCH(int, other);
    const QImage first = bitmap(normal);
    const QImage second = bitmap(other);
    QVERIFY(!first.isNull() && !second.isNull());
    // Any pixel difference passes. This only rules out one picture being a copy of its partner.
    QVERIFY(first != second);
}

// Blanking a number field redraws it with the blank picture: it must look like the panel's own
// field, or a seam would show after every edit.
void TestArtwork::blankFieldMatchesItsPanel_data() {
    // at is the field's top-left inside the panel picture. Closed panels use the small field 284
    // and opened ones field 200, and each trigger panel has two field places.
    QTest::addColumn<int>("blank");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("grouping closed") << 284 << 281 << QPoint(8, 83);
    QTest::newRow("trigger closed timeout") << 284 << 273 << QPoint(8, 83);
    QTest::newRow("trigger closed sequence") << 284 << 273 << QPoint(8, 156);
    QTest::newRow("grouping opened") << 200 << 280 << QPoint(20, 88);
    QTest::newRow("trigger opened timeout") << 200 << 274 << QPoint(20, 88);
    QTest::newRow("trigger opened sequence") << 200 << 274 << QPoint(20, 162);
}

void TestArtwork::blankFieldMatchesItsPanel() {
    QFETCH(int, blank);
    QFETCH(int, panel);
    QFETCH(QPoint, at);
    const QImage field = bitmap(blank);
    const QImage panelImage = bitmap(panel);
    QVERIFY(!field.isNull() && !panelImage.isNull());
    // The panel's pixels under the field, cut to the field's size, must equal the field exactly.
    // For the closed grouping panel, that is the 72 × 45 rectangle at (8, 83).
    QCOMPARE(panelImage.copy(QRect(at, field.size())), field);
}

// Icons are copied onto the status strip without transparency, so their ground is the strip's.
void TestArtwork::statusIconsBlendIntoStatusStrip_data() {
    // x is the icon's left column in the background picture; the icons sit against the
    // background's top row.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("x");
    for (int id : {140, 141}) {
        QTest::addRow("padlock %d", id) << id << 20;
    }
    for (int id : {136, 137}) {
        QTest::addRow("bulb %d", id) << id << 433;
    }
    for (int id : {134, 135}) {
        QTest::addRow("bell %d", id) << id << 846;
    }
    for (int id : {138, 139}) {
        QTest::addRow("LED %d", id) << id << 1259;
    }
}

void TestArtwork::statusIconsBlendIntoStatusStrip() {
    QFETCH(int, id);
    QFETCH(int, x);
    const QImage icon = bitmap(id);
    const QImage background = bitmap(131);
    // Only the four corner pixels of the 31 × 18 icon are compared with the background beneath
    // them. For the bulb, corner (30, 17) is checked against background pixel (463, 17).
    for (const QPoint corner : {QPoint(0, 0), QPoint(30, 0), QPoint(0, 17), QPoint(30, 17)}) {
        QCOMPARE(icon.pixel(corner), background.pixel(corner + QPoint(x, 0)));
    }
}

// The slider moves its knob by the scale's rows, so the pictures have to draw them there.
void TestArtwork::sliderScaleOnSharedRows_data() {
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("knob");
    QTest::newRow("LED slider") << 144 << 145;
    QTest::newRow("unit-setting slider") << 225 << 226;
}

void TestArtwork::sliderScaleOnSharedRows() {
    QFETCH(int, track);
    QFETCH(int, knob);
    const QImage trackImage = bitmap(track);
    const QImage knobImage = bitmap(knob);
    QVERIFY(!trackImage.isNull() && !knobImage.isNull());

    // A mark is a run of light pixels across the dark plate; minor marks are one row, major two.
    QList<int> expectedMarks;
    // mark % middle is zero at marks 0, middle and 2 × middle, and those marks get a second row.
    // With 11 marks, middle is 5, so marks 0, 5 and 10 take two rows and the rest one.
    const int middle = (SliderScale::kMarkCount - 1) / 2;
    for (int mark = 0; mark < SliderScale::kMarkCount; ++mark) {
        const int row = SliderScale::MarkRow(trackImage.height(), mark);
        expectedMarks << row;
        if (mark % middle == 0) {
            expectedMarks << row + 1;
        }
    }
    QList<int> markRows;
    // Finds, for each row, the longest run of pixels brighter than grey level 80; a run of 7 or
    // more makes it a mark row. The list must equal the expected rows in order, so a stray light
    // row or a missing mark fails.
    for (int y = 0; y < trackImage.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < trackImage.width(); ++x) {
            run = qGray(trackImage.pixel(x, y)) > 80 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= 7) {
            markRows << y;
        }
    }
    QCOMPARE(markRows, expectedMarks);

    QList<int> indexRows;
    for (int y = 0; y < knobImage.height(); ++y) {
        // The knob's index is read down its middle column. A row counts when green exceeds both
        // red and blue by more than 100, and exactly the two rows from kKnobIndexRow may count.
        const QColor colour = knobImage.pixelColor(knobImage.width() / 2, y);
        if (colour.green() > colour.red() + 100 && colour.green() > colour.blue() + 100) {
            indexRows << y;
        }
    }
    QCOMPARE(indexRows, (QList<int>{SliderScale::kKnobIndexRow, SliderScale::kKnobIndexRow + 1}));
}

void TestArtwork::applicationIconHasSeveralSizes() {
    const QIcon icon = PanelArtwork::applicationIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // Each of these four sizes must be present; other sizes may be present as well.
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}) {
        QVERIFY2(sizes.contains(size), qPrintable(QStringLiteral("no %1 px icon").arg(size.width())));
    }
}

// asked and ratio go to QIcon::pixmap; pixels and pixelRatio are the pixmap's expected pixel size
// and device pixel ratio.
void TestArtwork::applicationIconPixmapsAreNeverEnlarged_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("pixelRatio");
    QTest::newRow("a size it has") << QSize(32, 32) << 1.0 << QSize(32, 32) << 1.0;
    QTest::newRow("between two sizes: the larger, made smaller")
        << QSize(20, 20) << 1.0 << QSize(20, 20) << 1.0;
    QTest::newRow("larger than the largest: the largest as it is")
        << QSize(512, 512) << 1.0 << QSize(256, 256) << 1.0;
    QTest::newRow("at ratio 2: twice the pixels") << QSize(16, 16) << 2.0 << QSize(32, 32) << 2.0;
    // Qt gives a pixmap smaller than asked for the ratio it makes up.
    QTest::newRow("at ratio 2, past the largest") << QSize(256, 256) << 2.0 << QSize(256, 256) << 1.0;
}

void TestArtwork::applicationIconPixmapsAreNeverEnlarged() {
    QFETCH(QSize, asked);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    QFETCH(qreal, pixelRatio);
    const QPixmap pixmap = PanelArtwork::applicationIcon().pixmap(asked, ratio);
    QCOMPARE(pixmap.size(), pixels);
    QCOMPARE(pixmap.devicePixelRatio(), pixelRatio);
}

// A second registration must return the first id, and the family it registers is PT Sans.
void TestArtwork::embeddedFontRegistersOnce() {
    const int id = PanelFont::registerEmbeddedFont();
    QVERIFY(id >= 0);
    QCOMPARE(PanelFont::registeredFamily(), QStringLiteral("PT Sans"));
    QCOMPARE(PanelFont::registerEmbeddedFont(), id);
}

// A bold font asked for by the panel's face name must resolve to the registered family and stay
// bold.
void TestArtwork::faceNameMapsOntoEmbeddedFont() {
    QFont font(QString::fromLatin1(PanelFont::kFaceName));
    font.setBold(true);
    QCOMPARE(QFontInfo(font).family(), PanelFont::registeredFamily());
    QVERIFY(QFontInfo(font).bold());
}

void TestArtwork::panelFontCellHeights_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("expected");
    // expected is the ascent plus descent each font should have. It can fall below the cell when
    // no pixel size fills the cell exactly.
    const PanelFont::Fonts fonts = PanelFont::createPanelFonts();
    // PT Sans Bold has no pixel size with a 16 px cell: 12 px gives 15, 13 px gives 17.
    QTest::newRow("FontSmall") << fonts.small << int(PanelFont::kSmallCell) << 15;
    QTest::newRow("FontMedium") << fonts.medium << int(PanelFont::kMediumCell) << 20;
    QTest::newRow("FontLarge") << fonts.large << int(PanelFont::kLargeCell) << 24;
    // Nor for 30, the error popup's font: 23 px gives 29, 24 px gives 31.
    QTest::newRow("error popup") << PanelFont::withCellHeight(30) << 30 << 29;
}

void TestArtwork::panelFontCellHeights() {
    QFETCH(QFont, font);
    QFETCH(int, cell);
    QFETCH(int, expected);
    // Each font must be the largest pixel size that fits its cell. The small font gives 15 for its
    // 16 px cell, while one pixel more gives 17 and would overflow.
    QCOMPARE(QFontInfo(font).family(), PanelFont::registeredFamily());
    QCOMPARE(font.weight(), QFont::Bold);
    const QFontMetrics metrics(font);
    QCOMPARE(metrics.ascent() + metrics.descent(), expected);

    // The largest size that fits: one pixel more would overflow the cell.
    font.setPixelSize(font.pixelSize() + 1);
    const QFontMetrics larger(font);
    QVERIFY(larger.ascent() + larger.descent() > cell);
}

// Generates main, which creates the application object and runs the private slots in declaration
// order.
QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
