// An edit field bound to a string of the program, kept within its limits at
// every change: a line that grows too long wraps its excess onto the next
// line, and a change that would then need more lines than allowed is undone.
#include <algorithm>

#include "host/cp932.h"
#include "host/messages.h"
#include "host/window/input.h"
#include "platform/display/font.h"
#include "platform/window/dialog.h"

namespace {

std::int32_t LineCount(std::string_view text) {
    return text.empty() ? 0 : 1 + static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n'));
}

// Where the last character of text[0, end) begins.
std::size_t LastCharStart(std::string_view text, std::size_t end) {
    std::size_t at = 0, last = 0;
    while (at < end) {
        last = at;
        at += host::CharLength(text.substr(0, end), at);
    }
    return last;
}

}  // namespace

void cEditBox::Create(cDialog* dialog, const cEditBoxDesc& desc) {
    Attach(dialog, desc.nId);
    static std::string none;
    m_pString = desc.pString ? desc.pString : &none;
    m_nBufferBytes = desc.nBufferBytes != 0 ? desc.nBufferBytes : 4096;
    m_nLineChars = desc.nLineChars != 0 ? desc.nLineChars : 1024;
    m_nLines = desc.nLines != 0 ? desc.nLines : 32;
    m_nCharMode = desc.nCharMode;
    SetDlgItemString(m_hDlg, m_nId, *m_pString);
    m_strStored = *m_pString;
    m_bSetting = 1;
    OnChange();
    m_bSetting = 0;
}

void cEditBox::SetText() {
    if (m_pString) SetDlgItemString(m_hDlg, m_nId, *m_pString);
}

void cEditBox::FromControl() {
    if (m_pString) GetDlgItemString(m_hDlg, m_nId, *m_pString, MaxCount());
}

std::int32_t cEditBox::MaxCount() const { return m_nCharMode ? m_nBufferBytes * 2 - 1 : m_nBufferBytes; }

std::int32_t cEditBox::Measure(std::string_view text) const {
    return m_nCharMode ? StrCountChars(text) : static_cast<std::int32_t>(text.size());
}

// Whole characters go, so that no lead byte is left without its trail byte.
std::size_t cEditBox::CutToFit(std::string_view text) const {
    const std::size_t cap = static_cast<std::size_t>(std::max(0, m_nCharMode ? 2 * m_nLineChars : m_nLineChars));
    std::size_t keep = text.size(), removed = 0;
    while (keep > 0 && removed < cap && Measure(text.substr(0, keep)) > m_nLineChars) {
        const std::size_t start = LastCharStart(text, keep);
        removed += keep - start;
        keep = start;
    }
    return keep;
}

void cEditBox::OnChange() {
    // The writes below cause further EN_UPDATEs.
    if (m_bBusy) return;
    m_bBusy = 1;
    std::string text;
    GetDlgItemString(m_hDlg, m_nId, text, MaxCount());
    DWORD selStart = 0, selEnd = 0;
    host::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    m_nLastStart = selStart;
    m_nLastEnd = selEnd;
    std::size_t start = selStart, end = selEnd;

    const auto store = [&] {
        SetDlgItemString(m_hDlg, m_nId, text);
        if (!m_bSetting)
            host::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        m_strStored = text;
        m_bBusy = 0;
    };
    if (m_nLines <= 0 && m_nLineChars <= 0) return store();

    // Backspace joining two lines: refused when the line it joins onto is full.
    if ((host::GetAsyncKeyState(host::VK_BACK) & 0x8000) && start == end && m_strStored.size() == text.size() + 2 &&
        LineCount(text) < LineCount(m_strStored)) {
        std::string_view before = std::string_view(text).substr(0, std::min(start, text.size()));
        const std::size_t cr = before.rfind('\r');
        if (cr != std::string_view::npos) before.remove_prefix(cr);
        // The line break belongs to no line: it is left out of the measure.
        while (!before.empty() && (before.front() == '\r' || before.front() == '\n')) before.remove_prefix(1);
        if (Measure(before) >= m_nLineChars) {
            text = m_strStored;
            return store();
        }
    }

    // Wrapping: the excess of a line moves onto the next line.
    std::size_t lineStart = 0;
    for (std::int32_t line = 0; line < m_nLines && lineStart <= text.size(); ++line) {
        const std::size_t lineEnd = std::min(text.find('\r', lineStart), text.size());
        const std::string_view content = std::string_view(text).substr(lineStart, lineEnd - lineStart);
        if (Measure(content) > m_nLineChars) {
            const std::size_t at = lineStart + CutToFit(content);
            text.insert(at, "\r\n");
            if (start >= at) start += 2;
            if (end >= at) end += 2;
            // The line's old break goes, so that the cut-off part joins the next line.
            if (const std::size_t old = text.find('\r', at + 2); old != std::string::npos) text.erase(old, 2);
        }
        const std::size_t next = text.find('\r', lineStart);
        if (next == std::string::npos) break;
        lineStart = next + 2;
    }

    if (LineCount(text) > m_nLines) {
        if (m_bSetting) {
            // The check of Create: the bound string cut to fit.
            text = m_strStored;
            text.resize(CutToFit(text));
            return store();
        }
        text = m_strStored;
        start = m_nLastStart;
        end = m_nLastEnd;
    }
    // The caret never rests between "\r" and "\n".
    if (start < text.size() && text[start] == '\n') ++start;
    if (end < text.size() && text[end] == '\n') ++end;
    start = std::min(start, text.size());
    end = std::min(end, text.size());
    store();
}
