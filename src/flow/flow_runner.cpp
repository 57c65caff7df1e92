// The flow runner: starting a flow, one step of it, ending, stopping, and one
// step of a command.
#include "flow/flow_runner.h"

#include <cmath>
#include <limits>

#include "data/flow/command_info.h"
#include "host/window/frame_seams.h"
#include "play/chara_base.h"
#include "play/play_scene.h"
#include "platform/base/log.h"

namespace {

// ステージ開始前 flows running inside the starts of one another.
std::int32_t g_InlineDepth = 0;

bool IsNoWait(const cEdCommand& command) { return command.m_bNoWait != 0; }

// A メッセージ that waits for the advance key.
bool IsKeyMessage(const cEdCommand& command) {
    // Parameter 6 is the duration that DoMessage reads, where 0 means until the key.
    return !command.IsItem() && command.m_nType == kCmdMessage && VecAt(command.m_Params, 6) == 0;
}

// The group marks of a flow that ends or stops while it runs.
void MarkGroupEnded(const cFlow& flow, cCharaBase& chara) {
    // Group 0 means no group and leaves no mark.
    if (const std::int32_t group = flow.RunGroup(); group != 0) {
        VecAt(chara.m_GroupEnded, group) = 1;
        chara.m_bGroupEnded = 1;
    }
}

}  // namespace

