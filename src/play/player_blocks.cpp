// The judgements of the player alone: the screen edges that hold it inside
// an auto-scrolling view, the special blocks under its feet (springs, the
// block that cancels a held jump, speed blocks, conveyors) and the items of
// event blocks.
#include <algorithm>
#include <cstdint>

#include "app/main_window.h"
#include "data/stage/stage_data.h"
#include "play/block_map.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace {

constexpr std::int32_t kSpring = 1, kHoldCancel = 2, kSpeed = 3, kConveyorLeft = 4, kConveyorRight = 5;

// One axis of the screen edges. The body's first and last screen lines are
// its sprite's edges within the sprite offset, the last one line beyond
// the body: a body standing on its cell's bottom reaches the bottom line
// only with its bottom at row 487. Pushed back, the body starts at the
// view's first line or ends at its last line but one.
std::int32_t ScreenEdge(cPlayScene& scene, cPlayer& player, bool vertical) {
    const cScroll& axis = vertical ? scene.m_ScrollY : scene.m_ScrollX;
    if (!axis.m_bAuto && !player.m_bFlying) return 0;
    player.UpdateDrawRect();
    const RectI& sprite = player.m_rcScreen;
    const std::int32_t offset = vertical ? player.m_nDrawOffY : player.m_nDrawOffX;
    const std::int64_t first = static_cast<std::int64_t>(vertical ? sprite.top : sprite.left) + offset;
    const std::int64_t last = static_cast<std::int64_t>(vertical ? sprite.bottom : sprite.right) - offset + 1;
    double& position = vertical ? player.m_dY : player.m_dX;
    const bool low = first < 0;
    if (low)
        position = axis.m_dPos;
    else if (last >= axis.m_nScreen)
        position = axis.m_dPos + axis.m_nScreen - (vertical ? player.m_nHeight : player.m_nWidth) - 1;
    else
        return 0;
    (vertical ? (low ? player.m_bEdgeU : player.m_bEdgeD) : (low ? player.m_bEdgeL : player.m_bEdgeR)) = 1;
    if (vertical)
        player.UpdateY();
    else
        player.UpdateX();
    // Pushed up by the bottom while walking: the player dies of it.
    return vertical && !low && !player.m_bFlying ? 2 : 0;
}
}  // namespace

std::int32_t cPlayScene::ScreenEdgeX(cPlayer& player) { return ScreenEdge(*this, player, false); }
std::int32_t cPlayScene::ScreenEdgeY(cPlayer& player) { return ScreenEdge(*this, player, true); }

std::int32_t cPlayScene::BlockEffects(cPlayer& player) {
    if (player.m_bFlying) return 0;
    const cStageData& stage = g_StageData;
    // The block found by the previous sub-step's downward test.
    if (player.m_pBlockUnder && player.m_nBlockSteps == 0 && player.m_pBlockUnder->IsSolidFor(player.m_nLayer)) {
        const cBlockData& block = player.m_pBlockUnder->Def();
        switch (block.m_nSpecial) {
            case kSpring: {
                PlaySE(10);
                // The low byte is a signed height in hbl.
                const auto height = static_cast<std::int8_t>(block.m_nSpecialParam & 0xFF);
                player.m_dSpeedY = player.JumpSpeedHbl(height);
                player.m_bJumping = 1;
                player.m_bJumpMark = 1;  // counts as cut: holding the key adds nothing
                player.m_bJumpReady = 0;
                player.m_nJumpHold = player.JumpSteps(player.m_dSpeedY);
                break;
            }
            case kHoldCancel: player.m_bHoldBlock = 1; break;
            case kSpeed:
                player.m_nBlockKind = kSpeed;
                player.m_dBlockParam = block.m_nSpecialParam * 0.01;
                player.m_nBlockSteps = stage.m_nSubSteps;
                break;
            case kConveyorLeft:
            case kConveyorRight:
                player.m_nBlockKind = block.m_nSpecial;
                player.m_dBlockParam = block.m_nSpecialParam * 0.1 / stage.m_dSubSteps;
                player.m_nBlockSteps = stage.m_nSubSteps;
                break;
            default: break;
        }
        if (block.m_nSpecial != kHoldCancel) player.m_bHoldBlock = 0;
    }
    if (player.m_nBlockSteps > 0) {
        switch (player.m_nBlockKind) {
            case kSpeed: player.m_dSpeedX *= player.m_dBlockParam; break;
            case kConveyorLeft:
                player.m_dSpeedX -= player.m_dBlockParam;
                if (player.m_dMoveX > 0) player.m_dMoveX = 0;
                break;
            case kConveyorRight:
                player.m_dSpeedX += player.m_dBlockParam;
                if (player.m_dMoveX < 0) player.m_dMoveX = 0;
                break;
            default: break;
        }
        // So that the next downward test finds the block again.
        if (--player.m_nBlockSteps == 0 && player.m_dSpeedY >= 0) player.m_dSpeedY += 1;
    }
    return 0;
}

std::int32_t cPlayScene::BlockEvents(cPlayer& player) {
    if (player.m_bFlying) return 0;
    bool given = false;
    if (player.m_pBlockUnder && player.m_nEventWait == 0 && player.m_pBlockUnder->IsSolidFor(player.m_nLayer)) {
        const cBlockData& block = player.m_pBlockUnder->Def();
        if (const cItemData* def = GetItemDefByRef(block.m_nItemSrc, block.m_nItemIndex)) {
            // A passing item of its own: it takes no serial.
            cItem item;
            item.Init(-1, *def, 0);
            item.m_bExists = 1;
            given = true;
            if (const std::int32_t result = TakeItem(&item, VecAt(Player, P1))) return result;
            // One second at 60 frames.
            player.m_nEventWait = static_cast<std::int32_t>(
                std::min<std::int64_t>(INT32_MAX, static_cast<std::int64_t>(g_StageData.m_nSubSteps) * 60));
        }
    }
    if (player.m_nEventWait > 0) {
        if (player.m_bFalling) {
            player.m_nEventWait = 0;
        } else {
            --player.m_nEventWait;
            // Onto another block: the next one gives its item at once.
            if (player.m_pLastBlock != player.m_pPrevLastBlock && !given) {
                player.m_nEventWait = 0;
                if (player.m_dSpeedY >= 0) player.m_dSpeedY += 1;
            }
        }
    }
    return 0;
}
