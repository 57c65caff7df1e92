// The dispatch of flow commands: the handler of every kind of the character
// command table and the operation of every slot of the item command table.
//
// Kinds 17 to 36 pass their stored command to a worker, and item slots 2 to
// 21 are those kinds: both tables reach the one worker table, so a worker is
// set in one place for both. A stored type outside its table, or a command of
// the other vocabulary, runs as the empty command (its flow's build logged it).
//
// The tables are filled in command_table.cpp, the one place that names the
// code of each kind. Tests swap single entries for the length of a scope
// (tests/support/command_override.h).
#pragma once

#include <cstdint>

#include "data/flow/command_info.h"

class cCharaBase;
class cCommand;
class cEdCommand;

// A character command's handler, given the character running it and the
// running command; the result is not read by the runner.
using CommandHandler = std::int32_t (*)(cCharaBase& chara, cCommand& command);
// A worker, given the character and the stored command; as an item command
// 0 goes on and 1 ends the stage.
using CommandWorker = std::int32_t (*)(cCharaBase& chara, const cEdCommand& command);

// The kinds that have workers, 17 to 36; item slot s is kind s + kItemCommandShift.
inline constexpr std::int32_t kFirstWorkerKind = kCmdStageClear;
inline constexpr std::int32_t kWorkerCount = kCharaCommandCount - kFirstWorkerKind;
static_assert(kWorkerCount == kItemCommandCount - 2);

extern CommandHandler g_CharaCommandTable[kCharaCommandCount];
extern CommandWorker g_CommandWorkers[kWorkerCount];  // kind k at k - kFirstWorkerKind
extern CommandWorker g_ItemCommandTable[kItemCommandCount];

// Kinds 0 and 1 (ウエイト): nothing; only the length counts down.
std::int32_t EmptyHook(cCharaBase& chara, cCommand& command);

// The handler that runs a stored character command: EmptyHook for a type
// outside the table or an item command.
CommandHandler CharaCommandHandler(const cEdCommand& command);
// Whether a stored command can run in a character flow as what it says.
bool IsCharaCommand(const cEdCommand& command);

// The item command table: item command `command` on `chara`; 0 go on, 1 the
// stage has ended. A character command or a slot outside the table does
// nothing (one log line for each such type).
std::int32_t RunItemCommand(cCharaBase& chara, const cEdCommand& command);
