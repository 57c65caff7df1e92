/*
 * Reads joysticks and keyboard into one direction word, one keypad number and one button word, and
 * keeps records of them over time. One of two polls fills these: Update with fixed keys, or
 * UpdateConfig with the player's own, chosen by g_KeyConfig.bUse; the other returns 0 and changes
 * nothing. Repeat and TriggerButtons then thin out the words, and RecordHistory and UpdateKeyLog
 * store them as they stand at that moment, so the order of the calls decides whether raw or
 * filtered input is recorded.
 */
#include "app/input.h"

#include <algorithm>
#include <cstdio>

#include "host/paths.h"
#include "platform/base/log.h"
#include "host/window/input.h"
#include "host/window/joystick.h"

cKeyConfig g_KeyConfig;

namespace {

// The largest 32-bit signed value; run lengths stop here instead of wrapping.
constexpr std::uint32_t kCountLimit = 2147483647u;

// Direction lists: the word each matches, exactly or (list 9) by any bit.
constexpr std::uint16_t kDirLogCodes[10] = {0, 1, 2, 4, 8, 5, 9, 6, 10, 15};

}  // namespace

// The file is the raw image of cKeyConfig, so a change to the layout of that record changes the
// file format. Gives 0 only when the file cannot be opened.
std::int32_t LoadKeyConfig(std::string_view fileName, cKeyConfig* config) {
    std::FILE* file = host::OpenFile(fileName, "rb");
    if (file == nullptr) return 0;
    // A short file leaves the rest of the record as it was.
    std::fread(config, 1, sizeof(cKeyConfig), file);
    std::fclose(file);
    return 1;
}

