// The command vocabularies: the name and the number of parameters of every
// command type of character flows and of item commands.
#pragma once

#include <cstdint>
#include <string>

struct cCommandInfo {
    std::string m_strName;
    std::int32_t m_nParamCount = 0;

    // A null name is the empty string.
    cCommandInfo(const char* name, std::int32_t paramCount);
};

inline constexpr std::int32_t kCharaCommandCount = 37;
inline constexpr std::int32_t kItemCommandCount = 22;

// Indexed by the stored type of a character command (m_bItem 0).
extern const cCommandInfo g_CharaCommandInfo[kCharaCommandCount];
// Indexed by the stored type of an item command (m_bItem not 0); types 2 to 21
// are the character types 17 to 36.
extern const cCommandInfo g_ItemCommandInfo[kItemCommandCount];

// The entry of a stored command type, or null when the type lies outside its
// table (a damaged file): every reader of the tables goes through here.
const cCommandInfo* FindCommandInfo(bool item, std::int32_t type);

// Character command types that the records name.
enum : std::int32_t {
    kCmdWait = 1,
    kCmdStraightMove = 2,
    kCmdGroundTurnMove = 3,
    kCmdCircleMove = 4,
    kCmdChargeMove = 5,
    kCmdHomingMove = 6,
    kCmdAvoidOffscreenMove = 7,
    kCmdDisableMove = 8,
    kCmdJump = 10,
    kCmdShot = 11,
    kCmdSword = 12,
    kCmdSummonBlock = 13,
    kCmdSummonChara = 14,
    kCmdSummonItem = 15,
    kCmdFlowOperation = 16,
    kCmdStageClear = 17,
    kCmdGameWait = 18,
    kCmdMessage = 19,
    kCmdWarp = 20,
    kCmdSetTarget = 21,
    kCmdStatusOp = 22,
    kCmdStatusOp2 = 23,
    kCmdTakeItem = 24,
    kCmdGraphic = 25,
    kCmdAnimeSet = 26,
    kCmdAnime = 27,
    kCmdEffect = 28,
    kCmdCharaEffect = 29,
    kCmdScrEffect = 30,
    kCmdPicture = 31,
    kCmdScreenColor = 32,
    kCmdBackground = 33,
    kCmdSound = 34,
    kCmdBgm = 35,
    kCmdCode = 36,
};
// Item command slot 1 changes the owner's flows; the slots from 2 on are the
// character types from 17 on.
inline constexpr std::int32_t kItemCmdChangeFlows = 1;
inline constexpr std::int32_t kItemCommandShift = kCmdStageClear - 2;
