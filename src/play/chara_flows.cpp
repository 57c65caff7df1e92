// The character base's side of its running flows: keeping their pointers in
// its own definition copy, removing flows, the trigger pass, the marks of a
// frame, the scheduled animations, and the flow steps that the player and the
// other characters share.
#include <algorithm>
#include <cstdint>

#include "app/input.h"
#include "data/database/runtime_tables.h"
#include "data/stage/stage_data.h"
#include "play/chara_base.h"
#include "platform/base/wrap.h"
#include "play/play_scene.h"

// Runs a character's flows from start to removal, on the rule that m_Flows[i] always describes
// m_Def.m_FlowList[i]. Relinking restores the pointers and numbers by index after either list has
// moved. StartFlows marks flows as running by trigger, StepFlows advances them, and FinishFlowStep
// then erases flows marked as deleted and frees ended groups. Animation entries are tied to their
// flow by key instead of index, so they survive the shifts.
void cCharaBase::RelinkFlows() {
    cVector<cEdFlow>& stored = m_Def.m_FlowList;
    for (std::size_t i = 0; i < m_Flows.size(); ++i) {
        cFlow& flow = m_Flows[i];
        const cEdFlow& ed = VecAt(stored, static_cast<std::int32_t>(i));
        flow.m_nNo = static_cast<std::int32_t>(i);
        flow.Link(ed);
        for (std::size_t c = 0; c < flow.m_Commands.size(); ++c)
            flow.m_Commands[c].m_pEdCommand = &VecAt(ed.m_CommandList, static_cast<std::int32_t>(c));
    }
}

// The copied flows still point into the stored flows of their source until the relink.
// m_Def.m_FlowList must already hold the matching list, since only the running side is replaced.
void cCharaBase::AssignFlows(const cVector<cFlow>& flows) {
    m_Flows = flows;
    RelinkFlows();
}

void cCharaBase::RemoveFlow(std::int32_t number) {
    if (number < 0 || number >= static_cast<std::int32_t>(m_Flows.size())) return;
    cFlow& flow = m_Flows[static_cast<std::size_t>(number)];
    // Ending and the lookup by key come before the erase, which invalidates the reference.
    flow.End(*this);
    RemoveFlowAnims(flow.m_nKey);
    m_Flows.erase(m_Flows.begin() + number);
    if (number < static_cast<std::int32_t>(m_Def.m_FlowList.size()))
        m_Def.m_FlowList.erase(m_Def.m_FlowList.begin() + number);
    RelinkFlows();
}

// Returns the index of the first removed flow, or -1 if none has the id. Id 0 removes everything,
// including all animation entries, and returns 0.
std::int32_t cCharaBase::RemoveFlows(std::int32_t id) {
    if (id == 0) {
        for (cFlow& flow : m_Flows) flow.End(*this);
        m_Flows.clear();
        m_Def.m_FlowList.clear();
        m_AnimEntries.clear();
        return 0;
    }
    std::int32_t first = -1;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_Flows.size());) {
        const cEdFlow* stored = m_Flows[static_cast<std::size_t>(i)].m_pEdFlow;
        if (stored && stored->m_nId == id) {
            if (first < 0) first = i;
            // The next flow slides into place i, so i stays. With ids 5, 7, 5, removing 5 erases
            // index 0, passes 7, then erases index 1 and returns 0.
            RemoveFlow(i);
        } else {
            ++i;
        }
    }
    return first;
}

void cCharaBase::StartFlows(std::int32_t trigger) {
    cPlayScene& scene = PlayScene();
    const CurrentPointers found = CurrentPointers::Save(scene);
    // The key check reads the facing and the group marks through the scene's current character, so
    // this is set before the loop.
    scene.m_pCurChara = this;
    // By index: a ステージ開始前 flow runs commands inside its start.
    for (std::size_t i = 0; i < m_Flows.size(); ++i) {
        cFlow& flow = m_Flows[i];
        if (flow.Trigger() != trigger || flow.m_bRunning || flow.m_bPaused || flow.m_bStopped || flow.m_bStartedNow)
            continue;
        const std::int32_t group = flow.RunGroup();
        // Flows of trigger 0 in one nonzero group exclude each other; group 0 sets no limit.
        if (trigger == 0 && group != 0 && (VecAt(m_GroupRunning, group) || VecAt(m_GroupStartedNow, group))) continue;
        // The key conditions only once the conditions hold: their edge mark
        // stays as it was while the conditions fail.
        if (!scene.CheckFlowConditions(flow, *this) || !CheckKeyConditions(flow)) continue;
        flow.m_nStartDir = FirstKeyDir(VecAt(g_Input, m_nKind == 0 ? m_nInputNo : 0));
        flow.Start();
    }
    found.Restore(scene);
}

void cCharaBase::ClearFrameMarks() {
    for (cFlow& flow : m_Flows) flow.m_bStartedNow = 0;
    std::fill(m_GroupStartedNow.begin(), m_GroupStartedNow.end(), 0);
}

