// Stand-ins for routines whose own issue has not landed yet. Each does only
// what lets its callers go on, and is replaced (never kept beside) by the
// issue named above it. Members of the play classes that stand in here are
// listed too; their bodies are in pending.cpp.
#pragma once

#include <cstdint>

#include "data/flow/flow.h"

class cCharaBase;
struct SurfaceData;

// "Swords and items in play": cShot::SwordStep: 1 (a sword ends at its first
//   step); a sword draws nothing.
