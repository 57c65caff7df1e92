/*
 * Runs a template dialog modally and passes its messages to a list of controls. DoModal hands the
 * window procedure to the host; on WM_INITDIALOG, OnInit empties the list, puts DlgSubclassProc in
 * front of the dialog's former procedure, places the window and attaches the keyboard hook. WndMsg
 * lets DefMsgProc act first, then offers notifications, scrolls and keys to the controls. OnInit
 * and End both empty the list, so controls belong in it only between the two.
 */
#include "platform/window/dialog.h"

#include <algorithm>
#include <array>

#include "host/messages.h"
#include "host/window/dialog_box.h"
#include "host/window/dialog_windows.h"
#include "platform/base/log.h"

namespace {

// Every message goes on, unchanged, to the procedure the dialog had before.
LRESULT DlgSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // OnInit sets this property before it replaces the procedure, so the lookup already works for
    // the first message that arrives here.
    auto* dialog = static_cast<cDialog*>(host::GetProp(hwnd, "DLG_CLASS"));
    if (!dialog || !dialog->m_pSavedProc) return 0;
    return dialog->m_pSavedProc(hwnd, message, wParam, lParam);
}

// The scroll messages the navigation keys stand for.
struct ScrollKey {
    WPARAM key;
    UINT message;
    WORD code;
};
constexpr std::array kScrollKeys{
    ScrollKey{0x21, WM_VSCROLL, SB_PAGEUP},   ScrollKey{0x22, WM_VSCROLL, SB_PAGEDOWN},
    ScrollKey{0x23, WM_HSCROLL, SB_PAGERIGHT}, ScrollKey{0x24, WM_HSCROLL, SB_PAGELEFT},
    ScrollKey{0x25, WM_HSCROLL, SB_LINELEFT}, ScrollKey{0x26, WM_VSCROLL, SB_LINEUP},
    ScrollKey{0x27, WM_HSCROLL, SB_LINERIGHT}, ScrollKey{0x28, WM_VSCROLL, SB_LINEDOWN},
};

constexpr std::int32_t kTextBuffer = 5120;

}  // namespace

void cControl::Enable(bool flag) { host::EnableWindow(m_hWnd, flag); }

// The control is looked up by id in the dialog's window, so that window must exist already, which
// holds from OnInit on.
void cControl::Attach(cDialog* dialog, std::uint16_t id) {
    m_pDialog = dialog;
    m_hDlg = dialog ? dialog->m_hWnd : nullptr;
    m_nId = id;
    m_hWnd = host::GetDlgItem(m_hDlg, id);
    UpdatePos();
}

void cControl::UpdatePos() {
    if (const auto rect = host::GetWindowRect(m_hWnd)) {
        m_nScreenX = rect->left;
        m_nScreenY = rect->top;
    }
    // Both corners are screen positions, so their difference less the frame gives the client
    // position: a control at x 130 in a dialog at 100 with a left extra of 3 lies at 27.
    if (const auto dialogRect = host::GetWindowRect(m_hDlg); dialogRect && m_pDialog) {
        m_nClientX = m_nScreenX - m_pDialog->m_nLeftExtra - dialogRect->left;
        m_nClientY = m_nScreenY - m_pDialog->m_nTopExtra - dialogRect->top;
    }
}

cDialog::cDialog(std::uint16_t resourceId, cWindow* owner, std::int32_t createParam, cWindowGroup* group) {
    m_nCreateParam = createParam;
    m_nResult = 0;
    m_pSavedProc = nullptr;
    SetTemplate(resourceId, owner, group);
}

void cDialog::SetTemplate(std::uint16_t resourceId, cWindow* owner, cWindowGroup* group) {
    SetCreateParams(resourceId, owner ? owner->m_hWnd : nullptr, group);
}

INT_PTR cDialog::DoModal() {
    if (m_hWnd) return 0;
    End(0);
    const INT_PTR result = host::DialogBoxParam(m_nResourceId, m_hOwner, m_pWndProc, 0);
    // DefMsgProc stores the handle again with every message, so it is cleared here too; a handle
    // left over would make the next DoModal return 0 at once.
    m_hWnd = nullptr;
    return result;
}

void cDialog::End(INT_PTR result) {
    m_nResult = result;
    VecClear(m_Controls);
    if (m_hWnd) host::EndDialog(m_hWnd, result);
}

