#include "host/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/log_sink.h"
#include "host/seams.h"

namespace host::audio {

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceFrames = 1024;
// The null output pulls this many frames at a time, about 12 ms.
constexpr int kNullFrames = 512;

std::mutex g_openLock;
std::weak_ptr<Mixer> g_current;
int g_manualRate = 0;

}  // namespace

struct Mixer::Sources {
    std::vector<Source*> list;
    std::vector<float> scratch;
};

// The device or the null output. Stopped (no more Render calls) before the
// mixer's members go.
struct Mixer::Output {
    virtual ~Output() = default;
};

namespace {

class DeviceOutput final : public Mixer::Output {
public:
    DeviceOutput(SDL_AudioDeviceID device) : m_device(device) {}
    ~DeviceOutput() override {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    SDL_AudioDeviceID m_device;
};

void DeviceCallback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(user);
    mixer->Render(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                          static_cast<std::size_t>(len) / sizeof(std::int16_t)));
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Whether SDL's drivers can reach an output at all: a sound server's socket or
// a sound card. Without either, its ALSA driver only writes errors to standard
// error before it fails. A driver the player names is always tried.
bool SoundOutputPresent() {
    if (std::getenv("SDL_AUDIODRIVER") != nullptr || std::getenv("PULSE_SERVER") != nullptr) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string folder(runtime);
        if (Exists(folder + "/pulse/native") || Exists(folder + "/pipewire-0")) return true;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) return true;
    return false;
}

// Opens the default device; its rate becomes the mixer's. Zero when none.
SDL_AudioDeviceID OpenDevice(Mixer* mixer, int* rate) {
    if (!SoundOutputPresent()) {
        LogLine("Audio: no sound card or sound server, sound goes to a silent output");
        return 0;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogLineF("Audio: no audio device (%s), sound goes to a silent output", SDL_GetError());
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &DeviceCallback;
    want.userdata = mixer;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        LogLineF("Audio: no audio device (%s), sound goes to a silent output", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    *rate = have.freq;
    return device;
}

// Pulls the mix in real time and drops it, so that what plays keeps its clock.
class NullOutput final : public Mixer::Output {
public:
    explicit NullOutput(Mixer* mixer)
        : m_thread([this, mixer] {
              std::vector<float> block(kNullFrames * 2);
              const auto period = std::chrono::microseconds(static_cast<long long>(kNullFrames) * 1000000 /
                                                            mixer->Rate());
              auto due = std::chrono::steady_clock::now();
              std::unique_lock lock(m_lock);
              while (!m_stop) {
                  lock.unlock();
                  mixer->Render(std::span<float>(block));
                  lock.lock();
                  due += period;
                  m_wake.wait_until(lock, due, [this] { return m_stop; });
              }
          }) {}
    ~NullOutput() override {
        {
            std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;  // last: starts once the fields above exist
};

}  // namespace

float GainOfVolume(std::int32_t hundredthsOfDb) {
    if (hundredthsOfDb <= -10000) return 0.0f;
    if (hundredthsOfDb >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

void Mixer::UseManualOutput(int rate) {
    std::lock_guard lock(g_openLock);
    g_manualRate = rate;
}

std::shared_ptr<Mixer> Mixer::Acquire() {
    std::lock_guard lock(g_openLock);
    if (auto mixer = g_current.lock()) return mixer;

    std::shared_ptr<Mixer> mixer;
    if (g_manualRate > 0) {
        mixer.reset(new Mixer(g_manualRate, OutputKind::Manual));
    } else {
        int rate = kDeviceRate;
        SDL_AudioDeviceID device = 0;
        // The rate is known only once the device is open, and the callback
        // needs the mixer: open it on a mixer made first, started after.
        mixer.reset(new Mixer(kDeviceRate, OutputKind::Device));
        if (!Headless()) device = OpenDevice(mixer.get(), &rate);
        if (device != 0) {
            mixer->m_rate = rate;
            mixer->m_output = std::make_unique<DeviceOutput>(device);
            SDL_PauseAudioDevice(device, 0);
        } else {
            if (Headless()) LogLine("Audio: headless, sound goes to a silent output");
            mixer->m_kind = OutputKind::Null;
            mixer->m_output = std::make_unique<NullOutput>(mixer.get());
        }
    }
    g_current = mixer;
    return mixer;
}

Mixer::Mixer(int rate, OutputKind kind) : m_rate(rate), m_kind(kind), m_sources(std::make_unique<Sources>()) {}

Mixer::~Mixer() { m_output.reset(); }

void Mixer::AddLocked(Source* source) {
    if (std::find(m_sources->list.begin(), m_sources->list.end(), source) == m_sources->list.end())
        m_sources->list.push_back(source);
}

void Mixer::RemoveLocked(Source* source) { std::erase(m_sources->list, source); }

void Mixer::MixLocked(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Source* source : m_sources->list) source->Mix(out);
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

void Mixer::Render(std::span<float> out) {
    std::lock_guard lock(m_lock);
    MixLocked(out.first(out.size() & ~std::size_t{1}));
}

void Mixer::Render(std::span<std::int16_t> out) {
    std::lock_guard lock(m_lock);
    std::vector<float>& scratch = m_sources->scratch;
    scratch.resize(out.size() & ~std::size_t{1});
    MixLocked(scratch);
    for (std::size_t i = 0; i < scratch.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lrint(scratch[i] * 32767.0f));
}

}  // namespace host::audio
