/*
 * Shows a message box through SDL on the UI thread and returns the ID of the button pressed. A
 * call from another thread is handed over with CallOnThread and blocks until the box is answered.
 * Where no box can be shown, the default button of the requested type is the answer, so callers
 * get an ID that fits their question.
 */
#include "host/message_box.h"

#include <atomic>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "host/cp932.h"
#include "host/log_sink.h"
#include "host/seams.h"

namespace host {
namespace {

// 0 means that no UI thread has been named yet; boxes then open on the calling thread.
std::atomic<ThreadId> g_uiThread{0};

struct Button {
    int id;
    const char* label;
};

// The low four bits of type choose the buttons and bits 8 to 11 the default one: MB_YESNO |
// MB_DEFBUTTON2 gives IDNO.
int DefaultButton(UINT type) {
    const bool second = (type & 0xF00) == MB_DEFBUTTON2;
    switch (type & 0xF) {
        case MB_YESNO: return second ? IDNO : IDYES;
        case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
        default: return IDOK;
    }
}

int ShowOnThisThread(const std::string& text, const std::string& caption, UINT type) {
    const int fallback = DefaultButton(type);
    const std::string utf8Text = Cp932ToUtf8Lossy(text);
    const std::string utf8Caption = Cp932ToUtf8Lossy(caption);
    // SDL's boxes may draw Japanese as blanks; the text always reaches the log.
    std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
    LogLineF("MessageBox [%s] %s", std::string(caption).c_str(), std::string(text).c_str());
    if (Headless()) return fallback;

    // Room for two, the most that a case below adds.
    SDL_MessageBoxButtonData buttons[2]{};
    int count = 0;
    const auto add = [&](int id, const char* label) {
        buttons[count].buttonid = id;
        buttons[count].text = label;
        if (id == fallback) buttons[count].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        ++count;
    };
    switch (type & 0xF) {
        case MB_YESNO: add(IDYES, "Yes"); add(IDNO, "No"); break;
        case MB_OKCANCEL: add(IDOK, "OK"); add(IDCANCEL, "Cancel"); break;
        default: add(IDOK, "OK"); break;
    }
    SDL_MessageBoxData data{};
    data.flags = (type & 0xF0) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // SDL gets bare pointers here, so both UTF-8 strings must live until the box has closed.
    data.title = utf8Caption.c_str();
    data.message = utf8Text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = fallback;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        LogLineF("MessageBox could not be shown: %s", SDL_GetError());
        return fallback;
    }
    // SDL reports -1 when the box is closed without a button.
    return pressed < 0 ? fallback : pressed;
}

}  // namespace

void SetUiThread(ThreadId thread) { g_uiThread.store(thread); }
ThreadId UiThread() { return g_uiThread.load(); }

int ShowMessageBox(std::string_view text, std::string_view caption, UINT type) {
    const ThreadId ui = g_uiThread.load();
    std::string t(text), c(caption);
    if (ui == 0 || ui == CurrentThreadId()) return ShowOnThisThread(t, c, type);
    // Capturing t and c by reference relies on CallOnThread: once the box is running it waits to
    // the end, and a call it gave up is never run.
    const auto answer = CallOnThread(ui, [&] { return static_cast<std::intptr_t>(ShowOnThisThread(t, c, type)); });
    if (!answer) {
        // The UI is closing: the box cannot be shown any more.
        LogLineF("MessageBox not shown (closing): %s", t.c_str());
        // Reached also when the calling thread was asked to quit before the UI thread took the
        // call.
        return DefaultButton(type);
    }
    return static_cast<int>(*answer);
}

void ShowCursor(bool show) {
    // Does nothing until SDL's video part has been started.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace host
