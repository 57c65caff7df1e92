// Stand-ins for routines whose own issue has not landed yet. Each does only
// what lets its callers go on, and is replaced (never kept beside) by the
// issue named above it. Members of the play classes that stand in here are
// listed too; their bodies are in pending.cpp.
#pragma once

#include <cstdint>

#include "data/flow/flow.h"

class cCharaBase;

// "Flow runner and character flows":
//   cCharaBase::StartFlows, StartScheduledAnims, ClearFrameMarks: nothing;
//   cCharaBase::RemoveFlow: ends the flow and erases it from both lists;
//   cCharaBase::AddFlows: a bare build, one running flow per stored flow and
//     one command per stored command, linked, without the preparation;
//   cFlow::Update: 0 (nothing finishes); cFlow::End: ends the flow;
//   cCharaBase::TestValueCondition, TestStateCondition, TestRangeCondition:
//     1 (the condition holds, as every condition did before).
// The item command table: runs item command `command` on `chara`; 0 go on,
// 1 the stage has ended.
std::int32_t RunItemCommand(cCharaBase& chara, const cEdCommand& command);

// "Swords and items in play": フローの変更 of an item; nothing yet.
void DoFlowChange(cCharaBase& chara, const cEdCommand& command, bool deferred);

// "Drawing of play":
//   cCharaBase::Draw: draws nothing;
//   cPlayScene::DrawBackgrounds: draws nothing;
//   cPlayScene::BuildDarkness: builds nothing; counts its calls.
std::int32_t PendingDarknessBuilds();

// "Miss, stage end, extra lives, rankings and replays":
//   cPlayScene::StageEnd: nothing (the caller still enters state 4).

// "Shots, shot launching, and the movement, shot, sword and summon commands":
// the player or character of a serial (the players first, then g_CharaList;
// one that has left play is none), or null.
cCharaBase* FindCharaById(std::int32_t serial);
