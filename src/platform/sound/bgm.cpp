/*
 * Plays one slot's music at a time, as Ogg through an external player library or as MIDI through
 * the stream players. SetFile sorts a path into the caller's name tables and settles the slot's
 * kind. Play reads these back, tries Ogg and then MIDI as the kind allows, and silences the side
 * that is not used. Init has to come first, since until then SetFile and Play return 1 without
 * doing anything. The manager's methods share one non-recursive mutex, so code that already holds
 * it calls the Locked variants.
 */
#include "platform/sound/bgm.h"

#include <algorithm>
#include <new>

#include "platform/base/log.h"
#include "platform/base/path.h"

std::int32_t cVox::Init() {
    m_hLib = host::audio::LoadLibrary("Vox.dll");
    m_pCreateVox = m_hLib ? reinterpret_cast<host::audio::CreateVoxProc>(
                                host::audio::GetProcAddress(m_hLib, "CreateVox"))
                          : nullptr;
    if (m_pCreateVox == nullptr) {
        ErrorBoxF("oggの初期化に失敗！");
        return 0;
    }
    return 1;
}

// Makes a new set of players. If one cannot be made, those before it stay and the rest remain
// null, which Play refuses one by one.
std::int32_t cVox::Create(std::int32_t count) {
    // The players of an older set go with it.
    Stop();
    for (host::audio::IVox*& player : m_Players)
        if (player) player->Release();
    m_Players.clear();
    m_nPlayers = 0;
    // Without the library the set stays empty, so each index fails the range check in Play.
    if (m_pCreateVox == nullptr) return 0;
    try {
        m_Players.assign(static_cast<std::size_t>(std::max(count, 0)), nullptr);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
        return 0;
    }
    m_nPlayers = count;
    for (host::audio::IVox*& player : m_Players) {
        player = m_pCreateVox();
        if (player == nullptr) {
            OutOfMemory();
            return 0;
        }
    }
    return 1;
}

// An empty name is refused before Stop, so the current music goes on. The later failures come
// after Stop and leave silence.
std::int32_t cVox::Play(std::int32_t index, std::string_view fileName, bool loop) {
    if (fileName.empty()) return 0;
    Stop();
    // Without the library there are no players: the Ogg attempt fails and
    // the music manager turns to MIDI.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Players.size() || m_Players[index] == nullptr) return 0;
    host::audio::IVox* player = m_Players[static_cast<std::size_t>(index)];
    player->Close();
    if (!player->Load(std::string(fileName).c_str())) {
        m_nCurrent = -1;
        return 0;
    }
    player->SetLoop(loop ? host::audio::kVoxLoopEndless : 0);
    player->Play();
    m_nCurrent = index;
    return 1;
}

void cVox::Stop() {
    if (m_nCurrent == -1) return;
    if (static_cast<std::size_t>(m_nCurrent) < m_Players.size() && m_Players[m_nCurrent] != nullptr)
        m_Players[static_cast<std::size_t>(m_nCurrent)]->Stop();
    m_nCurrent = -1;
}

// The players go before the library, because their code lives in it and could not be called once
// it is unloaded. Everything is reset afterwards, so the destructor may run this again without
// harm.
void cVox::Release() {
    for (host::audio::IVox*& player : m_Players) {
        if (player) player->Release();
        player = nullptr;
    }
    m_Players.clear();
    m_nPlayers = 0;
    m_nCurrent = -1;
    if (m_hLib) host::audio::FreeLibrary(m_hLib);
    m_hLib = nullptr;
    m_pCreateVox = nullptr;
}

// Keeps the addresses of the two name tables, not copies, so they must stay alive as long as
// SetFile and Play are used. A return of 0 means only that Ogg is not available: the manager is
// ready all the same.
std::int32_t cBgm::Init(std::int32_t playerCount, cVector<std::string>& oggNames, cVector<std::string>& midiNames,
                        std::int32_t slotCount) {
    std::lock_guard lock(m_Lock);
    m_bInit = 1;
    m_MidiList.Clear();
    const std::int32_t voxReady = m_Vox.Init();
    if (!voxReady) ErrLogMsg("m_Vox.Init失敗！");
    // Sized even without the Ogg library, so that the slots keep working
    // and MIDI still plays.
    SetPlayerCountLocked(playerCount);
    m_pOggNames = &oggNames;
    m_pMidiNames = &midiNames;
    m_SlotKinds.assign(static_cast<std::size_t>(std::max(slotCount, 0)), kUnsettled);
    return voxReady;
}

std::int32_t cBgm::SetPlayerCount(std::int32_t count) {
    std::lock_guard lock(m_Lock);
    return SetPlayerCountLocked(count);
}

