// The commands that may hold the game: ゲームウエイト always, メッセージ,
// エフェクトの実行 and ピクチャーの表示 when asked to. Each shows its overlay,
// fills the wait state and lets the play scene's wait loop draw the frames;
// afterwards it takes its own overlay away, found by its serial and only
// while it is still listed (the drawing may have ended it meanwhile, and
// "the last one" may by then be another's).
#include <algorithm>

#include "app/main_window.h"
#include "data/database/database.h"
#include "flow/command_params.h"
#include "flow/commands.h"
#include "flow/conditions.h"
#include "flow/flow_runner.h"
#include "flow/overlays.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/display/display.h"
#include "platform/display/surface_table.h"
#include "play/chara_base.h"
#include "platform/base/wrap.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/player.h"

namespace {

// Durations of messages and pictures.
enum : std::int32_t { kUntilKey = 0, kUntilStageEnd = 1, kByTime = 2 };

std::int32_t TenthsToFrames(std::int32_t tenths) { return SaturateInt32(std::int64_t{tenths} * 6); }

template <class Overlay>
auto FindOverlay(cList<Overlay>& list, std::uint64_t serial) {
    return std::find_if(list.begin(), list.end(), [serial](const Overlay& o) { return o.m_nSerial == serial; });
}

void RemoveEffect(std::uint64_t serial) {
    cList<cEffect>& effects = PlayScene().m_Effects;
    const auto it = FindOverlay(effects, serial);
    if (it != effects.end()) effects.erase(it);
}

// A picture and, at the same place of the parallel lists, its surface and
// the surface's definition.
void RemovePicture(std::uint64_t serial) {
    cPlayScene& scene = PlayScene();
    const auto it = FindOverlay(scene.m_Pictures, serial);
    if (it != scene.m_Pictures.end())
        scene.ErasePicture(static_cast<std::size_t>(std::distance(scene.m_Pictures.begin(), it)));
}

// The wait state of a held message or picture: false when its duration
// does not hold (until the stage ends: the overlay just stays).
bool SetKeyOrTimeWait(std::int32_t mode, std::int32_t duration, std::int32_t frames, std::int32_t chained) {
    cWaitState& wait = PlayScene().m_WaitState;
    if (duration == kUntilKey)
        wait.Set(mode, 1, 0, chained);
    else if (duration == kByTime)
        wait.Set(mode, 0, frames, chained);
    else
        return false;
    return true;
}

}  // namespace

void CalcEffectPos(double& x, double& y, std::int32_t width, std::int32_t height, const cCharaBase& chara,
                   std::int32_t placement, std::int32_t cellX, std::int32_t cellY, std::int32_t offsetX,
                   std::int32_t offsetY) {
    const cPlayScene& scene = PlayScene();
    const double scrollX = scene.m_ScrollX.m_dPos, scrollY = scene.m_ScrollY.m_dPos;
    const std::int32_t halfW = width / 2, halfH = height / 2;
    if (placement < 0 || placement > 4) {
        Log("Effect placement %d is not one of 0 to 4; it is placed as 0", placement);
        placement = 0;
    }
    switch (placement) {
        case 0:
            x = scrollX + 320 - halfW + offsetX;
            y = scrollY + 240 - halfH + offsetY;
            break;
        case 1:
        case 2: {
            const cCharaBase& at = placement == 1 ? chara : static_cast<const cCharaBase&>(Player[P1]);
            x = at.CentreX() + scrollX - halfW + offsetX;
            y = at.CentreY() + scrollY - halfH + offsetY;
            break;
        }
        case 3:
            x = scrollX + std::int64_t{cellX} * 32 + offsetX;
            y = scrollY + std::int64_t{cellY} * 32 + offsetY;
            break;
        default:
            x = static_cast<double>((std::int64_t{cellX} + scene.m_ScrollX.m_nMargin) * 32 + offsetX);
            y = static_cast<double>((std::int64_t{cellY} + scene.m_ScrollY.m_nMargin) * 32 + offsetY);
            break;
    }
}

std::int32_t DoGameWait(cCharaBase&, const cEdCommand& command) {
    cPlayScene& scene = PlayScene();
    const std::int32_t frames = TenthsToFrames(CommandParams(command)[0]);
    const cPopup& timer = scene.m_Popups.emplace_back(0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, kByTime, frames, 1, 0, 0, 0);
    const std::uint64_t serial = timer.m_nSerial;
    scene.m_WaitState.Set(0, 0, frames, 0);
    scene.RunWaitLoop(false);
    scene.RemovePopup(serial);
    return 0;
}

