// A dialog on template 102 with one edit field of given limits, for the tests
// of the window layer: it records what its procedure is told and what the
// field holds when Esc (Cancel) ends it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/messages.h"
#include "host/window/dialog_windows.h"
#include "platform/window/dialog.h"

// Drives a real modal dialog and keeps a record that outlives its window. Messages enter through
// the static Proc, which finds the object in s_current and passes them to MsgProc; that records
// each one and hands it to WndMsg. OnInit creates the field, and OnCommand copies its text and
// selection before ending the dialog. As s_current holds a single pointer, only one EditDialog may
// exist at a time.
class EditDialog : public cDialog {
public:
    struct Seen {
        UINT message;
        WPARAM wParam;
    };

    EditDialog(cEditBoxDesc desc, std::pair<int, int> selection)
        : cDialog(102, nullptr, 0, nullptr), m_Desc(desc), m_Selection(selection) {
        // Set before DoModal creates the window, so that its first messages already find the
        // object.
        s_current = this;
        m_pWndProc = &Proc;
    }
    ~EditDialog() override { s_current = nullptr; }

    LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded before handling, so a message sent from inside another stands right behind it
        // in the list.
        m_Seen.push_back(Seen{message, wParam});
        const LRESULT handled = WndMsg(hwnd, message, wParam, lParam);
        if (message == WM_CLOSE) End(0);
        return handled;
    }
    void OnInit(WPARAM wParam, LPARAM lParam) override {
        cDialog::OnInit(wParam, lParam);
        m_Edit.Create(this, m_Desc);
        m_Controls.push_back(&m_Edit);
        // Without focus the field gets no typed input, which suits the rows that only test Create.
        if (m_Selection.first < 0) return;
        host::SetFocus(m_Edit.m_hWnd);
        host::SendMessage(m_Edit.m_hWnd, EM_SETSEL, static_cast<WPARAM>(m_Selection.first),
                          static_cast<LPARAM>(m_Selection.second));
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override {
        cDialog::OnCommand(wParam, lParam);
        const WORD id = LOWORD(wParam);
        if (id != IDCANCEL && id != 1000) return;
        // Read before End, while the control still exists.
        m_Text = host::WindowText(m_Edit.m_hWnd);
        DWORD start = 0, end = 0;
        // EM_GETSEL writes both ends through the pointers it is given.
        host::SendMessage(m_Edit.m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        m_Final = {static_cast<int>(start), static_cast<int>(end)};
        End(id == 1000 ? 1 : 0);
    }

    int Count(UINT message, WPARAM wParam) const {
        int n = 0;
        for (const Seen& seen : m_Seen) n += seen.message == message && seen.wParam == wParam;
        return n;
    }

    // A copy, as Create runs later, in OnInit; the string it points to must still live then.
    cEditBoxDesc m_Desc;
    std::pair<int, int> m_Selection;  // (-1, -1): no focus, no selection set
    cEditBox m_Edit;
    std::vector<Seen> m_Seen;
    std::string m_Text;
    std::pair<int, int> m_Final{-1, -1};

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Messages arriving after the destructor has cleared the pointer are answered with 0.
        return s_current ? s_current->MsgProc(hwnd, message, wParam, lParam) : 0;
    }
    static inline EditDialog* s_current = nullptr;
};
