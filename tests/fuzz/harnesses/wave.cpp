// Sound-effect WAVE files: read into a static buffer as the sound table loads
// them, played once and mixed.
#include <memory>
#include <vector>

#include "fuzz_target.h"
#include "host/audio/mixer.h"
#include "platform/sound/sound.h"

namespace {

std::shared_ptr<host::audio::Mixer> g_mixer;

void SetUp() {
    host::audio::Mixer::UseManualOutput(22050);
    g_mixer = host::audio::Mixer::Acquire();
    DS_Init(nullptr, 22050, 8, 1);
}

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("wave\\fuzz.wav", input);
    SoundEntry entry;
    if (DS_CreateSound(entry, "wave\\fuzz.wav", 2, -300)) {
        DS_Play(entry, 0);
        DS_Play(entry, 0);
        std::vector<float> out(2 * 2048);
        g_mixer->Render(out);
    }
    DS_ReleaseSound(entry);
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"wave", {"wave/*.wav"}, nullptr, &SetUp, &Run})
