/*
 * Owns the SDL window, its renderer and texture, and turns SDL events into messages posted to the
 * target or, while a dialog layer is set, into calls on that layer. PumpEvents drives it: it
 * empties the event queue, then draws if a new frame or a change is waiting. PresentFrame only
 * copies pixels into g_slot under its lock and leaves the drawing to the next pump. InitVideo has
 * to run before CreateGameWindow, and the window stays hidden until ShowGameWindow.
 */
#include "host/window/window.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "host/cp932.h"
#include "host/log_sink.h"
#include "host/messages.h"
#include "host/seams.h"
#include "host/window/frame_seams.h"
#include "host/window/input.h"
#include "host/window/joystick.h"
#include "host/window/keyboard_hook.h"

namespace host {
namespace {

// Everything but the present slot is touched only on the UI thread.
struct GameWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    HWND target = nullptr;
    bool activated = false;  // WM_ACTIVATEAPP 1 has been told
    bool focused = false;
    bool fullScreen = false;
    bool invalid = false;  // the shown picture is to be composed again
    DialogLayer* layer = nullptr;
    Point cursorTarget;  // the pointer headless
    std::vector<std::uint32_t> composed = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);
};

GameWindow g_window;
// A copy of g_window.target, so that GameWindowTarget can be read off the UI thread without
// touching g_window.
std::atomic<HWND> g_target{nullptr};

// The frame handed over by the game side, waiting for the UI thread.
struct PresentSlot {
    std::mutex lock;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);
    // Set by PresentFrame and cleared when shown; of several frames handed over between two pumps
    // only the last is seen.
    bool fresh = false;
};
PresentSlot g_slot;

void Post(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    // Without a target, as after DestroyGameWindow, the message is dropped.
    if (g_window.target) PostMessage(g_window.target, message, wParam, lParam);
}

void Activate(bool active) {
    // Repeated focus events post nothing. The second test lets the very first call through even
    // when it is Activate(false), which equals the initial value of focused.
    if (active == g_window.focused && g_window.activated) return;
    g_window.focused = active;
    g_window.activated = true;
    Post(WM_ACTIVATEAPP, active ? 1 : 0);
}

// The player's close goes to the game; a dialog that is up closes first, and
// passes the close on to the game once it has.
void CloseRequested() {
    if (g_window.layer) g_window.layer->OnCloseRequest();
    else Post(WM_CLOSE, 0);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MOVED: {
            const Rect client = GameWindowClientRect();
            // y goes in the high 16 bits and x in the low: (100, 50) gives 0x00320064. The masks
            // keep a negative x from spilling into y.
            Post(WM_MOVE, 0, static_cast<LPARAM>((client.top & 0xFFFF) << 16 | (client.left & 0xFFFF)));
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            // The flag makes ShowWaitingFrame draw at the end of this same pump, even if the game
            // has handed over no new frame.
            g_window.invalid = true;
            Post(WM_PAINT, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Activate(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Activate(false); break;
        case SDL_WINDOWEVENT_CLOSE: CloseRequested(); break;
        default: break;
    }
}

void HandleKey(const SDL_KeyboardEvent& event) {
    const int vk = VirtualKeyFromScancode(event.keysym.scancode);
    // Keys without a virtual key are dropped, and so are real keys while the keyboard is scripted.
    if (vk == 0 || KeyboardScripted()) return;
    const bool down = event.type == SDL_KEYDOWN;
    // Low 32 bits: a first press gives 0x00000001, a repeat 0x40000001, a release 0xC0000001.
    const LPARAM flags = (event.repeat ? (1 << 30) : 0) | (down ? 0 : (3 << 30)) | 1;
    // A dialog writes the key's state when it takes the key.
    if (g_window.layer) {
        g_window.layer->OnKey(vk, down, flags);
        return;
    }
    // The held state is written and the hooks run before the message is posted, so the target
    // already finds the new state when it handles the key.
    SetKeyHeld(vk, down);
    CallKeyboardHooks(static_cast<WPARAM>(vk), flags);
    Post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), flags);
}

