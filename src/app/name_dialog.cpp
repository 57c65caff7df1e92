/*
 * Shows a small modal dialog in which one name is edited. The constructor ties an edit box to the
 * string to be changed, OnInit creates the control and fills it, and OnCommand writes the text
 * back when OK is pressed. Messages reach the object through g_pCurDlg, as the static procedure is
 * given no object, so only one such dialog can be alive at a time.
 */
#include "app/name_dialog.h"

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/main_window.h"
#include "app/option_data.h"
#include "host/messages.h"
#include "host/window/dialog_windows.h"
#include "host/window/frame_seams.h"
#include "host/window/window.h"
#include "play/play_scene.h"

cNameDlg* g_pCurDlg = nullptr;

namespace {

// Three characters at most; a double-byte character counts as one.
cEditBoxDesc NameField(std::string* name) { return cEditBoxDesc{IDC_NAME, name, 4, 3, 1, 1}; }

}  // namespace

cNameDlg::cNameDlg(std::uint16_t resourceId, cWindow* owner, std::int32_t createParam, cWindowGroup* group)
    : cDialog(resourceId, owner, createParam, group) {
    // Set before DoModal creates the window, so that its first messages already find the object.
    g_pCurDlg = this;
    m_pWndProc = &cNameDlg::StaticProc;
    SetGeometry(0, 0, 100, 100, 640, 480, 0);
    if (g_bWindowed == 0) {
        m_nPlaceX = 240;
        m_nPlaceY = 220;
    } else {
        // The offset is the same as in full screen, counted from the main window: at 100, 50 the
        // dialog opens at 340, 270.
        m_nPlaceX = g_MainWindow.m_nPosX + 240;
        m_nPlaceY = g_MainWindow.m_nPosY + 220;
    }
    // The pointer comes to rest over the dialog's OK button.
    host::SetCursorPos(m_nPlaceX + 80, m_nPlaceY + 65);
    // Title entry 5 is the options screen, which edits the options' name; otherwise the running
    // scene's ranking name is edited. With neither, the dialog has no edit box, a case OnInit and
    // OnCommand both allow for.
    if (g_GameMain.m_nTitleEntry == 5) {
        m_EditBoxes.resize(1);
        VecAt(m_EditBoxes, 0).m_Desc = NameField(&g_OptionData.m_strName);
    } else if (cPlayScene* scene = g_pPlayScene.load()) {
        m_EditBoxes.emplace_back();
        VecAt(m_EditBoxes, static_cast<std::int32_t>(m_EditBoxes.size()) - 1).m_Desc = NameField(&scene->m_strRankName);
    }
}

cNameDlg::~cNameDlg() {
    // A message that still comes for the window (a key copy posted before
    // the end) finds no dialog.
    if (g_pCurDlg == this) g_pCurDlg = nullptr;
}

LRESULT cNameDlg::StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_pCurDlg ? g_pCurDlg->MsgProc(hwnd, message, wParam, lParam) : 0;
}

void cNameDlg::OnInit(WPARAM wParam, LPARAM lParam) {
    cDialog::OnInit(wParam, lParam);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_EditBoxes.size()); ++i) {
        cEditBox& field = VecAt(m_EditBoxes, i);
        field.Create(this, field.m_Desc);
        // m_Controls keeps the addresses of elements of m_EditBoxes, so that vector must not grow
        // or shrink from here on.
        m_Controls.push_back(&field);
    }
    if (m_EditBoxes.empty()) return;
    ToControls();
    const HWND first = VecAt(m_EditBoxes, 0).m_hWnd;
    host::SetFocus(first);
    // Selects the whole text, so the first key typed replaces the old name.
    host::SendMessage(first, EM_SETSEL, 0, 0x7FFFFFFF);
}

void cNameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!AllowCommand(wParam)) return;
    cDialog::OnCommand(wParam, lParam);
    if (LOWORD(wParam) != IDC_NAME_OK) return;
    FromControls();
    const std::string* name = m_EditBoxes.empty() ? nullptr : VecAt(m_EditBoxes, 0).m_Desc.pString;
    host::TraceF("name %s", name ? name->c_str() : "");
    End(1);
}

LRESULT cNameDlg::MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT handled = WndMsg(hwnd, message, wParam, lParam);
    if (message == WM_DESTROY) return 1;
    if (message == WM_CLOSE) {
        host::Trace("dialog closed");
        // Ends without FromControls, so the string keeps the name it had; only the OK button
        // writes to it.
        End(0);
        return 1;
    }
    return handled != 0 ? 1 : 0;
}
