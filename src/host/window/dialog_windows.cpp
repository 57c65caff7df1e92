/*
 * Keeps a record for each dialog and control, found by its handle, and builds the window
 * operations on those records. Parents and children refer to each other by handle, so a lookup of
 * a destroyed window gives null instead of a dangling pointer. Rectangles are stored in image
 * coordinates, and the functions that take or report screen positions apply ImageOrigin. Text and
 * focus changes travel as messages through the window's procedure. The game window has no record
 * here, so position and size queries recognise it by GameWindowTarget.
 */
#include "host/window/dialog_windows.h"

#include <algorithm>
#include <cstring>

#include "host/cp932.h"
#include "host/window/window_records.h"

namespace host {
namespace dialog_detail {
namespace {

// Owns the records. A Record pointer stays valid while other windows come and go, until Destroy
// erases its own entry.
std::map<HWND, std::unique_ptr<Record>> g_records;
HWND g_focus = nullptr;

// In field order: caption 18, sizing frame 4, dialog frame 3 pixels.
constexpr FrameMetrics kDialogMetrics{18, 4, 3};

}  // namespace

Record* Find(HWND window) {
    const auto it = g_records.find(window);
    return it == g_records.end() ? nullptr : it->second.get();
}

// Sets only kind, parent and handle; the caller fills in the rest. The child joins its parent's
// list in creation order, the order GetDlgItem searches. A parent without a record, such as the
// game window, gets no list entry.
Record& Create(WindowKind kind, HWND parent, WNDPROC proc) {
    auto record = std::make_unique<Record>();
    record->kind = kind;
    record->parent = parent;
    record->hwnd = CreateWindowHandle(proc);
    // Taken before the move leaves the local pointer empty; the record itself does not move.
    Record& made = *record;
    g_records.emplace(made.hwnd, std::move(record));
    if (Record* dialog = Find(parent)) dialog->children.push_back(made.hwnd);
    return made;
}

// Tears down from the top: focus is released while its window can still receive WM_KILLFOCUS, the
// window hears WM_DESTROY while its children exist, then the children go, and the record is erased
// last because the steps before it read it. An unknown handle is ignored.
void Destroy(HWND window) {
    Record* record = Find(window);
    if (!record) return;
    if (g_focus == window || (g_focus && GetParent(g_focus) == window)) SetFocus(nullptr);
    SendMessage(window, WM_DESTROY, 0, 0);
    // A copy, because each child's Destroy erases that child from the parent's list during the
    // loop.
    const std::vector<HWND> children = record->children;
    for (HWND child : children) Destroy(child);
    if (Record* parent = Find(record->parent)) std::erase(parent->children, window);
    DestroyWindowHandle(window);
    g_records.erase(window);
}

FrameMetrics MetricsOf(const Record& record) {
    return record.kind == WindowKind::Dialog ? kDialogMetrics : FrameMetrics{};
}

// The client area in image coordinates. A dialog at (100, 50, 400, 250) with DS_MODALFRAME and a
// caption has an edge of 3, so its client area is (103, 71, 397, 247). Controls have no frame here
// and return their whole rectangle.
Rect ClientRect(const Record& record) {
    if (record.kind != WindowKind::Dialog) return record.rect;
    const FrameMetrics m = MetricsOf(record);
    Rect client = record.rect;
    int edge = 0;
    if (record.style & WS_THICKFRAME) edge = m.frame;
    else if (record.style & (WS_DLGFRAME | DS_MODALFRAME)) edge = m.dialogFrame;
    client.left += edge;
    client.right -= edge;
    client.top += edge;
    client.bottom -= edge;
    // WS_CAPTION is made of two bits, one of them WS_DLGFRAME, so both must be compared; testing
    // for nonzero would give a merely framed dialog a caption.
    if ((record.style & WS_CAPTION) == WS_CAPTION) client.top += m.caption;
    return client;
}

// The dialog's procedure runs before this returns, so the control's state may have changed by
// then. The id is cut to a WORD: -1 arrives as 65535.
void Notify(const Record& control, WORD code) {
    SendMessage(control.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control.id), code),
                reinterpret_cast<LPARAM>(control.hwnd));
}

void Changed() { InvalidateFrame(); }

// Copies whole characters while they fit with the closing zero. Three double-byte characters with
// maxCount 6 leave 5 usable bytes, so two are copied and 4 is returned.
int CopyText(std::string_view text, char* buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0) return 0;
    std::size_t n = 0;
    while (n < text.size()) {
        const std::size_t length = CharLength(text, n);
        if (n + length > static_cast<std::size_t>(maxCount - 1)) break;
        n += length;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}


}  // namespace dialog_detail

using namespace dialog_detail;

