/*
 * Loads Ogg files into a music player and checks what it feeds into a manually pulled mixer. The
 * fixture writes a half-second tone and holds the mixer; tests load a file, set the loop count,
 * play and then pull frames. Output is interleaved stereo, so the bounds given to Peak are sample
 * indexes, twice the frame number. A last test finds the player's factory by name through the
 * library calls.
 */
#include "host/audio/vox.h"

#include <gtest/gtest.h>

#include "host/audio/mixer.h"
#include "support/audio_fixtures.h"
#include "support/audio_test_util.h"
#include "support/files.h"

namespace {

using host::audio::IVox;

// Zero crossings of the left channel between two frames.
int Crossings(const std::vector<float>& out, std::size_t from, std::size_t to) {
    int count = 0;
    // Starts one past the first frame because each step looks back at the frame before. An exact
    // zero counts as positive, so a wave that only touches zero from above adds nothing.
    for (std::size_t i = from + 1; i < to; ++i)
        if ((out[2 * (i - 1)] < 0) != (out[2 * i] < 0)) ++count;
    return count;
}

class VoxTest : public audiotest::ManualMixerTest {
protected:
    void SetUp() override {
        ManualMixerTest::SetUp();
        // Half a second of 441 Hz, written as the game names its music.
        testfiles::Write("bgm/Tune.ogg",
                         audiofix::EncodeOgg(audiofix::Sine(kRate / 2, kRate, 441.0, 0.5f), 1, kRate));
        // Acquire hands out one shared mixer, so pulling from this one yields what the player
        // renders.
        mixer = host::audio::Mixer::Acquire();
        vox = host::audio::CreateVox();
    }
    void TearDown() override {
        // The player is a raw pointer given up through Release, while the mixer member is still
        // held.
        vox->Release();
        ManualMixerTest::TearDown();
    }
    std::shared_ptr<host::audio::Mixer> mixer;
    IVox* vox = nullptr;
};

TEST_F(VoxTest, PlaysTheToneOnceWithLoopCountZero) {
    ASSERT_TRUE(vox->Load("BGM\\tune.ogg"));  // resolved without regard to case
    vox->SetLoop(0);
    vox->Play();
    const auto out = Pull(*mixer, kRate);
    const std::size_t half = kRate / 2;
    EXPECT_GT(audiotest::Peak(out, 0, half), 0.4f);
    // 441 Hz over the middle 0.4 s: about 353 crossings.
    EXPECT_NEAR(Crossings(out, kRate / 20, half - kRate / 20), 353, 6);
    // Silence is required only from 64 frames past the nominal end, which leaves room for a short
    // tail.
    EXPECT_EQ(audiotest::Peak(out, 2 * (half + 64)), 0.0f);
}

TEST_F(VoxTest, EndlessLoopGoesPastTheEndAndStopSilences) {
    ASSERT_TRUE(vox->Load("bgm\\Tune.ogg"));
    vox->SetLoop(host::audio::kVoxLoopEndless);
    vox->Play();
    const auto out = Pull(*mixer, 2 * kRate);
    // The pull covers four passes of the tune. Even quarters begin right at a seam between passes,
    // so a gap of 200 frames there would fail.
    for (int quarter = 1; quarter < 8; ++quarter)
        EXPECT_GT(audiotest::Peak(out, 2 * (quarter * kRate / 4), 2 * (quarter * kRate / 4 + 200)), 0.3f)
            << quarter;
    vox->Stop();
    EXPECT_EQ(audiotest::Peak(Pull(*mixer, 1000)), 0.0f);
    // Play after a stop starts from the beginning.
    vox->Play();
    const auto again = Pull(*mixer, 100);
    // The sine begins at zero, while inside the tone samples reach about 0.5.
    EXPECT_LT(std::fabs(again[0]), 0.05f);
}

TEST_F(VoxTest, LoopCountOneRepeatsOnce) {
    ASSERT_TRUE(vox->Load("bgm\\Tune.ogg"));
    vox->SetLoop(1);
    vox->Play();
    const auto out = Pull(*mixer, 2 * kRate);
    // A count of 1 means two passes: three quarters of a second lies in the second one, and after
    // a full second there is silence.
    EXPECT_GT(audiotest::Peak(out, 2 * (kRate * 3 / 4), 2 * (kRate * 3 / 4 + 200)), 0.3f);
    EXPECT_EQ(audiotest::Peak(out, 2 * (kRate + 64)), 0.0f);
}

TEST_F(VoxTest, FailedLoadsReturnAtOnceAndCloseIsAlwaysAllowed) {
    vox->Close();
    testfiles::Write("bgm/Noise.ogg", std::string(4096, 'x'));
    // Thirty bytes cut a real stream off inside its first page, whereas the noise file is not Ogg
    // at all.
    testfiles::Write("bgm/Short.ogg", audiofix::EncodeOgg(audiofix::Sine(1000, kRate, 441.0, 0.5f), 1, kRate).substr(0, 30));
    EXPECT_FALSE(vox->Load("bgm\\Missing.ogg"));
    EXPECT_FALSE(vox->Load("bgm\\Noise.ogg"));
    EXPECT_FALSE(vox->Load("bgm\\Short.ogg"));
    EXPECT_FALSE(vox->Load(""));
    vox->Play();  // nothing loaded: nothing plays
    EXPECT_EQ(audiotest::Peak(Pull(*mixer, 500)), 0.0f);
    ASSERT_TRUE(vox->Load("bgm\\Tune.ogg"));
    // Closing a loaded player unloads the tune, a second close does nothing more, and Play is then
    // silent.
    vox->Close();
    vox->Close();
    vox->Play();
    EXPECT_EQ(audiotest::Peak(Pull(*mixer, 500)), 0.0f);
}

// The mixer resamples from 8,000 to 192,000 Hz; a stream claiming another
// rate is refused at load. At the top of the range a looping stream of a few
// frames still plays, each render decoding only what it needs.
TEST_F(VoxTest, RatesTheMixerCannotResampleAreRefused) {
    const auto tone = audiofix::Sine(kRate / 10, kRate, 441.0, 0.5f);
    // Both limits are inclusive, so the cases sit on each limit and one step outside it.
    const std::pair<std::uint32_t, bool> cases[] = {
        {2147483647u, false}, {192001, false}, {7999, false}, {8000, true}, {192000, true}};
    for (const auto& [rate, accepted] : cases) {
        SCOPED_TRACE(rate);
        // The tone stays the same and only the claimed rate changes. The file is rewritten under
        // one name, so Load has to read it afresh each time.
        testfiles::Write("bgm/Rate.ogg", audiofix::EncodeOgg(tone, 1, kRate, rate));
        EXPECT_EQ(vox->Load("bgm\\Rate.ogg"), accepted);
    }
    // At 192,000 Hz these 64 frames last a third of a millisecond, so the quarter second pulled
    // below runs through about 750 passes.
    testfiles::Write("bgm/Tiny.ogg", audiofix::EncodeOgg(audiofix::Sine(64, kRate, 441.0, 0.5f), 1, kRate, 192000));
    ASSERT_TRUE(vox->Load("bgm\\Tiny.ogg"));
    vox->SetLoop(host::audio::kVoxLoopEndless);
    vox->Play();
    EXPECT_GT(audiotest::Peak(Pull(*mixer, kRate / 4)), 0.0f);
}

TEST(VoxLibrary, VoxDllResolvesToTheBuiltInPlayer) {
    const host::audio::HMODULE lib = host::audio::LoadLibrary("vox.DLL");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(host::audio::GetProcAddress(lib, "CreateVox"), reinterpret_cast<host::audio::FARPROC>(&host::audio::CreateVox));
    // The library name ignores case, but the function name must match exactly.
    EXPECT_EQ(host::audio::GetProcAddress(lib, "createvox"), nullptr);
    EXPECT_EQ(host::audio::LoadLibrary("Other.dll"), nullptr);
    host::audio::SetLibraryAvailable("Vox.dll", false);
    EXPECT_EQ(host::audio::LoadLibrary("Vox.dll"), nullptr);
    // Availability outlives this test, so it is switched back on for whatever runs next.
    host::audio::SetLibraryAvailable("Vox.dll", true);
    host::audio::FreeLibrary(lib);
}

}  // namespace
