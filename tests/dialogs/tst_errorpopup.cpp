/*
 * Checks the error popup against its reference picture. Each warning code is drawn into a fresh
 * popup, grabbed, and compared pixel by pixel with the bare picture, so only the painted text
 * shows as a difference. One table test requires every changed pixel to lie inside an expected
 * text cell, each line to start where its cell does, and each line to hold pure white. Other tests
 * cover the window flags and size, which clicks and keys close the popup, and a reused popup
 * redrawing for the code last set. initTestCase registers the panel font first, which the glyph
 * positions depend on.
 */
#include "CError.h"
#include "PanelFont.h"
#include "ReferencePictures.h"

#include <QtTest>

namespace {

// What the popup paints over its picture: the pixels that differ from the bare picture.
struct Painted {
    QImage shown;
    // The reference picture alone, in the same RGB32 format as the grab; a pixel equal in both
    // carries no text.
    QImage background;

    bool differs(int x, int y) const { return shown.pixel(x, y) != background.pixel(x, y); }
};

// Builds a new popup on each call, so nothing drawn for an earlier code can remain. The code is
// set before the grab, which paints with it.
Painted paint(uint8_t code) {
    CError popup;
    popup.m_messageCode = code;
    Painted painted;
    painted.shown = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
    painted.background =
        QImage(referencepictures::path(CError::kPictureId)).convertToFormat(QImage::Format_RGB32);
    return painted;
}

}  // namespace

class ErrorPopupTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The picture must already be kWidth by kHeight, because paint()
    // compares it with the grab at the same coordinates.
    void initTestCase() {
        QVERIFY(PanelFont::registerEmbeddedFont() >= 0);
        QVERIFY(PanelFont::substituteFaceName());
        const QImage background(referencepictures::path(CError::kPictureId));
        QCOMPARE(background.size(), QSize(CError::kWidth, CError::kHeight));
    }

    void isFramelessModalPictureSizedPopup() {
        CError popup;
        QVERIFY(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(popup.isModal());
        // A literal size rather than kWidth and kHeight, so a change to those constants also fails
        // here.
        QCOMPARE(popup.size(), QSize(403, 203));
    }

    // Lines given by the top left of their text cells. The lines of code 0 are 25 pixels apart,
    // so a line's own rows are the first 25 of its cell.
    void writesTheWarningOfItsCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<QPoint>>("lines");

        QTest::newRow("0: alarm, three lines") << 0 << QList<QPoint>{{85, 35}, {66, 60}, {160, 85}};
        QTest::newRow("1: light guide, one line") << 1 << QList<QPoint>{{60, 35}};
        // Codes 7 and 255 (the top of the uint8_t range) expect no text at all. Their cell list is
        // empty, so any pixel that differs from the picture fails.
        QTest::newRow("7: picture alone") << 7 << QList<QPoint>{};
        QTest::newRow("255: picture alone") << 255 << QList<QPoint>{};
    }

    void writesTheWarningOfItsCode() {
        QFETCH(int, code);
        QFETCH(QList<QPoint>, lines);

        const Painted painted = paint(static_cast<uint8_t>(code));
        QCOMPARE(painted.shown.size(), painted.background.size());

        // A cell has no right edge here: only its left side, with one pixel of slack, and its
        // kFontCellHeight rows bound a painted pixel.
        const auto inSomeCell = [&lines](int x, int y) {
            for (const QPoint& line : lines) {
                // A glyph may start a pixel before the cell's left edge.
                if (x >= line.x() - 1 && y >= line.y() && y < line.y() + CError::kFontCellHeight) {
                    return true;
                }
            }
            return false;
        };
        for (int y = 0; y < painted.shown.height(); ++y) {
            for (int x = 0; x < painted.shown.width(); ++x) {
                if (!painted.differs(x, y)) {
                    continue;
                }
                QVERIFY2(inSomeCell(x, y), qPrintable(QStringLiteral("painted at (%1, %2)").arg(x).arg(y)));
                // White text, antialiased: never darker than the picture beneath.
                const QColor shown(painted.shown.pixel(x, y));
                const QColor under(painted.background.pixel(x, y));
                QVERIFY(shown.red() >= under.red() && shown.green() >= under.green() &&
                        shown.blue() >= under.blue());
            }
        }

        // For each expected line, scans its first 25 rows across the whole width for the leftmost
        // changed pixel and for at least one pixel of pure white. A line with nothing painted
        // keeps leftmost at -1 and white false, and fails.
        for (const QPoint& line : lines) {
            int leftmost = -1;
            bool white = false;
            for (int y = line.y(); y < line.y() + 25; ++y) {
                for (int x = 0; x < painted.shown.width(); ++x) {
                    if (painted.differs(x, y)) {
                        leftmost = leftmost < 0 ? x : qMin(leftmost, x);
                        white = white || painted.shown.pixel(x, y) == qRgb(255, 255, 255);
                    }
                }
            }
            QVERIFY2(
                white,
                qPrintable(
                    QStringLiteral("no white text in the line at (%1, %2)").arg(line.x()).arg(line.y())));
            // The first glyph may start one pixel left of the cell or up to four pixels into it.
            // For code 1's line at (60, 35), leftmost must be 59 to 64.
            QVERIFY2(leftmost >= line.x() - 1 && leftmost <= line.x() + 4,
                     qPrintable(QStringLiteral("line at (%1, %2) starts at x %3")
                                    .arg(line.x())
                                    .arg(line.y())
                                    .arg(leftmost)));
        }
    }

    void closesOnlyOnThePaintedOk_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("closes");

        // Together the rows bound the painted OK to x 137 to 267 and y 145 to 187 inclusive. Each
        // inside row sits on an edge and each outside row one pixel past it.
        QTest::newRow("top left corner") << QPoint(137, 145) << Qt::LeftButton << true;
        QTest::newRow("bottom right corner") << QPoint(267, 187) << Qt::LeftButton << true;
        QTest::newRow("middle") << QPoint(200, 166) << Qt::LeftButton << true;
        QTest::newRow("left of it") << QPoint(136, 160) << Qt::LeftButton << false;
        QTest::newRow("above it") << QPoint(200, 144) << Qt::LeftButton << false;
        QTest::newRow("right of it") << QPoint(268, 160) << Qt::LeftButton << false;
        QTest::newRow("below it") << QPoint(200, 188) << Qt::LeftButton << false;
        QTest::newRow("right button on it") << QPoint(200, 166) << Qt::RightButton << false;
    }

    void closesOnlyOnThePaintedOk() {
        QFETCH(QPoint, point);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, closes);

        // open() shows the popup without blocking, so the click lands while it is visible, and
        // isVisible afterwards tells whether it closed.
        CError popup;
        popup.open();
        QTest::mouseClick(&popup, button, {}, point);
        QCOMPARE(popup.isVisible(), !closes);
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");

        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << false;
    }

    void keys() {
        QFETCH(int, key);
        QFETCH(bool, closes);

        CError popup;
        popup.open();
        QTest::keyClick(&popup, Qt::Key(key));
        QCOMPARE(popup.isVisible(), !closes);
    }

    // The popup is reused: each showing writes the code it was given.
    void reusedPopupShowsTheNewCode() {
        CError popup;
        popup.m_messageCode = 0;
        popup.open();
        // Escape closes the first showing; the same object is then opened again with code 1.
        QTest::keyClick(&popup, Qt::Key_Escape);
        popup.m_messageCode = 1;
        popup.open();
        const QImage shown = popup.grab().toImage();
        // The second grab must equal a fresh popup's for code 1, so no text of code 0 may be left
        // behind.
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), paint(1).shown);
        popup.reject();
    }
};

QTEST_MAIN(ErrorPopupTest)
#include "tst_errorpopup.moc"
