// The one mixer of the process: every sound effect, the Ogg player and the
// MIDI synthesizer are sources that it adds into one stereo output.
//
// The mixer is opened by its first user and closed when the last reference is
// dropped, so the sound effects and the music may be released in any order.
// Its output goes to the audio device; with no device, or headless, to a null
// output that pulls samples in real time from a thread of its own (the MIDI
// clock and the Ogg loops still run); in manual mode, which tests choose, no
// time passes but what Render pulls.
//
// Every source's state is guarded by the mixer's one mutex, which is held
// while the output is mixed: a source changes its state under Mutex() and is
// mixed under it too, so any thread may play, stop and change volumes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace host::audio {

enum class OutputKind { Device, Null, Manual };

class Source {
public:
    virtual ~Source() = default;
    // Adds frames of interleaved stereo into out (out.size() / 2 frames);
    // called with the mixer's mutex held.
    virtual void Mix(std::span<float> out) = 0;
};

class Mixer {
public:
    // The open mixer, opened when there is none.
    static std::shared_ptr<Mixer> Acquire();
    // The next mixer opened is a manual one at this rate; 0 goes back to the
    // device. A mixer already open is not changed.
    static void UseManualOutput(int rate);

    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int Rate() const { return m_rate; }
    OutputKind Kind() const { return m_kind; }
    std::mutex& Mutex() { return m_lock; }

    // Under Mutex().
    void AddLocked(Source* source);
    void RemoveLocked(Source* source);

    // Mixes frames into out (interleaved stereo, out.size() / 2 frames),
    // clipped to [-1, 1]. Manual mode's only clock; the outputs use it too.
    void Render(std::span<float> out);
    void Render(std::span<std::int16_t> out);

    struct Output;

private:
    Mixer(int rate, OutputKind kind);
    void MixLocked(std::span<float> out);

    mutable std::mutex m_lock;
    int m_rate;
    OutputKind m_kind;
    std::unique_ptr<Output> m_output;
    struct Sources;
    std::unique_ptr<Sources> m_sources;
};

// Hundredths of a decibel (-10000..0) as a linear gain; -10000 and below are
// silence.
float GainOfVolume(std::int32_t hundredthsOfDb);

}  // namespace host::audio
