// MIDI streams: the player hands over buffers of timed events; a scheduler of
// our own plays them through the synthesizer inside the mixer, in blocks of
// 64 frames, and reports back to the player's thread with posted messages.
//
// A buffer holds 12-byte event records {delta ticks, stream id, event word}
// and, for long events, their parameter bytes padded to 4. Event words: the
// top byte is the type (0 short message, 1 tempo, 2 no-op, 0x80 long
// message) with the callback flag; the low 24 bits are the message bytes,
// the tempo in microseconds per quarter note, or the parameter length.
//
// An event flagged for a callback sets the header's offset to its record and
// posts MM_MOM_POSITIONCB (wParam the stream, lParam the header) to the
// stream's thread; when it is the buffer's last event, the header is marked
// done (no longer queued) before that post, so the player may refill it at
// once. A finished buffer then posts MM_MOM_DONE. Short messages of status
// 0xF0 and above never reach the synthesizer (0xFF would be a system reset):
// the player writes its end marker FF 2F 00 as one.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "host/messages.h"

namespace host::audio {

using MMRESULT = std::uint32_t;
inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT MIDIERR_UNPREPARED = 64;
inline constexpr MMRESULT MIDIERR_STILLPLAYING = 65;

inline constexpr std::uint32_t MEVT_F_SHORT = 0x00000000;
inline constexpr std::uint32_t MEVT_F_LONG = 0x80000000;
inline constexpr std::uint32_t MEVT_F_CALLBACK = 0x40000000;
inline constexpr std::uint8_t MEVT_SHORTMSG = 0x00;
inline constexpr std::uint8_t MEVT_TEMPO = 0x01;
inline constexpr std::uint8_t MEVT_NOP = 0x02;
inline constexpr std::uint8_t MEVT_LONGMSG = 0x80;

inline constexpr std::uint32_t MHDR_DONE = 0x1;
inline constexpr std::uint32_t MHDR_PREPARED = 0x2;
inline constexpr std::uint32_t MHDR_INQUEUE = 0x4;

inline constexpr UINT MM_MOM_OPEN = 0x3C7;
inline constexpr UINT MM_MOM_CLOSE = 0x3C8;
inline constexpr UINT MM_MOM_DONE = 0x3C9;
inline constexpr UINT MM_MOM_POSITIONCB = 0x3CA;

inline constexpr std::uint32_t kMidiEventBytes = 12;

struct MIDIHDR {
    std::uint8_t* lpData = nullptr;
    std::uint32_t dwBufferLength = 0;
    std::uint32_t dwBytesRecorded = 0;
    std::uintptr_t dwUser = 0;
    // Written by the scheduler while the player reads it.
    std::atomic<std::uint32_t> dwFlags{0};
    std::atomic<std::uint32_t> dwOffset{0};
};

// A stream handle: 0 is none; a closed handle stays invalid.
using HMIDISTRM = std::uint32_t;

// The one stream of the process (MMSYSERR_ALLOCATED while another is open),
// stopped, with the synthesizer reset; its callbacks go to callbackThread.
// MMSYSERR_NODRIVER when no soundfont can be loaded.
MMRESULT midiStreamOpen(HMIDISTRM* stream, ThreadId callbackThread);
// Ticks per quarter note, or an SMPTE division (high bit set).
MMRESULT midiStreamSetTimeDivision(HMIDISTRM stream, std::uint32_t division);
MMRESULT midiOutPrepareHeader(HMIDISTRM stream, MIDIHDR* header);
MMRESULT midiOutUnprepareHeader(HMIDISTRM stream, MIDIHDR* header);
// Appends a prepared header to the queue.
MMRESULT midiStreamOut(HMIDISTRM stream, MIDIHDR* header);
MMRESULT midiStreamRestart(HMIDISTRM stream);
// Halts the clock and silences what sounds.
MMRESULT midiStreamPause(HMIDISTRM stream);
// Halts, silences, returns every queued header (done, MM_MOM_DONE each) and
// sets the clock back to 0. midiOutReset does the same.
MMRESULT midiStreamStop(HMIDISTRM stream);
MMRESULT midiOutReset(HMIDISTRM stream);
// MIDIERR_STILLPLAYING while headers are queued.
MMRESULT midiStreamClose(HMIDISTRM stream);
// The text of a result code; false for a code that has none.
bool midiErrorText(MMRESULT code, std::string* text);

}  // namespace host::audio
