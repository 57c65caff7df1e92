/*
 * Owns the sound device and plays sound effects, each entry being a ring of buffers with the same
 * samples. DS_Init creates the device and comes first; DS_LoadSounds then fills a table from its
 * definitions, and DS_Play uses an entry's buffers in turn. The lock is recursive because these
 * functions call each other while holding it. Without a device, playing does nothing and creating
 * a sound reports success. DS_Release frees the registered table's buffers before the device.
 */
#include "platform/sound/sound.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "platform/base/log.h"
#include "platform/base/strings.h"

std::shared_ptr<host::audio::SoundDevice> lpDS;
std::unique_ptr<host::audio::PrimaryBuffer> lpDSPrimary;
HWND g_hDSWnd = nullptr;
// Not owned: DS_LoadSounds stores the caller's table here and DS_Release walks it, so the table
// must still exist then.
cVector<SoundEntry>* g_pSoundTable = nullptr;
cVector<SoundDef>* g_pSoundDefs = nullptr;
// Atomic because PlayCursorSe reads it without taking the lock.
std::atomic<PlaySEProc> g_pfnPlaySE{nullptr};

namespace {

using host::audio::BufferDesc;
using host::audio::SoundBuffer;
using host::audio::WaveFormat;

constexpr std::uint32_t kCooperativePriority = 2;
constexpr std::uint32_t kPrimaryFlags = 0xC1;       // primary buffer, volume and pan control
constexpr std::uint32_t kStaticFlags = 0x100E2;     // static, volume, pan, frequency, position reporting

// The options scene sets volumes from the game thread while the UI thread
// plays: the entries' rings and the module state change under this lock.
std::recursive_mutex g_lock;

// Null stands for an index outside the ring as well as for a slot whose buffer was not created.
SoundBuffer* BufferAt(SoundEntry& entry, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entry.lpBuffers.size()) return nullptr;
    return entry.lpBuffers[static_cast<std::size_t>(index)].get();
}

}  // namespace

bool DS_Init(HWND window, std::int32_t sampleRate, std::int32_t bitsPerSample, std::int32_t channels) {
    std::lock_guard lock(g_lock);
    lpDS = host::audio::SoundDevice::Create();
    if (!lpDS) {
        ErrLogMsg("DIRECTSOUNDCREATE_ERR!");
        return false;
    }
    if (!lpDS->SetCooperativeLevel(window, kCooperativePriority)) {
        ErrLogMsg("SETCOOPERATIVELEVEL_ERR!");
        return false;
    }
    BufferDesc desc;
    desc.size = host::audio::kBufferDescSize;
    desc.flags = kPrimaryFlags;
    lpDSPrimary = lpDS->CreatePrimaryBuffer(desc);
    if (!lpDSPrimary) {
        ErrLogMsg("CREATESOUNDBUFFER_ERR!");
        return false;
    }
    WaveFormat format;
    format.formatTag = host::audio::kWaveFormatPcm;
    format.channels = static_cast<std::uint16_t>(channels);
    format.samplesPerSec = static_cast<std::uint32_t>(sampleRate);
    // Bytes of one sample over all channels: 2 channels of 16 bits give 4, and at 44100 Hz that
    // makes 176400 bytes per second.
    format.blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    format.bitsPerSample = static_cast<std::uint16_t>(bitsPerSample);
    format.cbSize = 18;
    lpDSPrimary->SetFormat(format);
    g_hDSWnd = window;
    // Tables of an earlier run are forgotten; DS_LoadSounds has to register them again before
    // DS_Release can free their buffers.
    g_pSoundTable = nullptr;
    g_pSoundDefs = nullptr;
    return true;
}

void DS_Release() {
    std::lock_guard lock(g_lock);
    // A second call ends here, since the first one cleared the device.
    if (!lpDS) return;
    if (g_pSoundTable != nullptr)
        for (SoundEntry& entry : *g_pSoundTable) DS_ReleaseSound(entry);
    lpDSPrimary.reset();
    lpDS.reset();
}

std::int32_t DS_LoadSounds(cVector<SoundEntry>& table, cVector<SoundDef>& defs, std::int32_t commonVolume) {
    std::lock_guard lock(g_lock);
    g_pSoundTable = &table;
    g_pSoundDefs = &defs;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(defs.size()); ++i) {
        SoundEntry& entry = VecAt(table, i);
        // Entries that already have buffers are kept, so loading again fills only the empty ones.
        if (!entry.lpBuffers.empty()) continue;
        const SoundDef& def = DS_SoundDefAt(defs, i);
        // A common volume of 0 means none is given, and each definition's own volume applies. The
        // result is not looked at: one sound that fails does not stop the rest.
        DS_CreateSound(entry, def.szFileName, def.nBufferCount, commonVolume != 0 ? commonVolume : def.nVolume);
    }
    return 1;
}

bool DS_CreateSound(SoundEntry& entry, std::string_view fileName, std::int32_t count, std::int32_t volume) {
    std::lock_guard lock(g_lock);
    if (!lpDS) return true;
    // The old buffers go through DS_ReleaseSound first, which keeps its order of release; the
    // assignment then resets the remaining fields.
    DS_ReleaseSound(entry);
    entry = SoundEntry{};
    // A ring needs one buffer at least; the play index wraps at the count.
    count = std::max(count, 1);
    try {
        entry.lpBuffers.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        ErrLogMsg(StrFormatText("%sのメモリ確保失敗！", std::string(fileName).c_str()));
        return false;
    }
    // Only the first buffer reads the file; the others are duplicates of it. With several buffers
    // a sound can overlap itself, up to count times.
    if (!DS_LoadWaveBuffer(entry.lpBuffers[0], fileName)) return false;
    for (std::int32_t i = 1; i < count; ++i) {
        if (!DS_Duplicate(entry.lpBuffers[static_cast<std::size_t>(i)], *entry.lpBuffers[0])) {
            ErrLogMsg(StrFormatText("%sのメモリ共用バッファの生成失敗！", std::string(fileName).c_str()));
            return false;
        }
    }
    // Set only when the whole ring exists, because DS_Play wraps its index at this count.
    entry.nBufferCount = count;
    entry.szName = fileName;
    // 0 leaves the buffers at the volume they were created with.
    if (volume != 0)
        for (std::int32_t i = 0; i < count; ++i) DS_SetVolume(entry, i, volume, 0);
    return true;
}

