/*
 * Plays PCM buffers through a mixer with manual output and checks the rendered floats sample by
 * sample. A helper turns integer samples into a filled buffer; a test then starts it, pulls a
 * number of frames and looks at the sound, the cursor or the volume. Pulled output is interleaved
 * stereo, so frame n has its left sample at index 2n and its right one at 2n + 1. The closing
 * tests leave the fixture aside and cover the mixer's shared lifetime and the step from volume to
 * gain.
 */
#include "host/audio/sound_device.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/audio/mixer.h"
#include "support/audio_fixtures.h"
#include "support/audio_test_util.h"

namespace {

using host::audio::BufferDesc;
using host::audio::SoundBuffer;
using host::audio::SoundDevice;
using host::audio::WaveFormat;

class SoundDeviceTest : public audiotest::ManualMixerTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: the device's mixer must be manual at kRate, and
        // nothing else in this fixture selects that output.
        ManualMixerTest::SetUp();
        device = SoundDevice::Create();
    }
    std::shared_ptr<SoundDevice> device;

    // Derives the block and byte rates from the arguments, sizes the buffer to the encoded samples
    // and fills it. Returns null if the device refuses the format, so callers assert on the result
    // before using it. For 16-bit mono a block is 1 * 16 / 8 = 2 bytes, and 1000 samples need 2000
    // bytes.
    std::unique_ptr<SoundBuffer> Make(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                      const std::vector<int>& samples) {
        WaveFormat f;
        f.formatTag = 1;
        f.channels = channels;
        f.samplesPerSec = rate;
        f.bitsPerSample = bits;
        f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
        f.avgBytesPerSec = rate * f.blockAlign;
        const std::string bytes = audiofix::SampleBytes(bits, samples);
        // The description points at a local format, so that pointer must not be used once Make has
        // returned.
        BufferDesc desc{host::audio::kBufferDescSize, 0x100E2, static_cast<std::uint32_t>(bytes.size()), &f};
        auto buffer = device->CreateBuffer(desc);
        if (buffer)
            buffer->Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                        bytes.size()));
        return buffer;
    }
    host::audio::Mixer& Mix() { return *device->GetMixer(); }
};

TEST_F(SoundDeviceTest, TheMixerIsManualAtTheTestRate) {
    EXPECT_EQ(Mix().Kind(), host::audio::OutputKind::Manual);
    EXPECT_EQ(Mix().Rate(), kRate);
}

