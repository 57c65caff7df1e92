// The commands that act on the running character's flows, on the play scene
// and on the play data: flow operations, the stage clear, items taken by
// command, the screen effect and colour, background layers, sounds and the
// stage music.
#include <algorithm>

#include "app/main_window.h"
#include "app/save_data.h"
#include "data/flow/flow.h"
#include "data/stage/stage_data.h"
#include "data/world_map/world_map_data.h"
#include "flow/command_params.h"
#include "flow/commands.h"
#include "flow/flow_runner.h"
#include "platform/base/log.h"
#include "play/chara_base.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/player.h"

namespace {

enum FlowTarget : std::int32_t { kThisFlow = 0, kOtherFlows = 1, kFlowsOfId = 2 };

// One operation of フローの操作 on one flow; true when it asks the running
// flow to stop its step.
bool OperateFlow(cCharaBase& chara, cFlow& flow, std::int32_t operation) {
    const std::int32_t key = flow.m_nKey;
    switch (operation) {
        case 0:
            flow.End(chara);
            chara.RemoveFlowAnims(key);
            flow.Start();
            return true;
        case 1:
            flow.End(chara);
            chara.RemoveFlowAnims(key);
            return true;
        case 2:
            flow.Pause();
            chara.PauseFlowAnims(key);
            return true;
        case 3:
            flow.Resume();
            chara.ResumeFlowAnims(key);
            return false;
        case 4:
            flow.m_bDeleted = 1;
            chara.m_bFlowDeleted = 1;
            return true;
        case 5:
            flow.Stop(chara);
            chara.RemoveFlowAnims(key);
            return true;
        default: return false;
    }
}

// How deep DoGetItem runs items inside items now.
std::int32_t g_ItemDepth = 0;

}  // namespace

std::int32_t CmdFlowOperation(cCharaBase& chara, cCommand& command) {
    const CommandParams p(*command.m_pEdCommand);
    const std::int32_t operation = p[0], target = p[1], id = p[2];
    cFlow* current = PlayScene().m_pCurFlow;
    bool breakStep = false;
    const auto operate = [&](cFlow& flow) { breakStep = OperateFlow(chara, flow, operation) || breakStep; };
    switch (target) {
        case kThisFlow:
            if (current) operate(*current);
            break;
        case kOtherFlows:
            for (cFlow& flow : chara.m_Flows)
                if (&flow != current) operate(flow);
            break;
        case kFlowsOfId:
            for (cFlow& flow : chara.m_Flows)
                if (flow.m_pEdFlow && flow.m_pEdFlow->m_nId != 0 && flow.m_pEdFlow->m_nId == id) operate(flow);
            break;
        default: break;
    }
    if (breakStep && current) current->m_bBreak = 1;
    return 0;
}

std::int32_t DoStageClear(cCharaBase&, const cEdCommand& command) {
    const CommandParams p(command);
    cPlayScene& scene = PlayScene();
    switch (p[0]) {
        case 0: scene.m_nNextStage = g_PlayData.m_nPart + 1; break;
        case 1: scene.m_nNextStage = p[1]; break;
        case 2: scene.m_nNextStage = 0; break;
        default: break;
    }
    if (p[2] != 0) {
        // On the map, whatever the file says.
        const auto onMap = [](std::int32_t value, std::int32_t size) { return std::clamp(value, 0, std::max(size - 1, 0)); };
        g_PlayData.m_nMapX = onMap(p[3], g_WorldMapData.m_nWidth);
        g_PlayData.m_nMapY = onMap(p[4], g_WorldMapData.m_nHeight);
        g_PlayData.m_nMapDir = 0;
    }
    return 1;
}

std::int32_t DoGetItem(cCharaBase&, const cEdCommand& command) {
    const CommandParams p(command);
    // Palette 0 is the common one, 1 the stage's; any other gives none.
    const std::int32_t palette = p[0];
    const cItemData* def = palette == 0 || palette == 1 ? GetItemDefByRef(palette + 1, p[1]) : nullptr;
    if (!def) return 0;
    if (g_ItemDepth >= kMaxItemDepth) {
        Log("アイテムの取得: items taken inside items more than %d deep; this one does nothing", kMaxItemDepth);
        return 0;
    }
    ++g_ItemDepth;
    const std::int32_t result = Player[P1].RunItemCommands(def->m_CommandList);
    --g_ItemDepth;
    // A stage cleared earlier in this step stays cleared.
    if (result != 0) PlayScene().m_nStageResult = result;
    return 0;
}

std::int32_t DoScreenEffect(cCharaBase&, const cEdCommand& command) {
    const CommandParams p(command);
    PlayScene().m_ScrEffect.Start(static_cast<std::int16_t>(p[0]), p[1], p[2]);
    return 0;
}

std::int32_t DoChangeScreenColor(cCharaBase&, const cEdCommand& command) {
    PlayScene().SetColorFlash(command);
    return 0;
}

std::int32_t DoChangeBackground(cCharaBase&, const cEdCommand& command) {
    const CommandParams p(command);
    cVector<cBackgroundData>& layers = g_StageData.m_Backgrounds;
    const std::int32_t layer = p[0];
    if (layer < 1 || layer > static_cast<std::int32_t>(layers.size())) return 0;
    std::int32_t& show = layers[static_cast<std::size_t>(layer - 1)].m_bShow;
    switch (p[1]) {
        case 0: show = 1; break;
        case 1: show = 0; break;
        case 2: show = show ? 0 : 1; break;
        default: break;
    }
    return 0;
}

void PlayCommandSound(const cCharaBase& chara, std::int16_t sound, std::uint8_t condition) {
    // The player counts as on the screen always.
    if (condition == 0 || chara.m_nKind == 0 || chara.m_bOnScreen) PlayDataSE(sound);
}

std::int32_t DoPlaySE(cCharaBase& chara, const cEdCommand& command) {
    PlayCommandSound(chara, static_cast<std::int16_t>(CommandParams(command)[0]), command.m_nSoundCond);
    return 0;
}

std::int32_t DoPlayBGM(cCharaBase&, const cEdCommand& command) {
    const CommandParams p(command);
    PlayScene().ChangeBGM(p[0], p[1]);
    return 0;
}
