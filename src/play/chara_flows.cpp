// The character base's side of its running flows: keeping their pointers in
// its own definition copy, the key test of the player's jump, and the flow
// steps that the player and the other characters share.
#include <algorithm>
#include <cstdint>

#include "app/input.h"
#include "play/chara_base.h"
#include "play/play_scene.h"

void cCharaBase::RelinkFlows() {
    cVector<cEdFlow>& stored = m_Def.m_FlowList;
    for (std::size_t i = 0; i < m_Flows.size(); ++i) {
        cFlow& flow = m_Flows[i];
        const cEdFlow& ed = VecAt(stored, static_cast<std::int32_t>(i));
        flow.m_nNo = static_cast<std::int32_t>(i);
        flow.m_pEdFlow = &ed;
        flow.m_KeyConds.resize(ed.m_KeyCondList.size());
        for (std::size_t k = 0; k < ed.m_KeyCondList.size(); ++k) flow.m_KeyConds[k] = &ed.m_KeyCondList[k];
        for (std::size_t c = 0; c < flow.m_Commands.size(); ++c)
            flow.m_Commands[c].m_pEdCommand = &VecAt(ed.m_CommandList, static_cast<std::int32_t>(c));
    }
}

void cCharaBase::AssignFlows(const cVector<cFlow>& flows) {
    m_Flows = flows;
    RelinkFlows();
}

namespace {
// The newest run of key k's log: 10 direction logs, then 9 button logs.
bool PressedNow(const cInput& input, std::int32_t k) {
    const cVector<KeyLogPair>& log = k < 10 ? input.m_DirLog[k] : input.m_ButtonLog[k - 10];
    return !log.empty() && log.front().bPressed != 0;
}
}  // namespace

bool cCharaBase::KeyConditionHoldsNow(const cInput& input, const cEdKeyCondition& condition) {
    std::int32_t holds = 0, fails = 0;
    const std::int32_t keys = std::min<std::int32_t>(kKeyEntryCount, static_cast<std::int32_t>(condition.m_Keys.size()));
    for (std::int32_t k = 0; k < keys; ++k) {
        const std::uint8_t requirement = condition.m_Keys[static_cast<std::size_t>(k)];
        if (requirement != 1 && requirement != 2) continue;
        if (PressedNow(input, k) == (requirement == 1))
            ++holds;
        else
            ++fails;
    }
    switch (condition.m_nMode) {
        case 0: return fails == 0;
        case 1: return holds >= 1;
        case 2: return holds == 1;
        default: return false;
    }
}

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
        for (std::int32_t i = static_cast<std::int32_t>(m_Flows.size()) - 1; i >= 0; --i)
            if (m_Flows[static_cast<std::size_t>(i)].m_bDeleted) RemoveFlow(i);
        m_bFlowDeleted = 0;
    }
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

void cCharaBase::SetIdleAnimation() {
    if (!m_bMoving && m_dMoveX == 0 && m_dMoveY == 0) m_Anim.Change(m_bFlying ? 2 : 0, false);
}
