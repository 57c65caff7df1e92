// What the MIDI scheduler plays into: one synthesizer for the process,
// FluidSynth with a General MIDI soundfont. Tests put a recording sink in its
// place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace host::audio {

class MidiSink {
public:
    virtual ~MidiSink() = default;
    // A channel message (status 0x80-0xEF); data2 is 0 for two-byte messages.
    virtual void ShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    // A system-exclusive message, F0 ... F7 included.
    virtual void SysEx(std::span<const std::uint8_t> message) = 0;
    virtual void AllSoundOff() = 0;
    // Back to the power-on state: programs, controllers, nothing sounding.
    virtual void Reset() = 0;
    // Adds frames of interleaved stereo into out.
    virtual void Render(std::span<float> out) = 0;
};

using MidiSinkFactory = std::function<std::unique_ptr<MidiSink>(int rate)>;

// The synthesizer of the process at this rate, made on first use and kept
// (loading a soundfont takes long); null when none can be made.
MidiSink* SharedMidiSink(int rate);
// Tests: the factory of the next synthesizer made (null: FluidSynth again);
// the one kept is dropped.
void SetMidiSinkFactory(MidiSinkFactory factory);

// The first soundfont that exists of: QUORVEL_SOUNDFONT, FluidSynth's default,
// the Debian General MIDI soundfonts.
std::optional<std::string> FindSoundfont();

}  // namespace host::audio
