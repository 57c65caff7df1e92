// The screen-effect handlers at 8, 16 and 32 bits. Moves, shakes, splits,
// the blink and the zoom are compared pixel for pixel with an image worked
// out here from a patterned frame; the other kinds are run at the edges of
// their inputs (the sanitizer build checks that they stay inside the
// surfaces).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "data/stage/stage_data.h"
#include "flow/effects_fixture.h"
#include "host/video/surface_probe.h"
#include "play/play_scene.h"
#include "support/files.h"

namespace {

using flowtest::EffectKind;

// A frame as pixel values, row by row.
using Image = std::vector<std::uint32_t>;

Image Snapshot(const SurfaceData& entry) {
    const host::Surface& s = *entry.lpSurface;
    Image image(static_cast<std::size_t>(s.Width()) * s.Height());
    const auto bytes = s.Bytes();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, bytes.data() + y * s.Pitch() + x * s.BytesPerPixel(), s.BytesPerPixel());
            image[static_cast<std::size_t>(y) * s.Width() + x] = v;
        }
    return image;
}

// The image of a frame whose pixel (x, y) comes from where(x, y) in the
// original frame, or is the clear colour 16 where nothing is drawn.
using Where = std::function<std::optional<std::pair<int, int>>(int, int)>;
Image Expected(const Image& original, const Where& where) {
    const std::uint32_t clear = DDColorIndexToPixel(16);
    Image image(original.size());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const auto from = where(x, y);
            const bool inside = from && from->first >= 0 && from->first < 640 && from->second >= 0 && from->second < 480;
            image[static_cast<std::size_t>(y) * 640 + x] =
                inside ? original[static_cast<std::size_t>(from->second) * 640 + from->first] : clear;
        }
    return image;
}

Where Shifted(int dx, int dy) {
    return [=](int x, int y) { return std::optional<std::pair<int, int>>({x - dx, y - dy}); };
}

// The first pixel where two frames differ, for the failure message.
std::string Difference(const Image& got, const Image& expected) {
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i])
            return "(" + std::to_string(i % 640) + ", " + std::to_string(i / 640) + "): " + std::to_string(got[i]) +
                   " instead of " + std::to_string(expected[i]);
    return "";
}

class ScreenEffectTest : public flowtest::EffectSceneTest {
protected:
    // Effect 1 started; the frame patterned.
    void Start(const cScrEffectData& record, std::int32_t mode = 0, std::int32_t loop = 0) {
        flowtest::SetEffects({record});
        Scene().m_ScrEffect.Start(1, mode, loop);
        NewFrame();
    }
    void NewFrame() {
        probe::Pattern(*g_sdBack.lpSurface, m_nSeed++);
        m_Original = Snapshot(g_sdBack);
    }
    // One drawn frame of the running effect; its result.
    std::int32_t Frame(std::int32_t freeze = 0) { return Scene().CallScrEffectHandler(freeze); }
    void ExpectFrame(const Where& where, const std::string& what) {
        const Image got = Snapshot(g_sdBack);
        const Image expected = Expected(m_Original, where);
        EXPECT_TRUE(got == expected) << what << ": first difference at " << Difference(got, expected);
    }

    Image m_Original;
    std::uint32_t m_nSeed = 1;
};

// Sixths of a tenth summed frame by frame, as the runner sums them.
double TimeAfter(int frames) {
    double t = 0;
    for (int i = 0; i < frames; ++i) t += 1.0 / 6.0;
    return t;
}

TEST_P(ScreenEffectTest, MoveSlidesTheFrameAcrossInSixtyFrames) {
    Start(EffectKind<cScrEffectData>(1, 10, 0, 0, 640, 0));
    std::int32_t result = 0;
    int frame = 1;
    for (; frame <= 100 && !result; ++frame) {
        NewFrame();
        result = Frame();
        // Frame k shows the position after k - 1 sixths of a tenth.
        const int x = static_cast<int>(640 * TimeAfter(frame - 1) / 10);
        if (frame <= 2 || frame == 31 || frame >= 60) ExpectFrame(Shifted(x, 0), "frame " + std::to_string(frame));
    }
    // The 61st frame is at 639 (sixty sixths sum to just under 10); the
    // value runs on until its integer part passes T.
    EXPECT_EQ(static_cast<int>(640 * TimeAfter(60) / 10), 639);
    EXPECT_EQ(frame - 1, 67);
}

TEST_P(ScreenEffectTest, ShakeMovesOnePixelAFrameBetweenMinusAndPlusFour) {
    Start(EffectKind<cScrEffectData>(2, 10, 4, 4));
    const int offsets[] = {0, 1, 2, 3, 4, 3, 2, 1, 0, -1, -2, -3, -4, -3, -2};
    for (int frame = 0; frame < 15; ++frame) {
        NewFrame();
        ASSERT_EQ(Frame(), 0);
        ExpectFrame(Shifted(offsets[frame], 0), "frame " + std::to_string(frame + 1));
    }
    // Vertical, from a reversed start (the same for a time-counting kind).
    Start(EffectKind<cScrEffectData>(3, 10, 4, 4), 1);
    Frame();
    NewFrame();
    Frame();
    ExpectFrame(Shifted(0, 1), "vertical, frame 2");
}

