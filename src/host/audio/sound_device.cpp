/*
 * Turns sound effect buffers into sources of the shared mixer. The device checks a description,
 * allocates samples and wraps them in a voice, which a buffer registers with the mixer for its
 * whole life. From then on the mixer's render pulls the voice through Mix, which resamples from
 * the buffer's rate to the output's, while the buffer's methods only change the voice's fields.
 * Both sides meet under the mixer's mutex, which Mix finds already held and so must not take.
 */
#include "host/audio/sound_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/audio/mixer.h"

namespace host::audio {

// The samples as the file stores them, shared by a buffer and its duplicates.
struct SampleData {
    std::vector<std::uint8_t> bytes;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint16_t channels = 0;
    std::uint16_t blockAlign = 0;
    std::uint32_t frames = 0;

    // One frame as a stereo pair in [-1, 1).
    void Frame(std::uint32_t index, float& left, float& right) const {
        // No bounds check here: index must be below frames.
        const std::uint8_t* p = bytes.data() + static_cast<std::size_t>(index) * blockAlign;
        if (bits == 8) {
            // Unsigned 8-bit samples are centred on 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992.
            left = (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
            right = channels > 1 ? (static_cast<int>(p[1]) - 128) * (1.0f / 128.0f) : left;
        } else {
            // Puts the low byte first whatever the host's byte order: bytes 00 80 make 0x8000,
            // which is -32768 and becomes -1.
            const auto s16 = [](const std::uint8_t* q) {
                return static_cast<std::int16_t>(static_cast<std::uint16_t>(q[0] | (q[1] << 8)));
            };
            left = s16(p) * (1.0f / 32768.0f);
            right = channels > 1 ? s16(p + 2) * (1.0f / 32768.0f) : left;
        }
    }
};

struct SoundBuffer::Voice final : Source {
    std::shared_ptr<Mixer> mixer;
    std::shared_ptr<SampleData> data;
    double position = 0;  // in frames of the buffer's own rate
    bool playing = false;
    bool looping = false;
    std::int32_t volume = 0;
    // Linear form of volume, set together with it so that Mix needs no power function.
    float gain = 1.0f;

