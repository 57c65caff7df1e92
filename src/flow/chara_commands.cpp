// The commands that act on the running character itself: the warp, the
// target, the status flags of ステータスの操作2, the graphic, the animation
// set, an animation beside the main one and a character effect.
#include <array>
#include <cmath>
#include <limits>

#include "data/database/runtime_tables.h"
#include "data/flow/flow.h"
#include "data/flow/move_shot.h"
#include "flow/command_params.h"
#include "flow/commands.h"
#include "flow/status_table.h"
#include "platform/base/log.h"
#include "play/chara_base.h"
#include "play/game_object.h"
#include "play/play_scene.h"
#include "play/player.h"
#include "play/targets.h"

namespace {

// What a warp may change and puts back when it fails.
struct WarpSave {
    // The fields to save are those that SetCenter, MoveBy, PlaceAtCellX and PlaceAtCellY may touch
    // while DoWarp tries a place. Whoever adds a position, size or box field to cCharaBase that
    // moves along with the character must add it here, in the constructor and in Restore, or a
    // refused warp leaves it at the rejected place.
    double x, y, right, bottom;
    std::int32_t tileL, tileT, tileR, tileB;
    RectI screen;
    std::int32_t width, height, drawOffX, drawOffY, drawW, drawH;
    double speedX, speedY;
    HitBox charaBox, shotBox;

    explicit WarpSave(const cCharaBase& c)
        : x(c.m_dX), y(c.m_dY), right(c.m_dRight), bottom(c.m_dBottom), tileL(c.m_nTileL), tileT(c.m_nTileT),
          tileR(c.m_nTileR), tileB(c.m_nTileB), screen(c.m_rcScreen), width(c.m_nWidth), height(c.m_nHeight),
          drawOffX(c.m_nDrawOffX), drawOffY(c.m_nDrawOffY), drawW(c.m_nDrawW), drawH(c.m_nDrawH),
          speedX(c.m_dSpeedX), speedY(c.m_dSpeedY), charaBox(c.m_CharaBox), shotBox(c.m_ShotBox) {}

    // Writes the saved members straight back without calling UpdateX or UpdateY, so the edges,
    // tiles and boxes return exactly as they were and are not worked out again from the position.
    void Restore(cCharaBase& c) const {
        c.m_dX = x, c.m_dY = y, c.m_dRight = right, c.m_dBottom = bottom;
        c.m_nTileL = tileL, c.m_nTileT = tileT, c.m_nTileR = tileR, c.m_nTileB = tileB;
        c.m_rcScreen = screen;
        c.m_nWidth = width, c.m_nHeight = height;
        c.m_nDrawOffX = drawOffX, c.m_nDrawOffY = drawOffY, c.m_nDrawW = drawW, c.m_nDrawH = drawH;
        c.m_dSpeedX = speedX, c.m_dSpeedY = speedY;
        c.m_CharaBox = charaBox, c.m_ShotBox = shotBox;
    }
};

// Each coordinate is followed by its own update call, because the values derived from m_dX and
// m_dY do not follow a plain addition to them.
void MoveBy(cCharaBase& c, double dx, double dy) {
    c.m_dX += dx;
    c.UpdateX();
    c.m_dY += dy;
    c.UpdateY();
}

// The nearest character of the layer list, or with every list the nearest
// of the lists' nearest (the first list's on a tie).
cCharaBase* NearestChara(const cCharaBase& chara, std::int32_t listNo, bool allLists, std::int32_t range,
                         const CharaFilter& filter) {
    cPlayScene& scene = PlayScene();
    const double cx = chara.CentreX(), cy = chara.CentreY();
    // With a single list the search is handed over whole. The list number comes from the command's
    // parameters, hence the checked access.
    if (!allLists) return FindNearestChara(cx, cy, VecAt(scene.m_LayerLists, listNo), range, filter);
    cCharaBase* best = nullptr;
    double bestDistance = 0;
    for (const cList<cCharaBase*>& list : scene.m_LayerLists) {
        if (list.empty()) continue;
        cCharaBase* found = FindNearestChara(cx, cy, list, range, filter);
        if (!found) continue;
        // The distance is the sum of both axes, not the straight line: a character 30 across and
        // 40 down counts as 70 and loses to one 65 across on the same height.
        const double distance = std::fabs(found->CentreX() - cx) + std::fabs(found->CentreY() - cy);
        // The strict comparison keeps the earlier list's character when two are equally far. The
        // test of best comes first because bestDistance means nothing until one has been found.
        if (!best || distance < bestDistance) best = found, bestDistance = distance;
    }
    return best;
}

// The order of the lists and of the characters in them decides, not the position, so this search
// takes no range. It gives null when no character passes the filter.
cCharaBase* FirstChara(std::int32_t listNo, bool allLists, const CharaFilter& filter) {
    cPlayScene& scene = PlayScene();
    if (!allLists) return FindFirstChara(VecAt(scene.m_LayerLists, listNo), filter);
    for (const cList<cCharaBase*>& list : scene.m_LayerLists)
        if (cCharaBase* found = FindFirstChara(list, filter)) return found;
    return nullptr;
}

}  // namespace

