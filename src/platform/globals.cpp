// The platform layer's long-lived state, all in one place and made before the
// program entry runs.
#include <atomic>
#include <string>

#include "platform/base/display_mode.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/sound/bgm.h"
#include "platform/sound/sound.h"

std::string g_szLogPath;
std::atomic<std::int32_t> g_bErrLogEnable{0};
std::string g_szErrLogPath;
std::atomic<bool> g_bErrLogStarted{false};

std::atomic<HWND> g_hMainWnd{nullptr};
std::atomic<bool> g_bClosing{false};

std::atomic<bool> g_bDDInit{false};
std::atomic<std::int32_t> g_nScreenMode{1};

// The sound-effect table, then the music manager, which may still be
// playing when the effects are released.
cVector<SoundEntry> g_SoundTable;
cBgm g_Bgm;
