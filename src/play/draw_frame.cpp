// The play scene's frame on the back surface: the background layers, the
// map's back block layer, the objects in their priorities, the front layers
// and the darkness, pictures, effect animations and pop-ups, the screen
// effect, the status strip, the timer and the footer, then the palette's
// animation and the screen colour change.
#include <algorithm>
#include <iterator>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "host/crt.h"
#include "platform/base/log.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/removal.h"

using crt::DoubleToInt;

namespace {

// Composes each 640 by 480 frame on g_sdBack from back to front, so the call order in DrawFrame
// decides what covers what. Drawing also moves the game's visuals on: draw calls take the freeze
// flag, and a nonzero result from a picture, effect, pop-up or character means it has ended and
// leaves its list here. Objects are drawn either in a fixed order by kind or, on a layered stage,
// sorted into priority passes first. Pictures share their list index with two global surface
// lists, which must stay in step.
constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
constexpr DWORD kOpaque = DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT;
constexpr std::int32_t kBackgroundSurface = 55;  // layers 1 to 8: 55 to 62
constexpr std::int32_t kBackgroundSurfaces = 8;
// A bitmap one pixel wide needs 640 columns, so the cap does not cut a real tiling short; it ends
// a loop whose tile size fails to advance.
constexpr std::int32_t kMaxTiles = 1000;

// Drawing priorities are 0-7; a damaged one above 7 draws in the last pass.
std::size_t Pass(std::int32_t priority) {
    // A negative priority draws in the first pass.
    return static_cast<std::size_t>(std::clamp<std::int32_t>(priority, 0, kLayerCount - 1));
}

std::int32_t NonNegativeRemainder(std::int32_t value, std::int32_t size) {
    // The C++ remainder takes the sign of the value: -10 over 640 leaves -10, corrected to 630.
    // The size must not be 0. Widening avoids the overflow of the lowest 32-bit value divided by
    // -1.
    const std::int32_t r = static_cast<std::int32_t>(static_cast<std::int64_t>(value) % size);
    return r < 0 ? r + size : r;
}

// Corrects by one size per call, enough while a step is shorter than the size: -3 of 640 becomes
// 637.
void WrapOffset(double& offset, double size) {
    if (offset < 0)
        offset += size;
    else if (offset >= size)
        offset -= size;
}

// The bitmap repeated over the screen from source (x0, y0) at the top-left.
void TileScreen(SurfaceData& surface, const SurfaceData& bitmap, std::int32_t x0, std::int32_t y0, DWORD flags) {
    const std::int32_t w = bitmap.lpSurface->Width(), h = bitmap.lpSurface->Height();
    std::int32_t y = 0, sourceY = y0;
    for (std::int32_t row = 0; row < kMaxTiles && y < 480; ++row) {
        // Just the first row and column start inside the bitmap; later ones start at 0. A width of
        // 200 with x0 = 150 gives a 50-pixel strip, then tiles at 50, 250 and 450. x0 and y0 must
        // lie inside the bitmap.
        const std::int32_t tileH = h - sourceY;
        std::int32_t x = 0, sourceX = x0;
        for (std::int32_t column = 0; column < kMaxTiles && x <= 639; ++column) {
            const std::int32_t tileW = w - sourceX;
            DDBlt(surface, x, y, tileW, tileH, bitmap, sourceX, sourceY, flags);
            x += tileW;
            sourceX = 0;
        }
        y += tileH;
        sourceY = 0;
    }
}

// Blocks have no game object of their own, so they all pass this one default object to
// GraphicCell.
const cGameObject& NoObject() {
    static const cGameObject object;
    return object;
}

}  // namespace

void cPlayScene::DrawFrame(std::int32_t play, std::int32_t freeze, std::int32_t timer, std::int32_t footer) {
    // Runs before any test, so self-scrolling layers keep moving while the game is paused or
    // frozen.
    ScrollBackgrounds();
    DrawBackgrounds(g_sdBack, 0);
    // The early return also skips the steps made while drawing, so pictures, effects and the
    // colour change stand still behind such a pause.
    if (!play && m_nState == 3 && g_SystemData.m_bPauseHidesField) {
        DrawBackgrounds(g_sdBack, 1);
        return;
    }
    DrawPictures(g_sdBack, 0, freeze);
    DrawBlockLayer(g_sdBack, 0);
    DrawObjects(freeze);
    DrawBackgrounds(g_sdBack, 1);
    DrawBlockLayer(g_sdBack, 1);
    // Darkness covers the field and both block layers, but front pictures, effects and the status
    // strip stay bright above it.
    if (!Player.empty()) Player[P1].DrawDarkness(g_sdBack);
    DrawPictures(g_sdBack, 1, freeze);
    DrawOverlays(freeze);
    RunScreenEffect(freeze);
    DrawStatusBar();
    DrawTimer(g_sdBack, timer);
    if (footer) DrawFooter();
    AnimatePalette();
    // Last, because a running colour change writes the whole palette from entry 0 and would be
    // disturbed by palette changes made after it.
    StepColorFlash(freeze);
}

