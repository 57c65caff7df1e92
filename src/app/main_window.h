// The main window: its procedure, the shutdown path, the requests of the game
// thread (user messages 0x401 to 0x406) and the editor link.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

class cMainWindow : public cWindow {
public:
    cMainWindow() { Reset(); }

    LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WndMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnCreate() {}

    void Init(std::uint16_t resourceId, HWND owner, cWindowGroup* group);
    void NotifyEditorStart(std::uint32_t value);
    void NotifyEditorEnd(std::uint32_t value);
    void Reset() {}

    // Around every dialog in full screen: the cursor shown, then hidden again.
    void BeginDialog();
    void EndDialog();

private:
    void OnClose(HWND hwnd);
    void OnUserRequest(UINT message, WPARAM wParam, LPARAM lParam);
    void PlayMusic(WPARAM slot, LPARAM databaseIndex);
};

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the stage loader, the wait and ranking loops and the game thread to
// quit, in that order, and joins each; threads that are not running are
// passed over. The close path and every end of the program entry call it.
void StopGameThreads();
void SuspendAllThreads();
void ResumeAllThreads();

template <class T>
void SafeDeleteWnd(T*& window) {
    delete window;
    window = nullptr;
}

// Senders of the sound request.
void PlaySE(std::int32_t index);
void PlayDataSE(std::int16_t databaseSound);
// The sender of a menu scene's music: 0 title, 1 world map, 2 stage select,
// 3 options.
void PlayMenuMusic(std::int32_t slot);

inline constexpr UINT WM_NAME_ENTRY = 0x401, WM_STAGE_DIALOG = 0x402, WM_REPLAY_DIALOG = 0x403,
                      WM_SAVE_REPLAY = 0x404, WM_PLAY_SOUND = 0x405, WM_PLAY_MUSIC = 0x406;
