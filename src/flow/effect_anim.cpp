// Effect animations: a strip of equal cells from the Effect database, played
// once at a place of the stage.
#include <algorithm>
#include <cstdint>

#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "host/crt.h"
#include "platform/display/surface_table.h"
#include "play/play_scene.h"
#include "play/rect.h"

cEffect::cEffect(std::int32_t number, double x, double y, std::int32_t width, std::int32_t height, std::int32_t hold)
    : m_nNumber(number), m_dX(x), m_dY(y), m_nWidth(width), m_nHeight(height), m_bHold(hold),
      m_nSerial(NextOverlaySerial()) {
    // Width alone decides how Draw copies: a record 64 wide given 64 is copied cell for cell,
    // given 128 it is stretched.
    m_bScaled = width != VecAt(g_Database.m_Effects, number).m_nWidth;
    SetAnim(number);
}

// Reuses the object for a hit and draws a new serial, so a search by the old serial no longer
// finds it. A factor above 1 enlarges it only if the record asks for that.
void cEffect::InitHit(std::int32_t number, const RectD& hit, const RectD& attacker, std::int32_t factor) {
    const cEffectData& record = VecAt(g_Database.m_Effects, number);
    m_nNumber = number;
    m_nSerial = NextOverlaySerial();
    m_bHold = 0;
    m_bScaled = record.m_bScaleWithTarget && factor > 1;
    const std::int64_t scale = m_bScaled ? factor : 1;
    m_nWidth = SaturateInt32(scale * record.m_nWidth);
    m_nHeight = SaturateInt32(scale * record.m_nHeight);
    // The centre of the overlap; of a zero rectangle when the two do not meet.
    RectD meet{std::max(hit.left, attacker.left), std::max(hit.top, attacker.top),
               std::min(hit.right, attacker.right), std::min(hit.bottom, attacker.bottom)};
    // Touching edges still count as meeting. The negated test also sends a NaN edge to the zero
    // rectangle.
    if (!(meet.left <= meet.right && meet.top <= meet.bottom)) meet = RectD{};
    m_dX = (meet.left + meet.right) / 2 - m_nWidth / 2;
    m_dY = (meet.top + meet.bottom) / 2 - m_nHeight / 2;
    // rand() % (8f + 1) - 4f on each axis, X first.
    const std::int64_t span = 8 * std::int64_t{factor} + 1, half = 4 * std::int64_t{factor};
    m_dX += static_cast<double>(crt::rand() % span - half);
    m_dY += static_cast<double>(crt::rand() % span - half);
    SetAnim(number);
}

void cEffect::SetAnim(std::int32_t number) {
    const AnimSteps* tables[] = {&VecAt(g_EffectSteps, number), nullptr};
    m_Anim.Build(tables);
    m_Anim.Set(0, true);
}

std::int32_t cEffect::Draw(SurfaceData& target, std::int32_t held) {
    if (m_nNumber < 0) return 1;  // none
    const cEffectData& record = VecAt(g_Database.m_Effects, m_nNumber);
    if (record.m_Frames.empty()) return 1;
    std::int32_t pattern = 0;
    // A holding effect keeps advancing while the game is held; the others show their present
    // pattern again without moving on.
    if (m_bHold || !held) {
        pattern = m_Anim.Update();
        if (pattern == -4) return 1;
    } else {
        pattern = m_Anim.GetPattern();
    }
    // Tested after the animation has advanced, so an effect scaled down to nothing still ends on
    // time.
    if (m_nWidth <= 0 || m_nHeight <= 0) return 0;
    const cPlayScene& scene = PlayScene();
    const std::int32_t x = crt::DoubleToInt(m_dX - scene.m_ScrollX.m_dPos);
    const std::int32_t y = crt::DoubleToInt(m_dY - scene.m_ScrollY.m_dPos);
    // Effects sit two places apart: number 1 reads surface 0, number 2 reads surface 2.
    const SurfaceData& image = VecAt(g_EffectSurfaces, SaturateInt32(std::int64_t{m_nNumber} * 2 - 2));
    // Cells lie side by side: pattern 3 of a 64-wide cell starts at 192.
    const std::int32_t sourceX = SaturateInt32(std::int64_t{pattern} * record.m_nWidth);
    if (m_bScaled)
        DDBltStretch(target, x, y, m_nWidth, m_nHeight, image, sourceX, 0, record.m_nWidth, record.m_nHeight,
                     DDBLT_KEYSRC | DDBLT_WAIT);
    else
        DDBlt(target, x, y, m_nWidth, m_nHeight, image, sourceX, 0, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    return 0;
}
