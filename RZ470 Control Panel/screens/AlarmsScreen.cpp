/*
 * Draws the alarms screen: a frame, one tile per kTiles entry with its caption, and a menu row
 * back to the main screen. A tile is lit when any channel's low status byte shares a bit with its
 * channelBits, or when the unit status has one of its unitBitsSet set or one of its unitBitsClear
 * clear. Each tile also gets a text whose value lists the LEDs and unit that raise it. Paint draws
 * the background first and the status bar and lit tiles over it.
 */
#include "AlarmsScreen.h"

#include "MenuButtons.h"
#include "PanelPainter.h"
#include "PanelStyle.h"
#include "ScreenNavigation.h"
#include "StatusBar.h"
#include "UnitSession.h"

#include <QStringList>

using namespace alarmslayout;

namespace {

// The status bits of channel k that count for the tiles.
uint16_t TileBits(const UnitSlot& unit, int k) {
    // Only the low byte of a channel's status takes part in the tiles.
    return unit.channels[static_cast<size_t>(k)].status & 0xFF;
}

bool RaisedOnUnit(const Tile& tile, const UnitSlot& unit) {
    // A tile is raised by a unit status bit it wants set being set, or by one it wants clear being
    // clear.
    return (unit.unitStatus & tile.unitBitsSet) != 0 || (~unit.unitStatus & tile.unitBitsClear) != 0;
}

}  // namespace

AlarmsScreen::AlarmsScreen(ScreenContext& context) : Screen(context) {
    buttons_.push_back(MenuRow({&menubuttons::kReturnToMain, true, ToScreen(ScreenState::Main())}));
    for (const Tile& tile : kTiles) {
        const layout::Place caption = CaptionBox(tile);
        ShownText text;
        // The text region runs from the tile's top to the caption box's bottom, across the
        // caption's width.
        text.region = {caption.x, tile.place.y, caption.x + caption.width, caption.y + caption.height};
        text.label = [&tile] { return QString::fromLatin1(tile.caption.text); };
        // The value is computed from the session's unit each time it is asked for, so it follows
        // status changes.
        text.value = [this, &tile] { return AlarmState(tile, ctx_.session.unit()); };
        texts_.push_back(std::move(text));
    }
}

bool AlarmsScreen::IsLit(const Tile& tile, const UnitSlot& unit) {
    // The low bytes of all channels are ORed, so a tile lights if any one channel raises it.
    uint16_t channelBits = 0;
    for (int k = 0; k < rz470::kChannelCount; ++k) {
        channelBits |= TileBits(unit, k);
    }
    return (channelBits & tile.channelBits) != 0 || RaisedOnUnit(tile, unit);
}

QString AlarmsScreen::AlarmState(const Tile& tile, const UnitSlot& unit) {
    // Only what lights the tile: a tile that never lights is never raised.
    if (!tile.canChange() || !IsLit(tile, unit)) {
        return QStringLiteral("clear");
    }
    QStringList where;
    for (int k = 0; k < rz470::kChannelCount; ++k) {
        if ((TileBits(unit, k) & tile.channelBits) != 0) {
            where << QStringLiteral("LED %1").arg(k + 1);
        }
    }
    if (RaisedOnUnit(tile, unit)) {
        where << QStringLiteral("the unit");
    }
    return QStringLiteral("raised on ") + where.join(QStringLiteral(", "));
}

void AlarmsScreen::Paint() {
    DrawAlarmsScreen();
    ctx_.statusBar.DrawStatusBar(ctx_.session.unit().unitStatus);
    // Tiles are drawn last so that lit pictures replace the normal ones drawn by DrawAlarmsScreen.
    UpdateAlarmTiles();
}

void AlarmsScreen::DrawAlarmsScreen() {
    PanelPainter& painter = ctx_.painter;
    painter.DrawPicture(kFrame);
    for (const Tile& tile : kTiles) {
        painter.DrawPicture(tile.normalPicture, tile.place);
    }
    for (const Tile& tile : kTiles) {
        panelstyle::DrawText(painter, tile.caption, CaptionBox(tile));
    }
    DrawRows(0, 0);
}

void AlarmsScreen::UpdateAlarmTiles() {
    const UnitSlot& unit = ctx_.session.unit();
    // Tiles are redrawn in kRedrawOrder rather than in kTiles order.
    for (TileId id : kRedrawOrder) {
        const Tile& tile = kTiles[id];
        ctx_.painter.DrawPicture(IsLit(tile, unit) ? tile.litPicture : tile.normalPicture, tile.place);
    }
}
