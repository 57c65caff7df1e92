// The name-entry dialog: the one dialog box of the game, in which the player
// types a name of at most three characters for the options or a ranking.
#pragma once

#include <cstdint>

#include "platform/base/checked.h"
#include "platform/window/dialog.h"

class cNameDlg : public cDialog {
public:
    cNameDlg(std::uint16_t resourceId, cWindow* owner, std::int32_t createParam, cWindowGroup* group);
    ~cNameDlg() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The application handler (cNameDlg::DlgProc).
    LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(WPARAM wParam, LPARAM lParam) override;

    // The dialog procedure handed to the dialog manager.
    static LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    cVector<cEditBox> m_EditBoxes;
};

// The dialog whose procedure runs now; none once it is deleted.
extern cNameDlg* g_pCurDlg;

inline constexpr std::uint16_t IDD_NAME_ENTRY = 102, IDC_NAME = 1003, IDC_NAME_OK = 1000;
