#include "play/pending.h"

#include "flow/effects.h"
#include "flow/flow_runner.h"
#include "play/chara_base.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

void cCharaBase::StartFlows(std::int32_t) {}
void cCharaBase::StartScheduledAnims() {}
void cCharaBase::ClearFrameMarks() {}

void cCharaBase::RemoveFlow(std::int32_t number) {
    if (number < 0 || number >= static_cast<std::int32_t>(m_Flows.size())) return;
    m_Flows[static_cast<std::size_t>(number)].End(*this);
    m_Flows.erase(m_Flows.begin() + number);
    if (number < static_cast<std::int32_t>(m_Def.m_FlowList.size()))
        m_Def.m_FlowList.erase(m_Def.m_FlowList.begin() + number);
    RelinkFlows();
}

void cCharaBase::AddFlows(const cVector<cEdFlow>& flows, std::int32_t, bool insert, std::int32_t index) {
    const std::size_t k = flows.size();
    std::size_t base = 0;
    if (!insert) {
        m_Flows.assign(k, cFlow{});
    } else {
        // Copied first: flows may be a list of this character's own.
        const cVector<cEdFlow> added = flows;
        cVector<cEdFlow>& stored = m_Def.m_FlowList;
        base = index >= 0 && static_cast<std::size_t>(index) < stored.size() ? static_cast<std::size_t>(index)
                                                                              : stored.size();
        stored.insert(stored.begin() + static_cast<std::ptrdiff_t>(base), added.begin(), added.end());
        m_Flows.insert(m_Flows.begin() + static_cast<std::ptrdiff_t>(base), k, cFlow{});
    }
    for (std::size_t f = 0; f < k; ++f) {
        cFlow& flow = m_Flows[base + f];
        flow.m_nKey = m_nNextFlowKey++;
        // After an insert, flows may have moved with the list it named.
        const cEdFlow& ed = insert ? m_Def.m_FlowList[base + f] : flows[f];
        flow.m_Commands.assign(ed.m_CommandList.size(), cCommand{});
    }
    RelinkFlows();
}

std::int32_t cFlow::Update() { return 0; }

void cFlow::End(cCharaBase& chara) {
    if (!m_bRunning) return;
    m_bRunning = 0;
    for (cCommand& command : m_Commands) command.m_nRemaining = 0;
    if (m_pEdFlow && m_pEdFlow->m_nRunGroup != 0) {
        VecAt(chara.m_GroupEnded, m_pEdFlow->m_nRunGroup) = 1;
        chara.m_bGroupEnded = 1;
    }
}

std::int32_t cCharaBase::TestValueCondition(const cEdCondition&) const { return 1; }
std::int32_t cCharaBase::TestStateCondition(const cEdCondition&) const { return 1; }
std::int32_t cCharaBase::TestRangeCondition(const cEdCondition&) const { return 1; }

std::int32_t RunItemCommand(cCharaBase&, const cEdCommand&) { return 0; }
void DoFlowChange(cCharaBase&, const cEdCommand&, bool) {}

void cCharaBase::Draw(SurfaceData&, std::int32_t) {}

namespace {
std::int32_t g_nDarknessBuilds = 0;
}
void cPlayScene::BuildDarkness() { ++g_nDarknessBuilds; }
std::int32_t PendingDarknessBuilds() { return g_nDarknessBuilds; }
void cPlayScene::StageEnd() {}

void cPlayScene::DrawBackgrounds(SurfaceData&, std::int32_t) {}

cCharaBase* FindCharaById(std::int32_t serial) {
    for (cPlayer& player : Player)
        if (player.m_nSerial == serial && !player.m_bRemoved) return &player;
    for (cChara& chara : g_CharaList)
        if (chara.m_nSerial == serial && !chara.m_bRemoved) return &chara;
    return nullptr;
}
