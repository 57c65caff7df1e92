// The keys that save a replay while a stage is played: F1 the current log,
// F2 the previous one.
#include <atomic>
#include <cstdint>

#include "app/dialog_request.h"
#include "app/game_main.h"
#include "app/main_window.h"
#include "app/replay.h"
#include "data/system/system_data.h"
#include "host/window/input.h"

namespace {
// Calls left before the error sound of an empty log may sound again. The
// game thread and the wait loop call in turn, never at once.
std::atomic<std::int32_t> g_nEmptyLogCooldown{0};
constexpr std::int32_t kEmptyLogCooldown = 60;

}  // namespace

std::int32_t CheckReplayKeys() {
    if (g_GameMain.m_nTitleEntry == 4 || !g_SystemData.m_bReplay) return 0;
    if (g_nEmptyLogCooldown.load() > 0) --g_nEmptyLogCooldown;
    const bool f1 = host::KeyHeld(host::VK_F1);
    if (!f1 && !host::KeyHeld(host::VK_F2)) return 0;
    const WPARAM which = f1 ? 0 : 1;
    const cReplayData& log = which == 0 ? g_Replay : g_PrevReplay;
    if (log.m_DirWords.empty()) {
        if (g_nEmptyLogCooldown.load() <= 0) {
            PlaySE(3);
            g_nEmptyLogCooldown = kEmptyLogCooldown;
        }
        return 0;
    }
    PlaySE(1);
    SendDialogRequest(WM_SAVE_REPLAY, which);
    return 1;
}
