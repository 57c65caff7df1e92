// The one game window, its event pump and the presenter, all on the UI thread
// that owns SDL. The window's messages go to a message target (an HWND made
// with host::CreateWindowHandle), as a platform window's would.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/win_types.h"

namespace host {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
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
bool FullScreen();

// Screen coordinates are the desktop's in windowed mode; in full screen they
// are the game image's own (a screen of 640 by 480), as the game's full-screen
// display mode was. The game image's top-left corner in screen coordinates:
Point ImageOrigin();
// The pointer in screen coordinates; false when it cannot be read. Headless,
// the pointer is where SetCursorPos put it last.
bool GetCursorPos(int* x, int* y);
// Moves the pointer to a point in screen coordinates, inside the game window
// and scaled with the image; headless nothing real moves.
void SetCursorPos(int x, int y);
// The last point SetCursorPos was given, in image coordinates.
Point LastCursorTarget();

// Text input (and with it the input method) is on only while an edit field
// has the focus, with the method's window placed at the field (a rectangle in
// image coordinates); null switches it off.
void SetTextInputArea(const Rect* imageRect);
bool TextInputActive();

struct MouseInput {
    enum class Kind { Move, Down, Up, Wheel };
    Kind kind = Kind::Move;
    int button = 0;  // 1 left, 3 right
    int clicks = 1;
    int x = 0, y = 0;  // image coordinates
    int wheel = 0;     // lines, up positive
};

// While a dialog is up, it takes the keyboard, the text input, the pointer
// and the window's close, and is drawn over the game's frame.
class DialogLayer {
public:
    virtual ~DialogLayer() = default;
    // flags: the key message's lParam (bit 30 repeat, bit 31 release).
    virtual void OnKey(int virtualKey, bool down, LPARAM flags) = 0;
    virtual void OnText(std::string_view utf8) = 0;
    virtual void OnComposition(std::string_view utf8, int cursor) = 0;
    virtual void OnMouse(const MouseInput& input) = 0;
    // The player closed the game window: the dialogs close, then the game is
    // told WM_CLOSE.
    virtual void OnCloseRequest() = 0;
    // Draws over a copy of the frame: 640 by 480 pixels, 0x00RRGGBB.
    virtual void PaintOver(std::span<std::uint32_t> pixels) = 0;
};
void SetDialogLayer(DialogLayer* layer);
// The frame (with the dialog layer) is shown again at the next pump.
void InvalidateFrame();
// Composes and shows now what waits to be shown.
void ShowFrameNow();
// The picture as it is shown: the last frame with the dialog layer over it.
std::vector<std::uint32_t> ComposedFrame();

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
