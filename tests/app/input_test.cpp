/*
 * Drives cInput and the key config with simulated key states and checks the direction word, keypad
 * number, button bits, history and key logs that come out. Held keys and g_KeyConfig live outside
 * the fixture, so SetUp puts both back before each test and TearDown lets go of the keys. Menu
 * tests go through MenuFrame, which filters the words after reading them. Tests of the raw mapping
 * call Update alone, and the history and log tests write m_wDir or m_wButton themselves.
 */
#include "app/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/window/input.h"
#include "support/files.h"

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        host::ReleaseAllKeys();
        // One test below changes the global config, and without this reset its entries would carry
        // over into the next test.
        SetDefaultKeyConfig(&g_KeyConfig);
        input.SetRepeat(18, 6);
        input.SetJoyButtons();
    }
    void TearDown() override { host::ReleaseAllKeys(); }
    // One menu frame: read the keys, then the menu filters.
    void MenuFrame() {
        // Update has to come first: it builds the words anew from the held keys, and the two
        // filters then cut them down in place.
        input.Update(0, 3, 60);
        input.Repeat();
        input.TriggerButtons(3);
    }
    cInput input;
};

TEST_F(Input, AHeldDirectionRepeatsAfterTheDelayThenEveryInterval) {
    host::SetKeyHeld(host::VK_RIGHT, true);
    std::vector<int> passed;
    for (int frame = 0; frame < 40; ++frame) {
        MenuFrame();
        if (input.m_wDir & DIR_RIGHT) passed.push_back(frame);
    }
    // The press passes at once on frame 0, again after the delay of 18, then every 6 frames. The
    // next would be 42, past the 40 frames run.
    EXPECT_EQ(passed, (std::vector<int>{0, 18, 24, 30, 36}));
}

TEST_F(Input, OppositeDirectionsAndTheKeypadNumber) {
    struct Case {
        std::vector<int> keys;
        std::uint16_t dir;
        std::int32_t number;
    };
    const Case cases[] = {
        {{host::VK_LEFT, host::VK_RIGHT}, DIR_LEFT | DIR_RIGHT, 5},
        {{host::VK_UP, host::VK_LEFT}, DIR_UP | DIR_LEFT, 7},
        {{host::VK_DOWN, host::VK_RIGHT}, DIR_DOWN | DIR_RIGHT, 3},
        {{host::VK_UP}, DIR_UP, 8},
        {{}, 0, 5},
    };
    for (const Case& c : cases) {
        // Keys stay held until released, so without this the last case's keys would add their bits
        // to this one.
        host::ReleaseAllKeys();
        for (int key : c.keys) host::SetKeyHeld(key, true);
        input.Update(0, 3, 60);
        EXPECT_EQ(input.m_wDir, c.dir);
        EXPECT_EQ(input.m_nDirNumber, c.number);
        // A playback gives the number the keyboard gave for the word.
        EXPECT_EQ(GetHeldDirNumber(c.dir), c.number);
    }
    // Left wins over right and up over down for the number of a word.
    EXPECT_EQ(GetDirNumber(DIR_LEFT | DIR_RIGHT), 4);
    // GetHeldDirNumber gives 5 for left and right together where GetDirNumber gives 4, so the two
    // cannot stand in for each other.
    EXPECT_EQ(GetDirNumber(DIR_UP | DIR_DOWN), 8);
    EXPECT_EQ(GetDirNumber(DIR_UP | DIR_LEFT), 7);
}

TEST_F(Input, DecideAndCancelPassOnceUntilAllAreLetGo) {
    // Sets both keys on each call, so one call is one whole menu frame with exactly that state.
    // Decide is bit 0, cancel bit 1.
    const auto press = [&](bool z, bool x) {
        host::SetKeyHeld('Z', z);
        host::SetKeyHeld('X', x);
        MenuFrame();
        return input.m_wButton & 3;
    };
    EXPECT_EQ(press(true, false), 1);
    EXPECT_EQ(press(true, false), 0);
    EXPECT_EQ(press(true, true), 0) << "cancel while decide is held does nothing";
    // Letting go of decide alone does not free cancel. It takes a frame with neither key held, the
    // next one, before cancel passes as 2.
    EXPECT_EQ(press(false, true), 0);
    EXPECT_EQ(press(false, false), 0);
    EXPECT_EQ(press(false, true), 2);
}

TEST_F(Input, KeyboardButtonsMapZXCVASDF) {
    // The order is the bit order: Z is bit 0 and gives 1, F is bit 7 and gives 128.
    const char keys[] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (int n = 0; n < 8; ++n) {
        host::ReleaseAllKeys();
        host::SetKeyHeld(keys[n], true);
        input.Update(0, 3, 60);
        EXPECT_EQ(input.m_wButton, 1u << n);
    }
}

