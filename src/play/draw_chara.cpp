// Drawing one character: the pattern its animations choose, the sprite
// through its character effect, its mark, the death drawing, the gauges
// above it; the player, and the darkness around it.
#include <algorithm>
#include <climits>

#include "app/game_main.h"
#include "data/system/system_data.h"
#include "host/crt.h"
#include "platform/display/surface_table.h"
#include "play/chara_draw.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace {

constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;

// The sprite of a pattern where the character stands on the screen; false
// when its sheet holds no picture for it.
bool MakeSprite(const cCharaBase& chara, std::int32_t pattern, SpriteSource& sprite) {
    const GraphicSource graphic = cCharaBase::GraphicCell(1, chara.m_Def.m_nImageSrc, chara.m_nImage, pattern, chara, 0);
    if (!graphic.pSurface || !graphic.pSurface->lpSurface) return false;
    sprite.pSurface = graphic.pSurface;
    sprite.pCellSystem = graphic.pSystem && graphic.pSystem->lpSurface ? graphic.pSystem : graphic.pSurface;
    sprite.pSystem = sprite.pCellSystem;
    sprite.sx = sprite.cellX = graphic.x;
    sprite.sy = sprite.cellY = graphic.y;
    sprite.nCell = graphic.nCell;
    sprite.x = chara.m_rcScreen.left;
    sprite.y = chara.m_rcScreen.top;
    sprite.w = chara.m_nDrawW;
    sprite.h = chara.m_nDrawH;
    sprite.nScale = chara.Scale();
    sprite.bScaled = chara.Scale() != std::max(graphic.nScale, 1);
    return true;
}

// The sprite of pattern through the current effect; an effect still
// advances when there is no picture to draw.
std::int32_t DrawThroughEffect(cCharaBase& chara, SurfaceData& surface, std::int32_t pattern, std::int32_t freeze) {
    SpriteSource sprite;
    const bool drawn = MakeSprite(chara, pattern, sprite);
    return RunCharaEffect(chara, surface, drawn ? &sprite : nullptr, freeze);
}

// One gauge: frame, bar, and the part that changed, which fades out over
// the gauge's last second.
void DrawGauge(SurfaceData& surface, cGauge& gauge, std::int32_t x, std::int32_t y, std::int32_t column) {
    if (gauge.m_nFrames <= 0) return;
    const SurfaceData& pieces = g_SurfaceTable[49];
    const bool tall = pieces.nHeight > 208;
    const std::int32_t base = tall ? 208 : 128, piece = tall ? 2 : 16, lost = tall ? 214 : 176;
    const std::int32_t bar = gauge.m_nBar;
    DDBlt(surface, x, y, 50, 2, pieces, 0, base, kKeyed);
    DDBlt(surface, x, y, bar, 2, pieces, column, bar > 16 ? base + piece : base + 2 * piece, kKeyed);
    const std::int32_t change = crt::DoubleToInt(gauge.m_dChange);
    if (change > 0)
        DDBlt(surface, x + bar - change, y, change, 2, pieces, column + bar - change, base + 4 * piece, kKeyed);
    else if (change < 0)
        DDBlt(surface, x + bar, y, -change, 2, pieces, column + bar, lost, kKeyed);
    gauge.m_nFrames -= 1;
    if (gauge.m_nFrames < 60)
        gauge.m_dChange = 0;
    else
        gauge.m_dChange -= gauge.m_dChangePerFrame;
}

}  // namespace

void DrawMark(SurfaceData& surface, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              std::int32_t mark, std::int32_t scale) {
    const std::int32_t sx = (mark / 15) * 32, sy = (mark % 15) * 32;
    if (scale > 1)
        DDBltStretch(surface, x, y, width, height, g_SurfaceTable[44], sx, sy, 32, 32, DDBLT_KEYSRC);
    else
        DDBlt(surface, x, y, 32, 32, g_SurfaceTable[43], sx, sy, kKeyed);
}

std::int32_t cCharaBase::StepPattern(std::int32_t freeze) {
    if (!freeze) {
        m_Anim.Update();
        for (auto it = m_AnimEntries.begin(); it != m_AnimEntries.end();) {
            if (it->m_bPaused) {
                ++it;
            } else if (it->m_Anim.Update() < 0) {
                it = m_AnimEntries.erase(it);
            } else {
                if (it->m_nSecondSteps > INT32_MIN) --it->m_nSecondSteps;
                ++it;
            }
        }
    }
    // Of the running entries, one that counted down to its end (c <= 0)
    // after an entry with a first count holds the picture; otherwise the
    // smallest second count wins, an entry without a first count only when
    // nothing else is chosen.
    const cAnimEntry* chosen = nullptr;
    std::int32_t best = INT32_MAX;
    bool lock = false;
    for (const cAnimEntry& entry : m_AnimEntries) {
        if (entry.m_bPaused) continue;
        const std::int32_t c = entry.m_nSecondSteps;
        if (lock) {
            if (c <= 0 && best <= 0 && c > best) {
                chosen = &entry;
                best = c;
            }
        } else if (entry.m_nFirstSteps != 0) {
            if (c <= 0 && best <= 0) {
                chosen = &entry;
                best = c;
                lock = true;
            } else if (c < best) {
                chosen = &entry;
                best = c;
            }
        } else if (!chosen) {
            chosen = &entry;
            best = INT32_MAX;
        }
    }
    m_nShownPattern = chosen ? chosen->m_Anim.GetPattern() : m_Anim.GetPattern();
    return m_nShownPattern;
}

