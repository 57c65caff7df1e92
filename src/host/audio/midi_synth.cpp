/*
 * Turns MIDI messages into sound with FluidSynth and lends one synthesizer to whoever asks for it.
 * SharedMidiSink keeps the sink between calls, because loading a soundfont is slow, and builds a
 * new one only when the sample rate or the factory changes. FluidSink::Create finds a soundfont,
 * sets up the synthesizer and loads the font; a failure on the way yields no sink. The sink itself
 * does no locking and relies on its caller to hold the mixer's lock, while g_sinkLock guards only
 * the shared pointer, its rate and the factory.
 */
#include "host/audio/midi_synth.h"

#include <fluidsynth.h>

#include <mutex>
#include <vector>

#include <sys/stat.h>

#include "host/log_sink.h"
#include "host/seams.h"

namespace host::audio {

namespace {

// Debian's General MIDI soundfonts, the larger first.
constexpr const char* kDebianSoundfonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

// stat follows symbolic links, so a link to a font counts as a file.
bool IsFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Lower levels are graver, so the test covers panics as well as errors.
void FluidLog(int level, const char* message, void*) {
    LogLineF("FluidSynth%s: %s", level <= FLUID_ERR ? " error" : "", message);
}

class FluidSink final : public MidiSink {
public:
    static std::unique_ptr<FluidSink> Create(int rate) {
        // Only its errors reach our log; the rest of its chatter stays out.
        fluid_set_log_function(FLUID_PANIC, &FluidLog, nullptr);
        fluid_set_log_function(FLUID_ERR, &FluidLog, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

        const auto soundfont = FindSoundfont();
        if (!soundfont) {
            LogLine("MIDI: no General MIDI soundfont found (QUORVEL_SOUNDFONT)");
            return nullptr;
        }
        // Owned from the start, so each early return below also frees the settings and the
        // synthesizer made so far.
        auto sink = std::unique_ptr<FluidSink>(new FluidSink());
        sink->m_settings = new_fluid_settings();
        if (sink->m_settings == nullptr) return nullptr;
        // These settings have to be in place before new_fluid_synth, which reads them as it builds
        // the synthesizer.
        fluid_settings_setnum(sink->m_settings, "synth.sample-rate", rate);
        // Every call comes under the mixer's lock already.
        fluid_settings_setint(sink->m_settings, "synth.threadsafe-api", 0);
        fluid_settings_setnum(sink->m_settings, "synth.gain", 0.5);
        // The music was written for synthesizers of a few dozen voices; the
        // bound keeps a busy tune's cost a few per cent of a core.
        fluid_settings_setint(sink->m_settings, "synth.polyphony", 64);
        sink->m_synth = new_fluid_synth(sink->m_settings);
        if (sink->m_synth == nullptr) return nullptr;
        if (fluid_synth_sfload(sink->m_synth, soundfont->c_str(), 1) == FLUID_FAILED) {
            LogLineF("MIDI: the soundfont %s cannot be loaded", soundfont->c_str());
            return nullptr;
        }
        return sink;
    }

    // The synthesizer goes first, because it uses the settings until it is deleted.
    ~FluidSink() override {
        if (m_synth) delete_fluid_synth(m_synth);
        if (m_settings) delete_fluid_settings(m_settings);
    }

    // The low four bits are the channel: 0x93 is a note-on for channel 3, counted from 0. The data
    // bytes are expected to be 0 to 127.
    void ShortMessage(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) override {
        const int channel = status & 0x0F;
        switch (status & 0xF0) {
            case 0x80: fluid_synth_noteoff(m_synth, channel, d1); break;
            case 0x90: fluid_synth_noteon(m_synth, channel, d1, d2); break;
            case 0xA0: fluid_synth_key_pressure(m_synth, channel, d1, d2); break;
            case 0xB0: fluid_synth_cc(m_synth, channel, d1, d2); break;
            case 0xC0: fluid_synth_program_change(m_synth, channel, d1); break;
            case 0xD0: fluid_synth_channel_pressure(m_synth, channel, d1); break;
            // Two 7-bit halves, the low one first: d1 = 0 and d2 = 64 give 8192, the centre
            // position.
            case 0xE0: fluid_synth_pitch_bend(m_synth, channel, d1 | (d2 << 7)); break;
            default: break;
        }
    }

    void SysEx(std::span<const std::uint8_t> message) override {
        // FluidSynth takes the bytes between F0 and F7.
        if (message.size() < 2 || message.front() != 0xF0) return;
        // Example: F0 7E 7F 09 01 F7 has 6 bytes, of which the middle 4 are passed on. A message
        // without the closing F7 is still accepted.
        std::size_t size = message.size() - 1;
        if (message.back() == 0xF7) --size;
        fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(message.data() + 1), static_cast<int>(size), nullptr,
                          nullptr, nullptr, 0);
    }