void SetDefaultKeyConfig(cKeyConfig* config) {
    static constexpr std::uint16_t kCodes[12] = {host::VK_LEFT, host::VK_RIGHT, host::VK_UP, host::VK_DOWN,
                                                 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    // Entries 0 to 3 are left, right, up and down, and 4 to 11 are the buttons; UpdateConfig
    // relies on this order. Device 8 means the keyboard, smaller numbers a joystick.
    for (int i = 0; i < 12; ++i) config->Entries[i] = KeyConfigEntry{8, kCodes[i], 0};
    config->nEntryCount = 12;
    config->nJoyCount = 1;
    config->bUse = 0;
}

// Keypad notation: 8 is up and 7 up-left, so up adds 3 and down takes 3 off.
void ValidateKeyConfig(cKeyConfig* config) {
    // Only the joystick count is checked: a negative one becomes 0, one that is too large becomes
    // kMaxJoysticks.
    if (config->nJoyCount >= 0 && config->nJoyCount <= kMaxJoysticks) return;
    Log("KeyConfig.dat: joystick count %d is out of range; %d is used", config->nJoyCount,
        config->nJoyCount < 0 ? 0 : kMaxJoysticks);
    config->nJoyCount = config->nJoyCount < 0 ? 0 : kMaxJoysticks;
}

// Left wins over right and up over down. Left with up gives 5 - 1 + 3 = 7, right with down gives 5
// + 1 - 3 = 3.
std::int32_t GetDirNumber(std::uint16_t direction) {
    std::int32_t number = 5;
    if (direction & DIR_LEFT) number -= 1;
    else if (direction & DIR_RIGHT) number += 1;
    if (direction & DIR_UP) number += 3;
    else if (direction & DIR_DOWN) number -= 3;
    return number;
}

// Here opposite directions cancel out: left with right gives 5, where GetDirNumber gives 4.
std::int32_t GetHeldDirNumber(std::uint16_t direction) {
    std::int32_t number = 5;
    if (direction & DIR_LEFT) number -= 1;
    if (direction & DIR_RIGHT) number += 1;
    if (direction & DIR_UP) number += 3;
    if (direction & DIR_DOWN) number -= 3;
    return number;
}

cInput::cInput() {
    for (auto& log : m_DirLog) log.assign(32, KeyLogPair{});
    for (auto& log : m_ButtonLog) log.assign(32, KeyLogPair{});
}

// Bit 1 of sources takes the joystick and bit 2 the keyboard, so 3 takes both. The joystick is
// tried first and the keyboard fills in what it left empty.
std::int32_t cInput::Update(std::int32_t joystick, std::uint32_t sources, std::uint32_t retryFrames) {
    if (g_KeyConfig.bUse) return 0;
    bool joyDirection = false, joyButtons = false;
    if (m_nJoyState == 0 && m_nJoyRetry > 0) {
        // An absent joystick is not polled on every frame. With 60 retry frames a failed read sets
        // 120, the next 120 calls count down, and the one after that tries again.
        --m_nJoyRetry;
    } else {
        host::JoyPosition joy;
        if (!host::ReadJoystick(joystick, &joy)) {
            m_nJoyState = 0;
            m_nJoyRetry = static_cast<std::int32_t>(retryFrames * 2);
        } else {
            m_nJoyState = 1;
            if (sources & 1) {
                m_nDirNumber = 5;
                m_wDir = 0;
                // Both limits lie 10000 from the ends of a 0 to 65535 axis; everything between
                // counts as centred.
                if (joy.x <= 10000) {
                    m_wDir |= DIR_LEFT;
                    m_nDirNumber = 4;
                } else if (joy.x >= 55535) {
                    m_wDir |= DIR_RIGHT;
                    m_nDirNumber = 6;
                }
                if (joy.y <= 10000) {
                    m_wDir |= DIR_UP;
                    // Added to the result of the x axis: left gave 4, so left with up gives 7.
                    m_nDirNumber += 3;
                } else if (joy.y >= 55535) {
                    m_wDir |= DIR_DOWN;
                    m_nDirNumber -= 3;
                }
                joyDirection = m_nDirNumber != 5;
                m_wButton = 0;
                for (int n = 0; n < 8; ++n)
                    if (m_JoyButtons[n] & joy.buttons) m_wButton |= static_cast<std::uint16_t>(1u << n);
                joyButtons = m_wButton != 0;
            }
        }
    }
    if (sources & 2) {
        // Direction and buttons are decided apart: a stick pushed left hides the arrow keys, yet
        // the keyboard's buttons still count if no joystick button is down.
        if (!joyDirection) {
            m_nDirNumber = 5;
            m_wDir = 0;
            // Opposite keys held together leave both bits in m_wDir, while the number returns to
            // 5.
            if (host::KeyHeld(host::VK_LEFT)) { m_wDir |= DIR_LEFT; m_nDirNumber -= 1; }
            if (host::KeyHeld(host::VK_RIGHT)) { m_wDir |= DIR_RIGHT; m_nDirNumber += 1; }
            if (host::KeyHeld(host::VK_UP)) { m_wDir |= DIR_UP; m_nDirNumber += 3; }
            if (host::KeyHeld(host::VK_DOWN)) { m_wDir |= DIR_DOWN; m_nDirNumber -= 3; }
        }
        if (!joyButtons) {
            m_wButton = 0;
            static constexpr char kKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
            for (int n = 0; n < 8; ++n)
                if (host::KeyHeld(kKeys[n])) m_wButton |= static_cast<std::uint16_t>(1u << n);
        }
    }
    return 1;
}

// The four axis codes lie above the eight low bits that SetJoyButtons gives to buttons, so one
// code field can hold either kind.
bool cInput::IsJoyAxis(std::uint32_t x, std::uint32_t y, std::uint32_t code) {
    switch (code) {
        case 256: return x <= 10000;
        case 512: return x >= 55535;
        case 1024: return y <= 10000;
        case 2048: return y >= 55535;
        default: return false;
    }
}

std::int32_t cInput::UpdateConfig(std::int32_t, std::uint32_t retryFrames) {
    if (!g_KeyConfig.bUse) return 0;
    host::JoyPosition joys[kMaxJoysticks];
    bool read[kMaxJoysticks]{};
    const int joyCount = std::clamp(g_KeyConfig.nJoyCount, 0, kMaxJoysticks);
    for (int j = 0; j < joyCount; ++j) {
        // The retry rule of Update, kept for each joystick: one that answers is read on every
        // call, an absent one only after its wait.
        if (m_JoyStates[j] == 1 || m_JoyRetries[j] < 1) {
            read[j] = host::ReadJoystick(j, &joys[j]);
            if (read[j]) {
                m_JoyStates[j] = 1;
            } else {
                m_JoyStates[j] = 0;
                m_JoyRetries[j] = static_cast<std::int32_t>(retryFrames * 2);
            }
        } else {
            --m_JoyRetries[j];
        }
    }
    m_nDirNumber = 5;
    m_wDir = 0;
    m_wButton = 0;
    const auto held = [&](int entry) {
        const KeyConfigEntry& e = g_KeyConfig.Entries[entry];
        if (e.nDevice == 8) return host::KeyHeld(e.nCode);
        // Must come before joys is indexed. An entry for a joystick that is not counted, or was
        // not read on this call, is simply not held.
        if (e.nDevice < 0 || e.nDevice >= joyCount || !read[e.nDevice]) return false;
        const host::JoyPosition& joy = joys[e.nDevice];
        // Axis codes work only for the four direction entries; a button entry is compared with the
        // button bits alone.
        if (entry < 4 && IsJoyAxis(joy.x, joy.y, e.nCode)) return true;
        return (e.nCode & joy.buttons) != 0;
    };
    // Left wins over right and up over down, so the word and the number agree here, unlike with
    // opposite keys in Update.
    if (held(0)) { m_wDir |= DIR_LEFT; m_nDirNumber -= 1; }
    else if (held(1)) { m_wDir |= DIR_RIGHT; m_nDirNumber += 1; }
    if (held(2)) { m_wDir |= DIR_UP; m_nDirNumber += 3; }
    else if (held(3)) { m_wDir |= DIR_DOWN; m_nDirNumber -= 3; }
    for (int n = 0; n < 8; ++n)
        if (held(4 + n)) m_wButton |= static_cast<std::uint16_t>(1u << n);
    return 1;
}

void cInput::SetJoyButtons() {
    for (int n = 0; n < 8; ++n) m_JoyButtons[n] = static_cast<std::uint16_t>(1u << n);
}

void cInput::SetRepeat(std::uint32_t delay, std::uint32_t interval) {
    m_nRepeatDelay = delay;
    m_nRepeatInterval = interval;
}

// Call it once per poll. m_wPrevDir takes in four direction bits each time: the lowest four are
// this frame, the next four the frame before.
void cInput::Repeat() {
    m_wPrevDir = static_cast<std::uint16_t>((m_wPrevDir << 4) | (m_wDir & 0xF));
    const auto filter = [&](std::uint16_t bits, std::uint32_t& counter) {
        // Each axis is compared alone, so pressing up while holding left does not restart the left
        // repeat. Changing from left to right does.
        const std::uint16_t now = m_wPrevDir & bits, before = (m_wPrevDir >> 4) & bits;
        if (now != before) {
            counter = 0;
            return;
        }
        ++counter;
        // An interval of 0 lets only the first frame through, and testing it first keeps the
        // remainder from dividing by zero. Only m_wDir is thinned; m_nDirNumber still shows the
        // held direction.
        if (counter < m_nRepeatDelay || m_nRepeatInterval == 0 || counter % m_nRepeatInterval != 0)
            m_wDir &= static_cast<std::uint16_t>(~bits);
    };
    filter(DIR_LEFT | DIR_RIGHT, m_nRepeatX);
    filter(DIR_UP | DIR_DOWN, m_nRepeatY);
}

// Lets a press through for one frame. The first frame with a masked button down passes the whole
// word and sets the lock; after that the masked buttons are removed until all of them are up, so a
// second button pressed meanwhile gives nothing. Buttons outside the mask are untouched, and a
// mask of 0 means all eight.
void cInput::TriggerButtons(std::uint32_t mask) {
    if (mask == 0) mask = 0xFF;
    const std::uint16_t cameIn = m_wButton;
    for (int n = 0; n < 8; ++n) {
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << n);
        if (!(mask & bit)) continue;
        if (m_bTriggerLock == 1 && (m_wButton & bit)) m_wButton &= static_cast<std::uint16_t>(~bit);
        if ((m_wButton & bit) && m_bTriggerLock == 0) {
            m_bTriggerLock = 1;
            return;
        }
    }
    // Tests the word as it came in, since the loop has already removed the held buttons; testing
    // m_wButton would open the lock while they are still down.
    if ((cameIn & mask) == 0)
        m_bTriggerLock = 0;
    else
        m_wButton &= static_cast<std::uint16_t>(~mask);
}

