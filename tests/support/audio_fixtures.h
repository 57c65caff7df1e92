// Sound fixtures made by the tests themselves: WAVE files chunk by chunk (so
// that damaged ones are easy to make), standard MIDI files event by event,
// and Ogg Vorbis files encoded with libvorbisenc.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace audiofix {

inline std::string Le16(std::uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
inline std::string Be16(std::uint32_t v) { return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; }
inline std::string Be32(std::uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

// A RIFF chunk with its pad byte when the size is odd; size overrides the
// stored size (for damaged files).
inline std::string Chunk(const std::string& id, const std::string& data, long size = -1) {
    std::string out = id + Le32(size < 0 ? static_cast<std::uint32_t>(data.size()) : static_cast<std::uint32_t>(size));
    out += data;
    if (data.size() & 1) out += '\0';
    return out;
}

inline std::string Riff(const std::string& chunks) { return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + chunks; }

inline std::string FmtData(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

// Interleaved samples: 8-bit values are unsigned bytes, 16-bit signed.
inline std::string SampleBytes(std::uint16_t bits, const std::vector<int>& samples) {
    std::string out;
    for (int s : samples) out += bits == 8 ? std::string(1, static_cast<char>(s)) : Le16(static_cast<std::uint16_t>(s));
    return out;
}

inline std::string Wave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                        const std::vector<int>& samples) {
    return Riff(Chunk("fmt ", FmtData(1, channels, rate, bits)) + Chunk("data", SampleBytes(bits, samples)));
}

// A square wave of the given half period in frames, amplitude a (16-bit).
inline std::vector<int> Square(int frames, int halfPeriod, int amplitude) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) out.push_back((i / halfPeriod) % 2 == 0 ? amplitude : -amplitude);
    return out;
}

// Standard MIDI files.
inline std::string VarLen(std::uint32_t v) {
    std::string out(1, static_cast<char>(v & 0x7F));
    while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    return out;
}

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

inline std::string Track(const std::string& events) { return "MTrk" + Be32(static_cast<std::uint32_t>(events.size())) + events; }

inline std::string Smf(int format, int tracks, int division, const std::string& body) {
    return "MThd" + Be32(6) + Be16(format) + Be16(tracks) + Be16(division) + body;
}

inline std::string EndOfTrack(std::uint32_t delta = 0) { return VarLen(delta) + Bytes({0xFF, 0x2F, 0x00}); }
inline std::string Tempo(std::uint32_t delta, std::uint32_t microseconds) {
    return VarLen(delta) + Bytes({0xFF, 0x51, 0x03, static_cast<int>(microseconds >> 16),
                                  static_cast<int>((microseconds >> 8) & 0xFF), static_cast<int>(microseconds & 0xFF)});
}

// Ogg Vorbis: mono or stereo float frames (interleaved) encoded at quality 0.4.
// A claimed rate other than 0 is written into the stream's header instead.
inline std::string EncodeOgg(const std::vector<float>& interleaved, int channels, int rate,
                             std::uint32_t claimedRate = 0) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) std::abort();
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    ogg_page og;
    const auto writePage = [&] { out.append(reinterpret_cast<char*>(og.header), og.header_len).append(reinterpret_cast<char*>(og.body), og.body_len); };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    // The identification header: type, "vorbis", version, channels, then the rate.
    if (claimedRate != 0)
        for (int i = 0; i < 4; ++i) header.packet[12 + i] = static_cast<unsigned char>(claimedRate >> (8 * i));
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og) != 0) writePage();

    const auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) writePage();
            }
        }
    };
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at < frames; at += 1024) {
        const std::size_t n = std::min<std::size_t>(1024, frames - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);  // the end of the stream
    drain();
    while (ogg_stream_flush(&os, &og) != 0) writePage();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

inline std::vector<float> Sine(int frames, int rate, double hz, float amplitude) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
    return out;
}

}  // namespace audiofix
