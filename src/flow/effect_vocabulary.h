// The editor's vocabulary of the character and screen effects: the name of
// each kind and the labels, ranges and defaults of its run time T and its
// four values. Built before the program's entry and freed at exit, as the
// other label tables are; the game never reads them.
#pragma once

#include "data/flow/labels.h"

inline constexpr std::int32_t kCharaEffectKinds = 17;  // 0 none, 1-16
inline constexpr std::int32_t kScrEffectKinds = 14;  // 0 none, 1-13
inline constexpr std::int32_t kEffectParamRows = 5;  // T, then p1 to p4

// By kind, ended by one empty string (kind 0 has no name).
extern const cVector<std::string> g_CharaEffectNames;
extern const cVector<std::string> g_ScrEffectNames;
// By kind, five rows each; an unused value has an empty label.
extern const cVector<cVector<cParamLabel>> g_CharaEffectParams;
extern const cVector<cVector<cParamLabel>> g_ScrEffectParams;
