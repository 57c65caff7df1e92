// Small standard MIDI files that the MIDI tests share.
#pragma once

#include <string>

#include "support/audio_fixtures.h"

namespace tunes {

using namespace audiofix;

// Format 0: running status, tempo changes, a track name and a marker with
// non-zero deltas, one- and two-byte channel messages, a 5-byte sysex.
inline std::string Format0() {
    std::string t;
    t += Tempo(0, 500000);
    t += VarLen(0) + Bytes({0xFF, 0x03, 0x04}) + "Tune";
    t += VarLen(0) + Bytes({0xC0, 0x05});
    t += VarLen(0) + Bytes({0x90, 0x3C, 0x64});
    t += VarLen(48) + Bytes({0x3E, 0x64});  // running status
    t += VarLen(48) + Bytes({0x3C, 0x00});
    t += VarLen(10) + Bytes({0xFF, 0x06, 0x01}) + "A";  // a marker between notes
    t += VarLen(38) + Bytes({0x90, 0x3E, 0x00});  // a meta event ends running status
    t += Tempo(0, 300000);
    t += VarLen(0) + Bytes({0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    t += VarLen(0) + Bytes({0xB0, 0x07, 0x64});
    t += VarLen(24) + Bytes({0xD0, 0x40});
    t += VarLen(0) + Bytes({0xE0, 0x00, 0x40});
    t += VarLen(0) + Bytes({0x90, 0x40, 0x50});
    t += VarLen(96) + Bytes({0x80, 0x40, 0x00});
    t += EndOfTrack(96);  // a bar of rest before the end
    return Smf(0, 1, 96, Track(t));
}

// Format 1 of three tracks: a conductor track that ends early, events at
// equal times on two tracks, and the latest end on the middle track.
inline std::string Format1() {
    std::string conductor = Tempo(0, 600000) + Tempo(192, 450000) + EndOfTrack(0);
    std::string melody = VarLen(0) + Bytes({0x90, 0x48, 0x60}) + VarLen(96) + Bytes({0x80, 0x48, 0x40}) +
                         VarLen(0) + Bytes({0x90, 0x4A, 0x60}) + VarLen(192) + Bytes({0x80, 0x4A, 0x40}) +
                         EndOfTrack(192);
    std::string bass = VarLen(0) + Bytes({0x91, 0x30, 0x70}) + VarLen(96) + Bytes({0x91, 0x30, 0x00}) +
                       VarLen(0) + Bytes({0x91, 0x32, 0x70}) + EndOfTrack(8);
    return Smf(1, 3, 120, Track(conductor) + Track(melody) + Track(bass));
}

// A tune of many notes: more than one stream buffer's worth of events.
inline std::string Long(int notes) {
    std::string t = Tempo(0, 500000);
    for (int i = 0; i < notes; ++i) {
        t += VarLen(i == 0 ? 0 : 1) + Bytes({0x90, 0x30 + i % 24, 0x40});
        t += VarLen(1) + Bytes({0x80, 0x30 + i % 24, 0x00});
    }
    t += EndOfTrack(0);
    return Smf(0, 1, 480, Track(t));
}

}  // namespace tunes
