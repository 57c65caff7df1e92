// Placing objects on the map (at the stage's start and on command), the
// block change of a block summon, and the stage music.
#include "app/app_globals.h"
#include "app/main_window.h"
#include "app/save_data.h"
#include "data/common_palette/common_palette.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "host/messages.h"
#include "host/window/frame_seams.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/removal.h"

using crt::DoubleToInt;

namespace {
// Ten cells of margin come before cell 0: cell 3 gives 13 * 32 + 16 = 432. The shift leaves the
// low five bits clear, so | 16 adds half a cell.
double CellCentre(std::int32_t cell) { return static_cast<double>(((cell + 10) << 5) | 16); }

// All four edges move together, or the hit rectangle would no longer match the width and height.
void MoveBy(cGameObject& o, double dx, double dy) {
    o.m_dX += dx;
    o.m_dRight += dx;
    o.m_dY += dy;
    o.m_dBottom += dy;
}

// A life in tenths of a second, as sub-steps.
std::int32_t LifeSteps(std::int32_t tenths) {
    // A tenth of a second is 6 frames: 10 tenths at 4 sub-steps are 240. The product is 64-bit so
    // that a huge life is capped instead of wrapping; at INT32_MAX RefreshObjects does not count
    // it down.
    const std::int64_t steps = static_cast<std::int64_t>(tenths) * g_StageData.m_nSubSteps * 6;
    return static_cast<std::int32_t>(steps > INT32_MAX ? INT32_MAX : (steps < INT32_MIN ? INT32_MIN : steps));
}
}  // namespace

void cPlayScene::PlaceCharas(cList<cChara>& list, std::int32_t column, std::int32_t row, std::int32_t& serial,
                             const cCharaData& def, const cItem* item) {
    const cCharaData copy = def;
    // m_nCopies counts the extra ones: 0 places one character, 2 places three, and i picks the
    // offset of each.
    for (std::int32_t i = 0; i <= copy.m_nCopies; ++i) {
        cChara chara;
        chara.Init(serial, copy, item, CellCentre(column), CellCentre(row), i);
        chara.PlaceAtCell(column, row);
        MoveBy(chara, copy.GetOffsetX(i, copy.m_nFacing), copy.GetOffsetY(i, copy.m_nFacing));
        // A copy outside the stage is not made and takes no serial.
        if (!chara.IsInStage(true)) continue;
        chara.UpdateX();
        chara.UpdateY();
        list.push_back(chara);
        // The list holds its own copy of chara, so the drawing rectangle is updated on that one.
        list.back().UpdateDrawRect();
        ++serial;
    }
}

void cPlayScene::PlaceItems(cList<cItem>& list, std::int32_t column, std::int32_t row, std::int32_t& serial,
                            const cItemData& def) {
    cItem item;
    item.Init(serial, def, 0);
    item.PlaceAtCell(column, row);
    // This must follow PlaceAtCell, which sets the position outright and would wipe out the
    // offset.
    MoveBy(item, def.m_nPlaceOffX, def.m_nPlaceOffY);
    if (!item.IsInStage(true)) return;
    // PlaceAtCell has clamped already, but the offset has moved the item since.
    item.ClampX(2);
    item.ClampY(2);
    list.push_back(item);
    list.back().UpdateDrawRect();
    ++serial;
}

// The home point is x + 320 + 16 while the sprite's top-left goes to x: a
// summoned character's placement point lies 320 pixels off its sprite, as
// the set-up has always had it.
cVector<cChara*> cPlayScene::AddChara(cList<cChara>& list, double x, double y, std::int32_t facing,
                                      std::int32_t layer, const cEdShot& params, const cCharaData& def,
                                      std::int32_t& serial) {
    cVector<cChara*> added;
    for (std::int32_t i = 0; i <= def.m_nCopies; ++i) {
        // A fresh copy per character carries the caller's facing and layer, leaving the shared
        // definition as it was.
        cCharaData copy = def;
        copy.m_nFacing = static_cast<std::uint8_t>(facing);
        copy.m_nLayer = static_cast<std::uint8_t>(layer);
        cChara chara;
        chara.Init(serial, copy, nullptr, x + 320 + 16, y + 320 + 16, i);
        chara.m_dX = x + chara.m_nDrawOffX;
        chara.m_dY = y + chara.m_nDrawOffY;
        // The edges are inclusive: 32 wide at x = 100 ends at 131.
        chara.m_dRight = chara.m_dX + chara.m_nWidth - 1;
        chara.m_dBottom = chara.m_dY + chara.m_nHeight - 1;
        MoveBy(chara, copy.GetOffsetX(i, facing), copy.GetOffsetY(i, facing));
        if (!chara.IsInStage(true)) continue;
        chara.UpdateX();
        chara.UpdateY();
        list.push_back(chara);
        cChara& placed = list.back();
        placed.UpdateDrawRect();
        // A blocked character is taken out again before it gets a serial or joins a layer list;
        // joining earlier would leave that list pointing at a removed element.
        if (IsPlaceBlocked(placed)) {
            list.pop_back();
            continue;
        }
        if (params.m_bLimitLife) placed.m_nLife = LifeSteps(params.m_nLife);
        JoinLayerList(placed);
        added.push_back(&placed);
        ++serial;
    }
    return added;
}