TEST_F(Input, HistoryRingsRunLengthCodeTheWords) {
    input.ClearHistory();
    // Three runs: 1 twice, 2 three times, 4 once. Counting back from the newest frame, 0 is the 4,
    // 1 to 3 are the 2s, and 4 and 5 are the 1s.
    const std::uint16_t words[] = {1, 1, 2, 2, 2, 4};
    for (std::uint16_t w : words) {
        input.m_wDir = w;
        input.RecordHistory();
    }
    EXPECT_EQ(input.GetHistory(0, 0), 4);
    EXPECT_EQ(input.GetHistory(0, 1), 2);
    EXPECT_EQ(input.GetHistory(0, 3), 2);
    EXPECT_EQ(input.GetHistory(0, 4), 1);
    // Beyond all 32 runs: the oldest run's word.
    input.ClearHistory();
    // Forty different words make forty runs of one frame. The ring keeps the last 32, words 9 to
    // 40, so the oldest left is 9.
    for (std::uint16_t i = 1; i <= 40; ++i) {
        input.m_wDir = i;
        input.RecordHistory();
    }
    EXPECT_EQ(input.GetHistory(0, 1000), 40 - 31);
}

TEST_F(Input, KeyLogsStartZeroAndInsertOnChange) {
    input.TrimKeyLog();
    for (const auto& log : input.m_DirLog) ASSERT_EQ(log.size(), 32u);
    input.m_wDir = DIR_LEFT;
    input.m_wButton = 0;
    input.UpdateKeyLog();
    EXPECT_EQ(input.m_DirLog[1][0].bPressed, 1);
    EXPECT_EQ(input.m_DirLog[1][0].nFrames, 1);
    EXPECT_EQ(input.m_DirLog[1].size(), 32u);
    EXPECT_EQ(input.m_DirLog[9][0].bPressed, 1) << "any direction";
    EXPECT_EQ(input.m_DirLog[0][0].nFrames, 1) << "neutral was not pressed: the zero pair counts on";
    // No button is down, and that state has its own log in slot 0, which counts as pressed.
    EXPECT_EQ(input.m_ButtonLog[0][0].bPressed, 1);
    // The same words again insert nothing: the front entry just counts one more frame.
    input.UpdateKeyLog();
    EXPECT_EQ(input.m_DirLog[1][0].nFrames, 2);
}

TEST_F(Input, KeyConfigFileAndDefaults) {
    cKeyConfig config{};
    EXPECT_EQ(LoadKeyConfig("user_data\\KeyConfig.dat", &config), 0);
    SetDefaultKeyConfig(&config);
    EXPECT_EQ(config.Entries[4].nCode, 'Z');
    EXPECT_EQ(config.nJoyCount, 1);
    // A short file fills only the start of the record.
    std::string bytes(8, '\0');
    bytes[0] = 2;  // joystick 2
    bytes[4] = 0x00;
    // The code is read low byte first: 0x00 + 0x02 * 256 = 512.
    bytes[5] = 0x02;  // stick right
    testfiles::Write("user_data/KeyConfig.dat", bytes);
    EXPECT_EQ(LoadKeyConfig("user_data\\KeyConfig.dat", &config), 1);
    EXPECT_EQ(config.Entries[0].nDevice, 2);
    EXPECT_EQ(config.Entries[0].nCode, 512);
    EXPECT_EQ(config.Entries[1].nDevice, 8) << "past the file's end the record keeps its values";
    EXPECT_EQ(config.nEntryCount, 12);
}

TEST_F(Input, ConfiguredKeysAndAbsentJoysticks) {
    g_KeyConfig.bUse = 1;
    g_KeyConfig.Entries[4] = KeyConfigEntry{8, 'Q', 0};
    g_KeyConfig.Entries[5] = KeyConfigEntry{0, 1, 0};  // joystick 0 button 1: no joystick here
    host::SetKeyHeld('Q', true);
    host::SetKeyHeld(host::VK_RIGHT, true);
    // With bUse set, Update reports 0 and UpdateConfig does the reading.
    EXPECT_EQ(input.Update(0, 3, 60), 0) << "the fixed keys are not read";
    EXPECT_EQ(input.UpdateConfig(1, 60), 1);
    EXPECT_EQ(input.m_wButton, 1);
    EXPECT_EQ(input.m_wDir, DIR_RIGHT);
    EXPECT_EQ(input.m_JoyRetries[0], 120);
    // Code 256 still matches at 10000 but no longer at 10001. Code 2048 matches at 55535, which is
    // as far from the other end, 65535 - 10000.
    EXPECT_TRUE(cInput::IsJoyAxis(10000, 32768, 256));
    EXPECT_FALSE(cInput::IsJoyAxis(10001, 32768, 256));
    EXPECT_TRUE(cInput::IsJoyAxis(32768, 55535, 2048));
    EXPECT_FALSE(cInput::IsJoyAxis(0, 0, 3));
}

}  // namespace
