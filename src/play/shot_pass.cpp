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

// The characters in play by serial while the shot pass runs, made at the
// first question: every sword asks for its owner every sub-step. The pass
// walks the lists, so their nodes stay while it runs; an entry is taken only
// while it has not left play, and any other answer comes from the search.
class cSerialIndex {
public:
    cSerialIndex() {
        s_bActive = true;
        s_bBuilt = false;
    }
    ~cSerialIndex() {
        s_bActive = false;
        s_Entries.clear();
    }
    cSerialIndex(const cSerialIndex&) = delete;
    cSerialIndex& operator=(const cSerialIndex&) = delete;

    static cCharaBase* Find(std::int32_t serial) {
        if (!s_bActive) return nullptr;
        if (!s_bBuilt) Build();
        if (serial < 0 || static_cast<std::size_t>(serial) >= s_Entries.size()) return nullptr;
        cCharaBase* chara = s_Entries[static_cast<std::size_t>(serial)];
        return chara && !chara->m_bRemoved ? chara : nullptr;
    }

private:
    // Serials count up from 0 within a stage; far larger ones are not indexed.
    static constexpr std::int32_t kMostIndexed = 1 << 20;

    static void Build() {
        s_bBuilt = true;
        std::int32_t most = -1;
        const auto consider = [&most](const cCharaBase& chara) {
            if (!chara.m_bRemoved && chara.m_nSerial >= 0 && chara.m_nSerial < kMostIndexed && chara.m_nSerial > most)
                most = chara.m_nSerial;
        };
        for (const cPlayer& player : Player) consider(player);
        for (const cChara& chara : g_CharaList) consider(chara);
        s_Entries.assign(static_cast<std::size_t>(most + 1), nullptr);
        // The first in the search's order wins: the players, then the list.
        const auto enter = [](cCharaBase& chara) {
            if (chara.m_bRemoved || chara.m_nSerial < 0 || chara.m_nSerial >= kMostIndexed) return;
            cCharaBase*& entry = s_Entries[static_cast<std::size_t>(chara.m_nSerial)];
            if (!entry) entry = &chara;
        };
        for (cPlayer& player : Player) enter(player);
        for (cChara& chara : g_CharaList) enter(chara);
    }

    static inline bool s_bActive = false, s_bBuilt = false;
    static inline cVector<cCharaBase*> s_Entries;
};

}  // namespace

cCharaBase* FindCharaById(std::int32_t serial) {
    if (cCharaBase* indexed = cSerialIndex::Find(serial)) return indexed;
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
    const cSerialIndex owners;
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
