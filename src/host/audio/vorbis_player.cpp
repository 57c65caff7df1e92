// The built-in Ogg Vorbis player: libvorbisfile decodes inside the mixer's
// callback, and a linear resampler takes the stream's rate to the mixer's.
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "host/audio/mixer.h"
#include "host/audio/vox.h"
#include "host/log_sink.h"
#include "host/paths.h"

namespace host::audio {

namespace {

// The rates the mixer resamples from; a stream outside them is refused.
constexpr long kMinRate = 8000, kMaxRate = 192000;
// A stream whose loops or gaps are very short gives up the rest of a render
// after these many, so that no render decodes for long under the mixer's lock.
constexpr int kRewindsPerRender = 4;
constexpr int kHolesPerRender = 16;

class VorbisVox final : public IVox, public Source {
public:
    VorbisVox() : m_mixer(Mixer::Acquire()) {
        std::lock_guard lock(m_mixer->Mutex());
        m_mixer->AddLocked(this);
    }

    bool Load(const char* path) override {
        Close();
        if (path == nullptr || *path == '\0') return false;
        std::FILE* file = OpenFile(path, "rb");
        if (file == nullptr) return false;
        auto vf = std::make_unique<OggVorbis_File>();
        // From here the decoder owns the file and closes it.
        if (ov_open_callbacks(file, vf.get(), nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
            std::fclose(file);
            LogLineF("Ogg: %s is no Ogg Vorbis stream", path);
            return false;
        }
        const vorbis_info* info = ov_info(vf.get(), -1);
        if (info == nullptr || info->channels < 1) {
            ov_clear(vf.get());
            LogLineF("Ogg: %s has no usable stream", path);
            return false;
        }
        if (info->rate < kMinRate || info->rate > kMaxRate) {
            LogLineF("Ogg: %s has a sample rate of %ld Hz, which cannot be played", path, info->rate);
            ov_clear(vf.get());
            return false;
        }
        std::lock_guard lock(m_mixer->Mutex());
        m_file = std::move(vf);
        m_channels = info->channels;
        m_step = static_cast<double>(info->rate) / m_mixer->Rate();
        RewindLocked();
        return true;
    }

    void Play() override {
        std::lock_guard lock(m_mixer->Mutex());
        if (m_file) {
            m_playing = true;
            m_loopsLeft = m_loopCount;
        }
    }

    void Stop() override {
        std::lock_guard lock(m_mixer->Mutex());
        m_playing = false;
        if (m_file) RewindLocked();
    }

    void Close() override {
        std::unique_ptr<OggVorbis_File> closing;
        {
            std::lock_guard lock(m_mixer->Mutex());
            m_playing = false;
            closing = std::move(m_file);
        }
        if (closing) ov_clear(closing.get());
    }

    void SetLoop(std::int32_t count) override {
        std::lock_guard lock(m_mixer->Mutex());
        m_loopCount = count;
        m_loopsLeft = count;
    }

    void Release() override {
        Close();
        {
            std::lock_guard lock(m_mixer->Mutex());
            m_mixer->RemoveLocked(this);
        }
        delete this;
    }

    // Decodes what the render's frames need at the stream's rate: at most the
    // rate ratio (below 9) frames of the stream for each frame of the mixer.
    void Mix(std::span<float> out) override {
        if (!m_playing) return;
        m_rewindsLeft = kRewindsPerRender;
        m_holesLeft = kHolesPerRender;
        const std::size_t frames = out.size() / 2;
        for (std::size_t i = 0; i < frames; ++i) {
            while (m_phase >= 1.0) {
                float next[2];
                const Next got = NextFrameLocked(next);
                // Out of this render's allowance: the rest of it stays
                // silent, and the next render goes on from here.
                if (got == Next::Stalled) return;
                if (got == Next::End) {
                    m_playing = false;
                    RewindLocked();
                    return;
                }
                m_prev[0] = m_cur[0];
                m_prev[1] = m_cur[1];
                m_cur[0] = next[0];
                m_cur[1] = next[1];
                m_phase -= 1.0;
            }
            const float t = static_cast<float>(m_phase);
            out[2 * i] += m_prev[0] + (m_cur[0] - m_prev[0]) * t;
            out[2 * i + 1] += m_prev[1] + (m_cur[1] - m_prev[1]) * t;
            m_phase += m_step;
        }
    }

private:
    ~VorbisVox() = default;

    void RewindLocked() {
        ov_pcm_seek(m_file.get(), 0);
        m_block = nullptr;
        m_blockFrames = m_blockIndex = 0;
        m_framesSinceRewind = 0;
        m_prev[0] = m_prev[1] = m_cur[0] = m_cur[1] = 0.0f;
        // Two frames are read before the first output, which is the
        // stream's first frame: m_prev is frame k, m_cur frame k + 1.
        m_phase = 2.0;
    }

    // The next frame of the stream as a stereo pair, looping as the count
    // says; Stalled when this render's allowance of holes or rewinds is spent.
    enum class Next { Frame, End, Stalled };
    Next NextFrameLocked(float frame[2]) {
        while (m_blockIndex >= m_blockFrames) {
            int section = 0;
            const long got = ov_read_float(m_file.get(), &m_block, 4096, &section);
            if (got > 0) {
                m_blockFrames = got;
                m_blockIndex = 0;
                const vorbis_info* info = ov_info(m_file.get(), section);
                m_channels = info != nullptr ? info->channels : m_channels;
                continue;
            }
            if (got == OV_HOLE) {  // a gap in the data: decoding goes on
                if (m_holesLeft-- > 0) continue;
                return Next::Stalled;
            }
            // The end (or damage from which it cannot go on). A stream that
            // gave nothing since the last rewind would loop for ever.
            if (got < 0 || m_framesSinceRewind == 0 || m_loopsLeft <= 0) return Next::End;
            if (m_rewindsLeft-- <= 0) return Next::Stalled;
            if (m_loopsLeft != kVoxLoopEndless) --m_loopsLeft;
            if (ov_pcm_seek(m_file.get(), 0) != 0) return Next::End;
            m_framesSinceRewind = 0;
            m_blockFrames = m_blockIndex = 0;
        }
        frame[0] = m_block[0][m_blockIndex];
        frame[1] = m_channels > 1 ? m_block[1][m_blockIndex] : frame[0];
        ++m_blockIndex;
        ++m_framesSinceRewind;
        return Next::Frame;
    }

    std::shared_ptr<Mixer> m_mixer;
    // Guarded by the mixer's mutex.
    std::unique_ptr<OggVorbis_File> m_file;
    bool m_playing = false;
    std::int32_t m_loopCount = 0;
    std::int32_t m_loopsLeft = 0;
    int m_channels = 1;
    double m_step = 1.0;
    double m_phase = 2.0;
    float m_prev[2]{};
    float m_cur[2]{};
    int m_rewindsLeft = 0;
    int m_holesLeft = 0;
    float** m_block = nullptr;
    long m_blockFrames = 0;
    long m_blockIndex = 0;
    long m_framesSinceRewind = 0;
};

}  // namespace

IVox* CreateVox() { return new VorbisVox(); }

// The library table.
struct Module {
    const char* name;
    std::atomic<bool> available;
};

namespace {

Module g_vox{"Vox.dll", true};

bool SameName(std::string_view a, std::string_view b) { return EqualsNoCase(a, b); }

}  // namespace

HMODULE LoadLibrary(std::string_view name) {
    if (SameName(name, g_vox.name) && g_vox.available.load()) return &g_vox;
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, std::string_view name) {
    if (module == &g_vox && name == "CreateVox") return reinterpret_cast<FARPROC>(&CreateVox);
    return nullptr;
}

void FreeLibrary(HMODULE) {}

void SetLibraryAvailable(std::string_view name, bool available) {
    if (SameName(name, g_vox.name)) g_vox.available.store(available);
}

}  // namespace host::audio
