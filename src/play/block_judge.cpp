// Block judgement: the probes of the block map along an object's edges, the
// side, floor and ceiling tests that stop, land and kill the player and the
// characters, and the test of a place for a new character.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/block_map.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

using crt::DoubleToInt;

namespace {

// "Block 0": what a probe that cannot look gives, the empty passable block.
BlockPick NoBlock() {
    static cBlockInstance empty;
    empty = cBlockInstance();
    return {&empty, 0};
}

// One probe point; the most solid point wins, a later one only when it is
// more solid or, on equal solidity, nearer (distance < best distance).
struct PickBest {
    BlockPick best;
    std::int64_t distance = 0;

    void Offer(cBlockInstance& block, std::int32_t layer, std::int64_t dist) {
        const std::uint8_t solid = block.IsSolidFor(layer);
        if (!best.block || solid > best.solid || (solid == best.solid && dist < distance)) {
            best = {&block, solid};
            distance = dist;
        }
    }
};

// The block at a probe point; a point beyond 32 bits lies outside the map.
cBlockInstance& BlockAt(std::int64_t x, std::int64_t y) {
    const auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
    };
    return g_BlockMap.AtPixel(clamp(x), clamp(y));
}

bool FliesThrough(const cCharaBase& object) { return object.m_bFlying && object.m_nBlockMode == 0; }
bool DiesOnBlocks(const cCharaBase& object) { return object.m_bFlying && object.m_nBlockMode == 2; }

// What a side, floor or ceiling contact of this solidity means before the
// object is stopped: 0 passable, 2 the object dies, -1 it is stopped.
std::int32_t ContactOf(const cCharaBase& object, std::uint8_t solid) {
    if (solid == 0) return 0;
    if (solid == 2 && object.m_nKind != 1) return 2;
    if (DiesOnBlocks(object)) return 2;
    return -1;
}

}  // namespace

BlockPick cPlayScene::PickBlockOnLine(cCharaBase& object, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                      std::int32_t y2) {
    const std::int32_t scale = object.Scale();
    if (scale < 0) return NoBlock();
    PickBest pick;
    if (x1 == x2) {
        // The end point is not probed: scale + 1 points cover the edge.
        const std::int64_t step = object.m_nBaseHeight - 1;
        for (std::int32_t i = 0; i <= scale; ++i) pick.Offer(BlockAt(x1, y1 + i * step), object.m_nLayer, 0);
    } else if (y1 == y2) {
        const std::int64_t step = object.m_nBaseWidth - 1;
        const std::int64_t middle = (static_cast<std::int64_t>(x1) + x2) >> 1;
        for (std::int32_t i = 0; i <= scale; ++i) {
            const std::int64_t x = x1 + i * step;
            pick.Offer(BlockAt(x, y1), object.m_nLayer, std::llabs(x - middle));
        }
    } else {
        return NoBlock();
    }
    return pick.best;
}

BlockPick cPlayScene::PickBlockUnderFeet(cCharaBase& object) {
    const std::int32_t scale = object.Scale();
    if (scale < 0) return NoBlock();
    // An odd count keeps a point under the middle of the body.
    const std::int32_t count = scale % 2 ? scale + 2 : scale + 1;
    const std::int32_t left = DoubleToInt(object.m_dX), right = DoubleToInt(object.m_dRight);
    const std::int32_t row = DoubleToInt(object.m_dBottom);
    const std::int64_t step = count > 1 ? object.m_nWidth / (count - 1) : 0;
    const std::int64_t centre = (static_cast<std::int64_t>(left) + right) >> 1;
    PickBest pick;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t x = i == count - 1 ? right : left + i * step;
        pick.Offer(BlockAt(x, row), object.m_nLayer, std::llabs(x - centre));
    }
    return pick.best;
}

