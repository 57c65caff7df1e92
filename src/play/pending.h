// Stand-ins for routines whose own issue has not landed yet. Each does only
// what lets its callers go on, and is replaced (never kept beside) by the
// issue named above it. Members of the play classes that stand in here are
// listed too; their bodies are in pending.cpp.
#pragma once

#include <cstdint>

#include "data/flow/flow.h"

class cCharaBase;
struct SurfaceData;

// The command kinds that later issues build stand as "pending" entries of
// the command tables (flow/command_table.cpp), each named there by the
// handler or worker that replaces it.

// "Swords and items in play": フローの変更 of an item; nothing yet.
void DoFlowChange(cCharaBase& chara, const cEdCommand& command, bool deferred);

// "Shots, shot launching, and the movement, shot, sword and summon commands":
//   cShot::Draw: draws nothing;
//   cPlayScene::StepShots (the shot pass of the sub-step): nothing.
// The player or character of a serial (the players first, then g_CharaList;
// one that has left play is none), or null.
cCharaBase* FindCharaById(std::int32_t serial);

// "Swords and items in play": cItem::Draw: draws nothing.
