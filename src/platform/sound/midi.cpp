/*
 * Streams a MIDI file's events to the system through two buffers that take turns. FillBuffer
 * translates events from the image into stream records, and Out queues the result. When a flagged
 * record is reached, a message arrives at the player's own thread, and OnPositionCallback either
 * refills a buffer or, at the end of the track, rewinds and perhaps loops. The position, the state
 * and the buffers are guarded by m_Lock, which the Locked methods expect to be held. The list
 * below owns the players and destroys the old ones before starting another.
 */
#include "platform/sound/midi.h"

#include <algorithm>
#include <cstring>

#include "platform/base/log.h"
#include "platform/base/path.h"

using namespace host::audio;

namespace {

constexpr std::uint32_t kEndOfTrack = 0x2FFF;  // FF 2F as a short message's low bytes

std::uint32_t Word(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

// Write position in one stream buffer. A record is three 32-bit words: delta, a zero stream id and
// the event, so the event word lies 8 bytes in. lastRecord remembers where the newest one starts,
// so that the callback flag can be added to it later, and is -1 while there is none.
struct cMidi::Writer {
    std::uint8_t* data;
    std::uint32_t capacity;
    std::uint32_t written = 0;
    std::int64_t lastRecord = -1;

    // Relies on written never passing capacity, or the unsigned subtraction would wrap. So call
    // this before each Record.
    bool Fits(std::uint32_t bytes) const { return capacity - written >= bytes; }
    void Record(std::uint32_t delta, std::uint32_t event) {
        const std::uint32_t words[3] = {delta, 0, event};
        std::memcpy(data + written, words, sizeof words);
        lastRecord = written;
        written += kMidiEventBytes;
    }
};

cMidi::cMidi(std::string_view fileName) : cMidiFile(fileName) {
    for (std::size_t i = 0; i < m_Headers.size(); ++i) m_Headers[i].dwUser = i;
    // Without an image no stream or thread is made. The stop, restart and closing code checks
    // HasImage for the same reason.
    if (HasImage()) Open();
}

// The flag is set under the lock, so a callback already running finishes first and later ones
// return at once. The lock is given up again before the Join: the thread may be waiting for it,
// and holding it there would leave both stuck.
cMidi::~cMidi() {
    {
        std::lock_guard lock(m_Lock);
        m_bClosing = true;
    }
    if (HasImage()) {
        // The reset takes the buffers out of the queue. Headers still queued cannot be unprepared.
        Check(midiOutReset(m_hStream), "Reset");
        for (MIDIHDR& header : m_Headers) Check(midiOutUnprepareHeader(m_hStream, &header), "Unprepare");
        Check(midiStreamClose(m_hStream), "Close");
    }
    // The callback thread ends before the player it serves goes; it may
    // still hold messages, which the closing flag keeps from acting.
    if (m_hThread) {
        m_hThread->RequestQuit();
        m_hThread->Join();
    }
}

// Only logs. The callers go on after a failed call, so the state and position change just as after
// a good one.
void cMidi::Check(MMRESULT result, const char* operation) {
    if (result != MMSYSERR_NOERROR)
        LogBoth("Midi %s %s %s", m_strFileName.c_str(), operation, ErrorText(result).c_str());
}

const std::string& cMidi::ErrorText(MMRESULT code) {
    std::string text;
    if (midiErrorText(code, &text)) m_szErrorText = text.substr(0, 511);
    return m_szErrorText;
}

std::int32_t cMidi::GetState() const {
    std::lock_guard lock(m_Lock);
    return m_nState;
}

std::uint32_t cMidi::GetPosition() const {
    std::lock_guard lock(m_Lock);
    return m_nPosition;
}

void cMidi::Open() {
    std::lock_guard lock(m_Lock);
    for (std::size_t i = 0; i < m_Buffers.size(); ++i) {
        m_Buffers[i].assign(kMidiBufferBytes, 0);
        // The headers point straight into the vectors, so these must not be resized while the
        // stream is open.
        m_Headers[i].lpData = m_Buffers[i].data();
        m_Headers[i].dwBufferLength = kMidiBufferBytes;
    }
    m_nNextBuffer = 0;
    m_hThread = host::Thread::Start([this] { return MidiThreadProc(this); });
    if (m_hThread) {
        // A thread has no message queue at first, and posting to it fails until it does. Repeating
        // a harmless WM_APP, which MidiThreadProc ignores, makes sure that no callback message is
        // lost. This comes before midiStreamOpen, which needs the thread's id.
        while (!host::PostThreadMessage(m_hThread->Id(), WM_APP, 0, 0))
            if (!host::Sleep(1)) break;
    } else {
        Log("Midi %s: the callback thread cannot be started", m_strFileName.c_str());
    }
    Check(midiStreamOpen(&m_hStream, m_hThread ? m_hThread->Id() : 0), "Open");
    // The time division can be set only while the stream is not playing, so it belongs between
    // opening and the first restart.
    Check(midiStreamSetTimeDivision(m_hStream, Division()), "Property");
    m_nPosition = kMidiImageHeader;
    m_nState = kStopped;
    // Queues the first buffer ahead of time. A stream opens paused, so nothing sounds before
    // Restart.
    Out();
}

// Fills and queues the next buffer, if there is image left. If that buffer is still in the queue
// nothing changes, and the position stays where it was for a later call.
void cMidi::Out() {
    if (m_nPosition >= ImageEnd()) return;
    MIDIHDR& header = m_Headers[static_cast<std::size_t>(m_nNextBuffer)];
    if (header.dwFlags.load() & MHDR_INQUEUE) return;
    // The position moves by the image bytes used, not by the bytes written to the buffer. The two
    // differ, since a 4-byte note with its delta becomes a 12-byte record.
    m_nPosition += FillBuffer(m_nPosition, m_nNextBuffer);
    Check(midiOutPrepareHeader(m_hStream, &header), "Prepare");
    Check(midiStreamOut(m_hStream, &header), "Out");
    m_nNextBuffer = (m_nNextBuffer + 1) % 2;
}

// Translates events from position until the buffer is full, the track ends or the image runs out.
// Returns how many image bytes are done with, so the next fill starts right after them.
std::uint32_t cMidi::FillBuffer(std::uint32_t position, std::int32_t buffer) {
    std::vector<std::uint8_t>& bytes = m_Buffers[static_cast<std::size_t>(buffer)];
    // Zeroing also provides the padding after long messages, which PutLongEvent does not write.
    std::fill(bytes.begin(), bytes.end(), 0);
    Writer out{bytes.data(), static_cast<std::uint32_t>(bytes.size())};
    const std::size_t end = std::min(ImageEnd(), m_Image.size());
    const std::uint8_t* image = m_Image.data();

    std::size_t p = position;
    // Skipped meta events move p but not this. If the buffer fills up right after some, the next
    // fill reads them again and their time is not lost.
    std::size_t committed = position;  // after the last event written
    std::uint32_t pendingDelta = 0;    // of meta events skipped since
    bool closed = false;
    while (p < end && !closed) {
        std::uint32_t delta = 0;
        const std::int32_t n = ReadVarLen(std::span<const std::uint8_t>(image + p, end - p), delta);
        // A delta that cannot be read, or one with no event behind it, ends the track: the rest
        // counts as used, so it is not tried again.
        if (n == 0 || end - p <= static_cast<std::size_t>(n)) {
            committed = end;
            break;
        }
        const std::uint8_t* event = image + p + n;
        const std::size_t available = end - p - static_cast<std::size_t>(n);
        // A skipped meta event with delta 10 followed by a note with delta 5 gives the note 15,
        // which keeps it at its proper time.
        const std::uint32_t total = delta + pendingDelta;
        bool written = true;
        std::uint32_t used = 0;
        const std::uint8_t status = event[0];
        if (status == 0xF0 || status == 0xF7) {
            used = PutLongEvent(event, available, total, out);
        } else if (status == 0xFF && available >= 3 && event[1] == 0x2F && event[2] == 0x00) {
            used = PutEndEvent(total, out);
            closed = used != 0;
        } else if (status == 0xFF) {
            used = PutMetaEvent(event, available, total, out, written);
        } else {
            used = PutShortEvent(event, available, total, out);
        }
        if (used == 0) {
            // 0 means no room or a broken event. With records already written the buffer is taken
            // as full, and the event is tried again at the front of the next one. Only in an empty
            // buffer is it judged too long.
            if (out.written > 0) {
                // Full: the player hears of it at the last event and refills.
                std::uint32_t word = Word(out.data + out.lastRecord + 8) | MEVT_F_CALLBACK;
                std::memcpy(out.data + out.lastRecord + 8, &word, sizeof word);
                break;
            }
            // An event larger than a whole buffer would never fit and would
            // stall the music: it goes, and a no-op keeps its time.
            std::uint32_t length = 0;
            const std::int32_t lengthBytes =
                ReadVarLen(std::span<const std::uint8_t>(event + 1, available - 1), length);
            // The stated length runs past the image, so there is no next event to find and the
            // rest is given up.
            if (lengthBytes == 0 || available - 1 - static_cast<std::size_t>(lengthBytes) < length) {
                committed = end;
                break;
            }
            LogBoth("Midi %s Out 長すぎるイベントを飛ばしました(%u)", m_strFileName.c_str(), length);
            out.Record(total, static_cast<std::uint32_t>(MEVT_NOP) << 24);
            used = 1 + static_cast<std::uint32_t>(lengthBytes) + length;
        }
        p += static_cast<std::size_t>(n) + used;
        if (written) {
            committed = p;
            pendingDelta = 0;
        } else {
            pendingDelta = total;
        }
    }
    // The image ended without an end-of-track event. The last record still asks for a callback,
    // provided there is a record to carry the flag.
    if (!closed && p >= end && out.lastRecord >= 0) {
        std::uint32_t word = Word(out.data + out.lastRecord + 8) | MEVT_F_CALLBACK;
        std::memcpy(out.data + out.lastRecord + 8, &word, sizeof word);
    }
    MIDIHDR& header = m_Headers[static_cast<std::size_t>(buffer)];
    // Tells the stream how much of the buffer counts. The cleared flags mean that Out has to
    // prepare the header again after each fill.
    header.dwBytesRecorded = out.written;
    header.dwFlags.store(0);
    header.dwOffset.store(0);
    return static_cast<std::uint32_t>(committed - position);
}

// Packs the status into the low byte and the data above it: 90 3C 40 becomes 0x00403C90. Program
// change (Cx) and channel pressure (Dx) have one data byte, the others are read with two. Returns
// the image bytes used, or 0 if the event is cut short or does not fit.
std::uint32_t cMidi::PutShortEvent(const std::uint8_t* event, std::size_t available, std::uint32_t delta,
                                   Writer& out) {
    const std::uint8_t status = event[0];
    const bool twoBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
    const std::size_t size = twoBytes ? 2 : 3;
    if (available < size || !out.Fits(kMidiEventBytes)) return 0;
    std::uint32_t word = status | (std::uint32_t{event[1]} << 8);
    if (!twoBytes) word |= std::uint32_t{event[2]} << 16;
    out.Record(delta, word);
    return static_cast<std::uint32_t>(size);
}

// Writes a record followed by the message itself. A length of 5 makes a message of 6 bytes with
// its status, padded to 8 because stream events start on 4-byte boundaries, so 20 bytes are taken
// in all.
std::uint32_t cMidi::PutLongEvent(const std::uint8_t* event, std::size_t available, std::uint32_t delta,
                                  Writer& out) {
    std::uint32_t length = 0;
    const std::int32_t lengthBytes = ReadVarLen(std::span<const std::uint8_t>(event + 1, available - 1), length);
    if (lengthBytes == 0 || available - 1 - static_cast<std::size_t>(lengthBytes) < length) return 0;
    const std::uint32_t message = length + 1;  // the status byte, then the L bytes
    // The length shares its word with the event type and has only the lower 24 bits.
    if (message > 0xFFFFFF) return 0;
    const std::uint32_t padded = (message + 3) & ~3u;
    if (!out.Fits(kMidiEventBytes) || !out.Fits(kMidiEventBytes + padded)) return 0;
    // The long-message type is the top byte of the event word.
    out.Record(delta, MEVT_F_LONG | message);
    out.data[out.written] = event[0];
    std::memcpy(out.data + out.written + 1, event + 1 + lengthBytes, length);
    out.written += padded;
    return 1 + static_cast<std::uint32_t>(lengthBytes) + length;
}

// Only a tempo change (FF 51 03) is passed on. Other meta events return their size with written
// false, and FillBuffer then carries their delta over to the next event.
std::uint32_t cMidi::PutMetaEvent(const std::uint8_t* event, std::size_t available, std::uint32_t delta, Writer& out,
                                  bool& written) {
    written = false;
    if (available < 2) return 0;
    std::uint32_t length = 0;
    const std::int32_t lengthBytes = ReadVarLen(std::span<const std::uint8_t>(event + 2, available - 2), length);
    if (lengthBytes == 0 || available - 2 - static_cast<std::size_t>(lengthBytes) < length) return 0;
    const std::uint32_t size = 2 + static_cast<std::uint32_t>(lengthBytes) + length;
    if (event[1] != 0x51 || length != 3) return size;  // skipped; its delta goes to the next event
    if (!out.Fits(kMidiEventBytes)) return 0;
    const std::uint8_t* t = event + 2 + lengthBytes;
    // The three bytes are microseconds per quarter note, high byte first: 07 A1 20 is 500000, or
    // 120 beats a minute.
    out.Record(delta, (std::uint32_t{MEVT_TEMPO} << 24) | (std::uint32_t{t[0]} << 16) | (std::uint32_t{t[1]} << 8) |
                          t[2]);
    written = true;
    return size;
}

// Puts the marker FF 2F into the stream with a callback request, and OnPositionCallback recognises
// the end by it. The 3 returned covers the FF 2F 00 in the image.
std::uint32_t cMidi::PutEndEvent(std::uint32_t delta, Writer& out) {
    if (!out.Fits(kMidiEventBytes)) return 0;
    out.Record(delta, MEVT_F_CALLBACK | (0x2F << 8) | 0xFF);
    return 3;
}

void cMidi::Restart(bool loop) {
    std::lock_guard lock(m_Lock);
    RestartLocked(loop);
}

void cMidi::RestartLocked(bool loop) {
    if (!HasImage()) return;
    // Taken over even while the music is playing, so a running piece can be switched to loop or
    // not.
    m_bLoop = loop;
    if (m_nState == kPlaying) return;
    Check(midiStreamRestart(m_hStream), "Restart");
    const bool wasPaused = m_nState == kPaused;
    m_nState = kPlaying;
    // A stopped player has only its first buffer queued, and this adds the second. After a pause
    // the queue is still as it was.
    if (!wasPaused) Out();
}

void cMidi::Stop(std::int32_t mode) {
    std::lock_guard lock(m_Lock);
    StopLocked(mode);
}

// Mode 0 stops and rewinds, mode 1 pauses a playing stream, and other values do nothing.
void cMidi::StopLocked(std::int32_t mode) {
    // A player without an image never opened a stream.
    if (!HasImage()) return;
    if (mode == 0) {
        Check(midiStreamStop(m_hStream), "Stop");
        m_nState = kStopped;
        m_nPosition = kMidiImageHeader;
        // Queues the opening again so that a restart can begin at once. It has to follow the
        // stream stop, which hands back the queued buffers, and the rewind, which sets where to
        // read.
        Out();
    } else if (mode == 1 && m_nState == kPlaying) {
        Check(midiStreamPause(m_hStream), "Pause");
        m_nState = kPaused;
    }
}

void cMidi::OnPositionCallback(const MIDIHDR* header) {
    std::lock_guard lock(m_Lock);
    // Late news (of music stopped since, of a buffer refilled since, of a
    // player closing) must not start anything.
    if (m_bClosing || m_nState != kPlaying) return;
    // The pointer arrived in a message, so it is compared with the player's own headers before
    // anything is read through it.
    if (header != &m_Headers[0] && header != &m_Headers[1]) return;
    if (header->dwFlags.load() & MHDR_INQUEUE) return;
    const std::uint32_t offset = header->dwOffset.load();
    // The event must lie wholly within the recorded bytes. The first test keeps the subtraction
    // from wrapping below zero.
    if (offset > header->dwBytesRecorded || header->dwBytesRecorded - offset < kMidiEventBytes) return;
    const std::uint32_t event = Word(header->lpData + offset + 8);
    // The mask removes the type and the callback flag in the top byte, leaving the message to
    // compare.
    if ((event & 0xFFFFFF) == kEndOfTrack) {
        // Stopping comes first because RestartLocked does nothing in the playing state, and
        // because it rewinds to the start. Both are the Locked variants, as this method holds the
        // lock already.
        StopLocked(0);
        if (m_bLoop) RestartLocked(m_bLoop);
    } else {
        Out();
    }
}

// Empties the queue before waiting again, and ends on WM_QUIT. The player must outlive the loop,
// which the Join in its destructor ensures.
unsigned MidiThreadProc(cMidi* player) {
    MSG msg;
    for (;;) {
        while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) {
            if (msg.message == WM_QUIT) return 0;
            if (msg.message == MM_MOM_POSITIONCB)
                player->OnPositionCallback(reinterpret_cast<const MIDIHDR*>(msg.lParam));
        }
        host::WaitMessage(1000);
    }
}

// The old players are gone before the new name is looked at, so a refused file or index leaves
// silence. The extension must be exactly "mid" in lower case.
std::int32_t cMidiList::Play(std::int32_t index, std::string_view fileName, bool loop) {
    for (auto& player : m_Players)
        if (player) player->Stop(1);
    DestroyAll();
    std::string extension;
    if (!GetExtension(extension, fileName) || extension != "mid") return 0;
    if (index < 0 || static_cast<std::size_t>(index) >= m_Players.size()) {
        At(index);  // the checked access reports it
        return 0;
    }
    std::unique_ptr<cMidi>& player = At(index);
    player = std::make_unique<cMidi>(fileName);
    // The player stays in its place even without an image, and its stop and restart then do
    // nothing.
    if (!player->HasImage()) return 0;
    player->Restart(loop);
    return 1;
}

void cMidiList::Stop(std::int32_t mode) {
    for (auto& player : m_Players)
        if (player) player->Stop(mode);
}

std::unique_ptr<cMidi>& cMidiList::At(std::int32_t index) { return VecAt(m_Players, index); }

std::unique_ptr<cMidi>& cMidiList::Get(std::int32_t index) { return m_Players.at(static_cast<std::size_t>(index)); }

// Leaves the given number of empty places. A negative count is taken as 0.
void cMidiList::SetCount(std::int32_t count) {
    DestroyAll();
    m_Players.resize(static_cast<std::size_t>(std::max(count, 0)));
}

// Empties the places but keeps their number, so Play can fill one straight afterwards. Clear
// removes the places too, and Play then refuses any index until SetCount is called.
void cMidiList::DestroyAll() {
    for (auto& player : m_Players) player.reset();
}

void cMidiList::Clear() {
    DestroyAll();
    m_Players.clear();
}