// The caller holds m_Lock. Init cannot use SetPlayerCount, which would lock the same mutex a
// second time. The MIDI list, the Ogg set and the states get the same count, so one player index
// fits all three.
std::int32_t cBgm::SetPlayerCountLocked(std::int32_t count) {
    count = std::max(count, 0);
    m_MidiList.SetCount(count);
    m_Vox.Create(count);
    m_PlayerStates.assign(static_cast<std::size_t>(count), kSilent);
    return 1;
}

std::int32_t cBgm::SetFile(std::int32_t slot, std::string_view path) {
    std::lock_guard lock(m_Lock);
    if (!m_bInit) return 1;
    std::string& ogg = VecAt(*m_pOggNames, slot);
    std::string& midi = VecAt(*m_pMidiNames, slot);
    std::int32_t& kind = VecAt(m_SlotKinds, slot);
    std::string extension;
    // A path without an extension empties the slot.
    if (!GetExtension(extension, path)) {
        ogg.clear();
        midi.clear();
        kind = kUnsettled;
        return 0;
    }
    if (extension == "mid" || extension == "MID") {
        // Stored with a lower-case ending because cMidiList::Play accepts only "mid". The slot's
        // old Ogg name may stay, as the kind keeps Play from using it.
        ChangeExtension(midi, path, "mid");
        kind = kMidi;
        return 1;
    }
    if (extension == "ogg" || extension == "OGG") {
        ogg.assign(path);
        kind = kOgg;
        return 1;
    }
    // Another ending, which includes mixed case such as "Ogg", puts the path in both tables and
    // leaves the choice to Play. The path is kept although the result is 0.
    ogg.assign(path);
    midi.assign(path);
    kind = kUnsettled;
    return 0;
}

std::int32_t cBgm::Play(std::int32_t player, std::int32_t slot, bool loop, std::int32_t midiStopMode, bool force) {
    std::lock_guard lock(m_Lock);
    if (!m_bInit) return 1;
    // Asking for the current slot again leaves the music running without a restart. A new loop
    // flag or player is ignored too, unless force is set.
    if (slot == m_nCurrentSlot && !force) return 1;
    m_nCurrentSlot = slot;
    const std::int32_t kind = VecAt(m_SlotKinds, slot);
    const std::string ogg = VecAt(*m_pOggNames, slot);
    const std::string midi = VecAt(*m_pMidiNames, slot);
    std::int32_t& state = VecAt(m_PlayerStates, player);
    if (kind == kUnsettled || kind == kOgg) {
        if (m_Vox.Play(player, ogg, loop)) {
            state = kPlayingOgg;
            // An unsettled slot lets the caller choose: mode 1 pauses the MIDI music and mode 0
            // stops and rewinds it. A slot settled on Ogg uses 0 whatever was passed.
            m_MidiList.Stop(kind == kUnsettled ? midiStopMode : 0);
            return 1;
        }
    }
    // Reached by an unsettled slot only after Ogg has failed, and by a MIDI slot directly. A slot
    // settled on Ogg has no fallback and goes on to the silent end.
    if (kind == kUnsettled || kind == kMidi) {
        if (m_MidiList.Play(player, midi, loop)) {
            state = kPlayingMidi;
            m_Vox.Stop();
            return 1;
        }
    }
    state = kSilent;
    // Forgetting the slot lets the next request for it try again instead of being taken as already
    // playing.
    m_nCurrentSlot = -1;
    m_Vox.Stop();
    m_MidiList.Stop(0);
    return 0;
}

void cBgm::Stop() {
    std::lock_guard lock(m_Lock);
    if (!m_bInit) return;
    m_MidiList.Stop(0);
    m_Vox.Stop();
}

void cBgm::Release() {
    std::lock_guard lock(m_Lock);
    ReleaseLocked();
}

// The caller holds m_Lock. Clearing m_bInit makes Play, SetFile and Stop do nothing until the next
// Init.
void cBgm::ReleaseLocked() {
    m_Vox.Release();
    m_MidiList.Clear();
    m_SlotKinds.clear();
    m_PlayerStates.clear();
    // Nothing plays any more: the next request for any slot starts it.
    m_nCurrentSlot = -1;
    m_bInit = 0;
}

std::int32_t& cBgm::SlotKindAt(std::int32_t slot) {
    std::lock_guard lock(m_Lock);
    return VecAt(m_SlotKinds, slot);
}

std::int32_t& cBgm::PlayerStateAt(std::int32_t player) {
    std::lock_guard lock(m_Lock);
    return VecAt(m_PlayerStates, player);
}

std::int32_t cBgm::CurrentSlot() const {
    std::lock_guard lock(m_Lock);
    return m_nCurrentSlot;
}

// A plain query: an index out of range, or any index after a release, reads as silent and does not
// go through the checked access.
std::int32_t cBgm::PlayerState(std::int32_t player) const {
    std::lock_guard lock(m_Lock);
    return player >= 0 && static_cast<std::size_t>(player) < m_PlayerStates.size()
               ? m_PlayerStates[static_cast<std::size_t>(player)]
               : kSilent;
}
