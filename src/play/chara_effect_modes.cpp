// The seventeen draw modes of character effects, by the kind of the effect's
// CharaEffect entry: the plain sprite, then the sixteen effect kinds. Each
// draws when it has a sprite, advances its own counters and the effect
// unless frozen, and reports the effect's end.
//
// A scaled sprite (the character's scale is not its cell's) is stretched to
// its size into the work surface first, so every mode but the precise
// rotation and the lens works on the final picture.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "data/database/database.h"
#include "host/crt.h"
#include "platform/base/log.h"
#include "platform/display/color_table.h"
#include "platform/display/effects.h"
#include "platform/display/surface_table.h"
#include "play/chara_base.h"
#include "play/chara_draw.h"

using crt::DoubleToInt;

namespace {

constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
constexpr std::int32_t kWorkSurface = 68;

SurfaceData& Work() { return g_SurfaceTable[kWorkSurface]; }

struct ModeCall {
    cCharaBase& chara;
    SurfaceData& surface;
    const SpriteSource* sprite;  // null: advance only
    bool freeze;
    const cCharaEffectData& entry;

    cCharaEffect& Effect() const { return chara.m_CharaEffect; }
    double Value() const { return chara.m_CharaEffect.m_dCurrent; }
    std::int32_t IntValue() const { return DoubleToInt(Value()); }
    // p1 to p4 of the entry (p0 is its run time).
    std::int32_t Param(std::int32_t k) const { return entry.m_Params[k]; }
    std::int32_t Advance() const { return freeze ? 0 : chara.m_CharaEffect.Step(); }
};

void Plain(SurfaceData& surface, const SpriteSource& s) {
    DDBlt(surface, s.x, s.y, s.w, s.h, *s.pSurface, s.sx, s.sy, kKeyed);
}

// The blinking kinds: shown while the hidden flag (extra 2) is clear, which
// flips whenever the counter (extra 1) reaches the entry's period.
bool Visible(const ModeCall& m) { return m.Effect().m_nExtra2 == 0; }
void StepBlink(const ModeCall& m) {
    if (m.freeze) return;
    cCharaEffect& effect = m.Effect();
    if (++effect.m_nExtra1 >= m.Param(1)) {
        effect.m_nExtra1 = 0;
        effect.m_nExtra2 ^= 1;
    }
}

std::int32_t None(const ModeCall& m) {
    if (m.sprite) Plain(m.surface, *m.sprite);
    return 0;
}

std::int32_t Shatter(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite)
        FxShatterBlt(m.surface, s->x, s->y, s->w, s->h, *s->pSurface, s->sx, s->sy,
                     s->bScaled ? m.Value() * s->nScale : m.Value(), kKeyed);
    return m.Advance();
}

// The sprite cut into strips of about a p3-th of its height (width), every
// other one shifted the other way by the value.
std::int32_t Stripes(const ModeCall& m, bool vertical) {
    if (const SpriteSource* s = m.sprite) {
        const std::int32_t strips = std::max(m.Param(3), 1);
        const std::int32_t length = vertical ? s->w : s->h;
        FxStripe(m.surface, s->x, s->y, s->w, s->h, (length + strips - 1) / strips, m.IntValue(), *s->pSurface, s->sx,
                 s->sy, kKeyed, vertical);
    }
    return m.Advance();
}
std::int32_t StripesAcross(const ModeCall& m) { return Stripes(m, false); }
std::int32_t StripesDown(const ModeCall& m) { return Stripes(m, true); }

// p3 waves of the value's amplitude; the phase (extra 1) turns a degree a frame.
std::int32_t Wave(const ModeCall& m, bool columns) {
    cCharaEffect& effect = m.Effect();
    if (const SpriteSource* s = m.sprite)
        FxWave(m.surface, s->x, s->y, s->w, s->h, std::max(m.Param(3), 1), m.Value(), effect.m_nExtra1, *s->pSurface,
               s->sx, s->sy, kKeyed, columns);
    if (!m.freeze) effect.m_nExtra1 = (effect.m_nExtra1 + 1) % 360;
    return m.Advance();
}
std::int32_t WaveAcross(const ModeCall& m) { return Wave(m, false); }
std::int32_t WaveDown(const ModeCall& m) { return Wave(m, true); }

