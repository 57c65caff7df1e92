/*
 * Turns a list of voices into mixed samples, and samples into the bytes of a WAVE file. Render
 * passes one growing buffer to AddVoice for every voice, and each adds its wave onto what is
 * already there, so voices may overlap in time. Limiting waits until all are mixed, because it
 * works on their sum. EncodeWave then clamps and rounds the samples to 16 bits behind a 44-byte
 * header.
 */
#include "sample/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sample/output.h"

namespace sample {

double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void AddVoice(std::vector<float>& out, const Voice& v, int rate) {
    const int first = static_cast<int>(std::lround(v.start * rate));
    const int count = static_cast<int>(std::lround(v.length * rate));
    if (count <= 0) return;
    // The buffer only grows: a short voice added after a long one leaves the long one's tail in
    // place.
    if (out.size() < static_cast<std::size_t>(first + count)) out.resize(static_cast<std::size_t>(first + count), 0.0f);
    double phase = 0;
    // A 15-bit shift register, as the noise channels of old sound chips.
    std::uint32_t lfsr = 0x4001;
    double noiseValue = 1;
    // If either pitch is zero or less there is no sweep, which avoids dividing by zero. From 880
    // to 220 Hz the ratio is 0.25, so halfway the pitch is 880 * 0.25^0.5 = 440.
    const double ratio = v.fromHz > 0 && v.toHz > 0 ? v.toHz / v.fromHz : 1.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double progress = static_cast<double>(i) / count;
        double hz = v.fromHz * std::pow(ratio, progress);
        if (!v.arpeggio.empty()) {
            const std::size_t step = static_cast<std::size_t>(t / v.arpeggioStep) % v.arpeggio.size();
            hz *= std::pow(2.0, v.arpeggio[step] / 12.0);
        }
        if (v.vibratoHz > 0)
            hz *= std::pow(2.0, v.vibratoDepth * std::sin(2 * std::numbers::pi * v.vibratoHz * t) / 12.0);
        const double before = phase;
        // The phase is summed sample by sample, not computed as hz * t, so a changing pitch bends
        // the wave without a jump.
        phase += hz / rate;
        phase -= std::floor(phase);
        double s = 0;
        switch (v.wave) {
            case Wave::Square: s = phase < v.duty ? 1.0 : -1.0; break;
            case Wave::Triangle: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
            case Wave::Saw: s = 2 * phase - 1; break;
            case Wave::Sine: s = std::sin(2 * std::numbers::pi * phase); break;
            case Wave::Noise:
                // A new noise value at every wrap of the phase: the pitch sets
                // how fast the noise changes.
                if (phase < before) {
                    // The register must not be zero, or it would stay zero. From 0x4001 the first
                    // step gives bit 1, register 0x6000 and the value -1.
                    const std::uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1;
                    lfsr = (lfsr >> 1) | (bit << 14);
                    noiseValue = (lfsr & 1) ? 1.0 : -1.0;
                }
                s = noiseValue;
                break;
        }
        double gain = v.volume;
        if (t < v.attack) gain *= t / v.attack;
        const double left = v.length - t;
        if (left < v.release) gain *= std::max(0.0, left / v.release);
        if (v.decay > 0) gain *= std::exp(-v.decay * t);
        if (v.tremoloHz > 0) gain *= 0.65 + 0.35 * std::sin(2 * std::numbers::pi * v.tremoloHz * t);
        out[static_cast<std::size_t>(first + i)] += static_cast<float>(s * gain);
    }
}

std::vector<float> Render(const std::vector<Voice>& voices) {
    std::vector<float> out;
    for (const Voice& v : voices) AddVoice(out, v);
    // A short silence at the end, so that the last sample is no click.
    out.resize(out.size() + kSampleRate / 100, 0.0f);
    // A sum of 1.0 becomes about 0.83 and 2.0 about 0.98, so loud mixes are rounded off, not cut.
    for (float& s : out) s = static_cast<float>(std::tanh(1.2 * s));
    return out;
}

std::vector<std::uint8_t> EncodeWave(const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> out;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    PutText(out, "RIFF");
    // The size counts what follows this field: 22,050 samples are 44,100 data bytes, so 44,136.
    PutLe32(out, 4 + 8 + 16 + 8 + dataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1);  // PCM
    PutLe16(out, 1);  // mono
    PutLe32(out, static_cast<std::uint32_t>(rate));
    PutLe32(out, static_cast<std::uint32_t>(rate) * 2);
    PutLe16(out, 2);
    PutLe16(out, 16);
    PutText(out, "data");
    PutLe32(out, dataBytes);
    for (const float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0);
        PutLe16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out;
}

}  // namespace sample
