// The in-process fixture of the scene tests: the game's globals over the
// sample game, as a frame of the game thread sees them, with the test thread
// in the place of every other thread.
//
//  - the sample's project as "data\" (a copy: a test may change it) and its
//    bitmaps, sounds and music as "bmp\", "wave\" and "bgm\" in the test's
//    scratch folder; the project loaded as start-up loads it: databases,
//    system data, world map, common palette;
//  - the display at the chosen depth without a window, the sample's palette
//    and colour key (and colour scheme 0 at 8 bits), the four fonts and the
//    digit strips;
//  - a main window owned by the test thread as g_hWnd and g_hMainWnd: the
//    requests the game side sends it (0x401 to 0x406) are served at once by
//    the real handler and written down; WM_CLOSE is only counted;
//  - the virtual clock, fresh play data, options and slot list, the keyboard
//    held by the test, the trace written to "trace.txt".
//
// Frames run with g_GameMain.Frame() as the game thread runs them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/win_types.h"
#include "platform/display/display.h"

namespace scenetest {

struct Request {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class SceneTest : public ::testing::Test {
protected:
    // The depth of the display; a derived fixture may choose another.
    virtual int Bits() const { return 32; }

    void SetUp() override;
    void TearDown() override;

    // Runs n frames of the game.
    static void Frames(int n);
    // Runs frames until the condition holds; false after max frames.
    static bool FramesUntil(const std::function<bool()>& condition, int max = 300);
    // Makes mode the current one and runs frames until its scene has faded
    // in (its state 1); false when it did not within 300 frames.
    static bool StartMode(std::int32_t mode);

    // The keys held from the next frame on (virtual-key codes; none: all let go).
    static void Hold(std::initializer_list<int> keys);
    // Holds the key for one frame, then lets go and runs `after` frames more.
    static void Tap(int key, int after = 1);

    // What the game side asked of the main window, in order.
    const std::vector<Request>& Requests() const { return m_Requests; }
    // The sound effects asked for (0x405), in order.
    std::vector<int> Sounds() const;
    // The music requests (0x406 wParam), in order.
    std::vector<int> Music() const;
    void ClearRequests() { m_Requests.clear(); }
    // WM_CLOSE posted or sent to the main window so far.
    int Closes();

    // The trace and the report log as written so far (UTF-8).
    static std::string Trace();
    static std::string Report();
    // A pixel of a surface as it is stored (the screen's format).
    static std::uint32_t PixelOf(SurfaceData& entry, int x, int y);
    // The last presented frame's pixel as 0xRRGGBB.
    static std::uint32_t Shown(int x, int y);
    // The colour of a palette entry as the screen shows it at 8 and 32
    // bits, 0xRRGGBB.
    static std::uint32_t PaletteColour(int index);

    // Replaces "bmp" (a link to the sample's) by a copy that the test may change.
    static void CopyBitmaps();

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWindow = nullptr;
    std::vector<Request> m_Requests;
    int m_nCloses = 0;
};

// The same at each depth given as the test's parameter.
class SceneDepthTest : public SceneTest, public ::testing::WithParamInterface<int> {
protected:
    int Bits() const override { return GetParam(); }
};

}  // namespace scenetest
