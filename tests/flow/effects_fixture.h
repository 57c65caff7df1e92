// The effects and overlays over the play fixture: effect records made in
// code and the prepared rows built from them, and (for the tests that draw)
// the display at one depth with the copy surfaces of the screen effects.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "platform/display/display_fixture.h"
#include "platform/display/surface_table.h"
#include "support/play_fixture.h"

namespace flowtest {

template <class Record>
Record EffectKind(std::int32_t kind, std::int32_t time, std::int32_t p1 = 0, std::int32_t p2 = 0,
                  std::int32_t p3 = 0, std::int32_t p4 = 0) {
    Record record;
    record.m_nType = kind;
    record.m_Params[0] = time;
    record.m_Params[1] = p1;
    record.m_Params[2] = p2;
    record.m_Params[3] = p3;
    record.m_Params[4] = p4;
    return record;
}

// The effect lists of the databases: entry 0 (none), then the given ones;
// the runtime tables built as start-up builds them.
inline void SetEffects(std::initializer_list<cScrEffectData> screen, std::initializer_list<cCharaEffectData> chara = {},
                       std::initializer_list<cEffectData> animations = {}) {
    g_Database.SetDefault();
    g_Database.m_ScrEffects = {EffectKind<cScrEffectData>(0, 10)};
    g_Database.m_ScrEffects.insert(g_Database.m_ScrEffects.end(), screen);
    g_Database.m_CharaEffects = {EffectKind<cCharaEffectData>(0, 10)};
    g_Database.m_CharaEffects.insert(g_Database.m_CharaEffects.end(), chara);
    g_Database.m_Effects = {cEffectData{}};
    g_Database.m_Effects.insert(g_Database.m_Effects.end(), animations);
    BuildRuntimeTables();
}

inline void ClearOverlaySurfaces() {
    g_PopupSurfaces.clear();
    g_PopupSurfaceDefs.clear();
    g_EffectSurfaces.clear();
    g_EffectSurfaceDefs.clear();
    g_PictureSurfaces.clear();
    g_PictureSurfaceDefs.clear();
    g_SpecialSurfaces.clear();
}

// The display at the test's depth, the play fixture, surface 68 and colour
// 16 (the screen effects' clear colour) set to a colour of its own.
class EffectSceneTest : public display_test::DepthTest {
protected:
    void SetUp() override {
        display_test::DepthTest::SetUp();
        g_ColorTable[16] = {0x20, 0x40, 0x60, 0};
        g_SurfaceTable[68] = display_test::Entry(640, 480, true);
        play.emplace(Stage());
    }
    void TearDown() override {
        play.reset();
        ClearOverlaySurfaces();
        g_Database.SetDefault();
        display_test::DepthTest::TearDown();
    }
    virtual testplay::StageLayout Stage() const {
        testplay::StageLayout stage;
        stage.grid = {"......................", "......................", "..........H...........",
                     "......................", "......................"};
        return stage;
    }
    cPlayScene& Scene() { return play->Scene(); }

    std::optional<testplay::PlayFixture> play;
};

}  // namespace flowtest