BlockPick cPlayScene::PickBlockAtCorners(std::int32_t left, std::int32_t top, std::int32_t right,
                                         std::int32_t bottom, std::int32_t layer) {
    const std::array<std::pair<std::int32_t, std::int32_t>, 4> corners{
        {{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
    PickBest pick;
    for (const auto& [column, row] : corners) pick.Offer(g_BlockMap.At(column, row), layer, 0);
    return pick.best;
}

std::int32_t cPlayScene::BlockJudgeX(cCharaBase& object) {
    if (FliesThrough(object)) return 0;
    const bool rightFirst = object.m_bFlying && object.m_nBlockMode == 1 ? true : object.m_dSpeedX > 0;
    if (rightFirst) {
        if (BlockRight(object) == 2) return 2;
        return BlockLeft(object) == 2 ? 2 : 0;
    }
    if (BlockLeft(object) == 2) return 2;
    return BlockRight(object) == 2 ? 2 : 0;
}

namespace {
// A side test: the most solid block on the column of the object's left or
// right edge, from its top to its bottom. A block that stops it puts that
// edge back to the block's boundary, the fraction kept.
std::int32_t SideTest(cPlayScene& scene, cCharaBase& object, bool left) {
    const std::int32_t x = DoubleToInt(left ? object.m_dX : object.m_dRight);
    const BlockPick pick = scene.PickBlockOnLine(object, x, DoubleToInt(object.m_dY), x, DoubleToInt(object.m_dBottom));
    const std::int32_t contact = ContactOf(object, pick.solid);
    if (contact >= 0) return contact;
    (left ? object.m_bEdgeL : object.m_bEdgeR) = 1;
    object.m_dMoveX = 0;
    object.m_dX += left ? 32 - (x & 31) : -((x & 31) + 1);
    object.UpdateX();
    object.m_nLastSide = left ? 0 : 1;
    object.m_bWallHit = 1;
    object.StartFlows(9);
    object.StartFlows(10);
    object.StartFlows(left ? 11 : 12);
    return 0;
}
}  // namespace

std::int32_t cPlayScene::BlockLeft(cCharaBase& object) { return SideTest(*this, object, true); }
std::int32_t cPlayScene::BlockRight(cCharaBase& object) { return SideTest(*this, object, false); }

std::int32_t cPlayScene::BlockJudgeY(cCharaBase& object) {
    if (FliesThrough(object)) return 0;
    object.m_pBlockUnder = nullptr;
    const bool downFirst = object.m_bFlying && object.m_nBlockMode == 1 ? true : object.m_dSpeedY > 0;
    if (downFirst) {
        if (BlockDown(object, true) == 2) return 2;
        return BlockUp(object) == 2 ? 2 : 0;
    }
    if (BlockUp(object) == 2) return 2;
    return BlockDown(object, true) == 2 ? 2 : 0;
}

std::int32_t cPlayScene::BlockDown(cCharaBase& object, bool countAir) {
    const std::int32_t bottom = DoubleToInt(object.m_dBottom);
    const BlockPick pick =
        PickBlockOnLine(object, DoubleToInt(object.m_dX), bottom, DoubleToInt(object.m_dRight), bottom);
    // Without the air counting (the squeeze test after a landing) no ground
    // leaves the block under the feet as the landing found it: the special
    // and event blocks read it in the next sub-step.
    if (pick.solid == 0 && !countAir) return 0;
    object.m_pBlockUnder = pick.block;
    if (pick.solid == 1) {
        if (DiesOnBlocks(object)) return 2;
        if (object.m_nKind == 0) object.m_pBlockUnder = PickBlockUnderFeet(object).block;
        object.m_pLastBlock = object.m_pBlockUnder;
        object.Land();
        return 0;
    }
    if (pick.solid == 2) {
        object.m_pLastBlock = object.m_pBlockUnder;
        if (object.m_nKind != 1 || DiesOnBlocks(object)) return 2;
        object.Land();
        return 0;
    }
    object.m_pBlockUnder = nullptr;
    // Held at its largest: an object kept in the air for months stays falling.
    if (object.m_nAirSteps < INT32_MAX) ++object.m_nAirSteps;
    if (object.m_nAirSteps == g_StageData.m_nSubSteps8) {
        if (object.m_nKind != 0) {
            object.m_bFalling = 1;
        } else if (!object.m_bRiding) {
            object.m_bFalling = 1;
            VecAt(Player, P1).m_bJumpReady = 1;
        }
    }
    return 0;
}

std::int32_t cPlayScene::BlockUp(cCharaBase& object) {
    const std::int32_t top = DoubleToInt(object.m_dY);
    const BlockPick pick = PickBlockOnLine(object, DoubleToInt(object.m_dX), top, DoubleToInt(object.m_dRight), top);
    const std::int32_t contact = ContactOf(object, pick.solid);
    if (contact >= 0) return contact;
    object.HitCeiling();
    return 0;
}

std::int32_t cPlayScene::BlockJudgeLR(cCharaBase& object) {
    if (BlockLeft(object) == 2) return 2;
    return BlockRight(object) == 2 ? 2 : 0;
}

std::int32_t cPlayScene::BlockJudgeUD(cCharaBase& object) {
    if (BlockDown(object, false) == 2) return 2;
    return BlockUp(object) == 2 ? 2 : 0;
}

std::int32_t cPlayScene::IsPlaceBlocked(cCharaBase& chara) {
    if (FliesThrough(chara)) return 0;
    const BlockPick corner =
        PickBlockAtCorners(chara.m_nTileL, chara.m_nTileT, chara.m_nTileR, chara.m_nTileB, chara.m_nLayer);
    if (corner.solid != 0) return 1;
    return OverlapsBlockChara(chara) ? 1 : 0;
}