TEST_P(ScreenEffectTest, SplitCutsSevenStripsOfSixtyNineRows) {
    Start(EffectKind<cScrEffectData>(4, 10, 0, 640, 7));
    const auto strips = [](int offset, int size, int count, bool vertical) -> Where {
        return [=](int x, int y) -> std::optional<std::pair<int, int>> {
            const int k = (vertical ? x : y) / size;
            if (k >= count) return std::nullopt;
            const int shift = k % 2 ? -offset : offset;
            return vertical ? std::pair{x, y - shift} : std::pair{x - shift, y};
        };
    };
    Frame();
    ExpectFrame(strips(0, 69, 6, false), "frame 1 (the rows from 414 on are not drawn)");
    NewFrame();
    Frame();
    ExpectFrame(strips(10, 69, 6, false), "frame 2, moved by 640 / 60");
    // Columns: 7 strips of 92 (640 / 7 rounded up), six of them whole.
    Start(EffectKind<cScrEffectData>(5, 10, 30, 0, 7), 0);
    Frame();
    ExpectFrame(strips(30, 92, 6, true), "columns, frame 1");
    // A strip count below 1 counts as 1: one strip of the whole height.
    Start(EffectKind<cScrEffectData>(4, 10, 5, 5, 0));
    Frame();
    ExpectFrame(strips(5, 480, 1, false), "no strip count");
}

TEST_P(ScreenEffectTest, FreezeDrawsWithoutAdvancing) {
    Start(EffectKind<cScrEffectData>(4, 10, 0, 640, 7));
    Frame();
    const cScrEffect before = Scene().m_ScrEffect;
    NewFrame();
    EXPECT_EQ(Frame(1), 0);
    EXPECT_EQ(Scene().m_ScrEffect.m_dCurrent, before.m_dCurrent);
    ExpectFrame([](int x, int y) -> std::optional<std::pair<int, int>> {
        const int k = y / 69;
        if (k >= 6) return std::nullopt;
        return std::pair{x - (k % 2 ? -10 : 10), y};
    }, "frozen frame");
}

TEST_P(ScreenEffectTest, BlinkCoversTheObjectsWithTheBackgroundsEveryPeriod) {
    // A front layer that fills the screen: what the blink draws over the
    // frame when the objects are hidden.
    cBackgroundData layer;
    layer.m_nFillKind = 1;
    layer.m_nColor = 33;
    layer.m_nDepth = 1;
    g_StageData.m_Backgrounds = {layer};
    const auto covered = [&] {
        SurfaceData reference = display_test::Entry(640, 480);
        DDBlt(reference, 0, 0, 640, 480, g_sdBack, 0, 0, DDBLTFAST_NOCOLORKEY);
        Scene().DrawBackgrounds(reference, 0);
        Scene().DrawBackgrounds(reference, 1);
        return Snapshot(reference);
    };
    for (std::int32_t period : {3, 0}) {
        Start(EffectKind<cScrEffectData>(8, 10, period));
        const int phase = period < 1 ? 1 : period;
        for (int frame = 0; frame < 4 * phase; ++frame) {
            NewFrame();
            const bool hidden = frame / phase % 2 == 0;
            const Image expected = hidden ? covered() : m_Original;
            if (hidden) ASSERT_FALSE(expected == m_Original) << "the front layer covers the frame";
            ASSERT_EQ(Frame(), 0);
            EXPECT_TRUE(Snapshot(g_sdBack) == expected) << "period " << period << ", frame " << frame + 1;
        }
    }
    g_StageData.m_Backgrounds.clear();
}

TEST_P(ScreenEffectTest, ZoomStretchesTheFrameAboutThePlayer) {
    cPlayer& hero = Player[P1];
    hero.m_rcScreen = {100, 300, 131, 331};
    hero.m_nDrawW = hero.m_nDrawH = 32;
    Start(EffectKind<cScrEffectData>(11, 10, 640, 1280));
    // Some pixels of the transparent colour, which the keyed stretch leaves.
    for (int y = 0; y < 480; y += 7) probe::Put(*g_sdBack.lpSurface, 5, y, g_dwColorKey);
    double value = 640;
    const double step = 640.0 / 60;
    for (int frame = 1; frame <= 31; ++frame) {
        SurfaceData source = display_test::Entry(640, 480, true);
        DDBlt(source, 0, 0, 640, 480, g_sdBack, 0, 0, DDBLTFAST_NOCOLORKEY);
        SurfaceData reference = display_test::Entry(640, 480);
        DDFillRect(reference, 0, 0, 640, 480, 16);
        const double s = value / 640, c = value - 640;
        const int d = static_cast<int>(c * 0.75);
        const int x = static_cast<int>(s * (320 - 116) - c / 2), y = static_cast<int>(s * (240 - 316) - d / 2);
        DDBltStretch(reference, x, y, static_cast<int>(640 + c), 480 + d, source, 0, 0, 640, 480, DDBLT_KEYSRC);
        ASSERT_EQ(Frame(), 0);
        if (frame == 1 || frame == 2 || frame == 31) {
            EXPECT_TRUE(Snapshot(g_sdBack) == Snapshot(reference)) << "frame " << frame << " at value " << value;
        }
        value += step;
    }
}

