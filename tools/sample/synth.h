// Sound effects made from a few oscillators, the way small game machines
// made them: square waves of a given duty, triangles, noise, with pitch
// sweeps, vibrato, arpeggios and a simple envelope. Every effect is a list
// of voices that sound together; the mix is one channel of 16-bit samples at
// 22,050 Hz, the rate the game's sound output runs at.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

inline constexpr int kSampleRate = 22050;

enum class Wave { Square, Triangle, Saw, Noise, Sine };

struct Voice {
    Wave wave = Wave::Square;
    double duty = 0.5;         // square waves: the high part of a period
    double start = 0;          // seconds after the effect starts
    double length = 0.1;       // seconds
    double fromHz = 440;       // pitch at the start ...
    double toHz = 440;         // ... and at the end, swept exponentially
    double vibratoHz = 0;      // pitch wobble
    double vibratoDepth = 0;   // in semitones
    std::vector<double> arpeggio;  // semitone steps played in turn
    double arpeggioStep = 0.05;    // seconds each
    double volume = 0.5;       // 0..1
    double attack = 0.005;     // seconds
    double release = 0.05;     // seconds of fade at the end
    double decay = 0;          // exponential fall per second (0: none)
    double tremoloHz = 0;      // volume wobble
};

// The samples of the voices mixed, -1..1, soft-limited.
std::vector<float> Render(const std::vector<Voice>& voices);
// One voice added into the buffer from its start time.
void AddVoice(std::vector<float>& out, const Voice& voice, int rate = kSampleRate);

// A PCM WAVE file: 16-bit mono at the sample rate.
std::vector<std::uint8_t> EncodeWave(const std::vector<float>& samples, int rate = kSampleRate);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double note);

}  // namespace sample
