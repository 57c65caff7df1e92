// Ogg Vorbis music: loaded by the built-in player, played looping and mixed
// for a tenth of a second.
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "fuzz_target.h"
#include "host/audio/mixer.h"
#include "host/audio/vox.h"

namespace {

std::shared_ptr<host::audio::Mixer> g_mixer;
host::audio::IVox* g_vox = nullptr;

// The sample's one Ogg file is a whole tune: its first pages (the headers
// and a little music) make a short seed.
void WriteSeeds(const std::string& folder) {
    std::ifstream in(fuzzing::SampleGame() / "bgm" / "Boss.ogg", std::ios::binary);
    std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    bytes.resize(std::min<std::size_t>(bytes.size(), 12 * 1024));
    std::ofstream(folder.substr(0, folder.size() - 1) + "/short.ogg", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void SetUp() {
    host::audio::Mixer::UseManualOutput(22050);
    g_mixer = host::audio::Mixer::Acquire();
    g_vox = host::audio::CreateVox();
}

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("bgm\\Fuzz.ogg", input);
    if (!g_vox->Load("bgm\\Fuzz.ogg")) return;
    g_vox->SetLoop(host::audio::kVoxLoopEndless);
    g_vox->Play();
    std::vector<float> out(2 * 1024);
    for (int i = 0; i < 2; ++i) g_mixer->Render(out);
    g_vox->Close();
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"ogg", {}, &WriteSeeds, &SetUp, &Run})
