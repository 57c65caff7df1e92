// The handful of Windows-shaped types and constants that the game code is
// written against. Their values are the ones the game's messages and stored
// data rely on; nothing here comes from a platform header.
#pragma once

#include <cstdint>

// Declared but never defined here, so an HWND is a distinct pointer type that cannot be
// dereferenced or mixed up with other handles by accident.
struct HWND__;
using HWND = HWND__*;

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using BOOL = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// A default-constructed message has message 0, the same value as WM_NULL.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
// The list is not in strict numeric order: 0x000F stands before 0x000C to 0x000E. Check the whole
// list for a value before adding one.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
// Each button has down, up and double-click in a row, so a right-button message is its left-button
// partner plus 3: 0x0202 + 3 = 0x0205.
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
// DM_GETDEFID below has this same value, so a private message numbered WM_USER + 0 cannot be told
// from it by number.
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;
// The dialog manager's question for the default push button.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;

// Notification codes in the high word of WM_COMMAND's wParam.
inline constexpr WORD BN_CLICKED = 0;
// Edit codes keep their low byte zero, which sets them apart from the small button and list-box
// codes here.
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr WORD SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2,
                      SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3;

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
                       WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000, WS_VSCROLL = 0x00200000,
                       WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000,
                       WS_TABSTOP = 0x00010000, WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
// Dialog, edit, button and static styles.
inline constexpr DWORD DS_MODALFRAME = 0x0080, ES_AUTOHSCROLL = 0x0080, BS_DEFPUSHBUTTON = 0x0001,
                       SS_BITMAP = 0x000E;

// Both halves are widened to DWORD before the shift; a WORD would promote to signed int, and a
// high half of 0x8000 or more would not fit. MAKEWPARAM(5, EN_CHANGE) gives 0x03000005, which
// LOWORD and HIWORD split back into 5 and 0x0300.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16); }
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Bits above the low 32 are ignored. The result is unsigned, so a signed quantity needs a cast to
// a 16-bit signed type: 0xFF88 reads as 65416 but means -120 as a wheel movement.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }

// Message-box types and results.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNO = 0x0004;
// The icon is a number in bits 4 to 7, not a set of flags: 0x0030 contains the bits of both 0x0010
// and 0x0020. Mask with 0x00F0 and compare. One button set, one icon and a default button are
// combined with |, as in 0x0004 | 0x0020 | 0x0100 = 0x0124.
inline constexpr UINT MB_ICONERROR = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONWARNING = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
// Results start at 1, so zero matches none of them.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
