// The Ogg Vorbis player library, built in: the game loads "Vox.dll" and asks
// it for "CreateVox" as it would load an outside library, and gets players
// that decode with libvorbisfile into the mixer.
//
// A player is an object with a table of operations in a fixed slot order,
// each called with the object as its first argument: 0 load, 1 play, 2 stop,
// 3 close, 4 set the loop count, 5 to 8 unused, 9 release. Release deletes the
// player, so no other virtual member (a destructor) comes before it.
#pragma once

#include <cstdint>
#include <string_view>

namespace host::audio {

class IVox {
public:
    // Opens an Ogg Vorbis file by its Windows-form name; false at once when
    // it cannot be opened or is no Ogg Vorbis stream. An open file is closed
    // first.
    virtual bool Load(const char* path) = 0;
    // Plays from the current position; takes effect at once.
    virtual void Play() = 0;
    // Stops at once and rewinds.
    virtual void Stop() = 0;
    // Closes the current file; allowed when none is open.
    virtual void Close() = 0;
    // The number of repeats after the first pass: 0 plays once,
    // kVoxLoopEndless for ever.
    virtual void SetLoop(std::int32_t count) = 0;
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    // Deletes the player.
    virtual void Release() = 0;

protected:
    ~IVox() = default;
};

inline constexpr std::int32_t kVoxLoopEndless = 0x7FFFFFFF;

// A new player, or null when none can be made.
IVox* CreateVox();

// The table of built-in libraries that stands in for loading one at run time.
struct Module;
using HMODULE = Module*;
using FARPROC = void (*)();
using CreateVoxProc = IVox* (*)();

// Null when no built-in library has the name (compared without regard to
// ASCII case, as library names are).
HMODULE LoadLibrary(std::string_view name);
// Null when the library has no such export.
FARPROC GetProcAddress(HMODULE module, std::string_view name);
void FreeLibrary(HMODULE module);
// Tests: a library taken out of (false) or put back into (true) the table.
void SetLibraryAvailable(std::string_view name, bool available);

}  // namespace host::audio