void cCharaBase::StartScheduledAnims() {
    const std::int32_t n = std::max<std::int32_t>(g_StageData.m_nSubSteps, 1);
    for (const cFlow& flow : m_Flows) {
        // A stopped flow keeps its running mark and its step count.
        if (!flow.m_bRunning || flow.m_bPaused || flow.m_bStopped) continue;
        for (const cAnimSchedule& scheduled : flow.m_AnimSchedule) {
            // The match is exact, so a step count that is passed over without this call loses its
            // animation.
            if (scheduled.m_nStart != flow.m_nSteps) continue;
            // With 2 sub-steps, a 5-frame animation due to end at step 4 needs 10 steps: it begins
            // at 0 with a skip of 6, which is 3 updates.
            cAnimEntry& entry = AddAnimEntry(scheduled.m_nAnime, flow.m_nKey);
            // The skip counts steps; the entry advances a frame at a time.
            for (std::int32_t frame = 0; frame < scheduled.m_nSkip / n; ++frame) entry.m_Anim.Update();
            // The first step with a positive duration is stretched: 2 frames in a 5-frame
            // animation become 2 + 5 - 1 = 6. This follows the skip, which therefore runs on the
            // unstretched times.
            if (scheduled.m_nFrames > 1 && scheduled.m_nFrameTime != 0) {
                AnimSteps& steps = entry.m_Anim.m_Sequences[0];
                const auto timed = std::find_if(steps.begin(), steps.end(), [](const AnimFrame& step) {
                    return step.nPattern < 0 || step.nDuration > 0;
                });
                if (timed != steps.end() && timed->nPattern >= 0)
                    timed->nDuration =
                        SaturateInt32(static_cast<std::int64_t>(timed->nDuration) + scheduled.m_nFrames - 1);
            }
        }
    }
}

cAnimEntry& cCharaBase::AddAnimEntry(std::int32_t anime, std::int32_t key) {
    const AnimSteps* const table[] = {&VecAt(g_AnimeSteps, anime), nullptr};
    cAnimEntry& entry = m_AnimEntries.emplace_back();
    entry.m_Anim.Build(table);
    entry.m_nKey = key;
    entry.m_Anim.Set(0, true);
    return entry;
}

// Returns 1 once the character has vanished or run out of HP, and the caller must then stop using
// it. While dying, only flows of trigger 3 advance.
std::int32_t cCharaBase::StepFlows(std::int32_t dying) {
    cPlayScene& scene = PlayScene();
    for (std::size_t i = 0; i < m_Flows.size(); ++i) {
        cFlow& flow = m_Flows[i];
        if (!flow.m_bRunning) continue;
        if (flow.m_Commands.empty()) {
            flow.End(*this);
            continue;
        }
        if (flow.m_bPaused || flow.m_bStopped) continue;
        const std::int32_t trigger = flow.Trigger();
        if (dying && trigger != 3) continue;
        // The flow is looked up again by index, so ending it works even if Update moved m_Flows.
        if (flow.Update()) m_Flows[i].End(*this);
        if (m_bVanish || (!dying && trigger != 3 && m_nHP <= 0)) {
            // The character may be erased next: nothing may keep naming it.
            scene.m_pCurChara = nullptr;
            scene.m_pCurFlow = nullptr;
            scene.m_pCurCommand = nullptr;
            return 1;
        }
    }
    return 0;
}

void cCharaBase::FinishFlowStep() {
    if (m_bFlowDeleted) {
        // Walking backwards keeps the indexes still to be visited unchanged by each removal.
        for (std::int32_t i = static_cast<std::int32_t>(m_Flows.size()) - 1; i >= 0; --i)
            if (m_Flows[static_cast<std::size_t>(i)].m_bDeleted) RemoveFlow(i);
        m_bFlowDeleted = 0;
    }
    // An ended group stays taken until here, so it blocks starts for the rest of the step.
    if (m_bGroupEnded) {
        for (std::size_t g = 0; g < m_GroupEnded.size() && g < m_GroupRunning.size(); ++g) {
            if (m_GroupEnded[g]) {
                m_GroupRunning[g] = 0;
                m_GroupEnded[g] = 0;
            }
        }
        m_bGroupEnded = 0;
    }
}

void cCharaBase::BeginStep() {
    const cPlayScene& scene = PlayScene();
    if (m_bScrollWith) {
        m_dSpeedX = scene.m_ScrollX.MovingSpeed();
        // Without flying, the vertical speed carries over from the previous step.
        if (m_bFlying) m_dSpeedY = scene.m_ScrollY.MovingSpeed();
    } else {
        m_dSpeedX = 0;
        if (m_bFlying) m_dSpeedY = 0;
    }
    m_bMoveDisabled = 0;
    m_bFrictionX = m_bFrictionY = 1;
    m_bNoDraw = 0;
    m_bMoving = 0;
    if (m_nGrace > 0) --m_nGrace;
}

// Relies on m_bMoving, which BeginStep clears, so it belongs after the flows have moved the
// character.
void cCharaBase::SetIdleAnimation() {
    if (!m_bMoving && m_dMoveX == 0 && m_dMoveY == 0) m_Anim.Change(m_bFlying ? 2 : 0, false);
}