// Null means the item lay outside the stage; the list and the serial are then unchanged. Init must
// run before the position is set, since it provides the drawing offsets and the size.
cItem* cPlayScene::AddItem(cList<cItem>& list, double x, double y, std::int32_t, const cEdShot& params,
                           const cItemData& def, std::int32_t& serial) {
    cItem item;
    item.Init(serial, def, 0);
    item.m_dX = x + item.m_nDrawOffX + def.m_nPlaceOffX;
    item.m_dY = y + item.m_nDrawOffY + def.m_nPlaceOffY;
    item.m_dRight = item.m_dX + item.m_nWidth - 1;
    item.m_dBottom = item.m_dY + item.m_nHeight - 1;
    if (!item.IsInStage(true)) return nullptr;
    item.ClampX(2);
    item.ClampY(2);
    if (params.m_bLimitLife) item.m_nLife = LifeSteps(params.m_nLife);
    list.push_back(item);
    ++serial;
    return &list.back();
}

// The forbidding flags are the two bytes stored after the summon mode (one
// flag until version 197 made it two): over the hero, over characters.
void cPlayScene::ChangeBlock(double x, double y, const cEdShot& params, const cBlockData& def) {
    // Half a cell is added before the division by 32, which picks the nearest cell: x = 40 gives
    // column 1, x = 50 gives column 2.
    const std::int32_t column = DoubleToInt(x + 16.5) >> 5, row = DoubleToInt(y + 16.5) >> 5;
    // A summon point off the map changes nothing.
    if (!g_BlockMap.Contains(column, row)) return;
    cBlockInstance& cell = g_BlockMap.At(column, row);
    // A fixed block resists erasing as well as replacing.
    if (cell.Def().m_bFixed) return;
    const std::int32_t index = static_cast<std::int32_t>(g_BlockMap.IndexOf(column, row));
    const auto erase = [&] { cell = cBlockInstance(VecAt(g_CommonPalette.m_Blocks, 0), 0); };
    // The new block goes in first because MarkCrushed asks the cell itself whether it is solid.
    // With a forbidding flag set, the old block comes back if somebody is in the way; without one,
    // the call still hands out grace.
    const auto place = [&] {
        if (params.m_nExtraE || params.m_nExtraF) {
            const cBlockInstance old = cell;
            cell = cBlockInstance(def, 0);
            if (MarkCrushed(cell, column, row, params)) cell = old;
        } else {
            cell = cBlockInstance(def, 0);
            MarkCrushed(cell, column, row, params);
        }
    };
    switch (params.m_nBlockSummon) {
        case 0: place(); break;
        case 1: erase(); break;
        case 2: {
            // A cell switched already is left alone, so two summons on it do not undo each other
            // while it stays in m_ChangedCells.
            for (const std::int32_t changed : m_ChangedCells)
                if (changed == index) return;
            if (!cell.IsEmpty() && CheckBlockConditions(cell))
                erase();
            else
                place();
            // Recorded even when place() put the old block back, so a refused cell also counts as
            // handled.
            m_ChangedCells.push_back(index);
            break;
        }
        default: break;
    }
}

// True means that a forbidding flag met someone it covers, and the search stops there. Everyone
// met up to then gets m_nGrace = 2, which keeps PlayerPass from killing the player for being
// squeezed.
bool cPlayScene::MarkCrushed(cBlockInstance& cell, std::int32_t column, std::int32_t row, const cEdShot& params) {
    // The 0.1 keeps neighbours apart: column 2 spans 64 to 95.9, so an object starting at 96 does
    // not meet it.
    const RectD rect{column * 32.0, row * 32.0, column * 32.0 + 32 - 0.1, row * 32.0 + 32 - 0.1};
    const auto meets = [&](cCharaBase& c) {
        return cell.IsSolidFor(c.m_nLayer) != 0 && IsHitRect(RectD{c.m_dX, c.m_dY, c.m_dRight, c.m_dBottom}, rect);
    };
    for (cPlayer& player : Player) {
        if (player.m_bDead || !meets(player)) continue;
        player.m_nGrace = 2;
        if (params.m_nExtraE) return true;
    }
    for (cChara& c : g_CharaList) {
        if (c.m_bRemoved || c.m_bDead || !c.m_bActing || !meets(c)) continue;
        c.m_nGrace = 2;
        if (params.m_nExtraF) return true;
    }
    return false;
}

void cPlayScene::ChangeBGM(std::int32_t music, std::int32_t loop) {
    // The message does not carry loop, so it is stored before the message goes out.
    g_PlayData.m_nStageBgmLoop = loop;
    host::SendMessage(g_hWnd.load(), WM_PLAY_MUSIC, 4, music);
    host::TraceF("bgm %d %d", music, loop);
}

// Spreads v marks over n sub-steps: n = 8 and v = 4 mark 0, 2, 4 and 6. An n below 1 gives an
// empty list; a v of 0 or above n marks them all.
cVector<std::int32_t> MakeAttackSteps(std::int32_t n, std::int32_t v) {
    cVector<std::int32_t> steps(n > 0 ? static_cast<std::size_t>(n) : 0, 0);
    if (n < 1) return steps;
    if (v == 0 || v > n) {
        // Every sub-step: the loop's steps of n / v < 1 reach each one.
        VecFill4(steps, 1);
        return steps;
    }
    if (v < 0) {
        // A negative step leaves the loop after its first mark.
        steps[0] = 1;
        return steps;
    }
    // v is at most n here, so the stride is at least 1 and s keeps advancing.
    const double d = static_cast<double>(n) / v;
    double s = 0.0;
    std::int32_t marked = 0;
    do {
        VecAt(steps, DoubleToInt(s)) = 1;
        ++marked;
        s += d;
    } while (static_cast<std::uint32_t>(DoubleToInt(s)) < static_cast<std::uint32_t>(n));
    // Rounding in the repeated sum can reach n one mark early; the last sub-step then takes the
    // missing mark.
    if (marked < v) steps[static_cast<std::size_t>(n - 1)] = 1;
    return steps;
}
