// The UI thread of a dialog test: the test's own thread owns SDL's dummy
// video and the game window, whose messages go to a recording stand-in for
// the main window; the player's input is pushed to SDL before the dialog runs,
// and the dialog's modal loop takes it from there.
#pragma once

#include <SDL.h>

#include <cstring>
#include <string>

#include "host/message_box.h"
#include "host/messages.h"
#include "host/window/dialog_box.h"
#include "host/window/keyboard_hook.h"
#include "host/window/window.h"
#include "support/message_counter.h"

class DialogFixture {
public:
    DialogFixture() {
        host::InitVideo();
        host::CreateGameWindow(m_target.Handle(), 100, 100, host::kScreenWidth, host::kScreenHeight);
        host::SetUiThread(host::CurrentThreadId());
        host::SetHeadlessDialogsWait(true);
        host::SetFullScreen(false);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~DialogFixture() {
        host::SetHeadlessDialogsWait(false);
        host::SetComposition("", 0);
        host::SetFullScreen(false);
        host::DestroyGameWindow();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    DialogFixture(const DialogFixture&) = delete;
    DialogFixture& operator=(const DialogFixture&) = delete;

    HWND Target() const { return m_target.Handle(); }
    // Dispatches what waits for the stand-in and counts how often message came.
    int Count(UINT message) { return m_target.Count(message); }

    static void Key(SDL_Scancode key, bool down = true) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        SDL_PushEvent(&event);
    }
    static void Press(SDL_Scancode key) {
        Key(key, true);
        Key(key, false);
    }
    static void Text(const std::string& utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, utf8.c_str(), sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    static void Composition(const std::string& utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTEDITING;
        std::strncpy(event.edit.text, utf8.c_str(), sizeof event.edit.text - 1);
        event.edit.start = static_cast<Sint32>(utf8.size());
        SDL_PushEvent(&event);
    }
    // A click (or a double click) at a point of the game image.
    static void Click(int x, int y, int clicks = 1) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = static_cast<Uint8>(clicks);
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
    }
    static void CloseWindow() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }

private:
    MessageCounter m_target;
};