    void Mix(std::span<float> out) override {
        if (!playing) return;
        const SampleData& d = *data;
        if (d.frames == 0) {
            playing = false;
            return;
        }
        // Source frames per output frame: a 22050 Hz buffer on a 44100 Hz mixer advances by 0.5.
        const double step = static_cast<double>(d.rate) / mixer->Rate();
        const std::size_t frames = out.size() / 2;
        for (std::size_t i = 0; i < frames; ++i) {
            if (position >= d.frames) {
                if (!looping) {
                    playing = false;
                    // Back to the start, so the next Play is heard from the beginning; the rest of
                    // out keeps what other sources added.
                    position = 0;
                    return;
                }
                // Keeps the overshoot so loops stay in time: with 100 frames, 100.5 becomes 0.5.
                // It also copes with a step longer than the whole buffer.
                position = std::fmod(position, static_cast<double>(d.frames));
            }
            const auto index = static_cast<std::uint32_t>(position);
            const float frac = static_cast<float>(position - index);
            std::uint32_t next = index + 1;
            // The last frame blends into the first when looping; otherwise it is held, as nothing
            // follows it.
            if (next >= d.frames) next = looping ? 0 : index;
            float l0, r0, l1, r1;
            d.Frame(index, l0, r0);
            d.Frame(next, l1, r1);
            out[2 * i] += gain * (l0 + (l1 - l0) * frac);
            out[2 * i + 1] += gain * (r0 + (r1 - r0) * frac);
            position += step;
        }
    }
};

bool PrimaryBuffer::SetFormat(const WaveFormat& format) {
    m_format = format;
    return true;
}

SoundBuffer::SoundBuffer(std::unique_ptr<Voice> voice) : m_voice(std::move(voice)) {
    std::lock_guard lock(m_voice->mixer->Mutex());
    m_voice->mixer->AddLocked(m_voice.get());
}

SoundBuffer::~SoundBuffer() {
    // Waits out a render in progress. The lock is released at the end of this body, before m_voice
    // and its reference to the mixer go.
    std::lock_guard lock(m_voice->mixer->Mutex());
    m_voice->mixer->RemoveLocked(m_voice.get());
}

void SoundBuffer::Write(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_voice->mixer->Mutex());
    std::vector<std::uint8_t>& to = m_voice->data->bytes;
    // Excess input is cut off and a short write leaves the tail as it was. Duplicates hear the
    // change too, since the bytes are shared.
    std::memcpy(to.data(), bytes.data(), std::min(bytes.size(), to.size()));
}

void SoundBuffer::Play(std::uint32_t flags) {
    std::lock_guard lock(m_voice->mixer->Mutex());
    m_voice->looping = (flags & kPlayLooping) != 0;
    // The cursor is left alone, so a stopped buffer resumes where it was and a playing one carries
    // on.
    m_voice->playing = true;
}

void SoundBuffer::Stop() {
    std::lock_guard lock(m_voice->mixer->Mutex());
    m_voice->playing = false;
}

void SoundBuffer::SetCurrentPosition(std::uint32_t byteOffset) {
    std::lock_guard lock(m_voice->mixer->Mutex());
    const SampleData& d = *m_voice->data;
    // Rounds down to a whole frame: offset 10 with 4-byte frames is frame 2.
    m_voice->position = std::min(byteOffset / d.blockAlign, d.frames);
}

std::uint32_t SoundBuffer::GetCurrentPosition() const {
    std::lock_guard lock(m_voice->mixer->Mutex());
    return static_cast<std::uint32_t>(m_voice->position) * m_voice->data->blockAlign;
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard lock(m_voice->mixer->Mutex());
    return m_voice->playing;
}

bool SoundBuffer::SetVolume(std::int32_t hundredthsOfDb) {
    if (hundredthsOfDb < kVolumeMin || hundredthsOfDb > kVolumeMax) return false;
    // -2000 gives a gain of 0.1.
    const float gain = GainOfVolume(hundredthsOfDb);
    std::lock_guard lock(m_voice->mixer->Mutex());
    m_voice->volume = hundredthsOfDb;
    m_voice->gain = gain;
    return true;
}

std::int32_t SoundBuffer::GetVolume() const {
    std::lock_guard lock(m_voice->mixer->Mutex());
    return m_voice->volume;
}

// Needs no lock: the size is fixed at creation and Write changes only the contents.
std::uint32_t SoundBuffer::Bytes() const { return static_cast<std::uint32_t>(m_voice->data->bytes.size()); }

std::shared_ptr<SoundDevice> SoundDevice::Create() {
    return std::shared_ptr<SoundDevice>(new SoundDevice(Mixer::Acquire()));
}

bool SoundDevice::SetCooperativeLevel(HWND, std::uint32_t) { return true; }

std::unique_ptr<PrimaryBuffer> SoundDevice::CreatePrimaryBuffer(const BufferDesc& desc) {
    if (desc.size != kBufferDescSize || (desc.flags & kBufferPrimary) == 0) return nullptr;
    return std::make_unique<PrimaryBuffer>();
}

std::unique_ptr<SoundBuffer> SoundDevice::CreateBuffer(const BufferDesc& desc) {
    if (desc.size != kBufferDescSize || (desc.flags & kBufferPrimary) != 0 || desc.format == nullptr) return nullptr;
    const WaveFormat& f = *desc.format;
    if (f.formatTag != kWaveFormatPcm || (f.bitsPerSample != 8 && f.bitsPerSample != 16)) return nullptr;
    if (f.channels < 1 || f.channels > 2 || f.samplesPerSec < 100 || f.samplesPerSec > 200000) return nullptr;
    // 16-bit stereo must give 4. Frame relies on this match to stay inside the frame it reads.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return nullptr;
    if (desc.bufferBytes < f.blockAlign) return nullptr;

    auto data = std::make_shared<SampleData>();
    data->rate = f.samplesPerSec;
    data->bits = f.bitsPerSample;
    data->channels = f.channels;
    data->blockAlign = f.blockAlign;
    // A trailing partial frame is stored but not played: 10 bytes of 4-byte frames make 2 frames.
    data->frames = desc.bufferBytes / f.blockAlign;
    data->bytes.assign(desc.bufferBytes, f.bitsPerSample == 8 ? 0x80 : 0x00);

    auto voice = std::make_unique<SoundBuffer::Voice>();
    voice->mixer = m_mixer;
    voice->data = std::move(data);
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(std::move(voice)));
}

std::unique_ptr<SoundBuffer> SoundDevice::DuplicateBuffer(const SoundBuffer& source) {
    auto voice = std::make_unique<SoundBuffer::Voice>();
    voice->mixer = source.m_voice->mixer;
    voice->data = source.m_voice->data;
    {
        // Scoped because the SoundBuffer constructor below locks the same non-recursive mutex and
        // would deadlock.
        std::lock_guard lock(voice->mixer->Mutex());
        voice->volume = source.m_voice->volume;
        voice->gain = source.m_voice->gain;
    }
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(std::move(voice)));
}

}  // namespace host::audio
