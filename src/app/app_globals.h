// The application shell's long-lived state. Flags that two threads share are
// atomics.
#pragma once

#include <atomic>
#include <mutex>
#include <cstdint>
#include <string>

#include "host/window/window.h"
#include "platform/base/thread.h"
#include "platform/window/window.h"

class cMainWindow;
class cPlayScene;

extern void* g_hInstance;
extern std::atomic<HWND> g_hWnd;
extern std::atomic<std::int32_t> g_bEditorLink;
extern std::atomic<std::int32_t> g_bActive;
extern std::atomic<std::uint8_t> g_bPaintEnable;
extern host::Rect g_rcScreenClient;

// Answers of the user messages.
extern std::atomic<std::int32_t> g_bDialogDone;
extern std::atomic<std::int32_t> g_bDialogChosen;
extern std::atomic<std::int32_t> g_bNameEntryDone;
extern std::string g_strStageFileName;

extern std::atomic<std::int32_t> g_bFrameLimit;
extern std::atomic<std::int32_t> g_bBltPresent;
// The System.ini settings the frame step reads.
extern std::int32_t g_nShowFps;
extern std::int32_t g_nVSync;
extern std::int32_t g_bWindowed;
extern std::int32_t g_nBitDepth;  // the depth handed to DDInit

extern cThread thGame, thPause, thRanking, thStageLoad;
extern cWindowGroup g_WindowGroup;
extern cMainWindow g_MainWindow;
extern std::atomic<cPlayScene*> g_pPlayScene;
// Held while g_pPlayScene is set or cleared, and by the close path while it
// tests thPause and sets the scene's close request, so that request never
// reaches a scene being deleted.
extern std::mutex g_PlaySceneLock;
