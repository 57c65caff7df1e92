// 画面の色を変更: the whole palette drawn toward a colour, in one change that
// stays, one that returns from the last change, or pulses. A palette effect,
// so only the 8-bit screen shows it.
#include <algorithm>
#include <climits>

#include "data/flow/flow.h"
#include "host/crt.h"
#include "platform/display/color_table.h"
#include "play/play_scene.h"

namespace {

// The saved colour table drawn toward (red, green, blue) at level (255 the
// plain table) on the screen's palette.
void ShowBlend(std::int32_t level, std::int32_t red, std::int32_t green, std::int32_t blue) {
    if (!lpDDPal) return;
    ColorTable blended = g_SavedPalette;
    FxBlendPalette(blended, 0, 255, level, red, green, blue, g_SavedPalette);
    lpDDPal->SetEntries(0, blended);
}

}  // namespace

void cPlayScene::SetColorFlash(const cEdCommand& command) {
    cColorFlash& f = m_ColorFlash;
    const auto param = [&command](std::int32_t i) { return VecAt(command.m_Params, i); };
    f.m_nPrevRed = f.m_nRed;
    f.m_nPrevGreen = f.m_nGreen;
    f.m_nPrevBlue = f.m_nBlue;
    f.m_nPrevLevel = f.m_nLevel;
    f.m_nPrevStrength = f.m_nStrength;
    f.m_nRed = static_cast<std::uint8_t>(param(0));
    f.m_nGreen = static_cast<std::uint8_t>(param(1));
    f.m_nBlue = static_cast<std::uint8_t>(param(2));
    f.m_nStrength = param(3);
    f.m_bReturn = param(4);
    f.m_nPeriod = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{param(5)} * 6, INT32_MIN, INT32_MAX));
    f.m_bPulse = param(6);
    f.m_nPulses = param(7);
    f.m_bRunning = 1;
    f.m_nStep = 0;
    f.m_nPulsesDone = 0;
    if (!f.m_bReturn) {
        f.m_nLevel = 0;
        return;
    }
    // Back from the state the previous change left.
    f.m_nRed = f.m_nPrevRed;
    f.m_nGreen = f.m_nPrevGreen;
    f.m_nBlue = f.m_nPrevBlue;
    f.m_nStrength = f.m_nPrevStrength;
    f.m_nLevel = f.m_nPrevLevel;
}

void cPlayScene::StepColorFlash(std::int32_t freeze) {
    cColorFlash& f = m_ColorFlash;
    if (freeze || !f.m_bRunning) return;
    if (g_nBitCount != 8) {
        f.m_bRunning = 0;
        return;
    }
    const double t = f.m_nPeriod == 0 ? 1.0 : static_cast<double>(f.m_nStep) / f.m_nPeriod;
    const auto toward = [&f](double share) { return crt::DoubleToInt(255 - share * f.m_nStrength * 2.55); };
    if (f.m_bPulse) {
        f.m_nLevel = toward(t);
        ShowBlend(f.m_nLevel, f.m_nRed, f.m_nGreen, f.m_nBlue);
        if (f.m_nStep < f.m_nPeriod) {
            ++f.m_nStep;
            return;
        }
        if (lpDDPal) lpDDPal->SetEntries(0, g_SavedPalette);
        f.m_nStep = 0;
        if (++f.m_nPulsesDone >= f.m_nPulses) f.m_bRunning = 0;
        return;
    }
    if (f.m_bReturn) {
        f.m_nLevel = f.m_nPeriod == 0 ? 255 : crt::DoubleToInt(t * (255 - f.m_nPrevLevel) + f.m_nPrevLevel);
        ShowBlend(f.m_nLevel, f.m_nPrevRed, f.m_nPrevGreen, f.m_nPrevBlue);
    } else {
        f.m_nLevel = toward(t);
        ShowBlend(f.m_nLevel, f.m_nRed, f.m_nGreen, f.m_nBlue);
    }
    if (f.m_nStep < f.m_nPeriod)
        ++f.m_nStep;
    else
        f.m_bRunning = 0;
}
