// The windows of dialogs and their controls, drawn by the host inside the
// game window, and the window operations the game's window classes use on
// them and on the game window itself.
//
// A dialog window lies in the game image: its rectangle is kept in image
// coordinates and reported in screen coordinates (see window.h), so dialogs
// work windowed, full screen and headless alike. Its procedure receives the
// messages a dialog box's procedure does; controls are child windows whose
// notifications are sent to the dialog, inside the change that causes them.
// Everything here runs on the UI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/messages.h"
#include "host/win_types.h"
#include "host/window/window.h"

namespace host {

enum class WindowKind { Dialog, Edit, Button, Static, List };

// What a window's frame and caption add around its client area. The game
// window's frame is the desktop's, outside its client area, so it adds
// nothing; dialogs are framed by the host inside the image.
struct FrameMetrics {
    int caption = 0;      // a caption bar's height
    int frame = 0;        // a sizing frame's width
    int dialogFrame = 0;  // a dialog frame's width
};
FrameMetrics GetFrameMetrics(HWND window);

// Window style bits; empty for a window the host keeps no style of.
std::optional<DWORD> GetWindowStyle(HWND window);
std::optional<WindowKind> GetWindowKind(HWND window);

// Rectangles in screen coordinates. The game window's is its client area.
std::optional<Rect> GetWindowRect(HWND window);
// (0, 0, width, height) of the client area.
std::optional<Rect> GetClientRect(HWND window);
Point ScreenToClient(HWND window, Point point);
// Moves a window's top-left corner to a point in screen coordinates. Sizes
// stay: a dialog keeps the size its template gave it.
bool SetWindowPos(HWND window, int x, int y);
// Where dialogs may lie: the game window's client area, in screen coordinates.
Rect WorkArea();
// A dialog's or control's rectangle in image coordinates.
std::optional<Rect> ImageRect(HWND window);

// Named properties of a window.
bool SetProp(HWND window, std::string_view name, void* value);
void* GetProp(HWND window, std::string_view name);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
HWND GetParent(HWND window);

// Texts through WM_SETTEXT and WM_GETTEXT, so that an edit field's change
// notifications are sent as for the player's edits. GetWindowText copies at
// most maxCount - 1 bytes, never ending within a double-byte character, and
// ends them with a zero byte; it returns the bytes copied.
bool SetWindowText(HWND window, std::string_view cp932);
int GetWindowText(HWND window, char* buffer, int maxCount);
bool SetDlgItemText(HWND dialog, int id, std::string_view cp932);
int GetDlgItemText(HWND dialog, int id, char* buffer, int maxCount);
// The whole text, for the host's own use.
std::string WindowText(HWND window);

// The keyboard focus (a control of the dialog that is up, or none). Setting
// it tells the old window WM_KILLFOCUS and the new one WM_SETFOCUS.
HWND SetFocus(HWND window);
HWND GetFocus();
// The dialog that is up, else the game window.
HWND GetActiveWindow();
// Returns whether the window was disabled before.
bool EnableWindow(HWND window, bool enable);

// The default handling of a dialog window's or control's message: its text,
// and a dialog's close as a press of Cancel.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace host