// Posts no message to the target. Without a layer only the left and right buttons' held state is
// kept; the pointer's place is read through GetCursorPos.
void HandleMouse(const SDL_Event& event) {
    MouseInput input;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            input.x = event.motion.x;
            input.y = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT) SetKeyHeld(VK_LBUTTON, down);
            if (event.button.button == SDL_BUTTON_RIGHT) SetKeyHeld(VK_RBUTTON, down);
            input.kind = down ? MouseInput::Kind::Down : MouseInput::Kind::Up;
            input.button = event.button.button;
            input.clicks = event.button.clicks;
            input.x = event.button.x;
            input.y = event.button.y;
            break;
        }
        case SDL_MOUSEWHEEL:
            // The wheel tells no point: the pointer's, from the window into the image
            // (the renderer turns the other events' points itself).
            input.kind = MouseInput::Kind::Wheel;
            // A flipped wheel reports the opposite sign, so it is negated to keep up positive: -1
            // becomes 1.
            input.wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            SDL_GetMouseState(&input.x, &input.y);
            if (g_window.renderer) {
                float lx = 0, ly = 0;
                SDL_RenderWindowToLogical(g_window.renderer, input.x, input.y, &lx, &ly);
                input.x = static_cast<int>(lx);
                input.y = static_cast<int>(ly);
            }
            break;
        default: return;
    }
    if (g_window.layer) g_window.layer->OnMouse(input);
}

void HandleComposition(const char* utf8, int cursor) {
    if (g_window.layer) g_window.layer->OnComposition(utf8 ? utf8 : "", cursor);
}

// The frame as it is to be shown: the game's last frame, the dialogs over it.
void Compose(std::vector<std::uint32_t>& out) {
    {
        // The lock covers just the copy, so a slow PaintOver does not hold up PresentFrame, and
        // the dialogs never get drawn into the game's own frame.
        std::lock_guard lock(g_slot.lock);
        out = g_slot.pixels;
    }
    if (g_window.layer) g_window.layer->PaintOver(out);
}

// The last argument is the row length in bytes: four per pixel.
void Upload(const std::uint32_t* pixels) { SDL_UpdateTexture(g_window.texture, nullptr, pixels, kScreenWidth * 4); }

// Draws only when something changed. The flags are cleared even without a renderer, so headless
// frames count as served.
void ShowWaitingFrame() {
    {
        std::lock_guard lock(g_slot.lock);
        if (!g_slot.fresh && !g_window.invalid) return;
        g_window.invalid = false;
        g_slot.fresh = false;
        if (!g_window.renderer) return;
        // With no dialog the slot is uploaded directly, which saves a copy but needs the lock
        // held.
        if (!g_window.layer) Upload(g_slot.pixels.data());
    }
    // Outside the block above because Compose takes the same lock, and a std::mutex must not be
    // locked twice by one thread. A frame arriving in between is composed now and, still fresh,
    // shown again at the next pump.
    if (g_window.layer) {
        Compose(g_window.composed);
        Upload(g_window.composed.data());
    }
    // Also fills the bars beside the image when the window is not 4:3.
    SDL_RenderClear(g_window.renderer);
    SDL_RenderCopy(g_window.renderer, g_window.texture, nullptr, nullptr);
    SDL_RenderPresent(g_window.renderer);
}

}  // namespace

bool InitVideo() {
    if (Headless()) {
        // Has to come before SDL_Init, which reads the driver names; the 1 overrides a value
        // already set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Long compositions of the input method come whole, not cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
        LogLineF("SDL could not start its video: %s", SDL_GetError());
        return false;
    }
    // SDL starts with text input on; it is on only while an edit field has
    // the focus, so that no key of play opens the input method.
    SDL_StopTextInput();
    return true;
}

void QuitVideo() {
    // The window and the joysticks are released while the subsystems they belong to still run.
    DestroyGameWindow();
    CloseJoysticks();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
}

