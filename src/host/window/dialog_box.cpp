/*
 * Runs modal dialogs in a nested loop on top of the game's picture. Build turns a template into
 * records, and the loop in DialogBoxIndirectParam alternates posted messages with single events
 * from g_input, which the layer's callbacks and scripted answers fill. TakeInput sends an event to
 * the handler for its kind, which turns it into window messages for the focus, the control under
 * the pointer or the dialog. EndDialog only marks the dialog; the loop notices, destroys the
 * window and restores focus and owner. Dialogs nest strictly, so the last entry of g_open is the
 * one that takes input.
 */
#include "host/window/dialog_box.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/cp932.h"
#include "host/dialog_answers.h"
#include "host/log_sink.h"
#include "host/seams.h"
#include "host/window/controls.h"
#include "host/window/dialog_paint.h"
#include "host/window/frame_seams.h"
#include "host/window/input.h"
#include "host/window/keyboard_hook.h"
#include "host/window/window.h"
#include "host/window/window_records.h"

namespace host {
namespace {

using dialog_detail::Changed;
using dialog_detail::Find;
using dialog_detail::Record;

// One queued event; which of the fields count depends on kind, and the rest keep their defaults.
struct Input {
    // Close: the answer "cancel" closes its dialog; CloseAll: the player
    // closed the game window, which closes every dialog that is up.
    enum class Kind { Key, Text, Composition, Mouse, Close, CloseAll };
    Kind kind = Kind::Key;
    int key = 0;
    bool down = false;
    LPARAM flags = 0;
    std::string utf8;
    int cursor = 0;
    MouseInput mouse;

