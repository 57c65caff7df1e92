// The MIDI stream player: the file image is converted piece by piece into two
// alternating stream buffers; a callback thread of the player's own refills
// them and starts the music again at its end when it loops.
//
// The UI thread (through the music manager) and the callback thread share the
// player's state under one lock; the callback thread acts only while the
// music plays, and ends before the player's memory goes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/midi_stream.h"
#include "host/thread.h"
#include "platform/base/checked.h"
#include "platform/sound/midi_file.h"

inline constexpr std::uint32_t kMidiBufferBytes = 24000;

class cMidi : public cMidiFile {
public:
    enum State : std::int32_t { kStopped = 0, kPlaying = 1, kPaused = 2 };

    explicit cMidi(std::string_view fileName);
    ~cMidi() override;
    cMidi(const cMidi&) = delete;
    cMidi& operator=(const cMidi&) = delete;

    void Restart(bool loop);
    // 0 stops and rewinds, 1 pauses.
    void Stop(std::int32_t mode);
    const std::string& ErrorText(host::audio::MMRESULT code);

    std::int32_t GetState() const;
    std::uint32_t GetPosition() const;
    // Source bytes consumed; the buffer's header is filled in.
    std::uint32_t FillBuffer(std::uint32_t position, std::int32_t buffer);

    host::audio::HMIDISTRM m_hStream = 0;
    std::array<host::audio::MIDIHDR, 2> m_Headers;
    std::array<std::vector<std::uint8_t>, 2> m_Buffers;
    std::int32_t m_nNextBuffer = 0;
    std::uint32_t m_nPosition = kMidiImageHeader;
    std::int32_t m_nState = kStopped;
    std::shared_ptr<host::Thread> m_hThread;
    bool m_bLoop = false;

private:
    friend unsigned MidiThreadProc(cMidi* player);
    struct Writer;

    void Open();
    void Out();
    void RestartLocked(bool loop);
    void StopLocked(std::int32_t mode);
    void OnPositionCallback(const host::audio::MIDIHDR* header);
    void Check(host::audio::MMRESULT result, const char* operation);

    std::uint32_t PutShortEvent(const std::uint8_t* event, std::size_t available, std::uint32_t delta, Writer& out);
    std::uint32_t PutLongEvent(const std::uint8_t* event, std::size_t available, std::uint32_t delta, Writer& out);
    std::uint32_t PutMetaEvent(const std::uint8_t* event, std::size_t available, std::uint32_t delta, Writer& out,
                               bool& written);
    std::uint32_t PutEndEvent(std::uint32_t delta, Writer& out);

    mutable std::mutex m_Lock;
    bool m_bClosing = false;
    std::string m_szErrorText;
};

unsigned MidiThreadProc(cMidi* player);

class cMidiList {
public:
    std::int32_t Play(std::int32_t index, std::string_view fileName, bool loop);
    void Stop(std::int32_t mode);
    std::unique_ptr<cMidi>& At(std::int32_t index);
    std::unique_ptr<cMidi>& Get(std::int32_t index);

    void SetCount(std::int32_t count);
    void DestroyAll();
    void Clear();

    cVector<std::unique_ptr<cMidi>> m_Players;
};
