// The flow commands from フローの操作 to BGMの再生 but ステータスの操作: flow
// operations on the running character's flows, the stage end, holds
// (ゲームウエイト, and メッセージ, エフェクトの実行 and ピクチャーの表示 when they
// ask for it), the warp, targets, status flags, items, graphics, animations,
// effects, pictures, colours, backgrounds, sounds and music.
//
// A worker takes the character that runs it (the player for an item
// command) and its stored command; it returns 0 but DoStageClear (1), which
// the item command table passes on as "the stage has ended". A holding
// worker keeps the game thread inside itself while the play scene's wait
// loop draws the frames, and then takes away exactly what it showed.
#pragma once

#include <cstdint>

class cCharaBase;
class cCommand;
class cEdCommand;

// フローの操作 (kind 16): start, end, pause, resume, delete or stop this
// flow, every other flow, or the flows of an ID, of the running character.
std::int32_t CmdFlowOperation(cCharaBase& chara, cCommand& command);

std::int32_t DoStageClear(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoGameWait(cCharaBase& chara, const cEdCommand& command);
// chained: the message follows a key-wait message of the same run and
// opens without its delay, its sound and its zoom.
std::int32_t DoMessage(cCharaBase& chara, const cEdCommand& command, std::int32_t chained);
std::int32_t DoWarp(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoSetTarget(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoStatusOperation2(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoGetItem(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoChangeGraphic(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoChangeAnimSet(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoPlayAnim(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoPlayEffect(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoCharaEffect(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoScreenEffect(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoShowPicture(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoChangeScreenColor(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoChangeBackground(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoPlaySE(cCharaBase& chara, const cEdCommand& command);
std::int32_t DoPlayBGM(cCharaBase& chara, const cEdCommand& command);

// The top-left, in stage pixels, of an effect or picture of the given size:
// placement 0 the screen's centre, 1 the character's centre, 2 the
// player's, 3 a screen cell, 4 a stage cell; each plus the offset. Any
// other placement is taken as 0 (one log line).
void CalcEffectPos(double& x, double& y, std::int32_t width, std::int32_t height, const cCharaBase& chara,
                   std::int32_t placement, std::int32_t cellX, std::int32_t cellY, std::int32_t offsetX,
                   std::int32_t offsetY);

// A command's own sound through the database sounds: always when its
// condition flag is 0, else only while the character is on the screen.
void PlayCommandSound(const cCharaBase& chara, std::int16_t sound, std::uint8_t condition);

// The flow key of an animation entry that no flow started.
inline constexpr std::int32_t kNoFlowKey = -1;

// How deep アイテムの取得 may run items from inside items.
inline constexpr std::int32_t kMaxItemDepth = 16;