// Tells whether hidden and off-screen characters go on animating. During a freeze they still do,
// except in states 0 and 3 or while a running hold waits for a key.
bool cPlayScene::StepsUnseen(std::int32_t freeze) const {
    if (!freeze) return true;
    if (m_nState == 0 || m_nState == 3) return false;
    return !(m_bHoldRunning.load(std::memory_order_relaxed) && m_WaitState.m_bKeyWait);
}

void cPlayScene::ScrollBackgrounds() {
    for (cBackgroundData& back : g_StageData.m_Backgrounds) {
        if (back.m_bAutoX) {
            // For a self-scrolling layer the factor is a speed in pixels per frame; for the others
            // DrawBackgrounds uses it as a share of the scroll.
            back.m_dOffsetX -= back.m_dFactorX;
            WrapOffset(back.m_dOffsetX, 640);
        }
        if (back.m_bAutoY) {
            back.m_dOffsetY -= back.m_dFactorY;
            WrapOffset(back.m_dOffsetY, 480);
        }
    }
}

void cPlayScene::DrawBackgrounds(SurfaceData& surface, std::int32_t depth) {
    const cVector<cBackgroundData>& backs = g_StageData.m_Backgrounds;
    for (std::size_t i = 0; i < backs.size(); ++i) {
        const cBackgroundData& back = backs[i];
        if (back.m_nDepth != depth || !back.m_bShow) continue;
        // A colour fill needs no bitmap, so it also works for layers past the eighth.
        if (back.m_nFillKind != 0) {
            DDFillRect(surface, 0, 0, 640, 480, back.m_nColor);
            continue;
        }
        // Layers past the eighth have no surface of their own.
        if (i >= static_cast<std::size_t>(kBackgroundSurfaces)) continue;
        // The surface belongs to the layer's place in the list, which is why skipped layers must
        // still count in i.
        const SurfaceData& bitmap = g_SurfaceTable[static_cast<std::size_t>(kBackgroundSurface) + i];
        if (!bitmap.lpSurface) continue;
        // A self-scrolling layer follows the scroll in full plus its own offset. Others move by
        // their factor: scroll 480.6 rounds to 481, less 320 is 161, and a factor of 0.5 gives
        // source column 80. A factor of 0 pins the layer.
        const double x = back.m_bAutoX ? m_ScrollX.m_dPos + back.m_dOffsetX - 320
                                       : (DoubleToInt(m_ScrollX.m_dPos + 0.5) - 320) * back.m_dFactorX;
        const double y = back.m_bAutoY ? m_ScrollY.m_dPos + back.m_dOffsetY - 320
                                       : (DoubleToInt(m_ScrollY.m_dPos) - 320) * back.m_dFactorY;
        // Just the first layer in the list ignores the colour key; the rest let what lies below
        // show through.
        TileScreen(surface, bitmap, NonNegativeRemainder(DoubleToInt(x), bitmap.lpSurface->Width()),
                   NonNegativeRemainder(DoubleToInt(y), bitmap.lpSurface->Height()), i == 0 ? kOpaque : kKeyed);
    }
}

