// Tunes written in MML, the music macro language of old home computers, one
// line per part:
//
//   o4 l8     octave 4, eighth notes from here on
//   c d e4.   notes (+ or # sharp, - flat), an optional length, dots
//   r4        a rest
//   > <       an octave up or down
//   v100      velocity 0..127
//   q7        gate: the note sounds 7/8 of its length
//   n36       a raw note number (drums), of the current length
//   [ ... ]3  the part between brackets three times
//   ^4        ties a length onto the note before
//   | and blanks are ignored (bar lines for the reader)
//
// A score is its parts, each with a General MIDI instrument and channel;
// every part must last exactly as long as the first, so that the tune loops
// on a bar line.
#pragma once

#include <string>
#include <vector>

namespace sample {

inline constexpr int kTicksPerBeat = 480;

struct ScoreNote {
    int tick = 0;
    int length = 0;  // ticks the note sounds
    int key = 60;
    int velocity = 100;
};

struct ScorePart {
    std::string name;
    int channel = 0;  // 9 is the drum channel
    int program = 0;  // General MIDI, 0-based
    int volume = 100;
    int pan = 64;
    std::string mml;
    std::vector<ScoreNote> notes;
    int lengthTicks = 0;
};

struct Score {
    std::string file;   // "bgm\...", without the extension
    std::string name;   // the music database entry (CP932)
    int tempo = 120;    // quarter notes a minute
    bool loop = true;
    std::vector<ScorePart> parts;
    int lengthTicks = 0;
};

// Parses every part's MML into notes; problems are reported with the
// score's and the part's names. False when any part could not be read or the
// parts differ in length.
bool ParseScore(Score& score);

}  // namespace sample
