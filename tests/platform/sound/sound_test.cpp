/*
 * Checks the DS_ functions and PlayCursorSe against a mixer that advances only when a test pulls
 * frames from it. Sounds are created or loaded into SoundEntry rings, played, and then judged by
 * the mixed samples, the buffer positions and the ring's next index. The device, g_pSoundTable,
 * g_SoundTable and g_pfnPlaySE are global, so state set by one test has to be undone before the
 * next.
 */
#include "platform/sound/sound.h"

#include <gtest/gtest.h>

#include "host/audio/mixer.h"
#include "support/audio_fixtures.h"
#include "support/audio_test_util.h"
#include "support/files.h"

namespace {

// Gives each test an open device, one playable file and one in a compressed format. A sample of
// 8192 out of 32768 mixes as 0.25, so the output level divided by 0.25 is the number of voices at
// full volume.
class SoundEffects : public audiotest::ManualMixerTest {
protected:
    void SetUp() override {
        ManualMixerTest::SetUp();
        // 100 frames of a constant level, so that the mix tells who sounds.
        testfiles::Write("se/Flat.wav", audiofix::Wave(1, kRate, 16, std::vector<int>(100, 8192)));
        testfiles::Write("se/Adpcm.wav", audiofix::Riff(audiofix::Chunk("fmt ", audiofix::FmtData(0x11, 1, kRate, 4)) +
                                                         audiofix::Chunk("data", std::string(64, '\0'))));
        ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    }
    void TearDown() override {
        // Some tests have already released the device themselves, so DS_Release has to bear being
        // called again. It runs while the table that g_pSoundTable may point to is still filled.
        DS_Release();
        table.clear();
        ManualMixerTest::TearDown();
    }
    // Dereferences lpDS, so it must not be called after DS_Release.
    host::audio::Mixer& Mixer() { return *lpDS->GetMixer(); }

