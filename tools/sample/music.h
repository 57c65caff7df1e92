// The music of the sample game: the tunes of the title, the world map, each
// stage, the boss and the stage clear, written as scores (tunes.cpp) and
// stored as standard MIDI files, and the boss tune also rendered and encoded
// as Ogg Vorbis, so that both players of the game have music to play.
#pragma once

#include <cstdint>
#include <vector>

#include "sample/score.h"

namespace sample {

// Every tune, in the order of the music database (entry k + 1 is tune k).
const std::vector<Score>& Tunes();
// The database number of the tune whose file is file ("bgm\Boss"), 0 when
// there is none.
int TuneNumber(const std::string& file);
// The file name the music database names: the MIDI file, or the Ogg file for
// the tunes that are rendered.
std::string TuneFileName(const Score& score);
bool IsRendered(const Score& score);

// A format-1 standard MIDI file: a conductor track (name, tempo, metre), then
// one track a part with its instrument, volume and pan.
std::vector<std::uint8_t> EncodeMidi(const Score& score);
// The score played by the generator's own instruments, 16-bit mono samples
// at 22,050 Hz, -1..1.
std::vector<float> RenderScore(const Score& score);
// Ogg Vorbis of mono samples; the stream serial is fixed and nothing of the
// moment of the build goes into the file, so every build writes the same bytes.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int rate);

bool WriteMusic();

}  // namespace sample