// The character is moved first and the new place judged afterwards; a refused place puts
// everything back from the copy taken at the start. The result is 0 whether the warp succeeded or
// not, so the caller cannot tell the two apart.
std::int32_t DoWarp(cCharaBase& chara, const cEdCommand& command) {
    if (!command.m_pMove) return 0;
    const cEdMove& move = *command.m_pMove;
    const WarpSave saved(chara);
    // The distance is in half blocks unless given in pixels.
    const std::int64_t steps = std::int64_t{move.m_nDistance} + std::int64_t{move.m_nDistanceStep} * chara.m_nCopyIndex;
    // The distance grows with the copy index: distance 3, step 2 and copy index 4 give 3 + 2 * 4 =
    // 11, which is 11 pixels with m_bDots and 11 * 16 = 176 without. The sum is taken in 64 bits
    // so that large parameters cannot overflow.
    const double d = static_cast<double>(move.m_bDots ? steps : steps * 16);
    double dx = 0, dy = 0;
    switch (move.m_nMoveMode) {
        case 0:
            DirectionStep(chara.ResolveDirection(move.m_nDirection), d, dx, dy);
            MoveBy(chara, dx, dy);
            break;
        case 1: {
            const cCharaBase* target = chara.m_pTarget;
            // Without a target the warp ends before anything has moved, so there is nothing to
            // restore.
            if (!target) return 0;
            // The character is first centred on the target, and the distance is then counted from
            // there. A distance of 0 leaves it exactly on the target.
            chara.SetCenter(target->CentreX(), target->CentreY());
            DirectionStep(chara.ResolveDirection(move.m_nDirection), d, dx, dy);
            MoveBy(chara, dx, dy);
            break;
        }
        case 2: {
            // Cells are 32 pixels wide and the dots are added on top: cell 2 with dot 5 is 2 * 32
            // + 5 = 69 pixels.
            const double offX = std::int64_t{move.m_nCellX} * 32 + move.m_nDotX;
            const double offY = std::int64_t{move.m_nCellY} * 32 + move.m_nDotY;
            const cPlayScene& scene = PlayScene();
            if (move.m_nCoordKind == 0) {
                // Only a relative warp mirrors with the facing: an absolute
                // or a screen point is the same point whichever way one faces.
                const bool right = chara.m_bFaceRight != 0;
                // The offsets hold as entered for a character that faces left; facing right
                // negates each axis that has its mirror flag set.
                MoveBy(chara, right && move.m_bMirrorX ? -offX : offX, right && move.m_bMirrorY ? -offY : offY);
            } else if (move.m_nCoordKind == 1) {
                // The cell is set first and the dots are added as a second move, so offX and offY,
                // which already contain the cell, are not used here.
                chara.PlaceAtCellX(move.m_nCellX);
                chara.PlaceAtCellY(move.m_nCellY);
                MoveBy(chara, move.m_nDotX, move.m_nDotY);
            } else if (move.m_nCoordKind == 2) {
                // A screen point becomes a stage position by adding the current scroll position of
                // each axis.
                chara.m_dX = scene.m_ScrollX.m_dPos + offX;
                chara.UpdateX();
                chara.m_dY = scene.m_ScrollY.m_dPos + offY;
                chara.UpdateY();
            }
            break;
        }
        default: return 0;
    }
    // Both tests look at the character where it now stands, so they must come after the move. A
    // coordinate kind other than 0 to 2 moves nothing but still passes through here.
    if (chara.IsInStage(false) && !PlayScene().IsPlaceBlocked(chara)) {
        // A character that does not fly arrives without the vertical speed of its earlier fall or
        // jump; a flying one keeps it.
        if (!chara.m_bFlying) chara.m_dSpeedY = 0;
    } else {
        saved.Restore(chara);
    }
    return 0;
}

// Parameter 0 picks the way: the player, the character itself, the nearest or the first found. The
// range in parameter 3 counts only for the nearest, and the filter only for the two searches.
std::int32_t DoSetTarget(cCharaBase& chara, const cEdCommand& command) {
    const CommandParams p(command);
    const std::int32_t listNo = p[1];
    const bool allLists = p[2] != 0;
    CharaFilter filter;
    filter.excludeSerial = p[4] != 0;
    filter.serial = chara.m_nSerial;
    filter.noInvincible1 = p[5] != 0;
    filter.noInvincible2 = p[6] != 0;
    filter.noBlockCharas = p[7] != 0;
    filter.byId = p[8] != 0;
    filter.id = p[9];
    cCharaBase* target = nullptr;
    switch (p[0]) {
        case 0: target = &Player[P1]; break;
        case 1: target = &chara; break;
        case 2: target = NearestChara(chara, listNo, allLists, p[3], filter); break;
        case 3: target = FirstChara(listNo, allLists, filter); break;
        default: break;
    }
    // A search without a find and an unknown way both reach this call with null; the call is not
    // skipped.
    SetTarget(chara, target);
    return 0;
}

