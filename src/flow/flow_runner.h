// The running form of a character's flows: one cFlow per stored flow of the
// character's own definition copy, one cCommand per stored command. The
// runner that steps them lives beside them; the character builds them
// (cCharaBase::AddFlows) and keeps their pointers into its definition copy
// current (cCharaBase::RelinkFlows), so a flow never points into another
// character's definition.
//
// The runner is called once per sub-step of a play frame: a "step" below is
// one sub-step, and command lengths count steps. The play scene's three
// current pointers (m_pCurChara, m_pCurFlow, m_pCurCommand) tell the command
// handlers whose flow runs; the runner sets the last two.
//
// A character's flow vector must keep its elements in place while one of its
// flows runs: flows are added or removed only between steps (the player's own
// item flow changes wait in its queue until its flows have run).
#pragma once

#include <cstdint>
#include <utility>

#include "data/flow/flow.h"
#include "platform/base/checked.h"
#include "platform/base/wrap.h"

class cCharaBase;

// One animation scheduled against the command times of its flow: started
// when the flow's step count reaches its start step.
struct cAnimSchedule {
    std::int32_t m_nStart = 0;      // step of the flow at which it starts
    std::int16_t m_nAnime = 0;      // Anime database entry
    std::int16_t m_nSkip = 0;       // steps of the animation that did not fit before its command
    std::int16_t m_nFrames = 0;     // the animation's length in frames
    std::int16_t m_nFrameTime = 0;  // the command's stored time × 6: its length in frames
    std::int32_t m_bPlay = 0;       // 0 for the jump and sword commands
};

// A key condition as the flow's key sequence reads it, made when the flow
// is linked to its stored flow: the keys it asks for in their order with
// their requirements (1 pressed, 2 released), its mode, duration and mirror.
struct cKeyRequirements {
    std::int32_t count = 0;  // the entries of keys and requirements in use
    std::uint8_t keys[kKeyEntryCount] = {};
    std::uint8_t requirements[kKeyEntryCount] = {};
    std::uint8_t mode = 0;
    std::uint8_t anyTime = 0;
    std::uint8_t mirror = 0;
    std::int16_t minTime = 0, maxTime = 0;
};

// A running instance of one stored command.
class cCommand {
public:
    const cEdCommand* m_pEdCommand = nullptr;
    std::int32_t m_bDone = 0;
    std::int32_t m_nLength = 0;     // steps
    std::int32_t m_nRemaining = 0;  // steps left; 0: not started in this run

    // Work fields of the movement, repeating and facing commands.
    std::int8_t m_nDirCode = 0;  // direction code, or the rotation choice of 円移動
    std::int32_t m_nTargetX = 0, m_nTargetY = 0;  // target offsets in pixels
    double m_dSpeed = 0;         // pixels per step; the jump's starting speed
    std::int32_t m_nAngle = 0;
    std::int32_t m_nRadius = 0;  // 円移動: radius × sub-steps; 誘導移動: re-aim interval
    std::int32_t m_nStartAngle = 0, m_nEndAngle = 0;
    cVector<std::pair<double, double>> m_Points;  // 誘導移動's remembered target points
    double m_dVelX = 0, m_dVelY = 0;  // the step's movement
    std::int32_t m_nFacingReq = 0;    // 0 none, 1 face left, 2 face right
    std::int32_t m_nRepeat = 0;       // steps since the command acted
    std::int32_t m_bStarted = 0;      // first step done; the jump has started
    double m_dAngleX = 0, m_dAngleY = 0;  // 円移動's angle accumulators
    double m_dMaxSpeed = 0;           // speed limit of a move with inertia
    std::int32_t m_nLastFacing = 0;   // the facing after the previous step

    // The first step of a run: the whole length ahead, the per-run state cleared.
    void Reset();
    // One step: the handler of the command's kind on the current character,
    // then one step less to go. 1 when the command has finished: a length
    // L >= 1 runs L steps, a length of 0 or less runs once.
    std::int32_t Run();
    // The speed from the length (speed mode 1) or the length from the speed
    // (mode 2) over the movement's distance for the copy index; the length.
    std::int32_t CalcMoveSpeed(std::int32_t copyIndex);
};

// A running flow.
class cFlow {
public:
    std::int32_t m_nNo = 0;
    std::int32_t m_nKey = 0;
    const cEdFlow* m_pEdFlow = nullptr;
    std::uint8_t m_bCondLatched = 0;
    cVector<const cEdKeyCondition*> m_KeyConds;
    cVector<cKeyRequirements> m_KeyReqs;  // m_KeyConds as read, entry for entry
    std::int32_t m_bKeyHeld = 0;
    cVector<cCommand> m_Commands;
    cVector<cAnimSchedule> m_AnimSchedule;
    std::int32_t m_bRunning = 0;
    std::int32_t m_bPaused = 0;
    std::int32_t m_bStopped = 0;
    std::int32_t m_bDeleted = 0;
    std::int32_t m_nIndex = 0;
    std::int32_t m_nSteps = 0;
    std::int32_t m_nStartDir = 0;
    std::int32_t m_bStartedNow = 0;
    std::int32_t m_bMessageMark = 0;
    std::int32_t m_bBreak = 0;
    // A ステージ開始前 flow whose commands run inside its Start right now: a
    // start from one of them neither runs them again nor recurses.
    std::int32_t m_bInline = 0;
    // The stored flow's trigger and run group, kept beside it (the trigger
    // pass reads them for every flow of every character).
    std::int8_t m_nTrigger = -1;
    std::uint8_t m_nRunGroup = 0;

    // Points the flow at a stored flow: its trigger, run group and key
    // conditions (read as the key sequence reads them).
    void Link(const cEdFlow& stored);

    // Starts the flow for the play scene's current character; a ステージ開始前
    // flow runs its no-wait commands at once and ends.
    void Start();
    // One step; 1 when the last command has finished (the caller then ends it).
    std::int32_t Update();
    void End(cCharaBase& chara);
    void Stop(cCharaBase& chara);
    void Pause() { m_bPaused = 1; }
    void Resume() { m_bPaused = 0; }

    std::int32_t Trigger() const { return m_nTrigger; }
    std::int32_t RunGroup() const { return m_nRunGroup; }
};

// Lengths in steps formed as doubles, kept in 32 bits: truncated toward zero
// first, NaN gives 0. Lengths formed in 64-bit integers use SaturateInt32.
std::int32_t ClampLength(double steps);

// How deep ステージ開始前 flows may start one another inside their starts.
inline constexpr std::int32_t kMaxInlineDepth = 16;
