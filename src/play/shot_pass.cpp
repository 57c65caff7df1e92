// Shots in the play scene: their lists, the shot pass of a sub-step, their
// removal at a stage's set-up and the scene's end, and their drawing.
#include <cstdint>

#include "data/stage/stage_data.h"
#include "host/window/frame_seams.h"
#include "platform/display/surface_table.h"
#include "play/chara.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/removal.h"
#include "play/shot.h"
#include "play/targets.h"

namespace {
constexpr std::int32_t kShotSheet = 20;  // the left-facing sheet; its mirror follows
constexpr std::int32_t kSystemTwin = 18;  // places from a sheet to its system-memory twin

// The trace's word for why cShot::Move ended a shot or sword.
const char* EndCause(std::int32_t end) {
    switch (end) {
        case kShotRangeReached: return "range";
        case kSwordOver: return "end";
        case kSwordOwnerGone: return "owner";
        default: return "life";
    }
}
}  // namespace

cCharaBase* FindCharaById(std::int32_t serial) {
    for (cPlayer& player : Player)
        if (!player.m_bRemoved && player.m_nSerial == serial) return &player;
    for (cChara& chara : g_CharaList)
        if (!chara.m_bRemoved && chara.m_nSerial == serial) return &chara;
    return nullptr;
}

void AddShotToList(cShot& shot) { VecAt(PlayScene().m_ShotLayers, shot.m_nLayer).push_back(&shot); }

std::int32_t SelectSurface(std::int32_t index, std::int32_t which) {
    const auto holds = [](std::int32_t i) {
        return i >= 0 && i < kSurfaceCount && g_SurfaceTable[static_cast<std::size_t>(i)].lpSurface != nullptr;
    };
    if (which == 0) return holds(index) ? index : index + kSystemTwin;
    return holds(index + kSystemTwin) ? index + kSystemTwin : index;
}

// Shots appended during the pass (a death flow's) are reached by it.
void cPlayScene::StepShots() {
    const cListWalk walk;
    const auto& limits = g_StageData.m_ScreenOut;
    for (cShot& shot : m_Shots) {
        if (shot.m_bRemoved) continue;
        if (const std::int32_t end = shot.Move()) {
            RemoveShot(shot, EndCause(end));
            continue;
        }
        shot.ApplyGravity();
        shot.StepY();
        shot.StepX();
        if (m_nSubStep == 1 && shot.m_bShot && shot.IsOutOfLimits(limits[shot.m_nKind == 0 ? 3 : 4])) {
            RemoveShot(shot, "edge");
            continue;
        }
        if (shot.BlockJudge()) RemoveShot(shot, "block");
    }
}

void cPlayScene::ClearShots() {
    for (cShot& shot : m_Shots) {
        if (shot.m_bRemoved) continue;
        ReleaseTargets(shot);
        host::TraceF("shot- %d clear", shot.m_nSerial);
    }
    for (cList<cShot*>& layer : m_ShotLayers) layer.clear();
    m_Shots.clear();
}

void cShot::Draw(SurfaceData& surface, std::int32_t freeze) {
    if (m_Shot.m_bInvisible) return;
    if (!m_bShot) {
        DrawSword(surface);
        return;
    }
    const std::int32_t pattern = freeze ? m_Anim.GetPattern() : m_Anim.Update();
    const std::int32_t graphic = m_nImage;
    // A damaged graphic number names no cell of the sheet.
    if (graphic < 0 || pattern < 0) return;
    const std::int32_t sheet = SelectSurface(kShotSheet + (m_bFaceRight ? 1 : 0), 0);
    const SurfaceData& source = VecAt(g_SurfaceTable, sheet);
    const std::int32_t sx = (pattern + (graphic / 30) * 2) * 16, sy = (graphic % 30) * 16;
    const DWORD flags = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
    const std::int32_t size = m_Shot.m_nSize;
    if (size == 1)
        DDBlt(surface, m_rcScreen.left, m_rcScreen.top, 16, 16, source, sx, sy, flags);
    else
        DDBltStretch(surface, m_rcScreen.left, m_rcScreen.top, 16 * size, 16 * size, source, sx, sy, 16, 16, DDBLT_KEYSRC);
}