// The limits are tested before the cast because converting NaN or an out-of-range double to an
// integer is undefined. 7.9 gives 7, and 3e9 gives the largest 32-bit value.
std::int32_t ClampLength(double steps) {
    if (std::isnan(steps)) return 0;
    if (steps >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (steps <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(steps);
}

void cCommand::Reset() {
    m_nRemaining = m_nLength;
    m_bDone = 0;
    m_nRepeat = 0;
    m_bStarted = 0;
    m_dAngleX = m_dAngleY = 0;
}

std::int32_t cCommand::Run() {
    cPlayScene& scene = PlayScene();
    scene.m_pCurCommand = this;
    if (cCharaBase* chara = scene.m_pCurChara) chara->ExecCommand(*this);
    // Read after the handler, so a handler that ends the flow, which zeroes this count, also
    // finishes the command. With length 3 the count goes 2, 1, 0 and the third call returns 1. The
    // 64-bit subtraction keeps the lowest value from wrapping.
    const std::int64_t left = static_cast<std::int64_t>(m_nRemaining) - 1;
    if (left > 0) {
        m_nRemaining = static_cast<std::int32_t>(left);
        return 0;
    }
    m_nRemaining = 0;
    return 1;
}

// Commands without a movement, or with another speed mode, keep their length and speed untouched.
std::int32_t cCommand::CalcMoveSpeed(std::int32_t copyIndex) {
    if (!m_pEdCommand || !m_pEdCommand->m_pMove) return m_nLength;
    const cEdMove& move = *m_pEdCommand->m_pMove;
    if (move.m_nSpeedMode != 1 && move.m_nSpeedMode != 2) return m_nLength;
    // Each copy goes further by the step: distance 100 with step 20 gives 140 for copy index 2.
    // Unless given in dots, the distance counts units of 16 pixels.
    double distance = static_cast<double>(move.m_nDistance + static_cast<std::int64_t>(move.m_nDistanceStep) * copyIndex);
    if (move.m_bDots != 1) distance *= 16;
    if (move.m_nSpeedMode == 1) {
        // A length of 0 or less runs once: its distance in that one step.
        m_dSpeed = distance / (m_nLength > 0 ? m_nLength : 1);
    } else {
        // Speed 0 gives length 0 instead of a division by zero. 80 pixels at speed 3 give 26
        // steps, the fraction dropped.
        m_nLength = m_dSpeed == 0 ? 0 : ClampLength(distance / m_dSpeed);
    }
    return m_nLength;
}

// Keeps pointers into the stored flow's condition list, so it must be called again whenever that
// flow or its list moves in memory.
void cFlow::Link(const cEdFlow& stored) {
    m_pEdFlow = &stored;
    m_nTrigger = stored.m_nTrigger;
    m_nRunGroup = stored.m_nRunGroup;
    m_KeyConds.resize(stored.m_KeyCondList.size());
    m_KeyReqs.resize(stored.m_KeyCondList.size());
    for (std::size_t k = 0; k < stored.m_KeyCondList.size(); ++k) {
        m_KeyConds[k] = &stored.m_KeyCondList[k];
        cCharaBase::ReadKeyRequirements(stored.m_KeyCondList[k], m_KeyReqs[k]);
    }
}

void cFlow::Start() {
    cPlayScene& scene = PlayScene();
    cCharaBase* chara = scene.m_pCurChara;
    m_bRunning = 1;
    m_nIndex = 0;
    m_nSteps = 0;
    m_bMessageMark = 0;
    for (cCommand& command : m_Commands) command.m_bDone = 0;
    m_bStartedNow = 1;
    const std::int32_t trigger = Trigger();
    if (chara) host::TraceF("flow %d %d start %d", chara->m_nSerial, m_nNo, trigger);
    if (trigger == 0 && RunGroup() != 0 && chara) {
        VecAt(chara->m_GroupRunning, RunGroup()) = 1;
        VecAt(chara->m_GroupStartedNow, RunGroup()) = 1;
    }
    // Flows with other triggers only get their state set here; their commands run in later calls
    // of Update.
    if (trigger != 18 || m_Commands.empty() || m_bInline) return;

    // ステージ開始前: the no-wait commands from フローの操作 on run here and now.
    if (g_InlineDepth >= kMaxInlineDepth) {
        Log("Stage-start flows start one another more than %d deep; flow %d ends without its commands",
            kMaxInlineDepth, m_nNo);
    } else {
        // Command handlers and nested starts overwrite the scene's current pointers, so the
        // caller's are put back afterwards.
        const CurrentPointers found = CurrentPointers::Save(scene);
        ++g_InlineDepth;
        m_bInline = 1;
        scene.m_pCurFlow = this;
        m_bBreak = 0;
        m_nIndex = 0;
        for (std::size_t i = 0; i < m_Commands.size(); ++i) {
            cCommand& command = m_Commands[i];
            const cEdCommand* stored = command.m_pEdCommand;
            // Commands that wait are passed over for good, since the flow ends below without
            // reaching Update.
            if (stored && stored->m_nType >= kCmdFlowOperation && IsNoWait(*stored)) {
                if (!command.Run()) DebugErrorBoxF("使用時間0なので、ここにくることはあり得ないはず！");
                if (m_bBreak) break;
                command.m_bDone = 1;
            }
            m_nIndex = static_cast<std::int32_t>(i) + 1;
        }
        m_bInline = 0;
        --g_InlineDepth;
        found.Restore(scene);
    }
    if (chara) End(*chara);
}

// Steps the command at m_nIndex together with earlier no-wait commands still running. If a no-wait
// command of length 3 precedes a last one of length 2, both run in the first step, and the second
// step ends the flow with the first command one step short.
std::int32_t cFlow::Update() {
    PlayScene().m_pCurFlow = this;
    m_bBreak = 0;
    const std::int32_t count = static_cast<std::int32_t>(m_Commands.size());
    const std::int32_t last = count - 1;
    // m_nIndex is read again for every i: a no-wait command unlocks the next
    // one within this same step.
    for (std::int32_t i = 0; i <= m_nIndex && i < count; ++i) {
        cCommand& command = m_Commands[static_cast<std::size_t>(i)];
        if (command.m_bDone || !command.m_pEdCommand) continue;
        const cEdCommand& stored = *command.m_pEdCommand;
        const bool keyMessage = IsKeyMessage(stored);
        // Zero means not started in this run, which is why End and Stop clear the counts. The
        // message mark outlasts no-wait commands but not another waiting command.
        if (command.m_nRemaining == 0) {
            command.Reset();
            if (!keyMessage && !IsNoWait(stored)) m_bMessageMark = 0;
        }
        if (IsNoWait(stored)) {
            if (command.Run()) {
                command.m_bDone = 1;
                if (i == last) return 1;
            }
            // Only the foremost command moves the index; an older one still running must not
            // unlock a second successor.
            if (i == m_nIndex) m_nIndex = i + 1;
            if (m_bBreak) return 0;
            continue;
        }
        if (!command.Run()) {
            if (m_bBreak) return 0;
            continue;
        }
        command.m_bDone = 1;
        if (keyMessage) m_bMessageMark = 1;
        if (i == last) return 1;
        ++m_nIndex;
        // The successor of a waiting command begins in the next step, not in this one.
        break;
    }
    if (count > 0 && m_Commands.back().m_bDone) return 1;
    // A step cut short by m_bBreak returns earlier and is not counted.
    if (m_nSteps < std::numeric_limits<std::int32_t>::max()) ++m_nSteps;
    return 0;
}

// A second call does nothing, so the group is not marked as ended twice.
void cFlow::End(cCharaBase& chara) {
    if (!m_bRunning) return;
    m_bRunning = 0;
    for (cCommand& command : m_Commands) command.m_nRemaining = 0;
    MarkGroupEnded(*this, chara);
    host::TraceF("flow %d %d end", chara.m_nSerial, m_nNo);
}

// Unlike End, leaves m_bRunning set, and sets m_bStopped even for a flow that is not running.
void cFlow::Stop(cCharaBase& chara) {
    m_bStopped = 1;
    if (!m_bRunning) return;
    for (cCommand& command : m_Commands) command.m_nRemaining = 0;
    MarkGroupEnded(*this, chara);
}

void cCharaBase::RemoveFlowAnims(std::int32_t key) {
    m_AnimEntries.remove_if([key](const cAnimEntry& entry) { return entry.m_nKey == key; });
}

// Entries with both step counters at 0 are dropped rather than paused, so ResumeFlowAnims cannot
// bring them back.
void cCharaBase::PauseFlowAnims(std::int32_t key) {
    m_AnimEntries.remove_if([key](const cAnimEntry& entry) {
        return entry.m_nKey == key && entry.m_nFirstSteps == 0 && entry.m_nSecondSteps == 0;
    });
    for (cAnimEntry& entry : m_AnimEntries)
        if (entry.m_nKey == key) entry.m_bPaused = 1;
}

void cCharaBase::ResumeFlowAnims(std::int32_t key) {
    for (cAnimEntry& entry : m_AnimEntries)
        if (entry.m_nKey == key) entry.m_bPaused = 0;
}
