/*
 * Turns scores into music files by one of two routes. For MIDI, notes become events at absolute
 * ticks, which Track sorts and writes as one chunk with the gaps between them. For the rendered
 * tune, RenderNote mixes each note into one float buffer, RenderScore folds and limits it, and
 * EncodeOgg compresses the result. Rendered decides both the route and the file extension, so the
 * name given out for a tune matches the file WriteMusic stores.
 */
#include "sample/music.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

#include "sample/output.h"
#include "sample/synth.h"

namespace sample {

namespace {

// The one tune stored as Ogg Vorbis.
bool Rendered(const Score& score) { return score.file == "bgm\\Boss"; }

// A MIDI variable-length number: seven bits a byte, highest group first, with the top bit set on
// all but the last byte. The groups are gathered lowest first and then emitted backwards: 480
// gives 0x60, then 0x83, and is written 83 60.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[5];
    int n = 0;
    // Stored before the loop, so that a value of 0 still yields one byte.
    bytes[n++] = static_cast<std::uint8_t>(value & 0x7F);
    while (value >>= 7) bytes[n++] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
    while (n > 0) out.push_back(bytes[--n]);
}

// The tick is absolute, counted from the start of the tune; Track turns it into a delta.
struct Event {
    int tick;
    int order;  // at one tick: note-offs before note-ons
    std::vector<std::uint8_t> bytes;
};

// Builds one complete MTrk chunk. Events may come in any order.
std::vector<std::uint8_t> Track(std::vector<Event> events, int endTick) {
    // A note-off at tick 480 must precede a note-on of the same key there, or it would silence the
    // new note. The sort is stable, so events equal in tick and order stay as they were listed.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    int now = 0;
    for (const Event& e : events) {
        PutVarLen(body, static_cast<std::uint32_t>(e.tick - now));
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        now = e.tick;
    }
    // Pads the track to the tune's end: with the last event at 1900 and an end of 1920 the gap is
    // 20. An event beyond the end gives 0, since a delta cannot be negative.
    PutVarLen(body, static_cast<std::uint32_t>(std::max(0, endTick - now)));
    // The end-of-track event, which MIDI requires; it counts in the chunk's length, so it goes in
    // before the size is taken.
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> chunk;
    PutText(chunk, "MTrk");
    PutBe32(chunk, static_cast<std::uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// Order 0 puts meta events ahead of channel set-up and notes at the same tick.
Event Meta(int tick, std::uint8_t type, const std::vector<std::uint8_t>& data) {
    Event e{tick, 0, {0xFF, type}};
    PutVarLen(e.bytes, static_cast<std::uint32_t>(data.size()));
    e.bytes.insert(e.bytes.end(), data.begin(), data.end());
    return e;
}

Event Name(const std::string& text) { return Meta(0, 0x03, std::vector<std::uint8_t>(text.begin(), text.end())); }

// The instruments the renderer plays the parts with: the drums by their
// note, the others by their channel (lead, harmony, bass).
void RenderNote(std::vector<float>& out, const ScorePart& part, const ScoreNote& note, double secondsPerTick) {
    const double start = note.tick * secondsPerTick;
    const double length = note.length * secondsPerTick;
    // Velocity and part volume multiply, full scale being 127 each: velocity 127 in a part at
    // volume 64 gives about 0.5.
    const double loud = note.velocity / 127.0 * part.volume / 127.0;
    Voice v;
    v.start = start;
    // Channel 9, counted from 0, is General MIDI's drum channel. A drum's length is fixed by its
    // key, and the note's own length is ignored.
    if (part.channel == 9) {
        switch (note.key) {
            case 35:
            case 36:
                v.wave = Wave::Sine;
                v.length = 0.16;
                v.fromHz = 150;
                v.toHz = 42;
                v.volume = 0.8 * loud;
                v.decay = 14;
                break;
            case 38:
                v.wave = Wave::Noise;
                v.length = 0.14;
                v.fromHz = v.toHz = 9000;
                v.volume = 0.35 * loud;
                v.decay = 22;
                break;
            case 49:
                v.wave = Wave::Noise;
                v.length = 0.8;
                v.fromHz = v.toHz = 14000;
                v.volume = 0.22 * loud;
                v.decay = 4;
                break;
            default:  // hi-hats
                v.wave = Wave::Noise;
                v.length = 0.04;
                v.fromHz = v.toHz = 18000;
                v.volume = 0.12 * loud;
                v.decay = 60;
                break;
        }
        v.release = v.length / 4;
        AddVoice(out, v);
        return;
    }
    v.length = length;
    v.fromHz = v.toHz = NoteHz(note.key);
    // Short notes get a shorter release, at most a third of their length: a note of 0.06 s
    // releases over 0.02 s.
    v.release = std::min(0.04, length / 3);
    if (part.channel == 0) {
        v.wave = Wave::Square;
        v.duty = 0.25;
        v.volume = 0.22 * loud;
        v.vibratoHz = 5.5;
        v.vibratoDepth = 0.12;
        v.decay = 1.2;
    } else if (part.channel == 2) {
        v.wave = Wave::Triangle;
        v.volume = 0.45 * loud;
    } else {
        v.wave = Wave::Square;
        v.duty = 0.5;
        v.volume = 0.1 * loud;
        v.decay = 3;
    }
    AddVoice(out, v);
}

}  // namespace

bool IsRendered(const Score& score) { return Rendered(score); }

std::string TuneFileName(const Score& score) { return score.file + (Rendered(score) ? ".ogg" : ".mid"); }

// The match is on the name without extension. A miss is also reported as a problem, so the run
// fails instead of quietly using 0.
int TuneNumber(const std::string& file) {
    const std::vector<Score>& tunes = Tunes();
    for (std::size_t i = 0; i < tunes.size(); ++i)
        if (tunes[i].file == file) return static_cast<int>(i) + 1;
    Problem("no tune %s", file.c_str());
    return 0;
}

std::vector<std::uint8_t> EncodeMidi(const Score& score) {
    std::vector<std::uint8_t> out;
    PutText(out, "MThd");
    PutBe32(out, 6);
    PutBe16(out, 1);
    // The conductor track counts too: three parts make four tracks.
    PutBe16(out, static_cast<std::uint32_t>(score.parts.size() + 1));
    PutBe16(out, kTicksPerBeat);

    // MIDI stores tempo as microseconds a beat in three bytes: 120 beats a minute give 500000,
    // written 07 A1 20. The tempo must not be 0, and below 4 the value would no longer fit.
    const std::uint32_t microseconds = 60000000u / static_cast<std::uint32_t>(score.tempo);
    // The track name drops the folder, "bgm\Boss" becoming "Boss"; without a backslash, npos + 1
    // wraps to 0 and the whole name stays. The metre bytes 4, 2 mean 4/4, as the denominator is a
    // power of two.
    std::vector<Event> conductor = {
        Name(score.file.substr(score.file.rfind('\\') + 1)),
        Meta(0, 0x51, {static_cast<std::uint8_t>(microseconds >> 16), static_cast<std::uint8_t>(microseconds >> 8),
                       static_cast<std::uint8_t>(microseconds)}),
        Meta(0, 0x58, {4, 2, 24, 8}),
    };
    const std::vector<std::uint8_t> first = Track(conductor, score.lengthTicks);
    out.insert(out.end(), first.begin(), first.end());

    for (const ScorePart& part : score.parts) {
        const std::uint8_t ch = static_cast<std::uint8_t>(part.channel & 15);
        // Order 1 sets instrument, volume, pan and reverb send before a note at tick 0 can sound.
        std::vector<Event> events = {
            Name(part.name),
            Event{0, 1, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(part.program & 127)}},
            Event{0, 1, {static_cast<std::uint8_t>(0xB0 | ch), 7, static_cast<std::uint8_t>(part.volume & 127)}},
            Event{0, 1, {static_cast<std::uint8_t>(0xB0 | ch), 10, static_cast<std::uint8_t>(part.pan & 127)}},
            Event{0, 1, {static_cast<std::uint8_t>(0xB0 | ch), 91, 40}},
        };
        // Key and velocity are not masked as the set-up values are, so they must lie in 0..127.
        for (const ScoreNote& note : part.notes) {
            const auto key = static_cast<std::uint8_t>(note.key);
            events.push_back(Event{note.tick, 3, {static_cast<std::uint8_t>(0x90 | ch), key,
                                                  static_cast<std::uint8_t>(note.velocity)}});
            events.push_back(Event{note.tick + note.length, 2, {static_cast<std::uint8_t>(0x80 | ch), key, 64}});
        }
        const std::vector<std::uint8_t> track = Track(std::move(events), score.lengthTicks);
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

// At tempo 120 a beat lasts 0.5 s, so four beats at 22,050 Hz make 44,100 samples.
std::vector<float> RenderScore(const Score& score) {
    const double secondsPerTick = 60.0 / score.tempo / kTicksPerBeat;
    std::vector<float> out(static_cast<std::size_t>(std::lround(score.lengthTicks * secondsPerTick * kSampleRate)), 0.0f);
    for (const ScorePart& part : score.parts)
        for (const ScoreNote& note : part.notes) RenderNote(out, part, note, secondsPerTick);
    // Notes ringing past the end belong to the start of the next loop.
    const std::size_t length = static_cast<std::size_t>(std::lround(score.lengthTicks * secondsPerTick * kSampleRate));
    for (std::size_t i = length; i < out.size(); ++i) out[i - length] += out[i];
    // Cut only after the fold above has read the tail: with a length of 44,100, sample 44,150 has
    // been added to sample 50.
    out.resize(length);
    // Soft limiting, applied to the finished mix: a sum of 1.0 comes out near 0.80, and louder
    // peaks bend towards 1 instead of clipping.
    for (float& s : out) s = static_cast<float>(std::tanh(1.1 * s));
    return out;
}

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // One channel at variable bit rate, quality 0.3. On refusal only vi has been set up, so it
    // alone is cleared.
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        Problem("the Ogg Vorbis encoder refuses %d Hz mono", rate);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Boss");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial: the same bytes on every build.
    ogg_stream_init(&os, 0x51756F72);
    ogg_page og;
    // The page points into the stream's own memory, so its bytes are copied out before the next
    // call on the stream.
    const auto page = [&] {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    // The three headers go first, in this order, and are flushed so that the audio starts on a
    // fresh page, as Ogg Vorbis requires.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og) != 0) page();
    // Takes every block the encoder has ready and passes its packets to the stream. Only full
    // pages come out here; the rest waits for the final flush.
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) page();
            }
        }
    };
    // 2500 samples go in as 1024, 1024 and 452.
    for (std::size_t at = 0; at < samples.size(); at += 1024) {
        const int n = static_cast<int>(std::min<std::size_t>(1024, samples.size() - at));
        float** buffer = vorbis_analysis_buffer(&vd, n);
        std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at), samples.begin() + static_cast<std::ptrdiff_t>(at) + n,
                  buffer[0]);
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // Writing 0 samples tells the encoder that the input has ended, so the next drain yields the
    // remaining blocks and the end-of-stream mark.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) page();
    // Torn down in reverse order of set-up, since the block and the encoder state depend on vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Each write stands before "&& ok", so one failed tune does not keep the others from being
// written.
bool WriteMusic() {
    bool ok = true;
    for (const Score& score : Tunes()) {
        if (score.lengthTicks <= 0) {
            ok = false;  // the score's problems are reported already
            continue;
        }
        if (Rendered(score))
            ok = WriteGameFile(TuneFileName(score), EncodeOgg(RenderScore(score), kSampleRate)) && ok;
        else
            ok = WriteGameFile(TuneFileName(score), EncodeMidi(score)) && ok;
    }
    return ok;
}

}  // namespace sample
