// Dialogs and their controls over the host's dialog manager: a dialog object
// runs its dialog modally, binds its controls to the program's data (shows the
// data in a control, stores the control's text back) and keeps an edit field
// within its length limits while the player types. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/checked.h"
#include "platform/window/hook.h"
#include "platform/window/window.h"

class cDialog;

class cControl {
public:
    virtual ~cControl() = default;
    // Slots 1 to 11, in their order.
    virtual void Enable(bool flag);
    virtual void ToControl() {}
    virtual void FromControl() {}
    virtual void OnChange() {}
    virtual std::int32_t OnNotify(WPARAM, LPARAM) { return 0; }
    virtual std::int32_t OnScroll(WPARAM, LPARAM) { return 0; }
    virtual void Reserved7() {}
    virtual void Refresh() {}
    virtual void OnKillFocus() {}
    virtual void Redraw() {}
    virtual void OnKey(WPARAM, LPARAM, std::int32_t) {}

    void Attach(cDialog* dialog, std::uint16_t id);
    void UpdatePos();

    cDialog* m_pDialog = nullptr;
    HWND m_hDlg = nullptr;
    HWND m_hWnd = nullptr;
    std::int32_t m_nType = 0;  // 3: an edit field
    std::uint16_t m_nId = 0;
    std::int32_t m_nScreenX = 0, m_nScreenY = 0;
    std::int32_t m_nClientX = 0, m_nClientY = 0;  // relative to the dialog's client area
    std::int32_t m_bBusy = 0;
};

// What cEditBox::Create takes; 0 in a limit means its default.
struct cEditBoxDesc {
    std::uint16_t nId = 0;
    std::string* pString = nullptr;
    std::int32_t nBufferBytes = 0;
    std::int32_t nLineChars = 0;
    std::int32_t nLines = 0;
    std::int32_t nCharMode = 0;
};

class cEditBox : public cControl {
public:
    cEditBox() { m_nType = 3; }

    // Slot 2 shows the bound string (cEditBox::SetText).
    void ToControl() override { SetText(); }
    void FromControl() override;
    void OnChange() override;

    void Create(cDialog* dialog, const cEditBoxDesc& desc);
    void SetText();

    cEditBoxDesc m_Desc;  // as the owning dialog fills it
    std::string* m_pString = nullptr;
    std::int32_t m_nBufferBytes = 4096;
    std::int32_t m_nLineChars = 1024;
    std::int32_t m_nLines = 32;
    std::int32_t m_nCharMode = 0;  // non-zero: limits count characters
    std::int32_t m_bSetting = 0;
    std::string m_strStored;
    std::uint32_t m_nLastStart = 0, m_nLastEnd = 0;

private:
    std::int32_t MaxCount() const;
    std::int32_t Measure(std::string_view text) const;
    // Removes whole characters from the end of text while it measures more
    // than the per-line limit, at most the removal cap in bytes.
    std::size_t CutToFit(std::string_view text) const;
};

class cDialog : public cWindow {
public:
    cDialog(std::uint16_t resourceId, cWindow* owner, std::int32_t createParam, cWindowGroup* group);

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Slot 11, the dialog's base handling (cDialog::DlgProc).
    LRESULT WndMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void RefreshControls() override;
    // Slot 14, on WM_INITDIALOG.
    virtual void OnInit(WPARAM wParam, LPARAM lParam);

    void SetTemplate(std::uint16_t resourceId, cWindow* owner, cWindowGroup* group);
    INT_PTR DoModal();
    void End(INT_PTR result);
    void ToControls();
    void FromControls();
    bool AllowCommand(WPARAM wParam);
    cControl* ControlAt(std::int32_t index);

    INT_PTR m_nResult = 0;
    WNDPROC m_pSavedProc = nullptr;
    cHook m_Hook;
    cVector<cControl*> m_Controls;
};

// GetDlgItemTextA into a buffer of 5,120 bytes with the given maximum count.
void GetDlgItemString(HWND dialog, std::int32_t id, std::string& text, std::int32_t maxCount);
void SetDlgItemString(HWND dialog, std::int32_t id, const std::string& text);
// The first position at or after start where text occurs, -1 when none; the
// string is cut at its first zero byte first.
std::int32_t StrFind(const std::string& string, std::string_view text, std::int32_t start);
