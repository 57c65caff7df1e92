// Stands in for the main window's sound requests in play tests: a window of
// the test's own thread as g_hWnd, so that a request (message 0x405) is
// served at once, inside the pass that made it. It records the numbers, and a
// hook may act inside a request as a held frame would inside a pass.
#pragma once

#include <functional>
#include <vector>

#include "app/app_globals.h"
#include "app/main_window.h"
#include "host/messages.h"

class SoundLog {
public:
    SoundLog() {
        m_hwnd = host::CreateWindowHandle(&Proc, this);
        m_previous = g_hWnd.exchange(m_hwnd);
    }
    ~SoundLog() {
        g_hWnd.store(m_previous);
        host::DestroyWindowHandle(m_hwnd);
    }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    // How often a sound was asked for.
    int Count(int number) const {
        int count = 0;
        for (int n : numbers) count += n == number ? 1 : 0;
        return count;
    }

    std::vector<int> numbers;
    std::function<void(int)> onSound;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
        auto* self = static_cast<SoundLog*>(host::GetWindowUserData(hwnd));
        if (!self || message != WM_PLAY_SOUND) return 0;
        self->numbers.push_back(static_cast<int>(wParam));
        if (self->onSound) self->onSound(static_cast<int>(wParam));
        return 0;
    }
    HWND m_hwnd = nullptr;
    HWND m_previous = nullptr;
};