std::int32_t cCharaBase::StepEffect(std::int32_t freeze) { return RunCharaEffect(*this, g_sdBack, nullptr, freeze); }

std::int32_t cCharaBase::Draw(SurfaceData& surface, std::int32_t freeze) {
    const std::int32_t pattern = StepPattern(freeze);
    if (m_bNoDraw || m_Def.m_bHidden) return StepEffect(freeze);
    // The screen rectangle is the one the caller has just set (the player's
    // own, which centres it, included).
    SpriteSource sprite;
    if (!MakeSprite(*this, pattern, sprite)) return StepEffect(freeze);
    const std::int32_t result = RunCharaEffect(*this, surface, &sprite, freeze);
    if (m_Def.m_nMarkOn == 1) DrawMark(surface, sprite.x, sprite.y, sprite.w, sprite.h, m_Def.m_nMark, Scale());
    return result;
}

std::int32_t cCharaBase::DrawDeath(SurfaceData& surface, std::int32_t freeze) {
    const bool effect = m_CharaEffect.m_nNumber != 0;
    if (m_nKind != 0) return effect ? DrawThroughEffect(*this, surface, m_nShownPattern, freeze) : 1;
    if (effect) {
        DrawThroughEffect(*this, surface, m_nShownPattern, freeze);
        return 0;
    }
    if (!freeze && m_nDeathFrames < INT32_MAX) ++m_nDeathFrames;
    return m_nDeathFrames > g_GameMain.m_nFrameRate ? 1 : 0;
}

void cCharaBase::DrawGauges(SurfaceData& surface) {
    if (m_bDead) return;
    const std::int32_t x = CentreX() - 25;
    DrawGauge(surface, m_HPGauge, x, m_rcScreen.top - 3, 0);
    DrawGauge(surface, m_SPGauge, x, m_rcScreen.top - 7, 64);
}

std::int32_t DrawChara(cChara& chara, std::int32_t freeze) {
    if (chara.m_bDead) {
        chara.UpdateDrawRect();
        return chara.DrawDeath(g_sdBack, freeze);
    }
    const std::int32_t unseen = PlayScene().StepsUnseen(freeze) ? 0 : 1;
    if (chara.m_bOnScreen) {
        chara.UpdateDrawRect();
        if (chara.m_Def.m_bHidden) {
            chara.StepPattern(unseen);
            chara.StepEffect(unseen);
            chara.DrawGauges(g_sdBack);
        } else {
            chara.Draw(g_sdBack, freeze);
            chara.DrawGauges(g_sdBack);
            chara.DrawHeldItem(g_sdBack);
        }
        return 0;
    }
    if (chara.m_bActing) {
        chara.UpdateDrawRect();
        chara.StepPattern(unseen);
        chara.StepEffect(unseen);
    }
    return 0;
}

void cPlayScene::DrawPlayer(std::int32_t freeze) {
    if (Player.empty()) return;
    cPlayer& player = Player[P1];
    player.UpdateDrawRect();
    if (player.m_bDead != 1) {
        player.Draw(g_sdBack, freeze);
        player.DrawGauges(g_sdBack);
    } else if (player.DrawDeath(g_sdBack, freeze)) {
        m_bMissRequest = 1;
    }
}

void cPlayer::DrawDarkness(SurfaceData& surface) {
    if (m_Def.m_nLight == 0) return;
    const SurfaceData& darkness = PlayScene().m_sdDarkness;
    if (!darkness.lpSurface) return;
    std::int64_t x = CentreX(), y = CentreY();
    if (m_Def.m_nLight == 2 || m_Def.m_nLight == 4) x += FacingSign() * (std::int64_t{m_nSightPx} - (m_nDrawW >> 1));
    // The light sits at the bitmap's centre; the window puts it on (x, y).
    const std::int64_t w = darkness.lpSurface->Width(), h = darkness.lpSurface->Height();
    const std::int64_t left = std::clamp<std::int64_t>(w / 2 - x, 0, std::max<std::int64_t>(w - 640, 0));
    const std::int64_t top = std::clamp<std::int64_t>(h / 2 - y, 0, std::max<std::int64_t>(h - 480, 0));
    DDBlt(surface, 0, 0, 640, 480, darkness, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), kKeyed);
}
