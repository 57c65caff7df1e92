// The input state of a player.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/checked.h"
#include "platform/display/menu_cursor.h"

// Direction word bits: 1 left, 2 right, 4 up, 8 down. Button n (1 to 8) is
// bit 1 << (n - 1); button 1 decides and button 2 cancels in every menu.
inline constexpr std::uint16_t DIR_LEFT = 1, DIR_RIGHT = 2, DIR_UP = 4, DIR_DOWN = 8;

// One entry of the key configuration: a keyboard key (device 8) or a
// joystick's axis or buttons (device = joystick number).
struct KeyConfigEntry {
    std::int32_t nDevice = 8;
    std::uint16_t nCode = 0;
    std::uint16_t nUnused = 0;
};

// "user_data\KeyConfig.dat", 108 bytes read as they lie.
struct cKeyConfig {
    KeyConfigEntry Entries[12];  // left, right, up, down, buttons 1 to 8
    std::int32_t nEntryCount = 0;
    std::int32_t nJoyCount = 0;
    std::int32_t bUse = 0;  // 0: the fixed keys and joystick 0
};
static_assert(sizeof(cKeyConfig) == 108);

extern cKeyConfig g_KeyConfig;

std::int32_t LoadKeyConfig(std::string_view fileName, cKeyConfig* config);
void SetDefaultKeyConfig(cKeyConfig* config);
// A joystick count outside 0 to 16 from the file is cut there, with a log line.
void ValidateKeyConfig(cKeyConfig* config);
inline constexpr std::int32_t kMaxJoysticks = 16;
// The keypad number of a direction word; left wins over right, up over down.
std::int32_t GetDirNumber(std::uint16_t direction);
// The number the keyboard gives for the keys of a direction word: each held
// key counts, so left with right (or up with down) cancel out.
std::int32_t GetHeldDirNumber(std::uint16_t direction);

// One run of a history ring and one pair of a key log.
struct InputRun {
    std::uint16_t wWord = 0;
    std::uint32_t nFrames = 0;
};
struct KeyLogPair {
    std::int32_t bPressed = 0;
    std::int32_t nFrames = 0;
};

class cInput {
public:
    cInput();

    std::int32_t Update(std::int32_t joystick, std::uint32_t sources, std::uint32_t retryFrames);
    std::int32_t UpdateConfig(std::int32_t players, std::uint32_t retryFrames);
    static bool IsJoyAxis(std::uint32_t x, std::uint32_t y, std::uint32_t code);
    void SetJoyButtons();
    void SetRepeat(std::uint32_t delay, std::uint32_t interval);
    void Repeat();
    void TriggerButtons(std::uint32_t mask);
    void ClearDir();
    void ClearButtons();
    void ClearHistory();
    void RecordHistory();
    std::uint16_t GetHistory(std::int32_t ring, std::int32_t framesBack) const;
    void UpdateKeyLog();
    void AddKeyLog(cVector<KeyLogPair>& log, std::uint16_t word, std::uint16_t code, bool anyBit);
    void TrimKeyLog();

    std::uint16_t m_wDir = 0;
    std::uint16_t m_wButton = 0;
    std::uint16_t m_wPrevDir = 0;  // raw direction nibbles, newest lowest
    InputRun m_DirHistory[32]{};
    InputRun m_ButtonHistory[32]{};
    std::int32_t m_nDirHistoryIndex = 0;
    std::int32_t m_nButtonHistoryIndex = 0;
    cVector<KeyLogPair> m_DirLog[10];
    cVector<KeyLogPair> m_ButtonLog[9];
    std::int32_t m_nDirNumber = 5;
    std::uint32_t m_nRepeatX = 0, m_nRepeatY = 0;
    std::uint32_t m_nRepeatDelay = 0, m_nRepeatInterval = 0;
    std::int32_t m_bTriggerLock = 0;
    std::uint16_t m_JoyButtons[8]{};
    std::int32_t m_nJoyState = 0;
    std::int32_t m_nJoyRetry = 0;
    // The configured input keeps a state and a countdown per joystick, so a
    // missing one is retried alone and never holds up the others.
    std::int32_t m_JoyStates[kMaxJoysticks]{};
    std::int32_t m_JoyRetries[kMaxJoysticks]{};
};

// One element per player.
extern cVector<cInput> g_Input;
