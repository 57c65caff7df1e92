/*
 * Plays queued buffers of timed MIDI events in step with the audio that is mixed. The player's
 * calls go through WithStream, which looks up the handle and takes the mixer's mutex, and
 * midiStreamOut then appends a header to the stream's queue. On the other side Mix alternates
 * between Dispatch, which executes the events that are due, and rendering the synthesizer, so time
 * advances only by mixed frames. Headers stay the player's property and must live until they come
 * back marked done. Where both locks are held, the registry lock is taken before the mixer's.
 */
#include "host/audio/midi_stream.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

#include "host/audio/midi_synth.h"
#include "host/audio/mixer.h"

namespace host::audio {

namespace {

// Events fall due at the start of a block: their timing is good to 64 frames.
constexpr std::size_t kBlockFrames = 64;
// Microseconds per quarter note, that is 120 beats a minute, in force until a tempo event changes
// it.
constexpr std::uint32_t kDefaultTempo = 500000;

// Copies the bytes, so p needs no alignment; the word is read in the machine's byte order.
std::uint32_t ReadWord(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The queue, the position in its front header and the wait for the next event form one clock. The
// shared pointer keeps the mixer alive as long as the stream; the sink is only borrowed.
class Stream final : public Source {
public:
    Stream(HMIDISTRM handle, ThreadId thread, std::shared_ptr<Mixer> mixer, MidiSink* sink)
        : m_handle(handle), m_thread(thread), m_mixer(std::move(mixer)), m_sink(sink) {}

    Mixer& GetMixer() { return *m_mixer; }
    MidiSink& Sink() { return *m_sink; }
    HMIDISTRM Handle() const { return m_handle; }
    ThreadId CallbackThread() const { return m_thread; }

    // Everything below runs under the mixer's mutex.
    void SetDivision(std::uint32_t division) { m_division = division; }

    MMRESULT Out(MIDIHDR* header) {
        const std::uint32_t flags = header->dwFlags.load();
        if ((flags & MHDR_PREPARED) == 0) return MIDIERR_UNPREPARED;
        if ((flags & MHDR_INQUEUE) != 0) return MIDIERR_STILLPLAYING;
        if (header->dwBytesRecorded > header->dwBufferLength) return MMSYSERR_INVALPARAM;
        // One store sets queued and clears done, so a reader of the flags never sees both states
        // at once.
        header->dwFlags.store((flags | MHDR_INQUEUE) & ~MHDR_DONE);
        if (m_queue.empty()) {
            // A stream that ran dry counts the first delta from now.
            m_offset = 0;
            m_eventLoaded = false;
            // Drops a remainder below 0 left by the last event. With headers still queued it is
            // kept, so that consecutive buffers join without drift.
            m_wait = 0;
        }
        m_queue.push_back(header);
        return MMSYSERR_NOERROR;
    }

    void Restart() { m_running = true; }

    // Queue, offset and wait stay as they are, so Restart goes on at the same point.
    void Pause() {
        m_running = false;
        m_sink->AllSoundOff();
    }

    // The division and the last tempo outlast a stop and apply to whatever is queued next.
    void Stop() {
        m_running = false;
        m_sink->AllSoundOff();
        while (!m_queue.empty()) FinishHeader();
        m_wait = 0;
    }

    bool HasQueued() const { return !m_queue.empty(); }

    // out holds interleaved stereo, two floats per frame. A request of 150 frames runs as blocks
    // of 64, 64 and 22. Rendering goes on with an empty queue, so notes still sounding are heard
    // to their end.
    void Mix(std::span<float> out) override {
        const std::size_t frames = out.size() / 2;
        for (std::size_t done = 0; done < frames;) {
            const std::size_t n = std::min(kBlockFrames, frames - done);
            if (!m_running) return;
            Dispatch();
            m_sink->Render(out.subspan(2 * done, 2 * n));
            // Without a loaded event there is nothing to wait for, and counting on would shorten
            // the next delta.
            if (m_eventLoaded) m_wait -= static_cast<double>(n);
            done += n;
        }
    }

private:
    // Frames of output per tick, as a fraction. A division or tempo of 0 gives 0, which makes
    // every delta due at once.
    double SamplesPerTick() const {
        const double rate = m_mixer->Rate();
        if (m_division & 0x8000) {
            // SMPTE: frames per second (negative in the high byte) times
            // ticks per frame; 29 stands for 29.97.
            const int fps = -static_cast<std::int8_t>(m_division >> 8);
            // Example: 0xE728 is -25 and 40, so 1000 ticks a second, or 48 frames per tick at
            // 48000 Hz.
            const int perFrame = m_division & 0xFF;
            const double ticksPerSecond = (fps == 29 ? 29.97 : fps) * perFrame;
            return ticksPerSecond > 0 ? rate / ticksPerSecond : 0.0;
        }
        const std::uint32_t division = m_division & 0x7FFF;
        // Example: 500000 microseconds, 96 ticks and 48000 Hz give 0.5 * 48000 / 96 = 250 frames
        // per tick.
        return division > 0 ? m_tempo * 1e-6 * rate / division : 0.0;
    }

    // The size of the record at the offset, 0 when it does not fit.
    std::uint32_t RecordSize(const MIDIHDR& h) const {
        // The first test keeps the unsigned subtraction from wrapping. An offset right at the end
        // also yields 0.
        if (m_offset > h.dwBytesRecorded || h.dwBytesRecorded - m_offset < kMidiEventBytes) return 0;
        const std::uint32_t event = ReadWord(h.lpData + m_offset + 8);
        if ((event & MEVT_F_LONG) == 0) return kMidiEventBytes;
        // The length is rounded up to a multiple of 4: 5 parameter bytes take 8, so the record has
        // 20.
        const std::uint32_t padded = ((event & 0xFFFFFF) + 3) & ~3u;
        if (h.dwBytesRecorded - m_offset - kMidiEventBytes < padded) return 0;
        return kMidiEventBytes + padded;
    }

    void Post(UINT message, MIDIHDR* header) {
        PostThreadMessage(m_thread, message, m_handle, reinterpret_cast<LPARAM>(header));
    }

    static void MarkDone(MIDIHDR* header) {
        header->dwFlags.store((header->dwFlags.load() & ~MHDR_INQUEUE) | MHDR_DONE);
    }

    // Also runs for a header that Dispatch has already marked done. The player's midiStreamOut
    // waits for the mixer's mutex, so the header has left the queue before it can be queued again.
    void FinishHeader() {
        MIDIHDR* header = m_queue.front();
        m_queue.pop_front();
        MarkDone(header);
        Post(MM_MOM_DONE, header);
        m_offset = 0;
        m_eventLoaded = false;
    }

    void Execute(const std::uint8_t* record, std::uint32_t event) {
        // Removes the callback flag, which Dispatch handles. A type that matches no branch, such
        // as a no-op, has no effect here but can still carry a callback.
        const std::uint8_t type = static_cast<std::uint8_t>((event >> 24) & ~0x40u);
        if (type & MEVT_LONGMSG) {
            m_sink->SysEx(std::span<const std::uint8_t>(record + kMidiEventBytes, event & 0xFFFFFF));
        } else if (type == MEVT_SHORTMSG) {
            const auto status = static_cast<std::uint8_t>(event);
            // System messages stay here: FF is the player's end marker, and
            // a synthesizer would take it for a reset.
            if (status >= 0x80 && status < 0xF0)
                m_sink->ShortMessage(status, static_cast<std::uint8_t>(event >> 8) & 0x7F,
                                     static_cast<std::uint8_t>(event >> 16) & 0x7F);
        } else if (type == MEVT_TEMPO) {
            // Deltas are converted one at a time as they are loaded, so the next event is already
            // timed with this tempo.
            m_tempo = event & 0xFFFFFF;
        }
    }

    void Dispatch() {
        while (!m_queue.empty()) {
            MIDIHDR* header = m_queue.front();
            const std::uint32_t size = RecordSize(*header);
            // Either the header is used up or its next record is cut short; both hand it back and
            // go on with the next one.
            if (size == 0) {
                FinishHeader();
                continue;
            }
            const std::uint8_t* record = header->lpData + m_offset;
            // Dispatch returns to a waiting event once per block; the flag makes its delta count
            // only once.
            if (!m_eventLoaded) {
                // Added to what is left, so lateness does not build up. A wait of 100 frames falls
                // to 36, then to -28, and the event plays 28 frames late; a following delta of 100
                // frames then waits only 72.
                m_wait += ReadWord(record) * SamplesPerTick();
                m_eventLoaded = true;
            }
            if (m_wait > 0) return;
            m_eventLoaded = false;
            const std::uint32_t event = ReadWord(record + 8);
            Execute(record, event);
            // Worked out before the post, because the player may rewrite dwBytesRecorded once the
            // header is marked done.
            const bool last = header->dwBytesRecorded - m_offset <= size;
            if (event & MEVT_F_CALLBACK) {
                // Stored before the post, so that the handler of the message finds the right
                // record.
                header->dwOffset.store(m_offset);
                // Done before the callback, so that the player refills it.
                if (last) MarkDone(header);
                Post(MM_MOM_POSITIONCB, header);
            }
            m_offset += size;
            if (last) FinishHeader();
        }
    }

    const HMIDISTRM m_handle;
    const ThreadId m_thread;
    std::shared_ptr<Mixer> m_mixer;
    MidiSink* m_sink;
    std::uint32_t m_division = 96;
    std::uint32_t m_tempo = kDefaultTempo;
    std::deque<MIDIHDR*> m_queue;
    // In bytes, from the start of the front header's data to its next record.
    std::uint32_t m_offset = 0;
    bool m_eventLoaded = false;
    double m_wait = 0;  // frames until the loaded event is due
    bool m_running = false;
};

// The one open stream; its handle names it, so a stale handle finds nothing.
std::mutex g_registryLock;
std::shared_ptr<Stream> g_stream;
HMIDISTRM g_nextHandle = 1;

// Returns a shared copy, so the stream survives its use even if it is closed meanwhile.
std::shared_ptr<Stream> Find(HMIDISTRM handle) {
    std::lock_guard lock(g_registryLock);
    return g_stream && g_stream->Handle() == handle && handle != 0 ? g_stream : nullptr;
}

template <class F>
MMRESULT WithStream(HMIDISTRM handle, F&& f) {
    // Declared before the lock and so released after it: this may be the last reference to the
    // stream and, through it, to the mixer that owns the mutex.
    const auto stream = Find(handle);
    if (!stream) return MMSYSERR_INVALHANDLE;
    std::lock_guard lock(stream->GetMixer().Mutex());
    return f(*stream);
}

}  // namespace

MMRESULT midiStreamOpen(HMIDISTRM* out, ThreadId callbackThread) {
    if (out == nullptr) return MMSYSERR_INVALPARAM;
    *out = 0;
    // Held to the end, so two threads cannot both find the place free.
    std::lock_guard lock(g_registryLock);
    if (g_stream) return MMSYSERR_ALLOCATED;
    auto mixer = Mixer::Acquire();
    MidiSink* sink = SharedMidiSink(mixer->Rate());
    if (sink == nullptr) return MMSYSERR_NODRIVER;
    const HMIDISTRM handle = g_nextHandle++;
    // Skips 0 when the counter wraps, since 0 means no stream.
    if (g_nextHandle == 0) g_nextHandle = 1;
    auto stream = std::make_shared<Stream>(handle, callbackThread, mixer, sink);
    {
        // Reset and joining the mixer happen under one lock, so the mixer cannot pull the stream
        // in between.
        std::lock_guard mixing(mixer->Mutex());
        sink->Reset();
        mixer->AddLocked(stream.get());
    }
    g_stream = std::move(stream);
    *out = handle;
    PostThreadMessage(callbackThread, MM_MOM_OPEN, handle, 0);
    return MMSYSERR_NOERROR;
}

// Counts from the next delta loaded; a wait already running keeps its length.
MMRESULT midiStreamSetTimeDivision(HMIDISTRM handle, std::uint32_t division) {
    return WithStream(handle, [&](Stream& s) {
        s.SetDivision(division);
        return MMSYSERR_NOERROR;
    });
}

MMRESULT midiOutPrepareHeader(HMIDISTRM handle, MIDIHDR* header) {
    return WithStream(handle, [&](Stream&) {
        if (header == nullptr || header->lpData == nullptr || header->dwBufferLength == 0) return MMSYSERR_INVALPARAM;
        // Load and store are two steps; the mixer's mutex keeps the scheduler from changing the
        // flags between them.
        header->dwFlags.store(header->dwFlags.load() | MHDR_PREPARED);
        return MMSYSERR_NOERROR;
    });
}

MMRESULT midiOutUnprepareHeader(HMIDISTRM handle, MIDIHDR* header) {
    return WithStream(handle, [&](Stream&) {
        if (header == nullptr) return MMSYSERR_INVALPARAM;
        if (header->dwFlags.load() & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
        header->dwFlags.store(header->dwFlags.load() & ~MHDR_PREPARED);
        return MMSYSERR_NOERROR;
    });
}

MMRESULT midiStreamOut(HMIDISTRM handle, MIDIHDR* header) {
    return WithStream(handle, [&](Stream& s) { return header == nullptr ? MMSYSERR_INVALPARAM : s.Out(header); });
}

MMRESULT midiStreamRestart(HMIDISTRM handle) {
    return WithStream(handle, [](Stream& s) {
        s.Restart();
        return MMSYSERR_NOERROR;
    });
}

MMRESULT midiStreamPause(HMIDISTRM handle) {
    return WithStream(handle, [](Stream& s) {
        s.Pause();
        return MMSYSERR_NOERROR;
    });
}

MMRESULT midiStreamStop(HMIDISTRM handle) {
    return WithStream(handle, [](Stream& s) {
        s.Stop();
        return MMSYSERR_NOERROR;
    });
}

MMRESULT midiOutReset(HMIDISTRM handle) { return midiStreamStop(handle); }

MMRESULT midiStreamClose(HMIDISTRM handle) {
    // Outlives both locks below, so the stream, and perhaps its mixer, is destroyed only after the
    // mutex is released.
    std::shared_ptr<Stream> stream;
    {
        std::lock_guard lock(g_registryLock);
        if (!g_stream || g_stream->Handle() != handle || handle == 0) return MMSYSERR_INVALHANDLE;
        std::lock_guard mixing(g_stream->GetMixer().Mutex());
        if (g_stream->HasQueued()) return MIDIERR_STILLPLAYING;
        // The sink is shared and outlives the stream, so its notes have to be ended here.
        g_stream->Sink().AllSoundOff();
        g_stream->GetMixer().RemoveLocked(g_stream.get());
        stream = std::move(g_stream);
    }
    PostThreadMessage(stream->CallbackThread(), MM_MOM_CLOSE, handle, 0);
    return MMSYSERR_NOERROR;
}

// text may be null and is left alone on success. Unknown codes get a general message and true.
bool midiErrorText(MMRESULT code, std::string* text) {
    const char* message = nullptr;
    switch (code) {
        case MMSYSERR_NOERROR: return false;
        case MMSYSERR_ALLOCATED: message = "MIDIストリームは既に使用中です。"; break;
        case MMSYSERR_INVALHANDLE: message = "MIDIストリームのハンドルが無効です。"; break;
        case MMSYSERR_NODRIVER: message = "MIDIの音源がありません（サウンドフォントが見つかりません）。"; break;
        case MMSYSERR_INVALPARAM: message = "MIDIストリームへの引数が無効です。"; break;
        case MIDIERR_UNPREPARED: message = "MIDIバッファが準備されていません。"; break;
        case MIDIERR_STILLPLAYING: message = "MIDIバッファがまだ再生中です。"; break;
        default: message = "不明なMIDIエラーです。"; break;
    }
    if (text) *text = message;
    return true;
}

}  // namespace host::audio
