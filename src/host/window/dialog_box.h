// The dialog manager: modal dialogs built from templates, run on the UI
// thread inside the game window.
//
// A dialog is built from its template (sizes in dialog units of the dialog
// font), told WM_INITDIALOG (wParam the first tab stop, lParam the caller's
// parameter; a non-zero answer gives that stop the focus), and run in a modal
// loop until EndDialog: the loop serves sends and posts as every pump does,
// posts WM_QUIT again and ends when it meets one, and takes the player's input
// itself. For each key it writes the key's held state, calls the keyboard
// hooks, and then handles it as dialogs do: Enter presses the focused button
// or the default one, Esc is a press of Cancel (IDCANCEL), Tab and Shift+Tab
// move between the tab stops, any other key goes to the focus. While the input
// method has a composition open, the keys it uses stay with it.
//
// A close of the game while a dialog is up (the player closing the window, a
// WM_CLOSE posted to another window of the thread) closes the dialog first, as
// WM_CLOSE does; the game's close follows once the dialog has ended.
//
// Test runs: a dialog that takes answers (the program's resource dialogs) takes
// the next QUORVEL_DIALOG line (dialog_answers.h). Headless, a dialog without a
// line ends at once as closed, with one log line, so that no run waits.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/win_types.h"
#include "host/window/dialog_windows.h"

namespace host {

inline constexpr DWORD DS_CENTER = 0x0800;

struct DialogItemTemplate {
    int id = 0;
    WindowKind kind = WindowKind::Static;
    DWORD style = 0;
    std::string_view text;  // CP932
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units, in the client area
};

struct DialogTemplate {
    DWORD style = 0;
    std::string_view caption;  // CP932, shown when the style has WS_CAPTION
    int cx = 0, cy = 0;        // the client area, in dialog units
    std::span<const DialogItemTemplate> items;
};

// The program's dialog resources by id; null for an unknown id.
const DialogTemplate* FindDialogTemplate(int resourceId);

enum class DialogAnswers { Take, None };

// Runs a resource dialog (it takes answers). Returns the result given to
// EndDialog, -1 for an unknown resource, 0 when the loop met WM_QUIT.
INT_PTR DialogBoxParam(int resourceId, HWND owner, WNDPROC dialogProc, LPARAM param);
INT_PTR DialogBoxIndirectParam(const DialogTemplate& dialogTemplate, HWND owner, WNDPROC dialogProc, LPARAM param,
                               DialogAnswers answers = DialogAnswers::None);
bool EndDialog(HWND dialog, INT_PTR result);
// Dialogs up now, the outermost first.
int OpenDialogCount();

// Tests that drive a dialog with events pushed to SDL: headless dialogs wait
// for input instead of ending at once.
void SetHeadlessDialogsWait(bool wait);
bool HeadlessDialogsWait();

}  // namespace host
