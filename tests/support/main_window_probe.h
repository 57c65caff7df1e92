// Stands in for the main window in tests: a message target on the test's own
// thread that counts the messages posted to it, installed as g_hMainWnd.
#pragma once

#include <map>

#include "host/messages.h"
#include "platform/base/main_window.h"

class MainWindowProbe {
public:
    MainWindowProbe() {
        m_hwnd = host::CreateWindowHandle(&Proc, this);
        g_hMainWnd.store(m_hwnd);
    }
    ~MainWindowProbe() {
        g_hMainWnd.store(nullptr);
        host::DestroyWindowHandle(m_hwnd);
    }
    MainWindowProbe(const MainWindowProbe&) = delete;
    MainWindowProbe& operator=(const MainWindowProbe&) = delete;

    HWND Handle() const { return m_hwnd; }

    // Dispatches what is queued and returns how often message arrived.
    int Count(UINT message) {
        MSG msg;
        while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) host::DispatchMessage(msg);
        return m_counts[message];
    }

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM, LPARAM) {
        auto* self = static_cast<MainWindowProbe*>(host::GetWindowUserData(hwnd));
        if (self) ++self->m_counts[message];
        return 0;
    }
    HWND m_hwnd = nullptr;
    std::map<UINT, int> m_counts;
};
