// The editor's choice-label tables: for each stored choice, the text the
// editor shows for every value, by value, ended by one empty string. The
// program builds them before its entry and frees them at exit and never
// reads them; they are the vocabulary of the stored numbers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/checked.h"

// A status or system value the conditions and status operations choose:
// label, value range, operand range, and three numbers of the editor's own.
struct cStatusLabel {
    std::string m_strLabel;
    std::int32_t m_nMin = 0;
    std::int32_t m_nMax = 0;
    std::int32_t m_nOperandMin = 0;
    std::int32_t m_nOperandMax = 0;
    std::int32_t m_nExtra[3] = {0, 0, 0};
};

// A value selector of ステータス条件2 and ステータスの操作2: label, range,
// default and the choices of its values.
struct cStatusFlagLabel {
    std::string m_strLabel;
    std::int32_t m_nMin = 0;
    std::int32_t m_nMax = 0;
    std::int32_t m_nDefault = 0;
    cVector<std::string> m_Choices;
};

// One parameter of a shot pattern, steering kind or effect: label, range and
// the editor's default. An unused parameter has an empty label.
struct cParamLabel {
    std::string m_strLabel;
    std::int16_t m_nMin = 0;
    std::int16_t m_nMax = 0;
    std::int16_t m_nDefault = 0;
};

extern const std::string g_LblOnOff[];
extern const std::string g_LblPalette[];
extern const std::string g_LblTplSrc[];
extern const std::string g_LblTplSrcCommon[];
extern const std::string g_LblTplSrcStage[];
extern const std::string g_LblTplSrcNone[];
extern const std::string g_LblImageSrc[];
extern const std::string g_LblImageSrc2[];
extern const std::string g_LblOnOff2[];
extern const std::string g_LblDisplay[];
extern const std::string g_LblSolid[];
extern const std::string g_LblPassLayer[];
extern const std::string g_LblSpecial[];
extern const std::string g_LblBlockItemSrc[];
extern const std::string g_LblPaletteOrNone[];
extern const std::string g_LblCondKind[];
extern const std::string g_LblCondMode[];
extern const std::string g_LblDistanceRange[];
extern const std::string g_LblDistanceOp[];
extern const std::string g_LblPlayerOrComputer[];
extern const std::string g_LblOne[];
extern const std::string g_LblCharaMove[];
extern const std::string g_LblInvincible[];
extern const std::string g_LblCharaOnOff[];
extern const std::string g_LblCharaSize[];
extern const std::string g_LblCharaSizeNoOff[];
extern const std::string g_LblLight[];
extern const std::string g_LblBoxKind[];
extern const std::string g_LblActRange[];
extern const std::string g_LblActOption[];
extern const std::string g_LblFlowLetter[];
extern const std::string g_LblFlowLetterSmall[];
extern const std::string g_LblTrigger[];
extern const std::string g_LblFlowOperation[];
extern const std::string g_LblFlowTarget[];
extern const std::string g_LblObject[];
extern const std::string g_LblObjectSystem[];
extern const std::string g_LblChara[];
extern const std::string g_LblCharaSystem[];
extern const std::string g_LblCompare[];
extern const std::string g_LblSource[];
extern const std::string g_LblVarScope[];
extern const std::string g_LblCalcMode[];
extern const std::string g_LblSingleOn[];
extern const std::string g_LblState3[];
extern const std::string g_LblKeyMode[];
extern const std::string g_LblKeyEntry[];
extern const std::string g_LblStageClear[];
extern const std::string g_LblMessagePlace[];
extern const std::string g_LblMessageTime[];
extern const std::string g_LblTargetKind[];
extern const std::string g_LblTargetRange[];
extern const std::string g_LblTakeItemPalette[];
extern const std::string g_LblCommonPaletteOnly[];
extern const std::string g_LblEffectPlace[];
extern const std::string g_LblPictureTime[];
extern const std::string g_LblEffectPlayMode[];
extern const std::string g_LblBackgroundShow[];
extern const std::string g_LblMoveMode[];
extern const std::string g_LblWarpMode[];
extern const std::string g_LblDirection[];
extern const std::string g_LblCoordKind[];
extern const std::string g_LblWarpCoordKind[];
extern const std::string g_LblCircleTurn[];
extern const std::string g_LblFacing[];
extern const std::string g_LblSpeedMode[];
extern const std::string g_LblCircleSpeedMode[];
extern const std::string g_LblJumpHeight[];
extern const std::string g_LblDots[];
extern const std::string g_LblPattern[];
extern const std::string g_LblSteering[];
extern const std::string g_LblBlockSummon[];
extern const std::string g_LblSummonPalette[];
extern const std::string g_LblSummonCommonOnly[];
extern const std::string g_LblSummonLayer[];
extern const std::string g_LblFlowChangeKind[];
extern const std::string g_LblFlowChangeGroup[];
extern const std::string g_LblCharaVar[];
extern const std::string g_LblOperator[];
extern const std::string g_LblCompareOp[];
extern const std::string g_LblState3Op[];

inline constexpr std::int32_t kStatusLabelCount = 15;
inline constexpr std::int32_t kSystemLabelCount = 5;
inline constexpr std::int32_t kStatusFlagLabelCount = 7;
// Statuses 0 to 14 of a character, system values 0 to 4.
extern const cStatusLabel g_StatusLabels[kStatusLabelCount];
extern const cStatusLabel g_SystemLabels[kSystemLabelCount];
// Value selectors 0 to 6, and a table of two empty entries of the same form.
extern const cStatusFlagLabel g_StatusFlagLabels[kStatusFlagLabelCount];
extern const cStatusFlagLabel g_EmptyFlagLabels[2];

// Three parameters per firing pattern (0-5) and per steering kind (0-9).
extern const cParamLabel g_PatternParamLabels[6][3];
extern const cParamLabel g_SteerParamLabels[10][3];