TEST_F(SoundDeviceTest, A16BitWavePlaysAtItsLengthAndAmplitude) {
    auto buffer = Make(1, kRate, 16, audiofix::Square(1000, 50, 16384));
    ASSERT_TRUE(buffer);
    buffer->Play(0);
    const auto out = Pull(Mix(), 3000);
    // The pull is longer than the wave, so the 2000 frames after its end must be silent.
    EXPECT_EQ(audiotest::SoundingFrames(out), 1000u);
    // Full scale is 32768, so 16384 comes out as 0.5.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);  // mono goes to both sides
    EXPECT_FLOAT_EQ(out[2 * 50], -0.5f);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(SoundDeviceTest, FormatsAreConvertedAsTheyAreMixed) {
    // 8-bit unsigned stereo at half the rate: twice as long, left and right apart.
    std::vector<int> stereo;
    for (int i = 0; i < 100; ++i) {
        // Unsigned 8-bit samples are centred on 128: 192 gives 64 / 128 = 0.5 and 96 gives -32 /
        // 128 = -0.25.
        stereo.push_back(128 + 64);
        stereo.push_back(128 - 32);
    }
    auto buffer = Make(2, kRate / 2, 8, stereo);
    ASSERT_TRUE(buffer);
    buffer->Play(0);
    const auto out = Pull(Mix(), 400);
    EXPECT_EQ(audiotest::SoundingFrames(out), 200u);
    // Indexes 20 and 21 are the left and right samples of frame 10.
    EXPECT_FLOAT_EQ(out[20], 0.5f);
    EXPECT_FLOAT_EQ(out[21], -0.25f);
}

TEST_F(SoundDeviceTest, DuplicatesShareTheSamplesAndPlayOverEachOther) {
    auto first = Make(1, kRate, 16, std::vector<int>(500, 8192));
    ASSERT_TRUE(first);
    auto second = device->DuplicateBuffer(*first);
    ASSERT_TRUE(second);
    first->Play(0);
    auto out = Pull(Mix(), 100);
    second->Play(0);
    out = Pull(Mix(), 500);
    // The first buffer has 400 of its 500 frames left when the second starts, so both add up here:
    // 0.25 + 0.25. At frame 450 only the second is left.
    EXPECT_FLOAT_EQ(out[0], 0.5f);              // both sound
    EXPECT_FLOAT_EQ(out[2 * 450], 0.25f);       // the first has ended
    EXPECT_EQ(audiotest::SoundingFrames(out), 500u);
    // The first buffer's samples were never written again, yet its duplicate
    // has them: one copy of the samples.
    EXPECT_EQ(second->Bytes(), first->Bytes());
}

TEST_F(SoundDeviceTest, VolumeIsInHundredthsOfADecibel) {
    auto buffer = Make(1, kRate, 16, std::vector<int>(200, 16384));
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(buffer->SetVolume(-600));
    EXPECT_EQ(buffer->GetVolume(), -600);
    buffer->Play(0);
    auto out = Pull(Mix(), 100);
    // The gain is 10 to the power of volume / 2000; for -600 that is about 0.501, so the 0.5
    // sample drops to about 0.25.
    EXPECT_NEAR(out[0], 0.5 * std::pow(10.0, -600 / 2000.0), 1e-6);  // about -6 dB: half
    // The range is -10000 to 0. A value outside it is refused and leaves the earlier volume in
    // place.
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    EXPECT_EQ(buffer->GetVolume(), -600);
    EXPECT_TRUE(buffer->SetVolume(-10000));
    // Half of the 200 frames are still unplayed, so the silence comes from the volume and not from
    // the buffer's end.
    out = Pull(Mix(), 50);
    EXPECT_EQ(audiotest::Peak(out), 0.0f);
    // A duplicate starts with its source's volume.
    EXPECT_EQ(device->DuplicateBuffer(*buffer)->GetVolume(), -10000);
}

TEST_F(SoundDeviceTest, ALoopingBufferLoopsAndStopHalts) {
    std::vector<int> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(i * 100);
    auto buffer = Make(1, kRate, 16, ramp);
    ASSERT_TRUE(buffer);
    buffer->Play(host::audio::kPlayLooping);
    const auto out = Pull(Mix(), 250);
    EXPECT_TRUE(buffer->IsPlaying());
    // Each frame is compared in the first and second pass; frame 37 must give 3700 / 32768 at
    // frames 37 and 137 of the output.
    for (int frame : {0, 37, 99})
        for (int pass = 0; pass < 2; ++pass) EXPECT_FLOAT_EQ(out[2 * (frame + 100 * pass)], frame * 100 / 32768.0f);
    // 250 frames are two passes of 100 plus 50, and the position counts bytes, two to a frame.
    EXPECT_EQ(buffer->GetCurrentPosition(), 50u * 2);
    buffer->Stop();
    EXPECT_EQ(audiotest::Peak(Pull(Mix(), 100)), 0.0f);
    // Play goes on from the cursor; SetCurrentPosition moves it.
    buffer->SetCurrentPosition(20 * 2);
    buffer->Play(0);
    const auto rest = Pull(Mix(), 100);
    EXPECT_FLOAT_EQ(rest[0], 2000 / 32768.0f);
    // Playing without the loop flag from frame 20 leaves 100 - 20 = 80 frames, then silence.
    EXPECT_EQ(audiotest::SoundingFrames(rest), 80u);
}

TEST_F(SoundDeviceTest, BuffersOfFormatsItCannotPlayAreRefused) {
    struct Case {
        std::uint16_t tag, channels, bits, align;
        std::uint32_t rate;
    };
    const Case cases[] = {
        {2, 1, 16, 2, 22050},   // not PCM
        {1, 1, 24, 3, 22050},   // 24-bit
        {1, 3, 16, 6, 22050},   // three channels
        {1, 1, 16, 4, 22050},   // wrong block alignment
        {1, 1, 16, 2, 50},      // rate out of range
        {1, 0, 16, 0, 22050},   // no channel
    };
    for (const Case& c : cases) {
        // The byte rate is worked out from each row's own rate and alignment, so it agrees with
        // them and a refusal is due to the field the row is about.
        WaveFormat f{c.tag, c.channels, c.rate, c.rate * c.align, c.align, c.bits, 0};
        EXPECT_EQ(device->CreateBuffer({36, 0x100E2, 64, &f}), nullptr) << c.tag << " " << c.bits << " " << c.channels;
    }
    WaveFormat good{1, 1, 22050, 44100, 2, 16, 0};
    EXPECT_EQ(device->CreateBuffer({20, 0x100E2, 64, &good}), nullptr);  // description size
    EXPECT_EQ(device->CreateBuffer({36, 0x100E2, 0, &good}), nullptr);   // no room for a frame
    EXPECT_NE(device->CreateBuffer({36, 0x100E2, 64, &good}), nullptr);
    // A primary buffer takes no format and a size of zero; with the flags of the ordinary buffers
    // it is refused.
    EXPECT_EQ(device->CreatePrimaryBuffer({36, 0x100E2, 0, nullptr}), nullptr);
    auto primary = device->CreatePrimaryBuffer({36, 0xC1, 0, nullptr});
    ASSERT_TRUE(primary);
    EXPECT_TRUE(primary->SetFormat(WaveFormat{1, 1, 22050, 22050, 1, 8, 18}));
    EXPECT_EQ(primary->Format().bitsPerSample, 8);
}

TEST(Mixer, ClosesWithItsLastUserAndReopens) {
    host::audio::Mixer::UseManualOutput(8000);
    // A weak pointer watches the mixer without keeping it open.
    std::weak_ptr<host::audio::Mixer> first;
    {
        auto a = host::audio::Mixer::Acquire();
        auto b = host::audio::Mixer::Acquire();
        EXPECT_EQ(a, b);
        first = a;
    }
    EXPECT_TRUE(first.expired());
    // The output is switched only after the old mixer has gone, so the next Acquire opens a new
    // one.
    host::audio::Mixer::UseManualOutput(0);
    // Headless with no manual rate: the silent output, clocked by its own thread.
    auto null = host::audio::Mixer::Acquire();
    EXPECT_EQ(null->Kind(), host::audio::OutputKind::Null);
}

TEST(Mixer, VolumeTableOfTheOptions) {
    EXPECT_EQ(host::audio::GainOfVolume(0), 1.0f);
    // The lowest volume is exactly zero, where the formula would still give 0.00001.
    EXPECT_EQ(host::audio::GainOfVolume(-10000), 0.0f);
    EXPECT_NEAR(host::audio::GainOfVolume(-2000), 0.1f, 1e-7);
    EXPECT_NEAR(host::audio::GainOfVolume(-150), std::pow(10.0, -0.075), 1e-7);
}

}  // namespace
