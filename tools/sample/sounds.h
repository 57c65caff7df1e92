// The sound effects of the sample game: the 17 system sounds that the game
// plays by number (menus, hits, defeats, springs, messages, ...) and the
// sounds of the sound database that flows and items ask for.
#pragma once

#include <string>
#include <vector>

#include "sample/synth.h"

namespace sample {

struct SoundEffect {
    std::string name;  // the database entry's name (CP932); the system sounds have none
    std::string file;  // "wave\..." in the game's form
    std::vector<Voice> voices;
};

// Entry k is system sound k.
const std::vector<SoundEffect>& SystemSounds();
// Entry k is sound database entry k + 1 (entry 0 of the database is none).
const std::vector<SoundEffect>& DatabaseSounds();
// The index of a database sound by name, as flows and items refer to it;
// 0 (none) for a name that is not there.
int DatabaseSoundNumber(const std::string& name);

bool WriteSounds();

}  // namespace sample
