/*
 * Keeps a window's geometry and mouse state in step with the host and hands messages to their
 * handlers. DefMsgProc is the entry: it stores the handle, samples the mouse, then calls the
 * handler, returning 1 for a message it took and 0 for the rest. UpdateStyle and SetGeometry feed
 * CalcMetrics, which turns client size and style into the outer size that placement relies on. The
 * button latches are shared by all windows, so a press held across two windows counts once.
 */
#include "platform/window/window.h"

#include <optional>

#include "host/window/dialog_windows.h"
#include "host/window/input.h"
#include "host/window/window.h"
#include "platform/base/log.h"

namespace {
// Button history shared by every window, as the press latches are.
bool g_bPrevLeft = false, g_bPrevRight = false;
bool g_bLeftLatch = false, g_bRightLatch = false;

// pressed is true in only one call per hold: held as 0, 1, 1, 0, 1 gives pressed as 0, 1, 0, 0, 1.
void UpdatePress(bool held, bool& latch, bool& pressed) {
    if (!held) {
        latch = false;
        pressed = false;
    } else if (latch) {
        pressed = false;
    } else {
        latch = true;
        pressed = true;
    }
}
}  // namespace

void cMouse::Update(std::uint32_t parts) {
    // Saved before the read below, so that a release shows as down before and up now. Without bit
    // 1 in parts the two are equal and no release is reported.
    g_bPrevLeft = bLeft;
    g_bPrevRight = bRight;
    if (parts & 1) {
        bLeft = (host::GetAsyncKeyState(host::VK_LBUTTON) & 0x8000) != 0;
        bRight = (host::GetAsyncKeyState(host::VK_RBUTTON) & 0x8000) != 0;
    }
    if (parts & 2) {
        UpdatePress(bLeft, g_bLeftLatch, bLeftPressed);
        UpdatePress(bRight, g_bRightLatch, bRightPressed);
    }
    if (parts & 4) {
        bLeftReleased = g_bPrevLeft && !bLeft;
        bRightReleased = g_bPrevRight && !bRight;
    }
}

void cWindow::SetCreateParams(std::uint16_t resourceId, HWND owner, cWindowGroup* group) {
    m_nResourceId = resourceId;
    m_hOwner = owner;
    m_pGroup = group;
    // Host windows carry no instance; the dialog templates are the program's own.
    m_hInstance = nullptr;
}

void cWindow::SetGeometry(std::int32_t width, std::int32_t height, std::int32_t minWidth, std::int32_t minHeight,
                          std::int32_t maxWidth, std::int32_t maxHeight, DWORD style) {
    m_nWidth = width;
    m_nHeight = height;
    m_nMinWidth = minWidth;
    m_nMinHeight = minHeight;
    m_nMaxWidth = maxWidth;
    m_nMaxHeight = maxHeight;
    m_dwStyle = style;
    CalcMetrics();
}

// The metrics are the window's own: the desktop draws the game window's frame
// outside its client area, so it adds nothing, while a dialog's frame lies
// inside the game image.
void cWindow::CalcMetrics() {
    const host::FrameMetrics metrics = host::GetFrameMetrics(m_hWnd);
    // Rebuilt from zero, so repeated calls do not add up.
    m_nLeftExtra = m_nRightExtra = m_nTopExtra = m_nBottomExtra = 0;
    if (m_dwStyle & WS_CAPTION) m_nTopExtra += metrics.caption;
    if (m_dwStyle & WS_THICKFRAME) {
        m_nLeftExtra += metrics.frame;
        m_nRightExtra += metrics.frame;
        m_nTopExtra += metrics.frame;
        // WS_CAPTION contains the WS_DLGFRAME bit, so a captioned sizing window passes both tests;
        // the else keeps its border from being counted twice.
        m_nBottomExtra += metrics.frame;
    } else if (m_dwStyle & WS_DLGFRAME) {
        m_nLeftExtra += metrics.dialogFrame;
        m_nRightExtra += metrics.dialogFrame;
        m_nTopExtra += metrics.dialogFrame;
        m_nBottomExtra += metrics.dialogFrame;
    }
    // With a caption of 20 and a thick frame of 4, a client area of 300 by 200 gives 308 by 228.
    m_nOuterWidth = m_nWidth + m_nLeftExtra + m_nRightExtra;
    m_nOuterHeight = m_nHeight + m_nTopExtra + m_nBottomExtra;
}

void cWindow::UpdateStyle() {
    if (const std::optional<DWORD> style = host::GetWindowStyle(m_hWnd)) m_dwStyle = *style;
    if (const std::optional<host::Rect> client = host::GetClientRect(m_hWnd)) {
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        m_nWidth = client->right;
        m_nHeight = client->bottom;
    }
    CalcMetrics();
}

