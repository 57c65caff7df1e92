// Background music by slot. Each slot names an Ogg Vorbis file and a MIDI
// file, and a kind that says which of them it uses: playing a slot tries the
// Ogg player of the player library "Vox.dll" and falls back to the MIDI
// stream player, or uses only the one its kind names.
//
// The game makes one player and five slots: 0 title, 1 world map, 2 stage
// select, 3 options, 4 the stage's music. Every entry point takes the
// manager's lock, because the options scene restarts the title music from
// the game thread while the UI thread serves the music requests.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/vox.h"
#include "platform/base/checked.h"
#include "platform/sound/midi.h"

// The Ogg Vorbis player set.
class cVox {
public:
    cVox() = default;
    ~cVox() { Release(); }
    cVox(const cVox&) = delete;
    cVox& operator=(const cVox&) = delete;

    std::int32_t Init();
    std::int32_t Create(std::int32_t count);
    std::int32_t Play(std::int32_t index, std::string_view fileName, bool loop);
    void Stop();
    void Release();

    std::vector<host::audio::IVox*> m_Players;
    std::int32_t m_nPlayers = 0;
    std::int32_t m_nCurrent = -1;
    host::audio::HMODULE m_hLib = nullptr;
    host::audio::CreateVoxProc m_pCreateVox = nullptr;
};

class cBgm {
public:
    enum SlotKind : std::int32_t { kUnsettled = 0, kOgg = 1, kMidi = 2 };
    enum PlayerState : std::int32_t { kSilent = 0, kPlayingOgg = 1, kPlayingMidi = 2 };

    cBgm() = default;
    ~cBgm() { Release(); }
    cBgm(const cBgm&) = delete;
    cBgm& operator=(const cBgm&) = delete;

    // The name tables belong to the caller and hold a name per slot.
    std::int32_t Init(std::int32_t playerCount, cVector<std::string>& oggNames, cVector<std::string>& midiNames,
                      std::int32_t slotCount);
    std::int32_t SetPlayerCount(std::int32_t count);
    std::int32_t SetFile(std::int32_t slot, std::string_view path);
    std::int32_t Play(std::int32_t player, std::int32_t slot, bool loop, std::int32_t midiStopMode, bool force);
    void Stop();
    void Release();

    std::int32_t& SlotKindAt(std::int32_t slot);
    std::int32_t& PlayerStateAt(std::int32_t player);

    // For the music requests and the tests.
    std::int32_t CurrentSlot() const;
    std::int32_t PlayerState(std::int32_t player) const;

    std::int32_t m_bInit = 0;
    cVox m_Vox;
    cVector<std::string>* m_pOggNames = nullptr;
    cMidiList m_MidiList;
    cVector<std::string>* m_pMidiNames = nullptr;
    std::int32_t m_nCurrentSlot = -1;
    cVector<std::int32_t> m_SlotKinds;
    cVector<std::int32_t> m_PlayerStates;

private:
    std::int32_t SetPlayerCountLocked(std::int32_t count);
    void ReleaseLocked();

    mutable std::mutex m_Lock;
};

extern cBgm g_Bgm;
