// The handlers of command kinds 2 to 15: the movement kinds, the facing
// change, the jump, and the commands that make shots, swords and summons.
// Each acts on the character that runs it and the command's running state.
#pragma once

#include <cstdint>

class cCharaBase;
class cCommand;
class cEdCommand;

std::int32_t CmdStraightMove(cCharaBase& chara, cCommand& command);
std::int32_t CmdGroundTurnMove(cCharaBase& chara, cCommand& command);
std::int32_t CmdCircleMove(cCharaBase& chara, cCommand& command);
std::int32_t CmdChargeMove(cCharaBase& chara, cCommand& command);
std::int32_t CmdHomingMove(cCharaBase& chara, cCommand& command);
std::int32_t CmdAvoidOffscreenMove(cCharaBase& chara, cCommand& command);
std::int32_t CmdStopMove(cCharaBase& chara, cCommand& command);
std::int32_t CmdChangeFacing(cCharaBase& chara, cCommand& command);
std::int32_t CmdJump(cCharaBase& chara, cCommand& command);
std::int32_t CmdShot(cCharaBase& chara, cCommand& command);
std::int32_t CmdSword(cCharaBase& chara, cCommand& command);
std::int32_t CmdSummonBlock(cCharaBase& chara, cCommand& command);
std::int32_t CmdSummonChara(cCharaBase& chara, cCommand& command);
std::int32_t CmdSummonItem(cCharaBase& chara, cCommand& command);

// Steps in a tenth of a second, after which the repeating commands act again.
std::int32_t TenthSteps();
// A command's repeat counter one step on; it stops at the top of its range
// and, when it wraps, starts again at 0 each tenth.
void AdvanceRepeat(std::int32_t& counter, bool wraps);

// The command's sound, unless its condition keeps it silent while the
// character is off the screen.
void PlayCommandSound(const cCharaBase& chara, const cEdCommand& command);