bool CreateGameWindow(HWND target, int x, int y, int clientWidth, int clientHeight) {
    if (g_window.window) return false;
    g_window.window = SDL_CreateWindow("", x, y, clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
    if (!g_window.window) {
        LogLineF("SDL could not make the window: %s", SDL_GetError());
        return false;
    }
    // Set only once the window exists, so a failed call leaves no target behind.
    g_window.target = target;
    g_target.store(target);
    // Nothing is shown headless, so no renderer is needed there.
    if (!Headless()) {
        g_window.renderer = SDL_CreateRenderer(g_window.window, -1, 0);
        // Falls back to software drawing. If that fails too, the window still counts as created:
        // the error is logged and ShowWaitingFrame draws nothing.
        if (!g_window.renderer) g_window.renderer = SDL_CreateRenderer(g_window.window, -1, SDL_RENDERER_SOFTWARE);
        if (g_window.renderer) {
            SDL_RenderSetLogicalSize(g_window.renderer, kScreenWidth, kScreenHeight);
            // The window class's light grey shows until the first frame.
            SDL_SetRenderDrawColor(g_window.renderer, 192, 192, 192, 255);
            g_window.texture = SDL_CreateTexture(g_window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
        }
        if (!g_window.texture) LogLineF("SDL could not make the presenter: %s", SDL_GetError());
    }
    return true;
}

void DestroyGameWindow() {
    // The order matters: destroying a renderer frees its textures, so the texture has to go first,
    // and the window last.
    if (g_window.texture) SDL_DestroyTexture(g_window.texture);
    if (g_window.renderer) SDL_DestroyRenderer(g_window.renderer);
    if (g_window.window) SDL_DestroyWindow(g_window.window);
    DialogLayer* layer = g_window.layer;
    // Resets activated and fullScreen too, so a later window is told of its activation anew. The
    // last frame in g_slot stays.
    g_window = GameWindow{};
    // Dialogs outlive nothing but their own loop, which goes on drawing.
    g_window.layer = layer;
    g_target.store(nullptr);
}

bool GameWindowExists() { return g_window.window != nullptr; }
HWND GameWindowTarget() { return g_target.load(); }

void SetGameWindowTitle(std::string_view cp932Title) {
    if (g_window.window) SDL_SetWindowTitle(g_window.window, Cp932ToUtf8Lossy(cp932Title).c_str());
}

void SetGameWindowPosition(int x, int y) {
    if (g_window.window) SDL_SetWindowPosition(g_window.window, x, y);
}

Rect GameWindowClientRect() {
    // All zeros without a window. Right and bottom are exclusive: a 640 by 480 client at (100, 50)
    // gives (100, 50, 740, 530).
    Rect rect;
    if (!g_window.window) return rect;
    int w = 0, h = 0;
    SDL_GetWindowPosition(g_window.window, &rect.left, &rect.top);
    SDL_GetWindowSize(g_window.window, &w, &h);
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
    return rect;
}

Rect DesktopRect() {
    // The image's size stands in for the desktop until SDL's video runs; after that the first
    // display is taken.
    SDL_Rect bounds{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetDisplayBounds(0, &bounds);
    return Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

void ShowGameWindow(int showCommand) {
    if (!g_window.window) return;
    switch (showCommand) {
        case 0: SDL_HideWindow(g_window.window); return;
        case 2:
        case 6:
        case 7:
            SDL_ShowWindow(g_window.window);
            SDL_MinimizeWindow(g_window.window);
            if (showCommand == 7) return;  // shown without being activated
            break;
        case 3: SDL_ShowWindow(g_window.window); SetFullScreen(true); break;
        default: SDL_ShowWindow(g_window.window); break;
    }
    // Without a window manager (or under the dummy driver) no focus event
    // ever comes; a newly shown window is the active one.
    if (!g_window.activated) Activate(true);
}

void SetFullScreen(bool fullScreen) {
    g_window.fullScreen = fullScreen;
    // This mode keeps the desktop's resolution; the renderer's logical size scales the image up to
    // it.
    if (g_window.window) SDL_SetWindowFullscreen(g_window.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool FullScreen() { return g_window.fullScreen; }

// SetCursorPos subtracts this origin and the headless GetCursorPos adds it back. With the window
// at (100, 50), screen point (420, 290) is image point (320, 240).
Point ImageOrigin() {
    if (g_window.fullScreen) return Point{};
    const Rect client = GameWindowClientRect();
    return Point{client.left, client.top};
}

bool GetCursorPos(int* x, int* y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    // Headless there is no pointer but the one the program puts somewhere.
    if (Headless()) {
        const Point origin = ImageOrigin();
        *x = origin.x + g_window.cursorTarget.x;
        *y = origin.y + g_window.cursorTarget.y;
        return true;
    }
    if (!g_window.fullScreen) {
        // Already in desktop coordinates, and valid outside the window too.
        SDL_GetGlobalMouseState(x, y);
        return true;
    }
    SDL_GetMouseState(x, y);
    // Takes out the scale and the bars: on a 1920 by 1080 display the scale is 2.25 with bars of
    // 240, so (960, 540) becomes (320, 240).
    if (g_window.renderer) {
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(g_window.renderer, *x, *y, &lx, &ly);
        *x = static_cast<int>(lx);
        *y = static_cast<int>(ly);
    }
    return true;
}

void SetCursorPos(int x, int y) {
    const Point origin = ImageOrigin();
    // Stored before the early return, since headless this is the only pointer there is.
    g_window.cursorTarget = Point{x - origin.x, y - origin.y};
    if (Headless() || !g_window.window) return;
    int wx = g_window.cursorTarget.x, wy = g_window.cursorTarget.y;
    if (g_window.renderer)
        SDL_RenderLogicalToWindow(g_window.renderer, static_cast<float>(wx), static_cast<float>(wy), &wx, &wy);
    SDL_WarpMouseInWindow(g_window.window, wx, wy);
}

Point LastCursorTarget() { return g_window.cursorTarget; }

void SetTextInputArea(const Rect* imageRect) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!imageRect) {
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        return;
    }
    SDL_Rect area{imageRect->left, imageRect->top, imageRect->Width(), imageRect->Height()};
    // Both corners are mapped and the size taken from their difference, so the bars cancel out. At
    // scale 2.25 with bars of 240, left 100 and right 300 become 465 and 915, a width of 450.
    if (g_window.renderer) {
        SDL_RenderLogicalToWindow(g_window.renderer, static_cast<float>(imageRect->left),
                                  static_cast<float>(imageRect->top), &area.x, &area.y);
        int right = 0, bottom = 0;
        SDL_RenderLogicalToWindow(g_window.renderer, static_cast<float>(imageRect->right),
                                  static_cast<float>(imageRect->bottom), &right, &bottom);
        area.w = right - area.x;
        area.h = bottom - area.y;
    }
    // The rectangle is set before input starts, so the input method opens at the field. If input
    // is already on, a call just moves the rectangle.
    SDL_SetTextInputRect(&area);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

bool TextInputActive() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive(); }

void SetDialogLayer(DialogLayer* layer) {
    // The layer is borrowed and never deleted here, so it has to be replaced or set to null before
    // it dies. The flag makes a dialog appear or vanish without a new game frame.
    g_window.layer = layer;
    g_window.invalid = true;
}

void InvalidateFrame() { g_window.invalid = true; }

void ShowFrameNow() { ShowWaitingFrame(); }

std::vector<std::uint32_t> ComposedFrame() {
    std::vector<std::uint32_t> picture;
    // Needs no renderer, so it works headless as well.
    Compose(picture);
    return picture;
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: CloseRequested(); break;
            case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: HandleKey(event.key); break;
            case SDL_TEXTINPUT:
                // Text goes to dialogs alone; without one it is dropped.
                if (g_window.layer) g_window.layer->OnText(event.text.text);
                break;
            case SDL_TEXTEDITING: HandleComposition(event.edit.text, event.edit.start); break;
            case SDL_TEXTEDITING_EXT:
                HandleComposition(event.editExt.text, event.editExt.start);
                // SDL allocates the text of this event and leaves freeing it to the receiver. The
                // layer gets a view of it, so it has to copy what it wants to keep.
                SDL_free(event.editExt.text);
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL: HandleMouse(event); break;
            case SDL_JOYDEVICEADDED: JoystickAdded(event.jdevice.which); break;
            case SDL_JOYDEVICEREMOVED: JoystickRemoved(event.jdevice.which); break;
            case SDL_JOYAXISMOTION: JoystickAxis(event.jaxis.which, event.jaxis.axis, event.jaxis.value); break;
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                JoystickButton(event.jbutton.which, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: HandleMouse(event); break;
            default: break;
        }
    }
    // Comes after the queue is empty, so what the events changed in a dialog shows in this very
    // picture.
    ShowWaitingFrame();
}

std::vector<std::uint32_t> PresentedFrame() {
    std::lock_guard lock(g_slot.lock);
    // The copy is made before the lock is released, so it never mixes two frames.
    return g_slot.pixels;
}

void PresentFrame(const std::uint32_t* pixels, int pitchPixels) {
    std::unique_lock lock(g_slot.lock);
    // Copied row by row because the source rows may be longer than 640: with a pitch of 1024, row
    // 2 is read from pixel 2048 and written at 1280.
    for (int y = 0; y < kScreenHeight; ++y)
        std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels, kScreenWidth,
                    g_slot.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth);
    g_slot.fresh = true;
    // Released first, so that OnFramePresented can call PresentedFrame without a deadlock and the
    // UI thread is not kept waiting. It gets the caller's buffer, not the slot.
    lock.unlock();
    OnFramePresented(pixels, pitchPixels);
}

}  // namespace host