std::int32_t Blink(const ModeCall& m) {
    if (m.sprite && Visible(m)) Plain(m.surface, *m.sprite);
    StepBlink(m);
    return m.Advance();
}

void Rotate(const ModeCall& m, const SpriteSource& s) {
    FxRotateBlt(m.surface, s.x + s.w / 2, s.y + s.h / 2, s.w, s.h, s.w / 2, s.h / 2, m.Value(), *s.pSystem, s.sx, s.sy,
                true);
}

std::int32_t RotateFast(const ModeCall& m) {
    if (m.sprite) Rotate(m, *m.sprite);
    return m.Advance();
}

// Scaled, the unscaled cell turns on the work surface, inside a square its
// corners cannot leave, and that square is stretched to the scaled size.
std::int32_t RotatePrecise(const ModeCall& m) {
    const SpriteSource* s = m.sprite;
    if (s && !s->bScaled) Rotate(m, *s);
    if (s && s->bScaled) {
        const std::int32_t side = DoubleToInt(s->nCell * g_Sqrt2) + 1;
        DDFillRectRaw(Work(), 0, 0, side, side, g_dwColorKey);
        FxRotateBlt(Work(), side / 2, side / 2, s->nCell, s->nCell, s->nCell / 2, s->nCell / 2, m.Value(),
                    *s->pCellSystem, s->cellX, s->cellY, true);
        const std::int32_t w = static_cast<std::int32_t>(std::int64_t{side} * s->w / s->nCell);
        const std::int32_t h = static_cast<std::int32_t>(std::int64_t{side} * s->h / s->nCell);
        DDBltStretch(m.surface, s->x + s->w / 2 - w / 2, s->y + s->h / 2 - h / 2, w, h, Work(), 0, 0, side, side, 1);
    }
    return m.Advance();
}

std::int32_t Flip(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite)
        FxFlip(m.surface, s->x, s->y, s->w, s->h, *s->pSurface, s->sx, s->sy, *s->pSurface, s->sx, s->sy, s->w, s->h,
               kKeyed, m.IntValue(), 0);
    return m.Advance();
}

std::int32_t Circle(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite)
        FxCircleBlt(m.surface, s->x + s->w / 2, s->y + s->h / 2, s->w / 2, s->h / 2, m.IntValue(), *s->pSurface,
                    s->sx + s->w / 2, s->sy + s->h / 2, kKeyed);
    return m.Advance();
}

// The sprite grown by (value - 32) pixels about its centre.
std::int32_t Zoom(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite) {
        const std::int32_t grow = m.IntValue() - 32;
        DDBltStretch(m.surface, s->x - grow / 2, s->y - grow / 2, s->w + grow, s->h + grow, *s->pSurface, s->sx, s->sy,
                     s->w, s->h, 1);
    }
    return m.Advance();
}

// A lens of depth value over the sprite, its centre moved by (p3, p4) at the
// character's scale; the sprite is copied to its screen place on the work
// surface, over a square cleared to the transparent colour.
std::int32_t Lens(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite) {
        const std::int32_t dx = m.Param(3) * s->nScale, dy = m.Param(4) * s->nScale;
        const std::int32_t cx = s->x + s->w / 2 + dx, cy = s->y + s->h / 2 + dy;
        const std::int32_t radius = DoubleToInt((std::max(std::abs(dx), std::abs(dy)) + s->w / 2) * g_Sqrt2);
        DDFillRectRaw(Work(), cx - radius, cy - radius, 2 * radius, 2 * radius, g_dwColorKey);
        if (s->bScaled)
            DDBltStretch(Work(), s->x, s->y, s->w, s->h, *s->pCellSystem, s->cellX, s->cellY, s->nCell, s->nCell, 0);
        else
            DDBlt(Work(), s->x, s->y, s->w, s->h, *s->pCellSystem, s->cellX, s->cellY, DDBLTFAST_WAIT);
        FxLens(m.surface, cx, cy, radius, m.IntValue(), Work(), cx, cy);
    }
    return m.Advance();
}