    static Input Of(Kind kind) {
        Input input;
        input.kind = kind;
        return input;
    }
    static Input OfKey(int key, bool down, LPARAM flags) {
        Input input;
        input.key = key;
        input.down = down;
        input.flags = flags;
        return input;
    }
};

// Lives on the stack of the call that runs the dialog, while g_open holds a pointer to it; the
// pointer must be popped before that call returns.
struct OpenDialog {
    HWND hwnd = nullptr;
    int number = 0;
    bool ended = false;
    bool closeSent = false;
    INT_PTR result = 0;
};

// The dialogs up, the outermost first; input for the innermost.
std::vector<OpenDialog*> g_open;
// Shared by all nested dialogs: what an ended inner dialog leaves behind goes to the next one out.
std::deque<Input> g_input;
bool g_closeRequested = false;  // the player closed the game window
bool g_waitHeadless = false;
int g_opened = 0;
// Reset on release and at the end of a dialog, so that it does not outlast the control it names.
HWND g_capture = nullptr;  // the control that took the pointer's press
std::uint32_t g_caretSince = 0;
bool g_caretOn = true;

// Polling the window's events costs little; the caret's blink and a frame
// handed over wake the picture too.
constexpr std::uint32_t kPollMs = 10;

// On during even periods since g_caretSince and off during odd ones: after two and a half periods
// the quotient is 2, so the caret shows.
bool CaretPhase() { return ((Now() - g_caretSince) / kCaretBlinkMs) % 2 == 0; }

// The input callbacks only append to the queue, so dialog code runs later, from TakeInput in the
// modal loop, and not inside the event that brought the input.
class Layer final : public DialogLayer {
public:
    void OnKey(int key, bool down, LPARAM flags) override { g_input.push_back(Input::OfKey(key, down, flags)); }
    void OnText(std::string_view utf8) override {
        Input input = Input::Of(Input::Kind::Text);
        // The bytes are copied, because the event is handled after the view's owner may have gone.
        input.utf8 = utf8;
        g_input.push_back(std::move(input));
    }
    void OnComposition(std::string_view utf8, int cursor) override {
        Input input = Input::Of(Input::Kind::Composition);
        input.utf8 = utf8;
        input.cursor = cursor;
        g_input.push_back(std::move(input));
    }
    void OnMouse(const MouseInput& mouse) override {
        Input input = Input::Of(Input::Kind::Mouse);
        input.mouse = mouse;
        g_input.push_back(std::move(input));
    }
    void OnCloseRequest() override { g_input.push_back(Input::Of(Input::Kind::CloseAll)); }
    void PaintOver(std::span<std::uint32_t> pixels) override {
        // Painting from the outermost inwards puts the innermost on top, and it alone gets a
        // caret.
        for (const OpenDialog* open : g_open) PaintDialog(open->hwnd, pixels, open == g_open.back() && g_caretOn);
    }
};
Layer g_layer;

OpenDialog* FindOpen(HWND hwnd) {
    for (OpenDialog* open : g_open)
        if (open->hwnd == hwnd) return open;
    return nullptr;
}

// The dialog window's own procedure: the dialog procedure first, then the
// defaults of a dialog box.
LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Record* record = Find(hwnd);
    if (!record) return 0;
    if (record->dialogProc) {
        // Zero means unhandled and falls through to the defaults. For WM_INITDIALOG zero is an
        // answer of its own, telling the caller to leave the focus alone, so it is returned as it
        // is.
        const LRESULT answer = record->dialogProc(hwnd, message, wParam, lParam);
        if (answer != 0 || message == WM_INITDIALOG) return answer;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// WM_CLOSE goes out at most once per dialog. The loop calls this on each turn while a close of the
// game is pending, and a dialog procedure that declines would otherwise be asked again and again.
void Close(OpenDialog& open) {
    if (open.ended || open.closeSent) return;
    open.closeSent = true;
    SendMessage(open.hwnd, WM_CLOSE, 0, 0);
}

// The order is that of the children. Disabled controls are left out at the time of the call, so
// the list is built anew for each Tab.
std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    if (const Record* d = Find(dialog))
        for (HWND child : d->children)
            if (const Record* c = Find(child); c && (c->style & WS_TABSTOP) && c->enabled) stops.push_back(child);
    return stops;
}

// A field that takes the focus from the keyboard shows its whole text selected.
void FocusStop(HWND control) {
    SetFocus(control);
    if (GetWindowKind(control) == WindowKind::Edit) SendMessage(control, EM_SETSEL, 0, -1);
}

void Tab(HWND dialog, bool backwards) {
    const std::vector<HWND> stops = TabStops(dialog);
    if (stops.empty()) return;
    const auto at = std::find(stops.begin(), stops.end(), GetFocus());
    std::size_t index = 0;
    if (at != stops.end()) {
        const std::size_t current = static_cast<std::size_t>(at - stops.begin());
        // Adding the size before subtracting keeps the unsigned value from wrapping. With three
        // stops, going back from 0 gives (0 + 3 - 1) % 3 = 2, and going on from 2 gives 0.
        index = backwards ? (current + stops.size() - 1) % stops.size() : (current + 1) % stops.size();
    } else if (backwards) {
        // When the focus is on no tab stop, Shift+Tab enters at the last stop and Tab at the
        // first.
        index = stops.size() - 1;
    }
    FocusStop(stops[index]);
}

// Sends the command directly to the dialog without passing through the button's procedure. The
// button may be null, so Esc works in a dialog that has no Cancel control.
void Press(HWND dialog, int id, HWND button) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The focused button comes first, then the first child with the default style, then a plain IDOK.
void PressDefault(HWND dialog) {
    const HWND focus = GetFocus();
    if (focus && GetWindowKind(focus) == WindowKind::Button) {
        Press(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    if (const Record* d = Find(dialog))
        for (HWND child : d->children)
            if (const Record* c = Find(child); c && c->kind == WindowKind::Button && (c->style & BS_DEFPUSHBUTTON)) {
                // A disabled default button swallows Enter; there is no fall back to IDOK in that
                // case.
                if (c->enabled) Press(dialog, c->id, child);
                return;
            }
    Press(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

// The keys an input method uses while it composes.
bool ComposingKey(int key) {
    switch (key) {
        case VK_RETURN:
        case VK_SPACE:
        case VK_BACK:
        case VK_DELETE:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_ESCAPE: return true;
        default: return false;
    }
}

void Key(OpenDialog& open, const Input& input) {
    // The held state is written first so that the hooks, and the Shift test for Tab below, see
    // this key's new state. Both steps come before the composition test, so they also happen for
    // keys the input method keeps.
    SetKeyHeld(input.key, input.down);
    CallKeyboardHooks(static_cast<WPARAM>(input.key), input.flags);
    if (Composing() && ComposingKey(input.key)) return;
    const HWND focus = GetFocus();
    const HWND target = focus ? focus : open.hwnd;
    // Releases skip the dialog keys below: letting go of Tab or Enter reaches the focus as a plain
    // WM_KEYUP.
    if (!input.down) {
        SendMessage(target, WM_KEYUP, static_cast<WPARAM>(input.key), input.flags);
        return;
    }
    switch (input.key) {
        case VK_TAB: Tab(open.hwnd, KeyHeld(VK_SHIFT)); return;
        case VK_RETURN: PressDefault(open.hwnd); return;
        case VK_ESCAPE: Press(open.hwnd, IDCANCEL, GetDlgItem(open.hwnd, IDCANCEL)); return;
        default: break;
    }
    // Backspace arrives twice, as a key and then as a character; an edit field ignores the first
    // and deletes on the second.
    SendMessage(target, WM_KEYDOWN, static_cast<WPARAM>(input.key), input.flags);
    // As the message translation makes a character of the key.
    if (input.key == VK_BACK) SendMessage(target, WM_CHAR, '\b', input.flags);
}

// Each character of a commit is typed on its own, as the field takes them.
void Text(const Input& input) {
    SetComposition("", 0);
    Changed();
    const std::string_view text(input.utf8);
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        // The first byte gives the length: 0x41 is 1, 0xE3 is 3, 0xF0 is 4. A stray continuation
        // byte counts as 1, so the loop advances on malformed text too, and substr cuts a sequence
        // that ends early.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string_view character = text.substr(at, length);
        at += length;
        const std::optional<std::string> cp932 = Utf8ToCp932(character);
        if (!cp932 || cp932->empty() || cp932->size() > 2) {
            LogLineF("dialog: a typed character has no form in the code page and is dropped");
            continue;
        }
        // Packs the bytes as EditChar unpacks them: 0x82, 0xA0 becomes 0x82A0. The unsigned casts
        // stop bytes from 0x80 up from being sign-extended into the code.
        const WPARAM code = cp932->size() == 2
                                ? static_cast<WPARAM>(static_cast<unsigned char>((*cp932)[0]) << 8 |
                                                      static_cast<unsigned char>((*cp932)[1]))
                                : static_cast<unsigned char>((*cp932)[0]);
        // The focus is asked for anew, since handling the previous character may have moved it.
        if (const HWND focus = GetFocus()) SendMessage(focus, WM_CHAR, code, 1);
    }
}

HWND ControlAt(const Record& dialog, int x, int y) {
    // Searched from last to first because PaintDialog draws in the other direction: where controls
    // overlap, the one on top is found.
    for (auto it = dialog.children.rbegin(); it != dialog.children.rend(); ++it) {
        const Record* c = Find(*it);
        // Texts and pictures let the pointer through, as static controls do.
        if (c && c->kind != WindowKind::Static && c->enabled && c->rect.Contains(x, y)) return *it;
    }
    return nullptr;
}

// Both coordinates are packed as 16-bit halves, so a point 3 pixels left of the window travels as
// 0xFFFD and the receiver casts it back to a signed value.
LPARAM ClientPoint(HWND window, int x, int y) {
    const Record* r = Find(window);
    const Rect client = r ? dialog_detail::ClientRect(*r) : Rect{};
    const int cx = x - client.left, cy = y - client.top;
    return static_cast<LPARAM>((cx & 0xFFFF) | (cy & 0xFFFF) << 16);
}

void Mouse(OpenDialog& open, const MouseInput& mouse) {
    const Record* dialog = Find(open.hwnd);
    if (!dialog) return;
    HWND target = ControlAt(*dialog, mouse.x, mouse.y);
    // A point outside the dialog leaves no target, and a press there is ignored, which keeps the
    // dialog modal.
    if (!target && dialog->rect.Contains(mouse.x, mouse.y)) target = open.hwnd;
    switch (mouse.kind) {
        case MouseInput::Kind::Move:
            if (g_capture) target = g_capture;
            if (target) SendMessage(target, WM_MOUSEMOVE, 0, ClientPoint(target, mouse.x, mouse.y));
            return;
        case MouseInput::Kind::Down: {
            if (!target || mouse.button != 1) return;
            // Keeps later moves and the release with this control even when the pointer leaves it;
            // otherwise a button dragged off would stay drawn as pressed.
            g_capture = target;
            const UINT message = mouse.clicks >= 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
            SendMessage(target, message, 0, ClientPoint(target, mouse.x, mouse.y));
            return;
        }
        case MouseInput::Kind::Up: {
            if (mouse.button != 1) return;
            const HWND to = g_capture ? g_capture : target;
            // Cleared before the message goes out, because its handler may open another dialog or
            // destroy the control.
            g_capture = nullptr;
            if (to) SendMessage(to, WM_LBUTTONUP, 0, ClientPoint(to, mouse.x, mouse.y));
            return;
        }
        case MouseInput::Kind::Wheel: {
            // Without a control or dialog under the pointer the wheel goes to the focus. Windows
            // counts 120 per notch in the high word, so one notch down is 0xFF88.
            const HWND to = target ? target : GetFocus();
            if (to) SendMessage(to, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(mouse.wheel * 120)), 0);
            return;
        }
    }
}

// One event of the input at a time: what its handling posts (the hook's key
// copies) is dispatched before the next, as posted messages come before input.
bool TakeInput(OpenDialog& open) {
    // An inner dialog may have ended this one or still be on top; in both cases the event stays
    // queued for whoever should have it.
    if (g_input.empty() || open.ended || g_open.back() != &open) return false;
    // Taken off the queue before it is handled, since handling it may open a dialog whose own loop
    // reads the same queue.
    const Input input = std::move(g_input.front());
    g_input.pop_front();
    {
        switch (input.kind) {
            case Input::Kind::Key: Key(open, input); break;
            case Input::Kind::Text: Text(input); break;
            case Input::Kind::Composition:
                SetComposition(input.utf8, input.cursor);
                Changed();
                break;
            case Input::Kind::Mouse: Mouse(open, input.mouse); break;
            case Input::Kind::Close: Close(open); break;
            case Input::Kind::CloseAll:
                // The flag outlives this dialog, so the loops of the dialogs around it close
                // theirs in turn.
                g_closeRequested = true;
                Close(open);
                break;
        }
        // Restarts the blink in its visible phase, so the caret can be seen while typing; pointer
        // movement leaves the rhythm alone.
        if (input.kind != Input::Kind::Mouse) g_caretSince = Now();
    }
    return true;
}

void Script(const Input& input) { g_input.push_back(input); }

// The test seam's answer: the line typed into the focus, then Enter.
void TakeAnswer(const OpenDialog& open, DialogAnswers answers) {
    std::optional<std::string> line;
    if (answers == DialogAnswers::Take) line = NextDialogAnswer();
    if (!line) {
        // This also applies to dialogs that take no answers. The close is only queued, so it
        // follows the path of a player's cancel.
        if (Headless() && !g_waitHeadless) {
            LogLineF("dialog %d: no answer given, closed", open.number);
            Script(Input::Of(Input::Kind::Close));
        }
        return;
    }
    if (*line == "cancel") {
        Script(Input::Of(Input::Kind::Close));
        return;
    }
    Input text = Input::Of(Input::Kind::Text);
    // An empty line types nothing, and the Enter after it presses the default button.
    text.utf8 = *line;
    Script(text);
    Script(Input::OfKey(VK_RETURN, true, 1));
    // The flags of a key release as Windows defines them: repeat count 1 with bits 30 and 31 set.
    Script(Input::OfKey(VK_RETURN, false, static_cast<LPARAM>(0xC0000001)));
}

// Sizes scale by a quarter of the base width and an eighth of the base height: with base units of
// 6 by 12, 100 by 40 dialog units become 150 by 60 pixels.
Record& Build(const DialogTemplate& t, WNDPROC proc) {
    const BaseUnits units = DialogBaseUnits();
    Record& dialog = dialog_detail::Create(WindowKind::Dialog, nullptr, &DialogWindowProc);
    dialog.style = t.style | WS_POPUP;
    dialog.text = t.caption;
    dialog.dialogProc = proc;
    dialog.rect = Rect{0, 0, MulDiv(t.cx, units.x, 4), MulDiv(t.cy, units.y, 8)};
    // The frame and caption come around the client area.
    const Rect client = dialog_detail::ClientRect(dialog);
    // The rectangle so far has the size wanted for the client area, so it grows by what the frame
    // takes: if 150 pixels leave 144 inside, the width becomes 156.
    dialog.rect.right += dialog.rect.Width() - client.Width();
    dialog.rect.bottom += dialog.rect.Height() - client.Height();
    if (t.style & DS_CENTER) {
        const int x = (kScreenWidth - dialog.rect.Width()) / 2, y = (kScreenHeight - dialog.rect.Height()) / 2;
        dialog.rect = Rect{x, y, x + dialog.rect.Width(), y + dialog.rect.Height()};
    }
    const Rect area = dialog_detail::ClientRect(dialog);
    // From here the dialog is known by its handle and looked up again at the end, so nothing
    // depends on the reference staying good while more records are created.
    const HWND dialogHandle = dialog.hwnd;
    for (const DialogItemTemplate& item : t.items) {
        Record& control = dialog_detail::Create(item.kind, dialogHandle, dialog_detail::ControlProc(item.kind));
        control.id = item.id;
        control.style = item.style;
        control.text = item.text;
        const int x = area.left + MulDiv(item.x, units.x, 4), y = area.top + MulDiv(item.y, units.y, 8);
        // Control rectangles are in screen coordinates, like the dialog's, so the pointer can be
        // tested against them directly.
        control.rect = Rect{x, y, x + MulDiv(item.cx, units.x, 4), y + MulDiv(item.cy, units.y, 8)};
    }
    return *Find(dialogHandle);
}

// The key states of keys that were taken by no dialog stay true to the keyboard.
void DropInput() {
    // Replayed oldest first, so a press followed by its release ends as released; hooks and
    // windows hear nothing of it.
    for (const Input& input : g_input)
        if (input.kind == Input::Kind::Key) SetKeyHeld(input.key, input.down);
    g_input.clear();
}

}  // namespace

HWND GetActiveWindow() {
    // An ended dialog stays listed until its loop unwinds, so it is passed over here.
    for (auto it = g_open.rbegin(); it != g_open.rend(); ++it)
        if (!(*it)->ended) return (*it)->hwnd;
    return GameWindowTarget();
}

INT_PTR DialogBoxParam(int resourceId, HWND owner, WNDPROC dialogProc, LPARAM param) {
    const DialogTemplate* t = FindDialogTemplate(resourceId);
    if (!t) {
        LogLineF("dialog: no resource %d", resourceId);
        return -1;
    }
    return DialogBoxIndirectParam(*t, owner, dialogProc, param, DialogAnswers::Take);
}

INT_PTR DialogBoxIndirectParam(const DialogTemplate& dialogTemplate, HWND owner, WNDPROC dialogProc, LPARAM param,
                               DialogAnswers answers) {
    OpenDialog open;
    open.number = ++g_opened;
    const HWND focusBefore = GetFocus();
    open.hwnd = Build(dialogTemplate, dialogProc).hwnd;
    g_open.push_back(&open);
    if (g_open.size() == 1) SetDialogLayer(&g_layer);
    // EnableWindow reports whether the window was disabled before. An owner that already was must
    // stay so afterwards, for instance when an outer dialog disabled it.
    const bool ownerWasDisabled = owner && EnableWindow(owner, false);
    g_caretSince = Now();

    const std::vector<HWND> stops = TabStops(open.hwnd);
    const HWND first = stops.empty() ? nullptr : stops.front();
    // A non-zero answer asks for the first stop to get the focus; zero leaves it where the
    // procedure put it. The procedure may already call EndDialog here, in which case the loop
    // below does not run.
    if (SendMessage(open.hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) != 0 && first) FocusStop(first);
    // Comes after the initialisation, so that a scripted line is typed into the field that has the
    // focus by then.
    TakeAnswer(open, answers);

    std::vector<MSG> heldCloses;
    bool quit = false;
    WPARAM quitCode = 0;
    // Destroying the dialog or its owner from a handler also ends the loop, without EndDialog.
    while (!open.ended && IsWindow(open.hwnd) && (!owner || IsWindow(owner))) {
        PumpEvents();
        do {
            MSG msg;
            while (!open.ended && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    quit = true;
                    quitCode = msg.wParam;
                    // Leaves the message loop alone; the quit flag then stops the two loops around
                    // it.
                    break;
                }
                // A close meant for a window outside this dialog is held back, so that window is
                // not torn down under a running dialog. The dialog is asked to close instead.
                if (msg.message == WM_CLOSE && msg.hwnd != open.hwnd && GetParent(msg.hwnd) != open.hwnd) {
                    heldCloses.push_back(msg);
                    Close(open);
                    continue;
                }
                DispatchMessage(msg);
            }
        } while (!quit && TakeInput(open));
        if (quit) break;
        // Tested on each turn, because the request may have been taken by an inner dialog that has
        // since ended.
        if (g_closeRequested) Close(open);
        if (open.ended) break;
        if (const bool on = CaretPhase(); on != g_caretOn) {
            g_caretOn = on;
            Changed();
        }
        ShowFrameNow();
        WaitMessage(kPollMs);
    }

    // The picture must be composed before the window is destroyed and the layer removed.
    if (IsWindow(open.hwnd) && DialogShotsWanted()) {
        const std::vector<std::uint32_t> picture = ComposedFrame();
        WriteDialogShot(open.number, picture.data());
    }
    if (owner && !ownerWasDisabled) EnableWindow(owner, true);
    dialog_detail::Destroy(open.hwnd);
    // The last entry is this dialog: any opened later ran inside a handler and was popped before
    // control returned here.
    g_open.pop_back();
    g_capture = nullptr;
    if (g_open.empty()) {
        SetDialogLayer(nullptr);
        SetComposition("", 0);
        SetTextInputArea(nullptr);
        DropInput();
        // The game's close comes once its dialogs have closed.
        if (g_closeRequested) PostMessage(GameWindowTarget(), WM_CLOSE, 0, 0);
        // Cleared only once the last dialog is gone; earlier, the outer loops would miss the
        // request.
        g_closeRequested = false;
    } else if (focusBefore && Find(focusBefore)) {
        // Returns the focus to the outer dialog's control, unless that was destroyed meanwhile.
        SetFocus(focusBefore);
    }
    InvalidateFrame();
    ShowFrameNow();
    // With an outer dialog still up, its loop meets these messages, holds them again and closes
    // too, so they reach their windows after the last dialog.
    for (const MSG& close : heldCloses) PostMessage(close.hwnd, close.message, close.wParam, close.lParam);
    if (quit) {
        // Posted again because this loop consumed it; the loop outside needs it to end as well.
        PostQuitMessage(static_cast<int>(quitCode));
        return 0;
    }
    return open.result;
}

// Only marks the dialog, so a procedure can call it and go on using its window until it returns. A
// second call before the loop ends replaces the result.
bool EndDialog(HWND dialog, INT_PTR result) {
    OpenDialog* open = FindOpen(dialog);
    if (!open) return false;
    open->ended = true;
    open->result = result;
    return true;
}

int OpenDialogCount() { return static_cast<int>(g_open.size()); }

void SetHeadlessDialogsWait(bool wait) { g_waitHeadless = wait; }
bool HeadlessDialogsWait() { return g_waitHeadless; }

}  // namespace host
