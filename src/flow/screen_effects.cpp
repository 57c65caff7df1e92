// The screen-effect handlers: each distorts the finished frame in the back
// buffer. Every kind but the blink copies the frame aside, clears the back
// buffer to colour 16 and draws the copy back transformed. The blit-based
// kinds copy into surface 68 (colour-keyed, which the zoom's keyed stretch
// needs); the kinds that read pixels (rotation, lens, mosaic) into the
// system-memory work surface g_sdWork.
//
// Run time T and strip or wave counts below 1 count as 1 wherever they
// divide; positions and steps are formed in 64 bits.
#include <algorithm>
#include <cstdint>

#include "data/database/database_records.h"
#include "host/crt.h"
#include "platform/base/log.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/surface_table.h"
#include "play/game_object.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

using crt::DoubleToInt;

namespace {

constexpr std::int32_t kWidth = 640, kHeight = 480;
constexpr std::int32_t kClearColor = 16;
constexpr std::int32_t kCopySurface = 68;

std::int32_t AtLeastOne(std::int32_t value) { return value < 1 ? 1 : value; }

// T first, then p1 to p4.
const std::int32_t* Params(const cScrEffect& effect) { return effect.m_pRecord->m_Params; }
std::int32_t RunTime(const cScrEffect& effect) { return AtLeastOne(Params(effect)[0]); }

// The frame into copy; the back buffer cleared for the transformed copy.
SurfaceData& CopyFrame(SurfaceData& copy) {
    DDBlt(copy, 0, 0, kWidth, kHeight, g_sdBack, 0, 0, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
    DDFillRect(g_sdBack, 0, 0, kWidth, kHeight, kClearColor);
    return copy;
}
SurfaceData& CopyForBlits() { return CopyFrame(VecAt(g_SurfaceTable, kCopySurface)); }
SurfaceData& CopyForPixels() { return CopyFrame(g_sdWork); }

// A time-counting kind's step: 1/6 a frame from 0 to T.
std::int32_t AdvanceTime(cScrEffect& effect, std::int32_t freeze) {
    if (freeze) return 0;
    return effect.Step(0, RunTime(effect), effect.m_dStep);
}
// An interpolating kind's step from p1 toward p2.
std::int32_t AdvanceValue(cScrEffect& effect, std::int32_t freeze) {
    if (freeze) return 0;
    return effect.Step(Params(effect)[1], Params(effect)[2], effect.m_dStep);
}

// The player's sprite centre on the screen, and the larger of its distances
// to the left or right edge and to the top or bottom edge.
struct Centre {
    std::int64_t x, y, halfWidth, halfHeight;
};
Centre CentreOn(std::int64_t x, std::int64_t y) {
    return {x, y, std::max<std::int64_t>(x, kWidth - x), std::max<std::int64_t>(y, kHeight - y)};
}
Centre PlayerCentre() {
    const cPlayer& player = VecAt(Player, P1);
    return CentreOn(player.CentreX(), player.CentreY());
}

}  // namespace

void cPlayScene::ResetScreenEffect() {
    m_ScrEffect.m_pRecord = nullptr;
    m_ScrEffect.m_nNumber = 0;
    m_ScrEffect.m_bLoop = 0;
    m_ScrEffect.m_bReversed = 0;
}

std::int32_t cPlayScene::ScrEffectNone(std::int32_t) { return 0; }

std::int32_t cPlayScene::ScrEffectMove(std::int32_t freeze) {
    cScrEffect& e = m_ScrEffect;
    DDBlt(g_sdBack, e.m_nExtra1, e.m_nExtra2, kWidth, kHeight, CopyForBlits(), 0, 0, DDBLTFAST_NOCOLORKEY);
    const std::int32_t result = AdvanceTime(e, freeze);
    if (freeze || result) return result;
    // From the advanced value, so that frame k + 1 shows the position at k
    // sixths of a tenth: 0 to T tenths over T x 6 frames. A restart has
    // copied a row (and maybe the reversed record) first.
    const std::int32_t* p = Params(e);
    const double t = RunTime(e);
    e.m_nExtra1 = DoubleToInt(p[1] + static_cast<double>(std::int64_t{p[3]} - p[1]) * e.m_dCurrent / t);
    e.m_nExtra2 = DoubleToInt(p[2] + static_cast<double>(std::int64_t{p[4]} - p[2]) * e.m_dCurrent / t);
    return 0;
}

namespace {

// The shake: extra 1 the offset, extra 2 the direction (0 toward +p1). It
// moves by (p2 x p1 x 4) / (T x 6) a frame and turns at -p1 and +p1.
std::int32_t Shake(cScrEffect& e, std::int32_t freeze, bool vertical) {
    DDBlt(g_sdBack, vertical ? 0 : e.m_nExtra1, vertical ? e.m_nExtra1 : 0, kWidth, kHeight, CopyForBlits(), 0, 0,
          DDBLTFAST_NOCOLORKEY);
    if (freeze) return 0;
    const std::int32_t* p = Params(e);
    const std::int64_t amplitude = std::llabs(std::int64_t{p[1]});
    const std::int64_t step = std::int64_t{p[2]} * p[1] * 4 / (std::int64_t{RunTime(e)} * 6);
    std::int64_t offset = std::int64_t{e.m_nExtra1} + (e.m_nExtra2 == 0 ? step : -step);
    if (offset >= amplitude || offset <= -amplitude) {
        offset = std::clamp(offset, -amplitude, amplitude);
        e.m_nExtra2 = !e.m_nExtra2;
    }
    e.m_nExtra1 = SaturateInt32(offset);
    return AdvanceTime(e, freeze);
}

// 分割: strips of ceil(480 / p3) rows (or ceil(640 / p3) columns), moved
// alternately by the value.
std::int32_t Split(cScrEffect& e, std::int32_t freeze, bool vertical) {
    const std::int64_t strips = AtLeastOne(Params(e)[3]);
    const std::int64_t length = vertical ? kWidth : kHeight;
    const std::int32_t size = static_cast<std::int32_t>((length + strips - 1) / strips);
    FxStripe(g_sdBack, 0, 0, kWidth, kHeight, size, DoubleToInt(e.m_dCurrent), CopyForBlits(), 0, 0,
             DDBLTFAST_NOCOLORKEY, vertical);
    return AdvanceValue(e, freeze);
}

// 波: p3 waves of the value's amplitude; extra 1 the phase in degrees.
std::int32_t Wave(cScrEffect& e, std::int32_t freeze, bool vertical) {
    FxWave(g_sdBack, 0, 0, kWidth, kHeight, AtLeastOne(Params(e)[3]), e.m_dCurrent, e.m_nExtra1, CopyForBlits(), 0,
           0, DDBLTFAST_NOCOLORKEY, vertical);
    if (freeze) return 0;
    if (++e.m_nExtra1 >= 360) e.m_nExtra1 = 0;
    return AdvanceValue(e, freeze);
}

}  // namespace

std::int32_t cPlayScene::ScrEffectShakeX(std::int32_t freeze) { return Shake(m_ScrEffect, freeze, false); }
std::int32_t cPlayScene::ScrEffectShakeY(std::int32_t freeze) { return Shake(m_ScrEffect, freeze, true); }
std::int32_t cPlayScene::ScrEffectSplitX(std::int32_t freeze) { return Split(m_ScrEffect, freeze, false); }
std::int32_t cPlayScene::ScrEffectSplitY(std::int32_t freeze) { return Split(m_ScrEffect, freeze, true); }
std::int32_t cPlayScene::ScrEffectWaveX(std::int32_t freeze) { return Wave(m_ScrEffect, freeze, false); }
std::int32_t cPlayScene::ScrEffectWaveY(std::int32_t freeze) { return Wave(m_ScrEffect, freeze, true); }

// 点滅: while extra 2 is 0 the background layers cover the objects; extra 1
// counts the frames of a phase, p1 of them (a period below 1 flips every
// frame).
std::int32_t cPlayScene::ScrEffectBlink(std::int32_t freeze) {
    cScrEffect& e = m_ScrEffect;
    if (e.m_nExtra2 == 0) {
        DrawBackgrounds(g_sdBack, 0);
        DrawBackgrounds(g_sdBack, 1);
    }
    if (freeze) return 0;
    if (++e.m_nExtra1 >= AtLeastOne(Params(e)[1])) {
        e.m_nExtra1 = 0;
        e.m_nExtra2 = !e.m_nExtra2;
    }
    return AdvanceTime(e, freeze);
}

std::int32_t cPlayScene::ScrEffectRotate(std::int32_t freeze) {
    FxRotateBlt(g_sdBack, kWidth / 2, kHeight / 2, kWidth, kHeight, kWidth / 2, kHeight / 2, m_ScrEffect.m_dCurrent,
                CopyForPixels(), 0, 0, false);
    return AdvanceValue(m_ScrEffect, freeze);
}

std::int32_t cPlayScene::ScrEffectCircle(std::int32_t freeze) {
    const Centre c = PlayerCentre();
    const std::int32_t x = SaturateInt32(c.x), y = SaturateInt32(c.y);
    FxCircleBlt(g_sdBack, x, y, SaturateInt32(c.halfWidth), SaturateInt32(c.halfHeight),
                DoubleToInt(m_ScrEffect.m_dCurrent), CopyForBlits(), x, y, DDBLTFAST_NOCOLORKEY);
    return AdvanceValue(m_ScrEffect, freeze);
}

// 拡大: the copy grown by c = value - 640 pixels across (three quarters of
// that down), placed so that the player's centre moves toward the screen's.
std::int32_t cPlayScene::ScrEffectZoom(std::int32_t freeze) {
    const Centre centre = PlayerCentre();
    const double value = m_ScrEffect.m_dCurrent;
    const double s = value / 640, c = value - 640;
    const std::int32_t d = DoubleToInt(c * 0.75);
    const std::int32_t x = DoubleToInt(s * static_cast<double>(kWidth / 2 - centre.x) - c / 2);
    const std::int32_t y = DoubleToInt(s * static_cast<double>(kHeight / 2 - centre.y) - d / 2);
    DDBltStretch(g_sdBack, x, y, DoubleToInt(kWidth + c), SaturateInt32(std::int64_t{kHeight} + d), CopyForBlits(), 0,
                 0, kWidth, kHeight, DDBLT_KEYSRC | DDBLT_WAIT);
    return AdvanceValue(m_ScrEffect, freeze);
}

// レンズ: centred on the player's centre moved by (p3, p4), with a radius
// that reaches every corner of the screen. The square of the work surface
// under the lens is cleared before the frame is copied over it, at every
// depth and clipped to the surface.
std::int32_t cPlayScene::ScrEffectLens(std::int32_t freeze) {
    const Centre player = PlayerCentre();
    const std::int32_t* p = Params(m_ScrEffect);
    const Centre c = CentreOn(player.x + p[3], player.y + p[4]);
    const std::int32_t radius = DoubleToInt(g_Sqrt2 * static_cast<double>(std::max(c.halfWidth, c.halfHeight)));
    const std::int32_t x = SaturateInt32(c.x), y = SaturateInt32(c.y);
    DDFillRect(g_sdWork, SaturateInt32(c.x - radius), SaturateInt32(c.y - radius),
               SaturateInt32(std::int64_t{radius} * 2), SaturateInt32(std::int64_t{radius} * 2), 0);
    FxLens(g_sdBack, x, y, radius, DoubleToInt(m_ScrEffect.m_dCurrent), CopyForPixels(), x, y);
    return AdvanceValue(m_ScrEffect, freeze);
}

std::int32_t cPlayScene::ScrEffectMosaic(std::int32_t freeze) {
    FxMosaic(g_sdBack, 0, 0, kWidth, kHeight, DoubleToInt(m_ScrEffect.m_dCurrent), CopyForPixels(), 0, 0, false);
    return AdvanceValue(m_ScrEffect, freeze);
}

std::int32_t cPlayScene::CallScrEffectHandler(std::int32_t freeze) {
    using Handler = std::int32_t (cPlayScene::*)(std::int32_t);
    static constexpr Handler kHandlers[] = {
        &cPlayScene::ScrEffectNone,   &cPlayScene::ScrEffectMove,   &cPlayScene::ScrEffectShakeX,
        &cPlayScene::ScrEffectShakeY, &cPlayScene::ScrEffectSplitX, &cPlayScene::ScrEffectSplitY,
        &cPlayScene::ScrEffectWaveX,  &cPlayScene::ScrEffectWaveY,  &cPlayScene::ScrEffectBlink,
        &cPlayScene::ScrEffectRotate, &cPlayScene::ScrEffectCircle, &cPlayScene::ScrEffectZoom,
        &cPlayScene::ScrEffectLens,   &cPlayScene::ScrEffectMosaic,
    };
    constexpr std::int32_t count = static_cast<std::int32_t>(std::size(kHandlers));
    const std::int32_t kind = m_ScrEffect.m_pRecord ? m_ScrEffect.m_pRecord->m_nType : -1;
    if (kind < 0 || kind >= count) {
        Log("Screen effect %d: kind %d is not one of 0 to %d; it ends at once", m_ScrEffect.m_nNumber, kind,
            count - 1);
        ScrEffectNone(freeze);
        return 1;
    }
    return (this->*kHandlers[kind])(freeze);
}