    cVector<SoundEntry> table;
};

TEST_F(SoundEffects, InitRecordsThePrimaryFormatAndChangesNothingElse) {
    ASSERT_TRUE(lpDSPrimary);
    // The derived fields follow from the request: 1 channel of 8 bits makes blocks of 1 byte, and
    // 22050 of them a second.
    const auto format = lpDSPrimary->Format();
    EXPECT_EQ(format.samplesPerSec, 22050u);
    EXPECT_EQ(format.bitsPerSample, 8);
    EXPECT_EQ(format.blockAlign, 1);
    EXPECT_EQ(format.avgBytesPerSec, 22050u);
    EXPECT_EQ(Mixer().Rate(), kRate);
}

TEST_F(SoundEffects, ARingOfThreePlayedFourTimesRestartsTheFirst) {
    SoundEntry entry;
    ASSERT_TRUE(DS_CreateSound(entry, "se\\Flat.wav", 3, 0));
    EXPECT_EQ(entry.nBufferCount, 3);
    EXPECT_EQ(entry.szName, "se\\Flat.wav");
    // The starts are 10 frames apart, so with the single frame pulled afterwards the buffers have
    // played 31, 21 and 11 frames. Positions count bytes, 2 to a frame in this mono 16-bit file.
    for (int i = 0; i < 3; ++i) {
        DS_Play(entry, 0);
        Pull(Mixer(), 10);
    }
    // Three voices at once.
    EXPECT_FLOAT_EQ(Pull(Mixer(), 1)[0], 0.75f);
    DS_Play(entry, 0);  // the fourth play cuts the first and restarts it
    EXPECT_EQ(entry.lpBuffers[0]->GetCurrentPosition(), 0u);
    EXPECT_EQ(entry.lpBuffers[1]->GetCurrentPosition(), 21u * 2);
    EXPECT_EQ(entry.lpBuffers[2]->GetCurrentPosition(), 11u * 2);
    EXPECT_EQ(entry.nNext, 1);
    // Buffers 1 and 2 have 79 and 89 frames left and the restarted one has 100. At frame 90 only
    // buffer 0 still sounds; the index is doubled because the output is stereo.
    const auto out = Pull(Mixer(), 200);
    EXPECT_EQ(audiotest::SoundingFrames(out), 100u);  // buffer 0 from its start
    EXPECT_FLOAT_EQ(out[2 * 90], 0.25f);              // the other two have ended
    DS_ReleaseSound(entry);
    EXPECT_TRUE(entry.lpBuffers.empty());
}

TEST_F(SoundEffects, VolumesAreClampedAndReturned) {
    SoundEntry entry;
    ASSERT_TRUE(DS_CreateSound(entry, "se\\Flat.wav", 2, -600));
    EXPECT_EQ(DS_GetVolume(entry, 0), -600);
    EXPECT_EQ(DS_GetVolume(entry, 1), -600);
    struct Case {
        std::int32_t volume, add, expected;
    };
    // The order matters, because an add of 1 applies the volume to what the case before left. The
    // first goes from -600 to -12000 and is held at -10000; later -150 - 300 gives -450, + 400
    // gives -50, and + 100 would be 50 but stops at 0.
    const Case cases[] = {{-11400, 1, -10000}, {50, 0, 0}, {-150, 1, -150}, {-300, 1, -450}, {400, 1, -50},
                          {100, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(DS_SetVolume(entry, 0, c.volume, c.add), c.expected) << c.volume;
    EXPECT_EQ(DS_GetVolume(entry, 0), 0);
    EXPECT_EQ(DS_SetVolume(entry, 5, -100, 0), 0);  // no such buffer
    EXPECT_EQ(DS_GetVolume(entry, -1), 0);
    DS_SetVolume(entry, 0, -600, 0);
    DS_Play(entry, 0);
    // Volumes are hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20), about 0.501.
    EXPECT_NEAR(Pull(Mixer(), 1)[0], 0.25 * std::pow(10.0, -0.3), 1e-6);
}

TEST_F(SoundEffects, LoadSoundsLoadsOnlyWhatIsNewAndLeavesBadFilesSilent) {
    cVector<SoundDef> defs(2);
    defs[0] = {"se\\Flat.wav", 1, 0, 1};
    defs[1] = {"se\\Adpcm.wav", 1, 0, 1};  // compressed: never loaded
    table.resize(2);
    // The result is 1 although the second file can't be loaded. That entry still gets its ring,
    // with a null buffer in it.
    EXPECT_EQ(DS_LoadSounds(table, defs, -300), 1);
    EXPECT_EQ(g_pSoundTable, &table);
    EXPECT_EQ(DS_GetVolume(table[0], 0), -300);  // the common volume wins
    // Kept to show that the second load leaves an entry that is already filled alone instead of
    // building it again.
    const auto* first = table[0].lpBuffers[0].get();
    EXPECT_EQ(table[1].lpBuffers.size(), 1u);
    EXPECT_EQ(table[1].lpBuffers[0], nullptr);
    DS_Play(table[1], 0);  // silent, and no harm
    EXPECT_EQ(audiotest::Peak(Pull(Mixer(), 10)), 0.0f);

    defs.push_back({"se\\Flat.wav", 0, -1200, 1});  // a count below 1 makes one buffer
    table.resize(3);
    // With a common volume of 0 the definition's own volume applies, here -1200.
    DS_LoadSounds(table, defs, 0);
    EXPECT_EQ(table[0].lpBuffers[0].get(), first);
    EXPECT_EQ(table[2].nBufferCount, 1);
    EXPECT_EQ(DS_GetVolume(table[2], 0), -1200);
    DS_Play(table[2], 0);
    DS_Play(table[2], 0);
    EXPECT_EQ(table[2].nNext, 0);
}

TEST_F(SoundEffects, EveryFunctionIsANoOpWithoutTheDevice) {
    DS_Release();
    ASSERT_FALSE(lpDS);
    SoundEntry entry;
    // Without a device this still reports success, but no buffers are made.
    EXPECT_TRUE(DS_CreateSound(entry, "se\\Flat.wav", 2, -100));
    EXPECT_TRUE(entry.lpBuffers.empty());
    DS_Play(entry, 0);
    EXPECT_EQ(DS_SetVolume(entry, 0, -100, 0), 0);
    EXPECT_EQ(DS_GetVolume(entry, 0), 0);
    cVector<SoundDef> defs(1);
    defs[0] = {"se\\Flat.wav", 1, 0, 1};
    table.resize(1);
    EXPECT_EQ(DS_LoadSounds(table, defs, 0), 1);
    EXPECT_TRUE(table[0].lpBuffers.empty());
    DS_Release();
}

TEST_F(SoundEffects, CursorSoundsFollowTheAxes) {
    cVector<SoundDef> defs(1);
    defs[0] = {"se\\Flat.wav", 3, 0, 1};
    // PlayCursorSe plays from the global table, not from the fixture's, so this test fills that
    // one and has to clear it itself.
    g_SoundTable.resize(1);
    DS_LoadSounds(g_SoundTable, defs, 0);
    struct Case {
        std::uint32_t input;
        std::int32_t axes;
        std::int32_t plays;
    };
    // Input bits 1 and 2 count under axes bit 1, and input bits 4 and 8 under axes bit 2. With
    // both axes, 1 | 4 plays twice.
    const Case cases[] = {{1, 1, 1}, {4, 1, 0}, {8, 2, 1}, {2, 2, 0}, {1 | 4, 3, 2}, {0, 3, 0}};
    for (const Case& c : cases) {
        const std::int32_t before = g_SoundTable[0].nNext;
        PlayCursorSe(c.input, c.axes, 0);
        // The index wraps in the ring of three, so 3 is added before the remainder: from 2 to 1
        // gives (1 - 2 + 3) % 3 = 2 plays.
        EXPECT_EQ((g_SoundTable[0].nNext - before + 3) % 3, c.plays) << c.input << " " << c.axes;
    }
    // With the main window's sender set, the request goes to it.
    static int sent = -1;
    g_pfnPlaySE.store([](std::int32_t n) { sent = n; });
    PlayCursorSe(2, 1, 0);
    EXPECT_EQ(sent, 0);
    // The pointer outlives the test; left set, it would take the requests of later ones.
    g_pfnPlaySE.store(nullptr);
    DS_Release();
    g_SoundTable.clear();
}

}  // namespace
