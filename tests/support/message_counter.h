// A message target on the test's own thread that counts the messages posted
// to it.
#pragma once

#include <map>

#include "host/messages.h"

class MessageCounter {
public:
    MessageCounter() : m_hwnd(host::CreateWindowHandle(&Proc, this)) {}
    ~MessageCounter() { host::DestroyWindowHandle(m_hwnd); }
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;

    HWND Handle() const { return m_hwnd; }

    // Dispatches what is queued and returns how often message arrived.
    int Count(UINT message) {
        MSG msg;
        while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) host::DispatchMessage(msg);
        return m_counts[message];
    }

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (auto* self = static_cast<MessageCounter*>(host::GetWindowUserData(hwnd))) ++self->m_counts[message];
        return 0;
    }
    HWND m_hwnd;
    std::map<UINT, int> m_counts;
};