TEST_P(ScreenEffectTest, OtherKindsStayInsideTheSurfacesWhereverThePlayerIs) {
    const cScrEffectData kinds[] = {
        EffectKind<cScrEffectData>(3, 1, 480, 9999), EffectKind<cScrEffectData>(5, 1, 0, 480, 320),
        EffectKind<cScrEffectData>(6, 1, 0, 640, 240), EffectKind<cScrEffectData>(7, 2, 480, 0, 0),
        EffectKind<cScrEffectData>(9, 1, 0, 1440),    EffectKind<cScrEffectData>(10, 1, 640, 0),
        EffectKind<cScrEffectData>(11, 1, 0, 6400),   EffectKind<cScrEffectData>(12, 1, 1500, 5, -320, 240),
        EffectKind<cScrEffectData>(13, 1, 1, 240),    EffectKind<cScrEffectData>(12, 0, 10, 0, 320, -240),
    };
    cPlayer& hero = Player[P1];
    for (const cScrEffectData& record : kinds)
        for (const RectI place : {RectI{-2000, -2000, -1969, -1969}, RectI{300, 200, 331, 231},
                                  RectI{5000, 7000, 5031, 7031}}) {
            hero.m_rcScreen = place;
            Start(record);
            int frames = 0;
            while (frames < 20 && Frame() == 0) ++frames;
            EXPECT_LT(frames, 20) << "kind " << record.m_nType << " ends within its run time";
            EXPECT_EQ(Frame(1), 0) << "a frozen frame after the end draws and reports nothing";
        }
}

TEST_P(ScreenEffectTest, AKindOutsideTheTableEndsAtOnce) {
    for (std::int32_t kind : {14, -1, 1000}) {
        Start(EffectKind<cScrEffectData>(kind, 10, 1, 2));
        EXPECT_EQ(Frame(), 1);
        EXPECT_TRUE(Snapshot(g_sdBack) == m_Original) << "kind " << kind << " draws nothing";
    }
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("kind 14 is not one of 0 to 13"), std::string::npos);
    // Kind 0 draws nothing and never ends on its own.
    Start(EffectKind<cScrEffectData>(0, 1));
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Frame(), 0);
}

// The frame drawing's pass: the running effect is drawn each frame and
// taken off (number 0) on the frame it reports its end.
TEST_P(ScreenEffectTest, TheFrameDrawingRunsTheEffectUntilItEnds) {
    Start(EffectKind<cScrEffectData>(1, 0, 0, 0, 640, 0));  // 12 frames
    for (int frame = 1; frame < 12; ++frame) {
        Scene().RunScreenEffect(0);
        ASSERT_EQ(Scene().m_ScrEffect.m_nNumber, 1) << "frame " << frame;
    }
    Scene().RunScreenEffect(0);
    EXPECT_EQ(Scene().m_ScrEffect.m_nNumber, 0);
    NewFrame();
    Scene().RunScreenEffect(0);
    EXPECT_TRUE(Snapshot(g_sdBack) == m_Original) << "no effect runs once it has ended";
    Start(EffectKind<cScrEffectData>(14, 10));
    Scene().RunScreenEffect(0);
    EXPECT_EQ(Scene().m_ScrEffect.m_nNumber, 0) << "a kind outside the table is taken off at once";
}

TEST_P(ScreenEffectTest, RunTimeZeroCountsAsOne) {
    // 移動 over T = 1: 12 frames to pass the value 1, offsets of 640 per tenth.
    Start(EffectKind<cScrEffectData>(1, 0, 0, 0, 640, 0));
    int frames = 1;
    while (Frame() == 0 && frames < 100) ++frames;
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(Scene().m_ScrEffect.m_nExtra1, static_cast<int>(640 * TimeAfter(11)));
    // 振動 steps by (4 x 4 x 4) / 6 = 10 pixels a frame, held at 4.
    Start(EffectKind<cScrEffectData>(2, 0, 4, 4));
    Frame();
    NewFrame();
    Frame();
    ExpectFrame(Shifted(4, 0), "shake at T 0");
}

TEST_P(ScreenEffectTest, ResetLeavesNoEffect) {
    Start(EffectKind<cScrEffectData>(2, 10, 4, 4), 2, 1);
    Scene().ResetScreenEffect();
    const cScrEffect& e = Scene().m_ScrEffect;
    EXPECT_EQ(e.m_nNumber, 0);
    EXPECT_EQ(e.m_pRecord, nullptr);
    EXPECT_EQ(e.m_bLoop, 0);
    EXPECT_EQ(e.m_bReversed, 0);
    EXPECT_EQ(Frame(), 1) << "a runner without record ends";
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenEffectTest, ::testing::Values(8, 16, 32));

}  // namespace