void cPlayScene::DrawBlockLayer(SurfaceData& surface, std::int32_t layer) {
    const std::int32_t scrollX = DoubleToInt(m_ScrollX.m_dPos), scrollY = DoubleToInt(m_ScrollY.m_dPos);
    // The shift and the mask split the scroll into a block and a pixel part: 100 gives column 3
    // and shift 4. The screen holds 20 by 15 blocks, and one more each way fills the edge a
    // partial scroll uncovers, here at x = 636. Negative scrolls split the same way, and Contains
    // skips cells outside the map.
    const std::int32_t firstColumn = scrollX >> 5, firstRow = scrollY >> 5;
    const std::int32_t shiftX = scrollX & 31, shiftY = scrollY & 31;
    const SurfaceData& marks = g_SurfaceTable[43];
    for (std::int32_t j = 0; j < 16; ++j) {
        for (std::int32_t i = 0; i < 21; ++i) {
            const std::int32_t column = firstColumn + i, row = firstRow + j;
            if (!g_BlockMap.Contains(column, row)) continue;
            cBlockInstance& cell = g_BlockMap.At(column, row);
            const cBlockData& block = cell.Def();
            if (block.m_nImage == 0 || block.m_nLayer != layer) continue;
            // Conditions are evaluated only for cells with a picture on this layer; an empty list
            // means no condition to meet.
            if (!block.m_CondList.empty() && !CheckBlockConditions(cell)) continue;
            if (block.m_bHidden) continue;
            const std::int32_t x = 32 * i - shiftX, y = 32 * j - shiftY;
            const GraphicSource graphic =
                cCharaBase::GraphicCell(0, block.m_nImageSrc, block.m_nImage, block.m_nImageSub, NoObject(), 0);
            if (graphic.pSurface) DDBlt(surface, x, y, 32, 32, *graphic.pSurface, graphic.x, graphic.y, kKeyed);
            // The mark sheet runs down columns of 15: mark 17 is column 1, row 2, at (32, 64). The
            // mark appears even if the block's picture has no surface.
            if (block.m_nMarkOn == 1)
                DDBlt(surface, x, y, 32, 32, marks, (block.m_nMark / 15) * 32, (block.m_nMark % 15) * 32, kKeyed);
        }
    }
}

void cPlayScene::DrawPictures(SurfaceData& surface, std::int32_t layer, std::int32_t freeze) {
    if (m_Pictures.empty()) return;
    std::int32_t index = 0;
    for (auto it = m_Pictures.begin(); it != m_Pictures.end();) {
        // Pictures of the other layer still advance the index, since it is a position in the whole
        // list and in the surface lists.
        if (it->m_nLayer != layer || it->Draw(surface, index, freeze) == 0) {
            ++it;
            ++index;
            continue;
        }
        // The next picture moves into the freed position, so the index stays.
        it = ErasePicture(static_cast<std::size_t>(index));
    }
}

// Removes one position from all three containers together; otherwise every later picture would be
// paired with another's surface. The surface lists may be shorter than the picture list, but the
// index must be valid for the pictures.
cList<cPicture>::iterator cPlayScene::ErasePicture(std::size_t index) {
    if (index < g_PictureSurfaces.size())
        g_PictureSurfaces.erase(g_PictureSurfaces.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < g_PictureSurfaceDefs.size())
        g_PictureSurfaceDefs.erase(g_PictureSurfaceDefs.begin() + static_cast<std::ptrdiff_t>(index));
    return m_Pictures.erase(std::next(m_Pictures.begin(), static_cast<std::ptrdiff_t>(index)));
}

void cPlayScene::ClearPictures() {
    m_Pictures.clear();
    // The surfaces are released while the list still holds them; clearing it first would lose
    // them.
    DDReleaseSurfaceVec(g_PictureSurfaces);
    g_PictureSurfaces.clear();
    g_PictureSurfaceDefs.clear();
}

