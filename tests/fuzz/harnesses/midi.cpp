// Standard MIDI files: read, merged and made into the stream image the MIDI
// player plays.
#include "fuzz_target.h"
#include "platform/sound/midi_file.h"

namespace {

void Run(std::span<const std::uint8_t> input) {
    cMidiFile file("");
    file.m_Image = file.Init(input);
    if (file.HasImage()) file.ImageEnd();
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"midi", {"bgm/*.mid"}, nullptr, nullptr, &Run})
