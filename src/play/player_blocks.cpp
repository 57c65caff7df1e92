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
}  // namespace

std::int32_t cPlayScene::ScreenEdgeX(cPlayer& player) {
    const cScroll& axis = m_ScrollX;
    if (!axis.m_bAuto && !player.m_bFlying) return 0;
    player.UpdateDrawRect();
    const std::int64_t left = static_cast<std::int64_t>(player.m_rcScreen.left) + player.m_nDrawOffX;
    const std::int64_t right = static_cast<std::int64_t>(player.m_rcScreen.right) - player.m_nDrawOffX + 1;
    if (left < 0) {
        player.m_bEdgeL = 1;
        player.m_dX = axis.m_dPos;
        player.UpdateX();
    } else if (right >= 640) {
        // The body's right edge ends at column 638.
        player.m_bEdgeR = 1;
        player.m_dX = axis.m_dPos + 640 - player.m_nWidth - 1;
        player.UpdateX();
    }
    return 0;
}

std::int32_t cPlayScene::ScreenEdgeY(cPlayer& player) {
    const cScroll& axis = m_ScrollY;
    if (!axis.m_bAuto && !player.m_bFlying) return 0;
    player.UpdateDrawRect();
    const std::int64_t top = static_cast<std::int64_t>(player.m_rcScreen.top) + player.m_nDrawOffY;
    // Sprite bottom less the offset: a body standing on its cell's bottom
    // reaches the line only with its bottom at row 487.
    const std::int64_t bottom = static_cast<std::int64_t>(player.m_rcScreen.bottom) - player.m_nDrawOffY + 1;
    if (top < 0) {
        player.m_bEdgeU = 1;
        player.m_dY = axis.m_dPos;
        player.UpdateY();
    } else if (bottom >= 480) {
        player.m_bEdgeD = 1;
        player.m_dY = axis.m_dPos + 480 - player.m_nHeight - 1;
        player.UpdateY();
        if (!player.m_bFlying) return 2;
    }
    return 0;
}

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
