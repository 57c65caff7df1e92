/*
 * Flattens the animation lists of g_Database into step lists closed by an end step, and prepares a
 * normal and a reversed row for each character and screen effect. BuildRuntimeTables runs the
 * whole job and needs the databases loaded first. The step tables depend only on their own lists,
 * while BuildEffectRows must copy the effect lists before the row builders run. The rows keep
 * pointers into those lists, so resizing or reassigning a list afterwards means building the rows
 * again.
 */
#include "data/database/runtime_tables.h"

#include "data/database/database.h"

namespace {

// A file's time can be any 32-bit value; the product wraps as the 32-bit
// multiplication it is, never undefined.
std::int32_t FramesOf(std::int32_t tenths) {
    // A time of 5 gives 30 frames and -1 gives -6; a negative time is not raised to 0 here.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(tenths) * 6u);
}

// Entry 0 of both databases stands for none.
void FinishNone(AnimSteps& steps) {
    // Call this after the frames are added: it rewrites the steps already present, then appends
    // the loop step, which is all that an empty animation gets.
    for (AnimFrame& step : steps) {
        step.nDuration = 0;
        step.bNoInterrupt = 1;
    }
    steps.push_back(AnimFrame{-2, 0, 1});
}

}  // namespace

namespace {
void AddAnimeFrames(const cAnimeData& anime, AnimSteps& steps) {
    steps.reserve(anime.m_Frames.size() + 1);
    // The flag stays set once raised, so frames marked 0, 1, 0 give steps flagged 0, 1, 1.
    std::uint8_t noInterrupt = 0;
    for (const cAnimeFrameData& frame : anime.m_Frames) {
        if (frame.m_bNoInterrupt != 0) noInterrupt = 1;
        steps.push_back(AnimFrame{frame.m_nPattern, FramesOf(frame.m_nTime), noInterrupt});
    }
}
}  // namespace

void BuildAnimeSteps(const cAnimeData& anime, std::int32_t endCode, AnimSteps& steps) {
    steps.clear();
    AddAnimeFrames(anime, steps);
    steps.push_back(AnimFrame{endCode, 0, 0});
}

void BuildAnimeTables(cVector<AnimSteps>& out) {
    // Clearing first drops the old steps; resize alone would keep them, and entry 0 and the effect
    // loop only append.
    out.clear();
    out.resize(g_Database.m_Animes.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        AnimSteps& steps = out[i];
        if (i == 0) {
            AddAnimeFrames(g_Database.m_Animes[i], steps);
            FinishNone(steps);
        } else {
            BuildAnimeSteps(g_Database.m_Animes[i], -4, steps);
        }
    }
}

void BuildEffectTables(cVector<AnimSteps>& out) {
    out.clear();
    out.resize(g_Database.m_Effects.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const cEffectData& effect = g_Database.m_Effects[i];
        AnimSteps& steps = out[i];
        steps.reserve(effect.m_Frames.size() + 1);
        for (const cEffectFrameData& frame : effect.m_Frames)
            steps.push_back(AnimFrame{frame.m_nPattern, FramesOf(frame.m_nTime), 0});
        if (i == 0)
            FinishNone(steps);
        else
            steps.push_back(AnimFrame{-4, 0, 0});
    }
}

void BuildCharaEffectTables(cVector<CharaEffectRow>& normal, cVector<CharaEffectRow>& reversed) {
    const std::size_t count = g_Database.m_CharaEffects.size();
    normal.resize(count);
    reversed.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        PrepareCharaEffect(normal[i], static_cast<std::int32_t>(i), false);
        // Preparing a reversed row swaps values inside the reversed record itself: 10 to 200
        // becomes 200 to 10. A second run on the same copy would swap them back, so each rebuild
        // needs the fresh copy BuildEffectRows makes.
        PrepareCharaEffect(reversed[i], static_cast<std::int32_t>(i), true);
    }
}

void BuildScrEffectTables(cVector<ScrEffectRow>& normal, cVector<ScrEffectRow>& reversed) {
    const std::size_t count = g_Database.m_ScrEffects.size();
    normal.resize(count);
    reversed.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        PrepareScrEffect(normal[i], static_cast<std::int32_t>(i), false);
        PrepareScrEffect(reversed[i], static_cast<std::int32_t>(i), true);
    }
}

void BuildEffectRows() {
    // The reversed lists are sized to the loaded ones and hold their copies,
    // whose start and end values the reversed rows then exchange.
    g_Database.m_CharaEffectsRev = g_Database.m_CharaEffects;
    g_Database.m_ScrEffectsRev = g_Database.m_ScrEffects;
    BuildCharaEffectTables(g_CharaEffectRows, g_CharaEffectRowsRev);
    BuildScrEffectTables(g_ScrEffectRows, g_ScrEffectRowsRev);
}

void BuildRuntimeTables() {
    BuildAnimeTables(g_AnimeSteps);
    BuildEffectTables(g_EffectSteps);
    BuildEffectRows();
}
