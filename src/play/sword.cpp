// A sword: a shot that does not fly but is set every sub-step beside its
// owner by the frames of its sword type, and ends after the last one.
#include <cstdint>

#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "platform/base/log.h"
#include "platform/display/surface_table.h"
#include "play/chara_base.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/shot.h"

namespace {

// The frame a sword of the type shows, none when the type or the frame
// number is outside its list.
const cSwordFrameData* SwordFrame(std::int32_t type, std::int32_t frame) {
    const cVector<cSwordTypeData>& types = g_Database.m_SwordTypes;
    if (type < 0 || static_cast<std::size_t>(type) >= types.size()) return nullptr;
    const cVector<cSwordFrameData>& frames = types[static_cast<std::size_t>(type)].m_Frames;
    if (frame < 0 || static_cast<std::size_t>(frame) >= frames.size()) return nullptr;
    return &frames[static_cast<std::size_t>(frame)];
}

// Sizes of a screen rectangle, whose edges are inclusive.
std::int64_t Extent(std::int32_t low, std::int32_t high) {
    return static_cast<std::int64_t>(high) - low + 1;
}

}  // namespace

std::int32_t cShot::SwordStep() {
    cCharaBase* owner = FindCharaById(m_nOwnerSerial);
    if (!owner) return kSwordOwnerGone;
    // The plain rectangle, also for the player, whose own keeps it centred.
    owner->cGameObject::UpdateDrawRect();
    m_bFaceRight = owner->m_bFaceRight;
    const cSwordFrameData* frame = SwordFrame(m_Shot.m_nSteering, m_nSwordFrame);
    if (!frame) {
        // The command's checked access has reported the index already.
        Log("sword %d: sword type %d has no frame %d; the sword ends", m_nSerial, m_Shot.m_nSteering,
            m_nSwordFrame);
        return kSwordOver;
    }
    const std::int32_t scale = m_Shot.m_nSize;
    if (m_nAge == 0) {
        m_nBaseDrawW = m_nBaseWidth = m_AttackBoxBase[2] = frame->m_nWidth;
        m_nBaseDrawH = m_nBaseHeight = m_AttackBoxBase[3] = frame->m_nHeight;
        ScaleSizes(scale);
        ScaleHitBoxes(scale);
    }

    const cPlayScene& scene = PlayScene();
    const double sx = scene.m_ScrollX.m_dPos, sy = scene.m_ScrollY.m_dPos;
    const RectI& r = owner->m_rcScreen;
    const std::int64_t ow = Extent(r.left, r.right), oh = Extent(r.top, r.bottom);
    const std::int64_t w = m_nWidth, h = m_nHeight;
    const bool ownerRight = owner->m_bFaceRight != 0;
    const auto at = [](double scroll, std::int64_t offset) { return scroll + static_cast<double>(offset); };
    const std::int64_t front = ownerRight ? std::int64_t{r.right} + 1 : r.left - w;
    const std::int64_t back = ownerRight ? r.left - w : std::int64_t{r.right} + 1;
    const std::int64_t middleY = r.top + oh / 2 - h / 2;
    const std::int64_t middleX = r.left + ow / 2 - w / 2;
    switch (frame->m_nPlace) {
        case 0:
            m_dX = at(sx, front);
            m_dY = at(sy, middleY);
            break;
        case 1:
            m_bFaceRight = m_bFaceRight ? 0 : 1;
            m_dX = at(sx, back);
            m_dY = at(sy, middleY);
            break;
        case 2:
            m_dX = at(sx, middleX);
            m_dY = at(sy, r.top - h);
            break;
        case 3:
            m_dX = at(sx, middleX);
            m_dY = at(sy, std::int64_t{r.bottom} + 1);
            break;
        default: break;
    }
    // Facing right, the mirror flags turn the steps back toward the owner.
    std::int64_t stepX = std::int64_t{scale} * frame->m_nStepX, stepY = std::int64_t{scale} * frame->m_nStepY;
    if (ownerRight && frame->m_bMirrorStepX) stepX = -stepX;
    if (ownerRight && frame->m_bMirrorStepY) stepY = -stepY;
    m_dX += static_cast<double>(stepX);
    m_dY += static_cast<double>(stepY);
    ClampX();
    cGameObject::ClampY(2);

    // A frame is shown for its time × 6 × n + 1 sub-steps.
    ++m_nAge;
    const std::int64_t span = std::int64_t{frame->m_nTime} * g_StageData.m_nSubSteps * 6;
    if (m_nAge > span) {
        m_nAge = 0;
        ++m_nSwordFrame;
        if (!SwordFrame(m_Shot.m_nSteering, m_nSwordFrame)) return kSwordOver;
    }
    return kShotFlies;
}

void cShot::DrawSword(SurfaceData& surface) const {
    const cSwordFrameData* frame = SwordFrame(m_Shot.m_nSteering, m_nSwordFrame);
    if (!frame) return;
    const std::int32_t scale = m_Shot.m_nSize;
    const std::int64_t index = std::int64_t{m_Shot.m_nSteering} * 4 + (m_bFaceRight ? 1 : 0) + (scale > 1 ? 2 : 0);
    if (static_cast<std::size_t>(index) >= g_SwordSurfaces.size()) return;
    const SurfaceData& source = g_SwordSurfaces[static_cast<std::size_t>(index)];
    if (scale > 1)
        DDBltStretch(surface, m_rcScreen.left, m_rcScreen.top, m_nDrawW, m_nDrawH, source, frame->m_nSrcX,
                     frame->m_nSrcY, m_nBaseDrawW, m_nBaseDrawH, DDBLT_KEYSRC);
    else
        DDBlt(surface, m_rcScreen.left, m_rcScreen.top, m_nDrawW, m_nDrawH, source, frame->m_nSrcX, frame->m_nSrcY,
              DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}
