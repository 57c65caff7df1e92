// A thin object layer over the host's windows: every window is an object
// whose virtual operations receive its messages, with its geometry, size
// limits and mouse state. Each object acts on its own window: the game window
// for the main window, a host dialog for a dialog.
#pragma once

#include <cstdint>
#include <list>

#include "host/win_types.h"

struct POINT {
    std::int32_t x = 0, y = 0;
};

struct MINMAXINFO {
    POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

class cWindow;

// The application's windows, handed to every window it creates.
class cWindowGroup {
public:
    std::list<cWindow*> m_Windows;
    std::list<cWindow*> m_Dialogs;
};

// Memory drawing contexts with their bitmaps. The game never makes them; the
// holders only give back whatever they would hold.
class cMemDC {
public:
    ~cMemDC() {
        ReleaseBitmap();
        Release();
        m_pObject = nullptr;
    }
    void ReleaseBitmap() { m_pExtraBitmap = m_pExtraOld = nullptr; }
    void Release() {
        for (Context& context : m_Contexts) context = Context{};
    }

private:
    struct Context {
        void* dc = nullptr;
        void* bitmap = nullptr;
        void* oldBitmap = nullptr;
    };
    Context m_Contexts[2];
    void* m_pExtraBitmap = nullptr;
    void* m_pExtraOld = nullptr;
    void* m_pObject = nullptr;
};

// The pointer and buttons as the window saw them at its last message.
struct cMouse {
    std::int32_t x = 0, y = 0;
    bool bLeft = false, bRight = false;
    bool bLeftPressed = false, bRightPressed = false;
    bool bLeftReleased = false, bRightReleased = false;
    void Update(std::uint32_t parts);
};

class cWindow {
public:
    cWindow() = default;
    virtual ~cWindow() = default;
    cWindow(const cWindow&) = delete;
    cWindow& operator=(const cWindow&) = delete;

    // Slots 1 to 13, in their order.
    virtual void Reserved1() {}
    virtual void OnCommand(WPARAM, LPARAM) {}
    virtual void OnMouseMove(WPARAM, LPARAM) {}
    virtual void OnLButtonDown(WPARAM, LPARAM) {}
    virtual void OnRButtonDown(WPARAM, LPARAM) {}
    virtual void OnLButtonDblClk(WPARAM, LPARAM) {}
    virtual void OnRButtonDblClk(WPARAM, LPARAM) {}
    virtual void OnLButtonUp(WPARAM, LPARAM) {}
    virtual void OnRButtonUp(WPARAM, LPARAM) {}
    // The application handler, called by the window procedure.
    virtual LRESULT MsgProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
    // The base handling (the dispatch to the handlers above).
    virtual LRESULT WndMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefMsgProc(hwnd, message, wParam, lParam);
    }
    // Empty for a plain window; a dialog refreshes its controls.
    virtual void RefreshControls() {}
    virtual void OnPaint() {}

    void SetCreateParams(std::uint16_t resourceId, HWND owner, cWindowGroup* group);
    void SetGeometry(std::int32_t width, std::int32_t height, std::int32_t minWidth, std::int32_t minHeight,
                     std::int32_t maxWidth, std::int32_t maxHeight, DWORD style);
    void CalcMetrics();
    void UpdateStyle();
    POINT GetPos() const;
    void Move(std::int32_t x, std::int32_t y);
    void CenterOnOwner();
    void CenterOnDesktop();
    void OnGetMinMaxInfo(MINMAXINFO* info) const;
    bool UpdateMouse(bool anywhere, std::uint32_t parts);
    void ClearCommandGuard() { m_nCommandGuard = 0; }

    HWND m_hWnd = nullptr;
    // Creation parameters.
    std::uint16_t m_nResourceId = 0;
    HWND m_hOwner = nullptr;
    void* m_hInstance = nullptr;
    WNDPROC m_pWndProc = nullptr;
    std::int32_t m_nCreateParam = 0;
    cWindowGroup* m_pGroup = nullptr;
    // Remembered position and requested geometry.
    std::int32_t m_nPosX = 0, m_nPosY = 0;
    std::int32_t m_nWidth = 0, m_nHeight = 0, m_nMinWidth = 0, m_nMinHeight = 0, m_nMaxWidth = 0, m_nMaxHeight = 0;
    DWORD m_dwStyle = 0;
    // Frame metrics.
    std::int32_t m_nLeftExtra = 0, m_nRightExtra = 0, m_nTopExtra = 0, m_nBottomExtra = 0;
    std::int32_t m_nOuterWidth = 0, m_nOuterHeight = 0;
    cMouse m_Mouse;
    std::int32_t m_nCommandGuard = 0;
    std::int32_t m_nPlaceX = -1000, m_nPlaceY = -1000;
    cMemDC m_MemDC[2];

protected:
    // The base handling of every window's messages.
    LRESULT DefMsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
