// The player's step, its jump and the items it takes.
#include <algorithm>
#include <cmath>

#include "app/input.h"
#include "app/main_window.h"
#include "flow/command_table.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/item.h"
#include "play/play_scene.h"
#include "play/player.h"

using crt::DoubleToInt;


// Runs one sub-step of the player: its flows first, then the flow changes that items queued during
// them, then idle animation and jump upkeep. Jump is a command that turns the time a key is held
// into jump height, and it leaves m_bJumpDone set so that Act knows a jump command ran. The
// remaining methods run an item's commands and remember which items are being touched. The jump
// state lives in members between sub-steps, so the order of clearing, running flows and checking
// matters.
std::int32_t cPlayer::Act(std::int32_t dying) {
    cPlayScene& scene = PlayScene();
    const CurrentPointers found = CurrentPointers::Save(scene);
    scene.m_pCurChara = this;
    BeginStep();
    m_bDirLock = m_bButtonLock = 0;
    // Cleared before the flows run, because Jump sets it and the end of this step reads it.
    m_bJumpDone = 0;
    StartScheduledAnims();
    // A nonzero result ends the step at once: the queue is not run and the step count does not
    // advance.
    if (StepFlows(dying)) return 1;
    found.Restore(scene);
    // The flow changes of items taken inside the player's own flows.
    if (!m_PendingItemCmds.empty()) {
        // The queue is moved to a local first, so a command that queues more while the loop runs
        // fills the emptied member for a later step and does not disturb the loop.
        const cVector<cEdCommand> pending = std::move(m_PendingItemCmds);
        m_PendingItemCmds.clear();
        for (const cEdCommand& command : pending) DoFlowChange(*this, command, true);
    }
    FinishFlowStep();
    ++m_nStepCount;
    SetIdleAnimation();
    // No jump command counted in this step, so the hold is over and the next press may jump.
    // Flying comes here too, since Jump returns before it sets the flag.
    if (!m_bJumpDone) {
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        m_bCeilingJump = 0;
    }
    return 0;
}