namespace {

Rect Offset(Rect r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Child rectangles are positions in the image, not offsets from the parent, so the whole tree has
// to shift together.
void MoveTree(Record& record, int dx, int dy) {
    record.rect = Offset(record.rect, dx, dy);
    for (HWND child : record.children)
        if (Record* c = Find(child)) MoveTree(*c, dx, dy);
}

}  // namespace

FrameMetrics GetFrameMetrics(HWND window) {
    const Record* record = Find(window);
    return record ? MetricsOf(*record) : FrameMetrics{};
}

std::optional<DWORD> GetWindowStyle(HWND window) {
    const Record* record = Find(window);
    if (!record) return std::nullopt;
    return record->style;
}

std::optional<WindowKind> GetWindowKind(HWND window) {
    const Record* record = Find(window);
    if (!record) return std::nullopt;
    return record->kind;
}

std::optional<Rect> ImageRect(HWND window) {
    const Record* record = Find(window);
    if (!record) return std::nullopt;
    return record->rect;
}

std::optional<Rect> GetWindowRect(HWND window) {
    const Point origin = ImageOrigin();
    if (const Record* record = Find(window)) return Offset(record->rect, origin.x, origin.y);
    if (window != nullptr && window == GameWindowTarget())
        return Rect{origin.x, origin.y, origin.x + kScreenWidth, origin.y + kScreenHeight};
    return std::nullopt;
}

std::optional<Rect> GetClientRect(HWND window) {
    if (const Record* record = Find(window)) {
        const Rect client = ClientRect(*record);
        return Rect{0, 0, client.Width(), client.Height()};
    }
    if (window != nullptr && window == GameWindowTarget()) return Rect{0, 0, kScreenWidth, kScreenHeight};
    return std::nullopt;
}

// For a window without a record only the image origin is subtracted, which is right for the game
// window, whose client area starts there.
Point ScreenToClient(HWND window, Point point) {
    const Point origin = ImageOrigin();
    point.x -= origin.x;
    point.y -= origin.y;
    if (const Record* record = Find(window)) {
        const Rect client = ClientRect(*record);
        point.x -= client.left;
        point.y -= client.top;
    }
    return point;
}

// Turns the screen target into a shift: with the origin at x 100 and the window at image x 20, a
// target of 150 moves it by 30. For the game window the result is true even in full screen, where
// nothing moves.
bool SetWindowPos(HWND window, int x, int y) {
    if (Record* record = Find(window)) {
        const Point origin = ImageOrigin();
        MoveTree(*record, x - origin.x - record->rect.left, y - origin.y - record->rect.top);
        Changed();
        return true;
    }
    if (window != nullptr && window == GameWindowTarget()) {
        // In full screen the game image is the whole screen and stays put.
        if (!FullScreen()) SetGameWindowPosition(x, y);
        return true;
    }
    return false;
}

Rect WorkArea() {
    const Point origin = ImageOrigin();
    return Rect{origin.x, origin.y, origin.x + kScreenWidth, origin.y + kScreenHeight};
}

// The name is copied, but the value is kept as a bare pointer: what it points to must outlive its
// use. Setting a name again replaces its value.
bool SetProp(HWND window, std::string_view name, void* value) {
    Record* record = Find(window);
    if (!record) return false;
    record->props[std::string(name)] = value;
    return true;
}

void* GetProp(HWND window, std::string_view name) {
    const Record* record = Find(window);
    if (!record) return nullptr;
    const auto it = record->props.find(name);
    return it == record->props.end() ? nullptr : it->second;
}

// Looks at direct children only; if several share an id, the first created is returned.
HWND GetDlgItem(HWND dialog, int id) {
    const Record* record = Find(dialog);
    if (!record) return nullptr;
    for (HWND child : record->children)
        if (const Record* c = Find(child); c && c->id == id) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    const Record* record = Find(control);
    return record ? record->id : 0;
}

HWND GetParent(HWND window) {
    const Record* record = Find(window);
    return record ? record->parent : nullptr;
}

bool SetWindowText(HWND window, std::string_view cp932) {
    if (!Find(window)) return false;
    // The message carries a bare pointer without a length, so the text is cut at its first zero
    // byte and copied to gain a terminator. The copy lives until SendMessage returns.
    const std::string text(cp932.substr(0, cp932.find('\0')));
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

int GetWindowText(HWND window, char* buffer, int maxCount) {
    if (!Find(window) || buffer == nullptr || maxCount <= 0) return 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

bool SetDlgItemText(HWND dialog, int id, std::string_view cp932) { return SetWindowText(GetDlgItem(dialog, id), cp932); }

int GetDlgItemText(HWND dialog, int id, char* buffer, int maxCount) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // A missing item still leaves the caller a valid empty string.
        if (buffer && maxCount > 0) buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(item, buffer, maxCount);
}

// Reads the record directly, without a message or length limit. An edit field keeps its text in
// its edit state, not in the record's general text.
std::string WindowText(HWND window) {
    const Record* record = Find(window);
    if (!record) return {};
    return record->kind == WindowKind::Edit ? record->edit.text : record->text;
}

// g_focus changes before either message goes out, so handlers that call GetFocus see the new
// window. An unknown handle leaves the focus as it was; null clears it.
HWND SetFocus(HWND window) {
    const HWND old = g_focus;
    if (window != nullptr && !Find(window)) return old;
    if (window == old) return old;
    g_focus = window;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The WM_KILLFOCUS handler may have moved the focus again; the new window is told only if it
    // still holds it.
    if (window && g_focus == window) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    Changed();
    return old;
}

HWND GetFocus() { return Find(g_focus) ? g_focus : nullptr; }

// Disabling the focused window clears the focus, and enabling it later does not bring the focus
// back.
bool EnableWindow(HWND window, bool enable) {
    Record* record = Find(window);
    if (!record) return false;
    const bool wasDisabled = !record->enabled;
    record->enabled = enable;
    if (!enable && g_focus == window) SetFocus(nullptr);
    Changed();
    return wasDisabled;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Record* record = Find(window);
    if (!record) return 0;
    switch (message) {
        case WM_SETTEXT:
            record->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            Changed();
            return 1;
        case WM_GETTEXT:
            return CopyText(record->text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(record->text.size());
        // Posted, not sent, so the Cancel press is handled after this call has returned. Controls
        // ignore WM_CLOSE.
        case WM_CLOSE:
            if (record->kind == WindowKind::Dialog)
                PostMessage(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
            return 0;
        default: return 0;
    }
}

}  // namespace host
