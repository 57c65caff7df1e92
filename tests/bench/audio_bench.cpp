// What sound costs the game: one second of output of 16 sound-effect voices
// with Ogg music, and FluidSynth rendering one second of a busy MIDI tune.
// The counter core_share is the processor time per second of sound: 0.05
// is 5% of one core in real time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/audio/midi_synth.h"
#include "host/audio/mixer.h"
#include "host/audio/sound_device.h"
#include "host/audio/vox.h"
#include "../support/audio_fixtures.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;

void CountSecondsOfSound(benchmark::State& state) {
    state.counters["core_share"] = benchmark::Counter(
        1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MixSixteenEffectsAndOggMusic(benchmark::State& state) {
    host::audio::Mixer::UseManualOutput(kRate);
    auto device = host::audio::SoundDevice::Create();
    auto mixer = device->GetMixer();

    // Effects as the game's files are: 22050 Hz mono, 16- and 8-bit, so
    // that every voice is converted and resampled as it is mixed.
    std::vector<std::unique_ptr<host::audio::SoundBuffer>> voices;
    for (int i = 0; i < 16; ++i) {
        const std::uint16_t bits = i % 2 ? 8 : 16;
        std::vector<int> samples = audiofix::Square(22050 / 4, 20 + i, bits == 8 ? 60 : 8000);
        if (bits == 8)
            for (int& s : samples) s += 128;
        const std::string bytes = audiofix::SampleBytes(bits, samples);
        host::audio::WaveFormat f{1, 1, 22050, static_cast<std::uint32_t>(22050 * bits / 8),
                                  static_cast<std::uint16_t>(bits / 8), bits, 0};
        auto voice = device->CreateBuffer({36, 0x100E2, static_cast<std::uint32_t>(bytes.size()), &f});
        voice->Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        voice->SetVolume(-300);
        voice->Play(host::audio::kPlayLooping);
        voices.push_back(std::move(voice));
    }

    // Three seconds of stereo music at the output rate, looping.
    std::vector<float> music;
    const auto left = audiofix::Sine(3 * kRate, kRate, 220.0, 0.3f);
    const auto right = audiofix::Sine(3 * kRate, kRate, 330.0, 0.3f);
    for (std::size_t i = 0; i < left.size(); ++i) {
        music.push_back(left[i]);
        music.push_back(right[i]);
    }
    const std::string path = "/tmp/quorvel-bench-" + std::to_string(getpid()) + ".ogg";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        const std::string ogg = audiofix::EncodeOgg(music, 2, kRate);
        std::fwrite(ogg.data(), 1, ogg.size(), file);
        std::fclose(file);
    }
    host::audio::IVox* vox = host::audio::CreateVox();
    if (!vox->Load(path.c_str())) state.SkipWithError("the Ogg fixture cannot be loaded");
    vox->SetLoop(host::audio::kVoxLoopEndless);
    vox->Play();

    std::vector<std::int16_t> out(2 * kBlock);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) mixer->Render(std::span<std::int16_t>(out));
        benchmark::DoNotOptimize(out.data());
    }
    CountSecondsOfSound(state);
    vox->Release();
    std::remove(path.c_str());
    host::audio::Mixer::UseManualOutput(0);
}
BENCHMARK(BM_MixSixteenEffectsAndOggMusic)->Unit(benchmark::kMillisecond);

// Eight channels of chords on every sixteenth note at 150 beats a minute,
// each chord held for an eighth: some 60 voices sound at once.
void BM_FluidSynthBusyTune(benchmark::State& state) {
    host::audio::MidiSink* synth = host::audio::SharedMidiSink(kRate);
    if (synth == nullptr) {
        state.SkipWithError("no General MIDI soundfont");
        return;
    }
    synth->Reset();
    const int programs[] = {0, 4, 24, 32, 48, 56, 73, 80};
    for (int c = 0; c < 8; ++c) synth->ShortMessage(static_cast<std::uint8_t>(0xC0 | c), static_cast<std::uint8_t>(programs[c]), 0);
    const int stepFrames = kRate * 60 / 150 / 4;
    std::vector<float> block(2 * 64);
    long long frame = 0;
    int step = 0;
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += 64, frame += 64) {
            if (frame >= static_cast<long long>(step) * stepFrames) {
                for (int c = 0; c < 8; ++c) {
                    const int root = 36 + c * 5 + step % 12;
                    for (int k : {0, 4, 7}) {
                        if (step >= 2)
                            synth->ShortMessage(static_cast<std::uint8_t>(0x80 | c),
                                                static_cast<std::uint8_t>(36 + c * 5 + (step - 2) % 12 + k), 0);
                        synth->ShortMessage(static_cast<std::uint8_t>(0x90 | c), static_cast<std::uint8_t>(root + k), 90);
                    }
                }
                ++step;
            }
            std::fill(block.begin(), block.end(), 0.0f);
            synth->Render(block);
        }
        benchmark::DoNotOptimize(block.data());
    }
    CountSecondsOfSound(state);
    synth->AllSoundOff();
}
BENCHMARK(BM_FluidSynthBusyTune)->Unit(benchmark::kMillisecond);

}  // namespace