void cInput::ClearDir() {
    m_wDir = 0;
    m_nDirNumber = 5;
}

void cInput::ClearButtons() { m_wButton = 0; }

void cInput::ClearHistory() {
    for (auto& run : m_DirHistory) run = InputRun{};
    for (auto& run : m_ButtonHistory) run = InputRun{};
    m_nDirHistoryIndex = 0;
    m_nButtonHistoryIndex = 0;
}

// Stores runs, not frames: an unchanged word lengthens the newest run, a new word starts one of
// length 1 in the next place of the ring and overwrites the oldest.
void cInput::RecordHistory() {
    const auto record = [](InputRun (&ring)[32], std::int32_t& index, std::uint16_t word) {
        InputRun& newest = ring[index];
        if (newest.wWord == word) {
            if (newest.nFrames < kCountLimit) ++newest.nFrames;
            return;
        }
        index = (index + 1) % 32;
        ring[index] = InputRun{word, 1};
    };
    record(m_DirHistory, m_nDirHistoryIndex, m_wDir);
    record(m_ButtonHistory, m_nButtonHistoryIndex, m_wButton);
}

// Ring 0 is the directions, any other value the buttons; 0 frames back is the newest record. With
// a newest run of 3 frames and one of 5 before it, 4 frames back gives k = 5, then 5 - 3 = 2,
// which falls in the older run.
std::uint16_t cInput::GetHistory(std::int32_t ring, std::int32_t framesBack) const {
    const InputRun* runs = ring == 0 ? m_DirHistory : m_ButtonHistory;
    std::int32_t index = ring == 0 ? m_nDirHistoryIndex : m_nButtonHistoryIndex;
    // Kept in 64 bits so that adding 1 to the largest framesBack does not overflow.
    std::int64_t k = static_cast<std::int64_t>(framesBack) + 1;
    // Thirty-two runs at most: a time before all of them gives the oldest.
    for (int step = 0; step < 31 && runs[index].nFrames < k; ++step) {
        k -= runs[index].nFrames;
        // Adding 31 modulo 32 is one step back without going negative: 0 becomes 31.
        index = (index + 31) % 32;
    }
    return runs[index].wWord;
}

