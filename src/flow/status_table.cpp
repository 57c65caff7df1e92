/*
 * Maps a status or system value index to the memory that holds the value, and keeps the ranges
 * that belong to it. StatusRef and SystemRef return a cValueRef, whose Read and Write work on the
 * live member at its stored width. Neither of them clamps: the range has to be taken from the
 * tables and applied before a write. The Refresh functions derive their results from the values
 * stored by then, so they have to run after the write.
 */
#include "flow/status_table.h"

#include "app/save_data.h"
#include "play/chara_base.h"
#include "play/play_scene.h"

namespace {
// Besides character variables, this is the operation and code range of power and getsc, whose
// condition range starts at 0.
constexpr cValueRange kVar{-kValueLimit, kValueLimit};
constexpr cValueRange kNonNegative{0, kValueLimit};
constexpr cValueRange kPositive{1, kValueLimit};
}  // namespace

// name, width, condition, operation, code
const cStatusInfo g_StatusTable[kStatusCount] = {
    {"v", kWidth32, kVar, kVar, kVar},
    {"hp", kWidth32, kNonNegative, kNonNegative, kNonNegative},
    {"sp", kWidth32, kNonNegative, kNonNegative, kNonNegative},
    {"mhp", kWidth32, kNonNegative, kNonNegative, kPositive},
    {"msp", kWidth32, kNonNegative, kNonNegative, kPositive},
    {"cid", kWidth8, {0, 99}, {0, 99}, {0, 99}},
    {"z", kWidth8, {0, 7}, {0, 7}, {0, 7}},
    {"mark", kWidth16, {0, 119}, {0, 119}, {0, 119}},
    {"sight", kWidth8, {0, 40}, {0, 40}, {0, 40}},
    {"power", kWidth32, kNonNegative, kVar, kVar},
    {"imp", kWidth8, {-20, 20}, {-20, 20}, {-20, 20}},
    {"def", kWidth32, kNonNegative, kNonNegative, kNonNegative},
    {"impd", kWidth8, {0, 20}, {0, 20}, {0, 20}},
    {"stop", kWidth16, {0, 200}, {0, 200}, {0, 200}},
    {"getsc", kWidth32, kNonNegative, kVar, kVar},
};

// Rows stand in the order of the kSys indexes. No width is listed, because SystemRef gives 32 bits
// for every one of them.
const cSystemInfo g_SystemTable[kSystemValueCount] = {
    {"time", {0, 999}},
    {"scrlx", {-480, 480}},
    {"scrly", {-480, 480}},
    {"score", kNonNegative},
    {"life", {0, 99}},
};

// Needs storage: a default cValueRef holds a null pointer, so m_pStorage has to be tested first.
std::int32_t cValueRef::Read() const {
    switch (m_nWidth) {
        case kWidth32: return *static_cast<const std::int32_t*>(m_pStorage);
        case kWidth16: return *static_cast<const std::int16_t*>(m_pStorage);
        default: return *static_cast<const std::int8_t*>(m_pStorage);
    }
}

// The narrow casts drop the high bits, so the value has to be in range beforehand: 300 written to
// 8 bits reads back as 44, and 200 as -56.
void cValueRef::Write(std::int32_t value) const {
    switch (m_nWidth) {
        case kWidth32: *static_cast<std::int32_t*>(m_pStorage) = value; break;
        case kWidth16: *static_cast<std::int16_t*>(m_pStorage) = static_cast<std::int16_t>(value); break;
        default: *static_cast<std::int8_t*>(m_pStorage) = static_cast<std::int8_t>(value); break;
    }
}

// The result points into object itself, so a write changes the character at once and the reference
// must not outlive it.
cValueRef StatusRef(cCharaBase& object, std::int32_t status, std::int32_t var) {
    cCharaData& def = object.m_Def;
    // Members stored unsigned are read as the signed bytes they are to play.
    const auto byte = [](std::uint8_t& member) { return cValueRef{reinterpret_cast<std::int8_t*>(&member), kWidth8}; };
    switch (status) {
        case kStatusVar: return {&VecAt(object.m_Vars, var), kWidth32};
        case kStatusHP: return {&object.m_nHP, kWidth32};
        case kStatusSP: return {&object.m_nSP, kWidth32};
        case kStatusMaxHP: return {&def.m_nMaxHP, kWidth32};
        case kStatusMaxSP: return {&def.m_nMaxSP, kWidth32};
        case kStatusCharaId: return byte(def.m_nCharaId);
        case kStatusZ: return byte(def.m_nZ);
        case kStatusMark: return {&def.m_nMark, kWidth16};
        case kStatusSight: return byte(def.m_nSight);
        case kStatusPower: return {&def.m_nPower, kWidth32};
        // The table lets this one go below 0, which the signed read preserves: the byte 0xEC comes
        // back as -20.
        case kStatusImpact: return {&def.m_nImpact, kWidth8};
        case kStatusDefence: return {&def.m_nDefence, kWidth32};
        case kStatusImpactResist: return byte(def.m_nImpactResist);
        case kStatusStop: return {&def.m_nStop, kWidth16};
        case kStatusScore: return {&def.m_nScore, kWidth32};
        default: return {};
    }
}

cValueRef SystemRef(std::int32_t index) {
    cPlayScene& scene = PlayScene();
    switch (index) {
        case kSysTime: return {&scene.m_nTimer, kWidth32};
        case kSysScrollX: return {&scene.m_nAutoScrollX, kWidth32};
        case kSysScrollY: return {&scene.m_nAutoScrollY, kWidth32};
        case kSysScore: return {&g_PlayData.m_nStageScore, kWidth32};
        case kSysLives: return {&g_PlayData.m_nLives, kWidth32};
        default: return {};
    }
}

// The new radius is stored before the darkness is rebuilt with the scene's current settings.
void RefreshSight(cCharaBase& object) {
    object.m_nSightPx = HblToPixel(object.m_Def.m_nSight);
    cPlayScene& scene = PlayScene();
    scene.BuildDarkness(scene.m_sdDarkness, scene.m_sdLight);
}

void RefreshStopRate(cCharaBase& object) { object.m_dFriction = PercentToRate(object.m_Def.m_nStop); }

// Takes speed and switch from the scene, so the new speed has to be written first. Other indexes
// do nothing.
void RefreshAutoScroll(std::int32_t index) {
    cPlayScene& scene = PlayScene();
    if (index == kSysScrollX)
        scene.m_ScrollX.SetAutoScroll(scene.m_bAutoScrollX, scene.m_nAutoScrollX);
    else if (index == kSysScrollY)
        scene.m_ScrollY.SetAutoScroll(scene.m_bAutoScrollY, scene.m_nAutoScrollY);
}