std::int32_t cPlayer::Jump(cCommand& command) {
    // Only the first jump command of a sub-step counts; a second would advance the hold twice.
    if (m_bFlying || m_bJumpDone) return 0;
    const cPlayScene& scene = PlayScene();
    const cEdCommand& ed = *command.m_pEdCommand;
    const auto param = [&](std::int32_t i) { return VecAt(ed.m_Params, i); };
    const std::int32_t type = param(0);
    const cFlow* flow = scene.m_pCurFlow;
    const bool hasKeys = flow && !flow->m_KeyConds.empty();
    bool held = true;
    // Types 1 and 2 follow the last key condition of the running flow, and without a condition or
    // an input they count as released. Other types count as held throughout.
    if (type == 1 || type == 2)
        held = hasKeys && m_pInput && KeyConditionHoldsNow(*m_pInput, *flow->m_KeyConds.back());
    if (type == 2) {
        // The height follows the run speed.
        const double n = g_StageData.m_dSubSteps;
        // The two speed limits are divided by 10 and by the sub-steps to compare with m_dMoveX: 40
        // with 4 sub-steps is 1.0. At or above the first the height is parameter 2, at or below
        // the second it is parameter 4. As v is never negative, a limit of 0 takes the first
        // branch and is not divided by.
        const double a = param(1) / (10 * n), b = param(3) / (10 * n);
        const double v = std::fabs(m_dMoveX);
        std::int32_t height;
        if (v >= a)
            height = param(2);
        else if (v <= b)
            height = param(4);
        else
            height = DoubleToInt(static_cast<double>(static_cast<std::int64_t>(param(2)) - param(4)) * v / a +
                                 param(4));
        // Heights are in blocks of 16 pixels, so 3 becomes 48. The speed is worked out anew on
        // each call, before a launch can use it.
        command.m_dSpeed = JumpSpeed(height * 16.0);
    }
    if (!held || m_bHoldBlock) {
        // Released early: a rising jump is cut, once.
        if (m_nJumpHold > 0 && m_nJumpHold < command.m_nLength && !m_bJumpMark && !m_bHoldBlock && !m_bKnocked) {
            m_bRiding = 0;
            // Up is negative: a rise of -5 becomes -1.5, while a fall is left alone. The mark set
            // next keeps a later release from cutting the same jump again.
            if (m_dSpeedY < 0) m_dSpeedY *= 0.3;
            m_bJumpMark = 1;
        }
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        m_bCeilingJump = 0;
    } else {
        ++m_nJumpHold;
        // Riding lifts the block of the jump mark, but the key must still have been let go since
        // the longest hold, and a ceiling jump must not be on.
        const bool free = (!m_bJumpMark || m_bRiding) && m_bJumpReady && !m_bCeilingJump;
        if (m_nJumpHold >= command.m_nLength && free && (m_dSpeedY < 0 || m_bRiding)) {
            // The longest hold is reached.
            m_bJumpMark = 1;
            // Stays 0 until the jump is reset, so a key kept down cannot launch again by itself.
            m_bJumpReady = 0;
        } else if (!m_bFalling && m_nJumpHold <= g_StageData.m_nSubSteps && free && !m_bKnocked &&
                   !command.m_bStarted) {
            m_bJumping = 1;
            // A launch is allowed during the first frame's worth of holding. A riding player waits
            // within it for the frame's last sub-step: pressed at sub-step 2 of 4, it launches at
            // hold 3.
            const bool start = !m_bRiding || scene.m_nSubStep == g_StageData.m_nSubSteps;
            if (start) {
                if (m_bRiding) {
                    m_bRiding = 0;
                    // A block character's lift adds the single-precision 1.02.
                    m_dSpeedY = command.m_dSpeed * 1.0199999809265137;
                } else {
                    m_dSpeedY = command.m_dSpeed;
                }
                // Keeps the same command from launching, and sounding, a second time.
                command.m_bStarted = 1;
                PlayDataSE(ed.m_nSound);
            }
        }
    }
    if (IsStanding()) {
        const auto resetJump = [&] {
            m_nJumpHold = 0;
            m_bJumpReady = 1;
            m_bCeilingJump = 0;
            m_bKnocked = 0;
        };
        if (!hasKeys) resetJump();
        // A player just launched has a negative speed, so the command goes on. Otherwise it ends
        // here, except that with key conditions it lasts until the key is released.
        if (m_dSpeedY >= 0) {
            if (!hasKeys) {
                command.m_nRemaining = 0;
            } else if (!held) {
                resetJump();
                command.m_nRemaining = 0;
            }
        }
    }
    // Set even when nothing was launched, so that Act leaves the hold count alone.
    m_bJumpDone = 1;
    return 0;
}

// Runs the list until a command returns nonzero, and passes that result on. Death is tested first
// and so outranks it: HP below 1 gives 2, for an empty list too.
std::int32_t cPlayer::RunItemCommands(const cVector<cEdCommand>& commands) {
    PlayScene().m_bItemMessageMark = 0;
    for (const cEdCommand& command : commands) {
        const std::int32_t result = RunItemCommand(*this, command);
        if (m_nHP < 1) return 2;
        if (result != 0) return result;
    }
    return m_nHP < 1 ? 2 : 0;
}

// True while the serial is not listed. EndTouch takes it out again, after which the same item
// counts as a new touch; removing a serial that is not listed changes nothing.
bool cPlayer::IsNewTouch(std::int32_t serial) const {
    return std::find(m_TouchedItems.begin(), m_TouchedItems.end(), serial) == m_TouchedItems.end();
}

void cPlayer::EndTouch(std::int32_t serial) { m_TouchedItems.remove(serial); }

// Above the player, rising for 30 frames; like every overlay that does not
// hold the game, it waits while another command holds it.
void cPlayer::ShowItemIcon(std::int32_t source, std::int32_t image, std::int32_t extra) {
    PlayScene().m_Popups.emplace_back(2, std::string_view{}, source, image, extra, 1, 0, 0, 0, 0, 0, 2, 30, 0,
                                      m_nSerial, 0, 0);
}
