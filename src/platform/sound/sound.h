// Sound effects: each effect is loaded once into a static buffer and
// duplicated into a small ring, so that the same effect can sound several
// times at once; every play takes the next buffer of the ring.
//
// Without a device object every function does nothing and reports success,
// so the game runs silently. The functions may be called from any thread
// (the options scene sets volumes from the game thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/sound_device.h"
#include "host/win_types.h"
#include "platform/base/checked.h"

// One effect as the caller gives it.
struct SoundDef {
    std::string szFileName;
    std::int32_t nBufferCount = 0;
    std::int32_t nVolume = 0;  // hundredths of a decibel, 0 = full
    std::int32_t nExtra = 0;
};

// One effect as loaded here.
struct SoundEntry {
    std::string szName;
    std::vector<std::unique_ptr<host::audio::SoundBuffer>> lpBuffers;  // empty: not loaded
    std::int32_t nBufferCount = 0;
    std::int32_t nNext = 0;
};

// A WAVE file as read.
struct WaveData {
    host::audio::WaveFormat wfx{};
    std::vector<std::uint8_t> pData;
    std::uint32_t dwSize = 0;
};

// Module state.
extern std::shared_ptr<host::audio::SoundDevice> lpDS;
extern std::unique_ptr<host::audio::PrimaryBuffer> lpDSPrimary;
extern HWND g_hDSWnd;
extern cVector<SoundEntry>* g_pSoundTable;
extern cVector<SoundDef>* g_pSoundDefs;

// The game's table: the system sounds at 0-16, database sound n at n + 16.
extern cVector<SoundEntry> g_SoundTable;

bool DS_Init(HWND window, std::int32_t sampleRate, std::int32_t bitsPerSample, std::int32_t channels);
void DS_Release();
std::int32_t DS_LoadSounds(cVector<SoundEntry>& table, cVector<SoundDef>& defs, std::int32_t commonVolume);
bool DS_CreateSound(SoundEntry& entry, std::string_view fileName, std::int32_t count, std::int32_t volume);
void DS_ReleaseSound(SoundEntry& entry);
bool DS_LoadWaveBuffer(std::unique_ptr<host::audio::SoundBuffer>& out, std::string_view fileName);
bool LoadWaveFile(std::string_view fileName, WaveData& out);
void FreeWaveData(WaveData& data);
void DS_Play(SoundEntry& entry, std::uint32_t playFlags);
std::int32_t DS_SetVolume(SoundEntry& entry, std::int32_t index, std::int32_t volume, std::int32_t add);
std::int32_t DS_GetVolume(SoundEntry& entry, std::int32_t index);
bool DS_Duplicate(std::unique_ptr<host::audio::SoundBuffer>& out, const host::audio::SoundBuffer& source);
// input: a direction word (1 left, 2 right, 4 up, 8 down); axes: bit 1 the
// horizontal keys, bit 2 the vertical ones.
void PlayCursorSe(std::uint32_t input, std::int32_t axes, std::int32_t soundNumber);
SoundDef& DS_SoundDefAt(cVector<SoundDef>& defs, std::int32_t index);

// How a table sound is asked for from another thread: the main window's
// PlaySE (message 0x405), set by the program entry. While it is null the
// sound of g_SoundTable plays on the calling thread.
using PlaySEProc = void (*)(std::int32_t number);
extern std::atomic<PlaySEProc> g_pfnPlaySE;
