// Sound effects over the mixer: a device object, the primary buffer whose
// format is only recorded, and static buffers that keep their file's own
// format (any rate, 8-bit unsigned or 16-bit signed, mono or stereo) and are
// converted as they are mixed. Duplicates share the samples and have their own
// cursor, state and volume. Every operation may be called from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "host/win_types.h"

namespace host::audio {

class Mixer;
struct SampleData;

// The format block of a WAVE file ("fmt " chunk), as stored there.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t cbSize = 0;
};
inline constexpr std::uint16_t kWaveFormatPcm = 1;

struct BufferDesc {
    std::uint32_t size = 0;  // 36, the size of the description the game fills
    std::uint32_t flags = 0;
    std::uint32_t bufferBytes = 0;
    const WaveFormat* format = nullptr;
};
inline constexpr std::uint32_t kBufferDescSize = 36;
inline constexpr std::uint32_t kBufferPrimary = 0x00000001;
inline constexpr std::uint32_t kPlayLooping = 0x00000001;
inline constexpr std::int32_t kVolumeMin = -10000;
inline constexpr std::int32_t kVolumeMax = 0;

// The primary buffer: the mixer's output format is its own, so the format set
// here is kept for whoever asks and changes nothing.
class PrimaryBuffer {
public:
    bool SetFormat(const WaveFormat& format);
    WaveFormat Format() const { return m_format; }

private:
    WaveFormat m_format{};
};

class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // The whole buffer locked, written from the start and unlocked.
    void Write(std::span<const std::uint8_t> bytes);
    // flags: kPlayLooping or 0. Plays from the current position.
    void Play(std::uint32_t flags);
    void Stop();
    // A byte offset in the buffer; beyond its end the cursor goes to the end.
    void SetCurrentPosition(std::uint32_t byteOffset);
    std::uint32_t GetCurrentPosition() const;
    bool IsPlaying() const;
    // False (nothing changed) outside kVolumeMin..kVolumeMax.
    bool SetVolume(std::int32_t hundredthsOfDb);
    std::int32_t GetVolume() const;
    std::uint32_t Bytes() const;

    struct Voice;

private:
    friend class SoundDevice;
    explicit SoundBuffer(std::unique_ptr<Voice> voice);
    std::unique_ptr<Voice> m_voice;
};

class SoundDevice {
public:
    // The default device: always made, over the mixer (which falls back to a
    // silent output when there is no audio device).
    static std::shared_ptr<SoundDevice> Create();

    // Accepted: the mixer is shared, there is no level to take.
    bool SetCooperativeLevel(HWND window, std::uint32_t level);
    // Null when the description is not a primary one.
    std::unique_ptr<PrimaryBuffer> CreatePrimaryBuffer(const BufferDesc& desc);
    // A static buffer of silence in the description's format; null when the
    // description is wrong or the format is not 8- or 16-bit PCM, 1 or 2
    // channels, 100 to 200000 Hz, with a matching block alignment.
    std::unique_ptr<SoundBuffer> CreateBuffer(const BufferDesc& desc);
    // Shares the source's samples; cursor at 0, stopped, the source's volume.
    std::unique_ptr<SoundBuffer> DuplicateBuffer(const SoundBuffer& source);

    const std::shared_ptr<Mixer>& GetMixer() const { return m_mixer; }

private:
    explicit SoundDevice(std::shared_ptr<Mixer> mixer) : m_mixer(std::move(mixer)) {}
    std::shared_ptr<Mixer> m_mixer;
};

}  // namespace host::audio
