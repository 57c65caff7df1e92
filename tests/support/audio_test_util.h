// The audio tests' shared pieces: a manual mixer pulled by hand, and a MIDI
// sink that records what reaches it and when.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "host/audio/midi_synth.h"
#include "host/audio/mixer.h"

namespace audiotest {

// Every test opens its own manual mixer at this rate.
class ManualMixerTest : public ::testing::Test {
protected:
    static constexpr int kRate = 22050;
    void SetUp() override { host::audio::Mixer::UseManualOutput(kRate); }
    void TearDown() override { host::audio::Mixer::UseManualOutput(0); }

    static std::vector<float> Pull(host::audio::Mixer& mixer, std::size_t frames) {
        std::vector<float> out(frames * 2);
        mixer.Render(std::span<float>(out));
        return out;
    }
};

inline float Peak(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// The frames (left channel) up to the last one that is not silent.
inline std::size_t SoundingFrames(const std::vector<float>& stereo) {
    for (std::size_t i = stereo.size() / 2; i > 0; --i)
        if (stereo[2 * (i - 1)] != 0.0f) return i;
    return 0;
}

struct MidiRecord {
    std::size_t frame;  // frames rendered before it arrived
    std::vector<std::uint8_t> bytes;
};

// Counts the frames it renders, so every message has its time.
class RecordingSink final : public host::audio::MidiSink {
public:
    struct Log {
        std::mutex lock;
        std::vector<MidiRecord> records;
        std::size_t frames = 0;
        int resets = 0;
        int soundOffs = 0;
        std::vector<MidiRecord> Snapshot() {
            std::lock_guard l(lock);
            return records;
        }
    };
    explicit RecordingSink(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void ShortMessage(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) override {
        std::lock_guard l(m_log->lock);
        m_log->records.push_back({m_log->frames, {status, d1, d2}});
    }
    void SysEx(std::span<const std::uint8_t> message) override {
        std::lock_guard l(m_log->lock);
        m_log->records.push_back({m_log->frames, {message.begin(), message.end()}});
    }
    void AllSoundOff() override {
        std::lock_guard l(m_log->lock);
        ++m_log->soundOffs;
    }
    void Reset() override {
        std::lock_guard l(m_log->lock);
        ++m_log->resets;
    }
    void Render(std::span<float> out) override {
        std::lock_guard l(m_log->lock);
        m_log->frames += out.size() / 2;
    }

private:
    std::shared_ptr<Log> m_log;
};

// Installs a recording sink as the process's synthesizer for one scope.
struct RecordingSynth {
    std::shared_ptr<RecordingSink::Log> log = std::make_shared<RecordingSink::Log>();
    RecordingSynth() {
        auto shared = log;
        host::audio::SetMidiSinkFactory([shared](int) { return std::make_unique<RecordingSink>(shared); });
    }
    ~RecordingSynth() { host::audio::SetMidiSinkFactory(nullptr); }
};

}  // namespace audiotest