void DS_ReleaseSound(SoundEntry& entry) {
    std::lock_guard lock(g_lock);
    // The duplicates go before buffer 0, which they were made from. An empty entry passes through
    // unchanged apart from the two counters.
    for (std::size_t i = 1; i < entry.lpBuffers.size(); ++i) entry.lpBuffers[i].reset();
    if (!entry.lpBuffers.empty()) entry.lpBuffers[0].reset();
    entry.lpBuffers.clear();
    entry.nBufferCount = 0;
    entry.nNext = 0;
}

// Uses lpDS without a lock or a test of its own: DS_CreateSound holds the lock and has checked the
// device before calling.
bool DS_LoadWaveBuffer(std::unique_ptr<SoundBuffer>& out, std::string_view fileName) {
    WaveData wave;
    if (!LoadWaveFile(fileName, wave)) {
        ErrLogMsg(StrFormatText("%s読み込み失敗！", std::string(fileName).c_str()));
        return false;
    }
    BufferDesc desc;
    desc.size = host::audio::kBufferDescSize;
    desc.flags = kStaticFlags;
    desc.bufferBytes = wave.dwSize;
    // Points into wave, which therefore has to live until CreateBuffer has returned.
    desc.format = &wave.wfx;
    out = lpDS->CreateBuffer(desc);
    if (!out) {
        ErrLogMsg(StrFormatText("%s生成失敗！", std::string(fileName).c_str()));
        FreeWaveData(wave);
        return false;
    }
    // The whole buffer locked, the samples copied in, unlocked.
    out->Write(std::span<const std::uint8_t>(wave.pData.data(), wave.dwSize));
    FreeWaveData(wave);
    return true;
}

void FreeWaveData(WaveData& data) {
    data.pData.clear();
    // clear alone keeps the vector's capacity; this asks for the memory back.
    data.pData.shrink_to_fit();
    data.dwSize = 0;
}

void DS_Play(SoundEntry& entry, std::uint32_t playFlags) {
    std::lock_guard lock(g_lock);
    if (!lpDS) return;
    SoundBuffer* buffer = BufferAt(entry, entry.nNext);
    if (buffer == nullptr) return;
    // Once the ring has wrapped, this buffer may still be sounding from its last turn. It is cut
    // off and starts again from the beginning.
    buffer->Stop();
    buffer->SetCurrentPosition(0);
    buffer->Play(playFlags);
    // With 3 buffers the index runs 0, 1, 2, 0. The test for a zero count avoids a division by
    // zero.
    entry.nNext = entry.nBufferCount > 0 ? (entry.nNext + 1) % entry.nBufferCount : 0;
}

// With add equal to 1 the volume is a change to the present one: -200 on a buffer at -600 gives
// -800. The value after clamping is returned; 0 also comes back when there is no device or buffer.
std::int32_t DS_SetVolume(SoundEntry& entry, std::int32_t index, std::int32_t volume, std::int32_t add) {
    std::lock_guard lock(g_lock);
    if (!lpDS) return 0;
    SoundBuffer* buffer = BufferAt(entry, index);
    if (buffer == nullptr) return 0;
    if (add == 1) volume += buffer->GetVolume();
    volume = std::clamp(volume, host::audio::kVolumeMin, host::audio::kVolumeMax);
    buffer->SetVolume(volume);
    return volume;
}

std::int32_t DS_GetVolume(SoundEntry& entry, std::int32_t index) {
    std::lock_guard lock(g_lock);
    if (!lpDS) return 0;
    SoundBuffer* buffer = BufferAt(entry, index);
    return buffer != nullptr ? buffer->GetVolume() : 0;
}

bool DS_Duplicate(std::unique_ptr<SoundBuffer>& out, const SoundBuffer& source) {
    std::lock_guard lock(g_lock);
    // Without a device this counts as success and leaves out untouched, so a true result alone
    // does not prove that a buffer exists.
    if (!lpDS) return true;
    out = lpDS->DuplicateBuffer(source);
    return out != nullptr;
}

void PlayCursorSe(std::uint32_t input, std::int32_t axes, std::int32_t soundNumber) {
    const auto play = [soundNumber] {
        // Loaded once into a local, so the pointer tested is the one called even if another thread
        // changes it in between. When set, it takes the place of DS_Play.
        if (PlaySEProc send = g_pfnPlaySE.load())
            send(soundNumber);
        else
            DS_Play(VecAt(g_SoundTable, soundNumber), 0);
    };
    // Bit 1 of axes admits input bits 1 and 2, bit 2 admits input bits 4 and 8. The tests are
    // independent: axes 3 with input 5 plays the sound twice.
    if ((axes & 1) && (input & (1 | 2))) play();
    if ((axes & 2) && (input & (4 | 8))) play();
}

SoundDef& DS_SoundDefAt(cVector<SoundDef>& defs, std::int32_t index) { return VecAt(defs, index); }