// The newest pair is at the front. A change between pressed and released inserts a pair and drops
// the last, so the length stays the same.
void cInput::AddKeyLog(cVector<KeyLogPair>& log, std::uint16_t word, std::uint16_t code, bool anyBit) {
    const std::int32_t pressed = anyBit ? ((word & code) != 0) : (word == code);
    if (log.empty()) log.assign(32, KeyLogPair{});
    KeyLogPair& newest = VecAt(log, 0);
    if (pressed != newest.bPressed) {
        log.insert(log.begin(), KeyLogPair{pressed, 1});
        log.pop_back();
    } else if (newest.nFrames < static_cast<std::int32_t>(kCountLimit)) {
        ++newest.nFrames;
    }
}

void cInput::UpdateKeyLog() {
    // Exact matching makes the lists exclusive: with word 5 list 5 is pressed, but lists 1 and 3,
    // codes 1 and 4, are not. List 0 is pressed while no direction is held.
    for (int list = 0; list < 10; ++list) AddKeyLog(m_DirLog[list], m_wDir, kDirLogCodes[list], list == 9);
    AddKeyLog(m_ButtonLog[0], m_wButton, 0, false);
    // List n follows button bit n - 1, whatever else is held: list 3 tests 1 << 2 = 4. List 0
    // above is pressed while no button is.
    for (int n = 1; n <= 8; ++n) AddKeyLog(m_ButtonLog[n], m_wButton, static_cast<std::uint16_t>(1u << (n - 1)), true);
}

// Nothing of the old logs is kept: each becomes 32 blank pairs, as after construction.
void cInput::TrimKeyLog() {
    for (auto& log : m_DirLog) log.assign(32, KeyLogPair{});
    for (auto& log : m_ButtonLog) log.assign(32, KeyLogPair{});
}