void cPlayScene::DrawObjects(std::int32_t freeze) {
    // A character whose end has come leaves play at once, its nodes when
    // this walk (and any pass that holds the game under it) has ended.
    const cListWalk walk;
    const auto drawItem = [freeze](cItem& item) {
        item.UpdateDrawRect();
        item.Draw(g_sdBack, freeze);
    };
    const auto drawShot = [freeze](cShot& shot) {
        shot.UpdateDrawRect();
        shot.Draw(g_sdBack, freeze);
    };
    // A held item is left out here; DrawChara draws it with its holder.
    const auto itemShows = [](const cItem& item) { return !item.m_bRemoved && item.m_bOnScreen && !item.m_bHeld; };
    // DrawChara does nothing for a character that is neither dead, nor on
    // the screen, nor acting: most of a big stage's.
    const auto charaDraws = [](const cChara& chara) {
        return !chara.m_bRemoved && (chara.m_bDead || chara.m_bOnScreen || chara.m_bActing);
    };
    const auto shotShows = [](const cShot& shot) { return !shot.m_bRemoved && shot.IsOnScreen(); };
    // Without layers the order is fixed: player, items, characters, shots, later ones on top.
    if (!g_StageData.m_bLayered) {
        DrawPlayer(freeze);
        for (cItem& item : g_ItemList)
            if (itemShows(item)) drawItem(item);
        for (auto it = g_CharaList.begin(); it != g_CharaList.end();) {
            // The iterator moves on before drawing, so removing this character cannot disturb the
            // walk.
            cChara& chara = *it++;
            if (charaDraws(chara) && DrawChara(chara, freeze) == 1) RemoveChara(g_CharaList, chara);
        }
        for (cShot& shot : m_Shots)
            if (shotShows(shot)) drawShot(shot);
        return;
    }
    // The passes hold plain pointers from the previous frame, so they are emptied before anything
    // is collected.
    for (auto& pass : m_ItemPasses) pass.clear();
    for (auto& pass : m_CharaPasses) pass.clear();
    for (auto& pass : m_ShotPasses) pass.clear();
    for (cItem& item : g_ItemList)
        if (itemShows(item)) m_ItemPasses[Pass(item.m_Def.m_nLayer)].push_back(&item);
    for (cChara& chara : g_CharaList)
        if (charaDraws(chara)) m_CharaPasses[Pass(chara.m_Def.m_nZ)].push_back(&chara);
    for (cShot& shot : m_Shots)
        if (shotShows(shot)) m_ShotPasses[Pass(shot.m_nLayer)].push_back(&shot);
    // Without a player this is one past the last pass, which the loop never reaches.
    const std::size_t playerPass = Player.empty() ? kLayerCount : Pass(Player[P1].m_Def.m_nZ);
    // Within one priority the order is again player, items, characters, shots, so a shot covers a
    // character of equal priority.
    for (std::size_t p = 0; p < static_cast<std::size_t>(kLayerCount); ++p) {
        if (p == playerPass) DrawPlayer(freeze);
        for (cItem* item : m_ItemPasses[p]) drawItem(*item);
        // The removal flag is read again because the passes were filled before any drawing, and a
        // character may have left play since.
        for (cChara* chara : m_CharaPasses[p])
            if (!chara->m_bRemoved && DrawChara(*chara, freeze) == 1) RemoveChara(g_CharaList, *chara);
        for (cShot* shot : m_ShotPasses[p]) drawShot(*shot);
    }
}

void cPlayScene::DrawOverlays(std::int32_t freeze) {
    // Effects come first, so pop-ups lie over them. erase returns the following entry, which keeps
    // the walk valid.
    for (auto it = m_Effects.begin(); it != m_Effects.end();)
        it = it->Draw(g_sdBack, freeze) ? m_Effects.erase(it) : std::next(it);
    for (auto it = m_Popups.begin(); it != m_Popups.end();)
        it = it->Draw(g_sdBack, freeze) ? m_Popups.erase(it) : std::next(it);
}

// Looks the pop-up up by serial, since positions shift as others end; an unknown serial does
// nothing. The text is released while the entry still exists.
void cPlayScene::RemovePopup(std::uint64_t serial) {
    const auto it = std::find_if(m_Popups.begin(), m_Popups.end(),
                                 [serial](const cPopup& popup) { return popup.m_nSerial == serial; });
    if (it == m_Popups.end()) return;
    it->ReleaseText();
    m_Popups.erase(it);
}

void cPlayScene::RunScreenEffect(std::int32_t freeze) {
    // Number 0 means no effect, and a nonzero result from the handler ends the current one.
    if (m_ScrEffect.m_nNumber != 0 && CallScrEffectHandler(freeze)) m_ScrEffect.m_nNumber = 0;
}

void cPlayScene::DrawFooter() {
    // Test play takes precedence over the editor link; with neither, nothing is drawn.
    const std::int32_t text = g_bTestPlay ? 26 : g_bEditorLink.load() ? 25 : -1;
    if (text >= 0) DrawBottomText(text);
}

void cPlayScene::DrawBottomText(std::int32_t text) {
    const std::string& line = VecAt(g_SystemData.m_Texts, text);
    // Centres the line by allowing 8 pixels on each side of the middle per character: 10
    // characters start at 240. A line of more than 40 starts left of the screen.
    const std::int64_t x = 320 - static_cast<std::int64_t>(StrCountChars(line)) * 8;
    g_FontTable[1].Draw(g_sdBack, static_cast<std::int32_t>(std::max<std::int64_t>(x, INT32_MIN)), 456, line);
}
