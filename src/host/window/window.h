// The one game window, its event pump and the presenter, all on the UI thread
// that owns SDL. The window's messages go to a message target (an HWND made
// with host::CreateWindowHandle), as a platform window's would.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/win_types.h"

namespace host {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Starts SDL's video and events (dummy drivers under QUORVEL_HEADLESS=1).
bool InitVideo();
void QuitVideo();

// Creates the window with its client area at (x, y); messages go to target.
// The window is made hidden; ShowGameWindow shows it.
bool CreateGameWindow(HWND target, int x, int y, int clientWidth, int clientHeight);
void DestroyGameWindow();
bool GameWindowExists();
HWND GameWindowTarget();

void SetGameWindowTitle(std::string_view cp932Title);
// Moves the client area's top-left corner to (x, y) on the desktop.
void SetGameWindowPosition(int x, int y);
// The client area in desktop coordinates.
Rect GameWindowClientRect();
Rect DesktopRect();
// The show-window value: 0 hides, 2, 6 and 7 minimise, 3 maximises (desktop
// full screen), the others show. The first show that activates tells the
// target WM_ACTIVATEAPP 1, as a shown foreground window is activated; later
// activations follow the focus.
void ShowGameWindow(int showCommand);
void SetFullScreen(bool fullScreen);

// Turns waiting SDL events into messages to the target; serves a frame that
// waits to be shown. Call between waits of the UI thread's pump.
void PumpEvents();

// The game side hands over a finished frame of 640 by 480 pixels (bytes blue,
// green, red, 0); the UI thread shows it at its next pump.
void PresentFrame(const std::uint32_t* pixels, int pitchPixels);

// The last frame handed over, as PresentFrame took it (tests, repaints).
std::vector<std::uint32_t> PresentedFrame();

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

}  // namespace host
