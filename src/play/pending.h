// Stand-ins for routines whose own issue has not landed yet. Each does only
// what lets its callers go on, and is replaced (never kept beside) by the
// issue named above it. Members of the play classes that stand in here are
// listed too; their bodies are in pending.cpp.
#pragma once

#include <cstdint>

#include "data/flow/flow.h"
#include "flow/overlays.h"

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
// "Swords and items in play": cItem::Draw: draws nothing.

// "The other commands and holds, screen and character effects, pop-ups and
// pictures":
//   cEffect::InitHit, cCharaEffect::Start: nothing; cCharaEffect::Step: 0
//   (an effect goes on until something ends it);
//   cPopup::Draw, cEffect::Draw: nothing drawn, over at once (1);
//   cPicture::Draw: nothing drawn, never over (0);
//   the screen-effect handlers but ScrEffectNone: nothing drawn, over at
//   once (1).
//   cWaitState::Set: the wait state as the holding commands set it.
// The icon pop-up of a taken item that follows the object of serial and
// rises for 30 frames.
cPopup IconPopup(std::int32_t source, std::int32_t image, std::int32_t extra, std::int32_t serial);
// The extra-life icon (kind 3) that rises over the object of serial for 30
// frames.
cPopup ExtraLifePopup(std::int32_t serial);
