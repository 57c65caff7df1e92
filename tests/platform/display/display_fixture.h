// The display set up at one depth without a window: the screen's surfaces and
// palette as the set-up makes them, an empty colour table, and the fade state
// at rest. Everything is released again after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/log_sink.h"
#include "host/video/surface_probe.h"
#include "platform/display/color_table.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/surface_table.h"
#include "support/screen.h"

namespace display_test {

inline void SetUpDisplay(int bits, int screenMode = 0) {
    g_dwColorKey = 0;
    PixelFormat = {};
    g_ColorTable = {};
    g_SavedPalette = {};
    g_dFadeOutAngle = 90.0;
    g_dFadeInAngle = 0.0;
    ASSERT_EQ(testscreen::MakeScreen(bits, screenMode), 0);
}

inline void TearDownDisplay() {
    for (SurfaceData& entry : g_SurfaceTable) entry = SurfaceData{};
    g_sdPrimary = g_sdBack = g_sdWork = SurfaceData{};
    lpDDPal.reset();
    g_nScreenMode = 1;
}

// A surface entry of the screen depth, w by h, cleared.
inline SurfaceData Entry(int w, int h, bool key = false) {
    SurfaceData entry;
    EXPECT_TRUE(DDCreateSurface(entry, w, h, key ? 1 : 0, DD_MEMORY_SYSTEM));
    return entry;
}

inline std::uint32_t At(const SurfaceData& e, int x, int y) { return probe::At(*e.lpSurface, x, y); }
inline void Put(const SurfaceData& e, int x, int y, std::uint32_t v) { probe::Put(*e.lpSurface, x, y, v); }

// Lines of the host log (message boxes included) while the test runs.
inline std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
inline void CaptureLine(std::string_view line) { Lines().emplace_back(line); }
inline bool Logged(std::string_view text) {
    for (const std::string& line : Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// For tests run at each depth.
class DepthTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        SetUpDisplay(GetParam());
        Lines().clear();
        host::SetLogSink(&CaptureLine);
    }
    void TearDown() override {
        host::SetLogSink(nullptr);
        TearDownDisplay();
    }
    int Bits() const { return GetParam(); }
};

}  // namespace display_test