std::int32_t DoMessage(cCharaBase& chara, const cEdCommand& command, std::int32_t chained) {
    const CommandParams p(command);
    cPlayScene& scene = PlayScene();
    const std::int32_t duration = p[6], frames = TenthsToFrames(p[7]), hold = p[8];
    const cPopup& popup = scene.m_Popups.emplace_back(1, command.m_strText, 0, 0, 0, p[0], p[1], p[2], p[3], p[4],
                                                     p[5], duration, frames, hold, chara.m_nSerial, chained, p[9]);
    const std::uint64_t serial = popup.m_nSerial;
    if (!hold || !SetKeyOrTimeWait(1, duration, frames, chained)) return 0;
    if (duration == kUntilKey && !chained) PlaySE(11);
    scene.RunWaitLoop(true);
    scene.RemovePopup(serial);
    return 0;
}

std::int32_t DoPlayEffect(cCharaBase& chara, const cEdCommand& command) {
    const CommandParams p(command);
    cPlayScene& scene = PlayScene();
    const std::int32_t number = p[0];
    if (number == 0) {
        scene.m_Effects.clear();
        return 0;
    }
    const cEffectData& record = VecAt(g_Database.m_Effects, number);
    const std::int32_t width = PercentInt(record.m_nWidth, p[6]), height = PercentInt(record.m_nHeight, p[6]);
    double x = 0, y = 0;
    CalcEffectPos(x, y, width, height, chara, p[1], p[2], p[3], p[4], p[5]);
    const std::int32_t hold = p[7];
    const cEffect& effect = scene.m_Effects.emplace_back(number, x, y, width, height, hold);
    const std::uint64_t serial = effect.m_nSerial;
    if (!hold) return 0;
    // As many frames as the animation's steps last: it ends on the last one.
    std::int64_t length = 0;
    for (const cEffectFrameData& frame : record.m_Frames) length += std::int64_t{frame.m_nTime} * 6;
    scene.m_WaitState.Set(2, 0, SaturateInt32(length), 0);
    scene.RunWaitLoop(false);
    RemoveEffect(serial);
    return 0;
}

std::int32_t DoShowPicture(cCharaBase& chara, const cEdCommand& command) {
    const CommandParams p(command);
    cPlayScene& scene = PlayScene();
    const std::int32_t number = p[0];
    if (number == 0) {
        scene.ClearPictures();
        return 0;
    }
    const std::string& file = VecAt(g_Database.m_Pictures, number).m_strFile;
    SurfaceDef& def = g_PictureSurfaceDefs.emplace_back();
    def.szFileName = file;
    def.bColorKey = 1;
    def.nMemoryKind = DD_MEMORY_DRIVER;
    SurfaceData& surface = g_PictureSurfaces.emplace_back();
    const std::int32_t code = DDLoadBitmap(surface, file, def.bColorKey, g_nBitCount, def.nMemoryKind, false, 0, 0);
    if (!DDCheckLoadResult(code) || code != 0) {
        // Out again, so that pictures and surfaces stay side by side.
        g_PictureSurfaces.pop_back();
        g_PictureSurfaceDefs.pop_back();
        ErrorBoxF("%s 読み込み失敗！", file.c_str());
        PostCloseToMainWindow();
        return 0;
    }
    const std::int32_t scale = p[7];
    const std::int32_t width = PercentInt(surface.nWidth, scale), height = PercentInt(surface.nHeight, scale);
    double x = 0, y = 0;
    CalcEffectPos(x, y, width, height, chara, p[1], p[2], p[3], p[4], p[5]);
    const std::int32_t duration = p[8], frames = TenthsToFrames(p[9]), hold = p[10];
    const cPicture& picture = scene.m_Pictures.emplace_back(x, y, width, height, p[6], scale, duration, frames, hold);
    const std::uint64_t serial = picture.m_nSerial;
    if (!hold || !SetKeyOrTimeWait(3, duration, frames, 0)) return 0;
    scene.RunWaitLoop(false);
    RemovePicture(serial);
    return 0;
}