    // Channel -1 stands for all channels.
    void AllSoundOff() override { fluid_synth_all_sounds_off(m_synth, -1); }
    void Reset() override { fluid_synth_system_reset(m_synth); }

    // Adds to out instead of overwriting it, so other sources in the mix are kept. FluidSynth
    // fills two separate channels here, which are then interleaved; on failure out stays
    // unchanged. The buffers keep their capacity, so blocks of equal size allocate only once.
    void Render(std::span<float> out) override {
        const std::size_t frames = out.size() / 2;
        m_left.resize(frames);
        m_right.resize(frames);
        if (fluid_synth_write_float(m_synth, static_cast<int>(frames), m_left.data(), 0, 1, m_right.data(), 0, 1) !=
            FLUID_OK)
            return;
        for (std::size_t i = 0; i < frames; ++i) {
            out[2 * i] += m_left[i];
            out[2 * i + 1] += m_right[i];
        }
    }

private:
    FluidSink() = default;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    std::vector<float> m_left, m_right;
};

std::mutex g_sinkLock;
MidiSinkFactory g_factory;
std::unique_ptr<MidiSink> g_sink;
int g_sinkRate = 0;

}  // namespace

// The first existing file wins: the chosen one, then FluidSynth's default, then the Debian list. A
// chosen path that is no file is passed over without a message.
std::optional<std::string> FindSoundfont() {
    if (const auto chosen = SeamValue("QUORVEL_SOUNDFONT"); chosen && IsFile(*chosen)) return chosen;
    if (fluid_settings_t* settings = new_fluid_settings()) {
        std::optional<std::string> found;
        char* path = nullptr;
        if (fluid_settings_getstr_default(settings, "synth.default-soundfont", &path) == FLUID_OK && path != nullptr &&
            IsFile(path))
            found = std::string(path);
        delete_fluid_settings(settings);
        if (found) return found;
    }
    for (const char* path : kDebianSoundfonts)
        if (IsFile(path)) return std::string(path);
    return std::nullopt;
}

// The sink stays owned here. The pointer holds until a call with another rate or a new factory
// replaces the sink, so no stream may still be using it then. Null means none could be made, and
// the next call tries again.
MidiSink* SharedMidiSink(int rate) {
    std::lock_guard lock(g_sinkLock);
    if (g_sink && g_sinkRate == rate) return g_sink.get();
    // The old sink is freed first, so two soundfonts are not in memory together.
    g_sink.reset();
    g_sink = g_factory ? g_factory(rate) : FluidSink::Create(rate);
    g_sinkRate = g_sink ? rate : 0;
    return g_sink.get();
}

// Drops the current sink, so that the next request goes through the new factory; an empty factory
// brings FluidSynth back.
void SetMidiSinkFactory(MidiSinkFactory factory) {
    std::lock_guard lock(g_sinkLock);
    g_factory = std::move(factory);
    g_sink.reset();
    g_sinkRate = 0;
}

}  // namespace host::audio