// Parameter 0 says whose setting changes: 0 the running character, 1 its target, 2 the play scene.
// Parameter 1 is the item and parameter 2 the new value; the same item number means something else
// for the scene than for a character.
std::int32_t DoStatusOperation2(cCharaBase& chara, const cEdCommand& command) {
    const CommandParams p(command);
    const std::int32_t item = p[1], value = p[2];
    cPlayScene& scene = PlayScene();
    if (p[0] == 2) {
        // The play scene's copy of the stage's settings: the stage record
        // itself stays as the file gave it.
        if (item == 0) {
            scene.m_bAutoScrollX = value;
            // The refresh follows the write because it has to work with the new flag.
            RefreshAutoScroll(kSysScrollX);
        } else if (item == 1) {
            scene.m_bAutoScrollY = value;
            RefreshAutoScroll(kSysScrollY);
        }
        return 0;
    }
    cCharaBase* object = p[0] == 0 ? &chara : (p[0] == 1 ? chara.m_pTarget : nullptr);
    if (!object) return 0;
    cCharaData& def = object->m_Def;
    // Only the low 8 bits are kept, so 256 becomes 0 and -1 becomes 255. The size item works from
    // the full value instead.
    const auto byte = static_cast<std::uint8_t>(value);
    // Stays null for every object whose kind is not 0, and the player-only steps below test it.
    auto* player = object->m_nKind == 0 ? dynamic_cast<cPlayer*>(object) : nullptr;
    switch (item) {
        case 0:
            if (player)
                player->m_nHP = 0;
            else
                object->m_bVanish = 1;
            // The scene is asked to check HP only when the command struck down another character
            // than the one running it.
            if (object != &chara) scene.m_bCheckHP = 1;
            break;
        case 1: def.m_bHidden = byte; break;
        case 2: def.m_bFacingFixed = byte; break;
        case 3:
            if (player) player->SetMoveMode(byte, true);
            break;
        case 4: def.m_nInvincible = byte; break;
        case 5: {
            // The sizes an author can choose; 0 would make every box vanish.
            const std::int32_t scale = std::clamp(value, 1, 10);
            if (scale != value) Log("ステータスの操作2: a size of %d is taken as %d", value, scale);
            const std::int32_t old = def.m_nSize;
            // SetScale needs both the new and the old size, so m_nSize may be overwritten only
            // after the call. The player's box list is rebuilt last, when the new size is in
            // place.
            object->SetScale(scale, old);
            def.m_nSize = static_cast<std::int8_t>(scale);
            if (player) player->RebuildBoxList();
            break;
        }
        case 6:
            def.m_bScrollSync = byte;
            object->m_bScrollWith = value;
            break;
        default: break;
    }
    return 0;
}

std::int32_t DoChangeGraphic(cCharaBase& chara, const cEdCommand& command) {
    const CommandParams p(command);
    chara.m_Def.m_nImageSrc = static_cast<std::uint8_t>(p[0]);
    chara.m_Def.m_nImage = static_cast<std::int16_t>(p[1]);
    chara.m_Def.m_nImageSub = static_cast<std::int16_t>(p[2]);
    // Copied from the narrowed field and not from the parameter, so both hold the same number:
    // 65537 gives 1 in each.
    chara.m_nImage = chara.m_Def.m_nImage;
    return 0;
}

std::int32_t DoChangeAnimSet(cCharaBase& chara, const cEdCommand& command) {
    chara.ChangeAnimeSet(static_cast<std::int16_t>(CommandParams(command)[0]), false);
    return 0;
}

std::int32_t DoPlayAnim(cCharaBase& chara, const cEdCommand& command) {
    const cPlayScene& scene = PlayScene();
    // The key of the running flow only when that flow is this character's:
    // from an item taken in another's flow, or outside any flow, the entry
    // belongs to no flow (no flow operation reaches it).
    chara.AddAnimEntry(CommandParams(command)[0],
                       scene.m_pCurFlow && scene.m_pCurChara == &chara ? scene.m_pCurFlow->m_nKey : kNoFlowKey);
    return 0;
}

std::int32_t DoCharaEffect(cCharaBase& chara, const cEdCommand& command) {
    const CommandParams p(command);
    chara.m_CharaEffect.Start(static_cast<std::int16_t>(p[0]), p[1], p[2]);
    return 0;
}
