/*
 * Message procedures for edit fields and buttons, with the caret arithmetic that painting shares.
 * ControlProc picks a procedure by kind; EditProc hands keys to EditKey and characters to
 * EditChar, which change the text through ReplaceSelection or EraseRange and finish in Edited,
 * where scrolling and notification happen. Positions are byte offsets into CP932 text, and the
 * selection is whatever lies between anchor and caret. A notification can run dialog code that
 * removes the control, so a record needed after one is looked up again by its handle.
 */
#include "host/window/controls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/cp932.h"
#include "host/window/dialog_paint.h"
#include "host/window/input.h"
#include "host/window/window.h"

namespace host::dialog_detail {
namespace {

// Caret positions lie on character boundaries; a line break "\r\n" is one
// step, as in a field of several lines.
std::size_t Snap(const std::string& text, std::size_t pos) {
    pos = std::min(pos, text.size());
    std::size_t at = 0;
    while (at < pos) {
        const std::size_t next = at + CharLength(text, at);
        // A position inside a two-byte character falls back to its first byte: with such a
        // character at bytes 2 and 3, position 3 gives 2.
        if (next > pos) break;
        at = next;
    }
    return at;
}

// At the end of the text the result is the end itself, so a caller that reaches it gets an empty
// step.
std::size_t NextStop(const std::string& text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return pos + 2;
    return pos + CharLength(text, pos);
}

// Walks forward from the start, because in CP932 a second byte can look like a first byte or a
// letter and stepping backwards would be ambiguous. For "a" and one two-byte character, position 3
// visits 0, 1, 3 and returns 1; position 0 returns 0.
std::size_t PreviousStop(const std::string& text, std::size_t pos) {
    std::size_t at = 0, previous = 0;
    while (at < pos) {
        previous = at;
        at = NextStop(text, at);
    }
    return previous;
}

// The handle must have a record, since the result is dereferenced unchecked; EditProc tests this
// before it calls down.
Record& Self(HWND hwnd) { return *Find(hwnd); }

void KeepCaretVisible(Record& r) {
    const TextLine line = CaretLine(r.edit);
    const int caretX = DialogTextWidth(std::string_view(r.edit.text).substr(line.begin, r.edit.caret - line.begin));
    // One pixel is held back for the caret's own column. With an inner width of 100, a caret at
    // 150 moves scroll from 0 to 51, and a caret back at 20 then moves it to 20.
    const int width = std::max(1, InnerWidth(r) - 1);
    if (caretX - r.edit.scroll > width) r.edit.scroll = caretX - width;
    if (caretX < r.edit.scroll) r.edit.scroll = caretX;
    r.edit.scroll = std::max(0, r.edit.scroll);
}

// A change made by the player: the dialog is told EN_UPDATE, then EN_CHANGE,
// both sent from inside the change.
void Edited(HWND hwnd) {
    Record& r = Self(hwnd);
    KeepCaretVisible(r);
    Changed();
    Notify(r, EN_UPDATE);
    // The handler of EN_UPDATE may have destroyed the control, so the old reference is not used
    // for the second notification.
    if (Record* again = Find(hwnd)) Notify(*again, EN_CHANGE);
}

// With nothing selected start equals end and the bytes are inserted at the caret; with empty bytes
// the selection is deleted.
void ReplaceSelection(HWND hwnd, std::string_view bytes) {
    Record& r = Self(hwnd);
    const std::size_t start = SelectionStart(r.edit), end = SelectionEnd(r.edit);
    r.edit.text.replace(start, end - start, bytes);
    r.edit.anchor = r.edit.caret = start + bytes.size();
    Edited(hwnd);
}

void EraseRange(HWND hwnd, std::size_t from, std::size_t to) {
    Record& r = Self(hwnd);
    // Backspace at the start and Delete at the end arrive here as empty ranges and send no
    // notification.
    if (from >= to) return;
    r.edit.text.erase(from, to - from);
    r.edit.anchor = r.edit.caret = from;
    Edited(hwnd);
}

void MoveCaret(Record& r, std::size_t to) {
    r.edit.caret = to;
    // While Shift is held the anchor stays, so arrow keys, Home, End and mouse clicks extend the
    // selection.
    if (!KeyHeld(VK_SHIFT)) r.edit.anchor = to;
    KeepCaretVisible(r);
    Changed();
}

void EditKey(HWND hwnd, WPARAM key) {
    Record& r = Self(hwnd);
    const std::string& text = r.edit.text;
    const bool selection = r.edit.anchor != r.edit.caret;
    switch (key) {
        case VK_LEFT: MoveCaret(r, PreviousStop(text, r.edit.caret)); break;
        case VK_RIGHT: MoveCaret(r, NextStop(text, r.edit.caret)); break;
        case VK_HOME: MoveCaret(r, 0); break;
        case VK_END: MoveCaret(r, text.size()); break;
        case VK_DELETE:
            if (selection) ReplaceSelection(hwnd, "");
            else EraseRange(hwnd, r.edit.caret, NextStop(text, r.edit.caret));
            break;
        default: break;
    }
}

void EditChar(HWND hwnd, WPARAM code) {
    Record& r = Self(hwnd);
    if (code == '\b') {
        if (r.edit.anchor != r.edit.caret) ReplaceSelection(hwnd, "");
        else EraseRange(hwnd, PreviousStop(r.edit.text, r.edit.caret), r.edit.caret);
        return;
    }
    // Other control characters are no text; a one-line field takes no line break.
    if (code < 0x20 || code == 0x7F) return;
    char bytes[2];
    std::size_t n = 0;
    // A two-byte character carries its first byte in the high half: 0x82A0 is stored as 0x82,
    // 0xA0.
    if (code > 0xFF) bytes[n++] = static_cast<char>(code >> 8);
    bytes[n++] = static_cast<char>(code & 0xFF);
    ReplaceSelection(hwnd, std::string_view(bytes, n));
}

// The boundary of the shown line nearest to x pixels into the field.
std::size_t HitCaret(const Record& r, int x) {
    const TextLine line = CaretLine(r.edit);
    const std::string_view text(r.edit.text);
    // Undoes the painter's offset, turning a field coordinate into a distance from the start of
    // the line.
    const int target = x - kEditEdge - kEditMargin + r.edit.scroll;
    std::size_t best = line.begin;
    int bestDistance = std::abs(target);
    for (std::size_t at = line.begin; at < line.end;) {
        at = NextStop(r.edit.text, at);
        const int distance = std::abs(DialogTextWidth(text.substr(line.begin, at - line.begin)) - target);
        // The strict comparison keeps the earlier boundary when two are equally near.
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Record* r = Find(hwnd);
    if (!r) return 0;
    switch (message) {
        case WM_SETTEXT:
            r->edit.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            r->edit.anchor = r->edit.caret = 0;
            r->edit.scroll = 0;
            // Text set by message notifies the dialog just as typing does; r may be stale after
            // this.
            Edited(hwnd);
            return 1;
        case WM_GETTEXT: return CopyText(r->edit.text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(r->edit.text.size());
        case EM_GETSEL: {
            const DWORD start = static_cast<DWORD>(SelectionStart(r->edit)), end = static_cast<DWORD>(SelectionEnd(r->edit));
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
            // The packed answer keeps 16 bits of either position; the pointers receive the full
            // values.
            return static_cast<LRESULT>((start & 0xFFFF) | (end & 0xFFFF) << 16);
        }
        case EM_SETSEL: {
            const auto start = static_cast<std::int32_t>(wParam), end = static_cast<std::int32_t>(lParam);
            // A negative start drops the selection where the caret stands. Start 0 with end -1
            // selects everything, leaving the caret at the end.
            if (start < 0) {
                r->edit.anchor = r->edit.caret;
            } else {
                r->edit.anchor = Snap(r->edit.text, static_cast<std::size_t>(start));
                r->edit.caret = end < 0 ? r->edit.text.size() : Snap(r->edit.text, static_cast<std::size_t>(end));
            }
            KeepCaretVisible(*r);
            Changed();
            return 0;
        }
        case WM_CHAR: EditChar(hwnd, wParam); return 0;
        case WM_KEYDOWN: EditKey(hwnd, wParam); return 0;
        case WM_SETFOCUS: {
            Notify(*r, EN_SETFOCUS);
            if (Record* self = Find(hwnd)) {
                const Rect area = self->rect;
                SetTextInputArea(&area);
            }
            return 0;
        }
        case WM_KILLFOCUS:
            SetTextInputArea(nullptr);
            Notify(*r, EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            // Changing the focus sends messages, hence the new lookup. The cast restores the sign
            // of a coordinate left of the field: 0xFFFD is -3.
            if (Record* self = Find(hwnd)) MoveCaret(*self, HitCaret(*self, static_cast<std::int16_t>(lParam & 0xFFFF)));
            return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void Click(HWND hwnd) {
    if (const Record* r = Find(hwnd)) Notify(*r, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Record* r = Find(hwnd);
    if (!r) return 0;
    switch (message) {
        case WM_LBUTTONDOWN:
            r->pressed = true;
            SetFocus(hwnd);
            Changed();
            return 0;
        case WM_LBUTTONUP: {
            // The state is cleared before Click, whose handler may close the dialog and take the
            // record with it.
            const bool wasPressed = r->pressed;
            r->pressed = false;
            Changed();
            const int x = static_cast<std::int16_t>(lParam & 0xFFFF), y = static_cast<std::int16_t>(lParam >> 16);
            // Releasing outside the button's area cancels the press, and a release without a press
            // here does nothing.
            if (wasPressed && x >= 0 && y >= 0 && x < r->rect.Width() && y < r->rect.Height()) Click(hwnd);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) Click(hwnd);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: Changed(); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

TextLine CaretLine(const EditState& edit) {
    const std::string& text = edit.text;
    TextLine line;
    const std::size_t caret = std::min(edit.caret, text.size());
    // The search starts before the caret, so a caret standing on a line feed belongs to the line
    // it ends. At 0 the subtraction would wrap and search the whole text.
    const std::size_t feed = caret == 0 ? std::string::npos : text.rfind('\n', caret - 1);
    line.begin = feed == std::string::npos ? 0 : feed + 1;
    const std::size_t stop = text.find_first_of("\r\n", line.begin);
    line.end = stop == std::string::npos ? text.size() : stop;
    // A caret between "\r" and "\n" lies past the found end; stretching the line keeps the caret
    // inside it.
    if (line.end < caret) line.end = caret;
    return line;
}

std::size_t SelectionStart(const EditState& edit) { return std::min(edit.anchor, edit.caret); }
std::size_t SelectionEnd(const EditState& edit) { return std::max(edit.anchor, edit.caret); }

int InnerWidth(const Record& control) { return control.rect.Width() - 2 * (kEditEdge + kEditMargin); }

WNDPROC ControlProc(WindowKind kind) {
    switch (kind) {
        case WindowKind::Edit: return &EditProc;
        case WindowKind::Button: return &ButtonProc;
        case WindowKind::List: return &ListProc;
        default: return &DefWindowProc;
    }
}

}  // namespace host::dialog_detail