void cDialog::ToControls() {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_Controls.size()); ++i) ControlAt(i)->ToControl();
}

// Has to run before End, which empties the list and leaves nothing to store back.
void cDialog::FromControls() {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_Controls.size()); ++i) ControlAt(i)->FromControl();
}

bool cDialog::AllowCommand(WPARAM) { return true; }

cControl* cDialog::ControlAt(std::int32_t index) { return VecAt(m_Controls, index); }

void cDialog::RefreshControls() {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_Controls.size()); ++i)
        if (cControl* control = ControlAt(i); control->m_nType == 8) control->Refresh();
}

void cDialog::OnInit(WPARAM, LPARAM) {
    VecClear(m_Controls);
    // Run twice on one window, this would save DlgSubclassProc as the former procedure, and it
    // would then call itself without end.
    if (!m_pSavedProc) {
        host::SetProp(m_hWnd, "DLG_CLASS", this);
        m_pSavedProc = host::GetWindowProc(m_hWnd);
        host::SetWindowProc(m_hWnd, &DlgSubclassProc);
    }
    // The style comes first: CenterOnOwner needs the outer size that it computes.
    UpdateStyle();
    CenterOnOwner();
    if (!m_Hook.KeyboardHook(m_hWnd)) ErrorBoxF("KeyboardHookに失敗!");
    UpdateMouse(false, 7);
}

LRESULT cDialog::WndMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefMsgProc(hwnd, message, wParam, lParam);
    // Handlers may empty the list (a command that ends the dialog), so the
    // size is looked at before every step.
    switch (message) {
        case WM_NOTIFY:
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_Controls.size()); ++i)
                if (ControlAt(i)->OnNotify(wParam, lParam) != 0) break;
            break;
        case WM_KEYDOWN:
            // Posted, not sent, so the scroll comes back as a message of its own after the key:
            // 0x22 returns as WM_VSCROLL with SB_PAGEDOWN and reaches OnScroll.
            for (const ScrollKey& scroll : kScrollKeys)
                if (scroll.key == wParam) host::PostMessage(hwnd, scroll.message, scroll.code, 0);
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_Controls.size()); ++i)
                ControlAt(i)->OnKey(wParam, lParam, g_bCtrlDown);
            return result;
        case WM_INITDIALOG: OnInit(wParam, lParam); break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_Controls.size()); ++i)
                if (ControlAt(i)->OnScroll(wParam, lParam) != 0) break;
            break;
        case WM_HOOK_SPECIAL_KEY: host::SendMessage(hwnd, WM_KEYDOWN, wParam, lParam); break;
        default: break;
    }
    return result;
}

void cDialog::OnCommand(WPARAM wParam, LPARAM) {
    const WORD id = LOWORD(wParam), code = HIWORD(wParam);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_Controls.size()); ++i) {
        cControl* control = ControlAt(i);
        if (control->m_nId != id || control->m_nType != 3) continue;
        if (code == EN_UPDATE) {
            control->OnChange();
            return;
        }
        if (code == EN_KILLFOCUS) {
            control->OnKillFocus();
            return;
        }
    }
}

void GetDlgItemString(HWND dialog, std::int32_t id, std::string& text, std::int32_t maxCount) {
    // The buffer is 5,120 bytes: a larger count would reach past it.
    char buffer[kTextBuffer];
    buffer[0] = '\0';
    // An edit box that counts characters with the default 4096 bytes asks for 8191 here and gets
    // 5120.
    host::GetDlgItemText(dialog, id, buffer, std::min(maxCount, kTextBuffer));
    text = buffer;
}

void SetDlgItemString(HWND dialog, std::int32_t id, const std::string& text) {
    host::SetDlgItemText(dialog, id, text.c_str());
}

// A start equal to the length is allowed, so an empty text is found at the end. If the string
// holds "ab", a zero byte and "cd", only "ab" is searched, and "cd" gives -1.
std::int32_t StrFind(const std::string& string, std::string_view text, std::int32_t start) {
    const std::string_view whole = std::string_view(string).substr(0, string.find('\0'));
    if (start < 0 || static_cast<std::size_t>(start) > whole.size()) return -1;
    const std::size_t at = whole.find(text, static_cast<std::size_t>(start));
    return at == std::string_view::npos ? -1 : static_cast<std::int32_t>(at);
}