std::int32_t ColorShift(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite)
        FxColorShift(m.surface, s->x, s->y, s->w, s->h, *s->pSystem, s->sx, s->sy, true, g_SavedPalette, m.Param(3),
                     m.IntValue());
    return m.Advance();
}

std::int32_t Translucent(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite; s && Visible(m))
        FxTranslucent(m.surface, s->x, s->y, s->w, s->h, *s->pSystem, s->sx, s->sy, true, g_BlendTable);
    StepBlink(m);
    return m.Advance();
}

std::int32_t Mosaic(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite)
        FxMosaic(m.surface, s->x, s->y, s->w, s->h, m.IntValue(), *s->pSystem, s->sx, s->sy, true);
    return m.Advance();
}

// A blur needs true colour; at 8 bits the sprite darkens toward colour 31.
std::int32_t Blur(const ModeCall& m) {
    if (const SpriteSource* s = m.sprite) {
        if (g_nBitCount == 8)
            FxColorShift(m.surface, s->x, s->y, s->w, s->h, *s->pSystem, s->sx, s->sy, true, g_SavedPalette, 31,
                         m.IntValue());
        else
            FxBlur(m.surface, s->x, s->y, s->w, s->h, m.IntValue(), m.IntValue(), *s->pSystem, s->sx, s->sy, true);
    }
    return m.Advance();
}

using Mode = std::int32_t (*)(const ModeCall&);
constexpr std::array<Mode, 17> kModes{None,          Shatter,   StripesAcross, StripesDown, WaveAcross, WaveDown,
                                      Blink,         RotateFast, RotatePrecise, Flip,       Circle,     Zoom,
                                      Lens,          ColorShift, Translucent,   Mosaic,     Blur};

// The kinds that read the unscaled cell themselves.
bool ScalesItself(std::int32_t kind) { return kind == 8 || kind == 12; }

}  // namespace

std::int32_t RunCharaEffect(cCharaBase& chara, SurfaceData& surface, const SpriteSource* sprite,
                            std::int32_t freeze) {
    static const cCharaEffectData kNoEffect;
    cCharaEffect& effect = chara.m_CharaEffect;
    const std::int32_t number = effect.m_nNumber;
    const cCharaEffectData* entry = &kNoEffect;
    std::int32_t kind = 0;
    if (number != 0) {
        const cVector<cCharaEffectData>& effects = g_Database.m_CharaEffects;
        const bool listed = number > 0 && static_cast<std::size_t>(number) < effects.size();
        entry = listed ? &effects[static_cast<std::size_t>(number)] : &kNoEffect;
        kind = listed ? entry->m_nType : -1;
        // A kind the table does not hold draws the sprite plainly and ends
        // at once, so that no death waits for it.
        if (kind < 1 || kind >= static_cast<std::int32_t>(kModes.size())) {
            Log("character effect %d has kind %d, none of 1-16: drawn plainly, ended", number, kind);
            if (sprite && sprite->bScaled)
                DDBltStretch(surface, sprite->x, sprite->y, sprite->w, sprite->h, *sprite->pCellSystem, sprite->cellX,
                             sprite->cellY, sprite->nCell, sprite->nCell, 1);
            else if (sprite)
                Plain(surface, *sprite);
            effect.m_nNumber = 0;
            return 1;
        }
    }
    SpriteSource stretched;
    if (sprite && sprite->bScaled && !ScalesItself(kind)) {
        stretched = *sprite;
        DDBltStretch(Work(), 0, 0, sprite->w, sprite->h, *sprite->pCellSystem, sprite->cellX, sprite->cellY,
                     sprite->nCell, sprite->nCell, 0);
        stretched.pSurface = stretched.pSystem = &Work();
        stretched.sx = stretched.sy = 0;
        sprite = &stretched;
    }
    const std::int32_t ended =
        kModes[static_cast<std::size_t>(kind)](ModeCall{chara, surface, sprite, freeze != 0, *entry});
    if (ended) effect.m_nNumber = 0;
    return ended;
}