POINT cWindow::GetPos() const {
    const std::optional<host::Rect> rect = host::GetWindowRect(m_hWnd);
    return rect ? POINT{rect->left, rect->top} : POINT{};
}

void cWindow::Move(std::int32_t x, std::int32_t y) {
    host::SetWindowPos(m_hWnd, x, y);
    m_nPosX = x;
    m_nPosY = y;
    CalcMetrics();
}

void cWindow::CenterOnOwner() {
    // The window goes to its stored place, held inside the work area, and is not centred; -1000 in
    // either coordinate leaves it where it is.
    if (m_nPlaceX == -1000 || m_nPlaceY == -1000) return;
    // Dialogs lie in the game image: its client area is their work area.
    const host::Rect work = host::WorkArea();
    if (m_nPlaceX < 0) m_nPlaceX = 0;
    if (m_nPlaceY < 0) m_nPlaceY = 0;
    // In a work area 640 wide, a window 300 wide placed at 400 would end at 700, so it moves to
    // 340.
    if (m_nPlaceX + m_nOuterWidth >= work.right) m_nPlaceX = work.right - m_nOuterWidth;
    if (m_nPlaceY + m_nOuterHeight >= work.bottom) m_nPlaceY = work.bottom - m_nOuterHeight;
    Move(m_nPlaceX, m_nPlaceY);
}

void cWindow::CenterOnDesktop() {
    const host::Rect desktop = host::DesktopRect();
    const host::Rect own = host::GetWindowRect(m_hWnd).value_or(host::Rect{0, 0, m_nOuterWidth, m_nOuterHeight});
    Move((desktop.right - own.Width()) / 2, (desktop.bottom - own.Height()) / 2);
}

void cWindow::OnGetMinMaxInfo(MINMAXINFO* info) const {
    // The limits are kept as client sizes, while the host tracks the outer size.
    info->ptMinTrackSize.x = m_nMinWidth + m_nLeftExtra + m_nRightExtra;
    info->ptMinTrackSize.y = m_nMinHeight + m_nTopExtra + m_nBottomExtra;
    info->ptMaxTrackSize.x = m_nMaxWidth + m_nLeftExtra + m_nRightExtra;
    info->ptMaxTrackSize.y = m_nMaxHeight + m_nTopExtra + m_nBottomExtra;
}

bool cWindow::UpdateMouse(bool anywhere, std::uint32_t parts) {
    int x = 0, y = 0;
    if (!host::GetCursorPos(&x, &y)) ErrLogF("GetCursorPos失敗！");
    const host::Point point = host::ScreenToClient(m_hWnd, host::Point{x, y});
    const host::Rect client = host::GetClientRect(m_hWnd).value_or(host::Rect{0, 0, m_nWidth, m_nHeight});
    // Outside the client area nothing changes, not even the button state or the latches.
    if (!anywhere && !client.Contains(point.x, point.y)) return false;
    m_Mouse.x = point.x;
    m_Mouse.y = point.y;
    m_Mouse.Update(parts);
    return true;
}

LRESULT cWindow::DefMsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    m_hWnd = hwnd;
    if (message == WM_COMMAND) {
        // A command raised while OnCommand runs, as when a handler sets an edit field's text, is
        // dropped here. ClearCommandGuard ends that, so every path from here has to reach it.
        if (m_nCommandGuard) return 0;
        m_nCommandGuard = 1;
    }
    UpdateMouse(false, 7);
    switch (message) {
        // cDialog::DoModal takes a set handle to mean that the dialog is open.
        case WM_DESTROY: m_hWnd = nullptr; return 1;
        case WM_MOVE: {
            const POINT pos = GetPos();
            m_nPosX = pos.x;
            m_nPosY = pos.y;
            return 1;
        }
        case WM_SIZE: UpdateStyle(); return 1;
        case WM_ACTIVATEAPP: return 1;
        case WM_PAINT: OnPaint(); return 1;
        case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 1;
        case WM_COMMAND: OnCommand(wParam, lParam); ClearCommandGuard(); return 1;
        case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return 1;
        case WM_LBUTTONDOWN: OnLButtonDown(wParam, lParam); return 1;
        case WM_LBUTTONUP: OnLButtonUp(wParam, lParam); return 1;
        case WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lParam); return 1;
        case WM_RBUTTONDOWN: OnRButtonDown(wParam, lParam); return 1;
        case WM_RBUTTONUP: OnRButtonUp(wParam, lParam); return 1;
        case WM_RBUTTONDBLCLK: OnRButtonDblClk(wParam, lParam); return 1;
        default: return 0;
    }
}
