// The sample game's pictures, blend tables, sounds and music read by the
// game's own loaders: every bitmap of the surface table loads at 8 and 32
// bits with the sizes its users need, every picture shares the palette's
// colours, the blend tables follow the colour schemes, and every sound and
// tune the project names plays.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "data/data_path.h"
#include "data/database/database.h"
#include "data/system/system_data.h"
#include "host/audio/vox.h"
#include "host/paths.h"
#include "host/video/bitmap.h"
#include "platform/display/display_fixture.h"
#include "platform/sound/midi_file.h"
#include "platform/sound/sound.h"
#include "sample/stage_grid.h"
#include "support/midi_reference.h"
#include "tools/sample_folder.h"

namespace {

struct Need {
    std::int32_t surface;
    int minWidth, minHeight;
};
// What the scenes and the play scene take from each bitmap.
constexpr Need kNeeds[] = {
    {1, 1, 1},      {2, 32, 480},   {4, 64, 480},   {20, 128, 480}, {40, 64, 480},  {42, 32, 240},
    {43, 256, 480}, {45, 640, 480}, {46, 640, 20},  {47, 640, 480}, {48, 32, 224},  {49, 128, 208},
    {50, 416, 16},  {51, 320, 192}, {52, 160, 64},  {53, 64, 96},   {54, 640, 480},
};

class SampleBitmaps : public display_test::DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        samplefolder::Copy(".", {"bmp"});
    }
};

TEST_P(SampleBitmaps, TheSurfaceTableLoadsWithThePaletteAndItsKey) {
    ASSERT_TRUE(DDLoadPaletteFromFile(g_ColorTable, "bmp\\plt\\Palette.bmp"));
    ASSERT_TRUE(DDSetTransmit("bmp\\plt\\Palette.bmp"));
    EXPECT_EQ(g_dwColorKey, 0u);
    const auto palette = host::LoadBitmapFile("bmp\\plt\\Palette.bmp");
    ASSERT_TRUE(palette);
    if (Bits() == 32) {
        // Read from the colour block as the screen shows it: the same colours.
        for (int i = 0; i < 256; ++i) {
            const host::PaletteEntry& e = g_ColorTable[static_cast<std::size_t>(i)];
            EXPECT_EQ(std::uint32_t{e.blue} << 16 | std::uint32_t{e.green} << 8 | e.red, palette->colours[static_cast<std::size_t>(i)]) << i;
        }
    }
    std::vector<std::int32_t> all;
    for (std::int32_t i = 1; i <= 54; ++i) all.push_back(i);
    ASSERT_TRUE(DDLoadSurfaces(g_SurfaceTable, all));
    for (const Need& need : kNeeds) {
        const SurfaceData& entry = g_SurfaceTable[static_cast<std::size_t>(need.surface)];
        ASSERT_TRUE(entry.lpSurface) << need.surface;
        EXPECT_GE(entry.nWidth, need.minWidth) << need.surface;
        EXPECT_GE(entry.nHeight, need.minHeight) << need.surface;
    }
    // The picture menu: one 32-pixel row for each of the seven entry kinds.
    EXPECT_EQ(g_SurfaceTable[48].nHeight, 7 * 32);
    // The mirrored character sheet faces the other way in 32-pixel cells.
    EXPECT_EQ(g_SurfaceTable[5].nMirrorWidth, 32);
    EXPECT_TRUE(display_test::Lines().empty()) << display_test::Lines().front();
}

TEST_P(SampleBitmaps, EveryPictureTheStagesAndDatabasesNameLoads) {
    sample::Legend legend;
    std::vector<sample::StageGrid> stages;
    ASSERT_TRUE(sample::LoadStageSources(std::string(QUORVEL_SAMPLE_SOURCES) + "/stages", legend, stages));
    std::vector<std::string> names;
    for (const sample::StageGrid& stage : stages)
        for (const sample::BackLayer& back : stage.backs) names.push_back(back.image);
    for (const char* effect : {"bmp\\effect\\爆発.bmp", "bmp\\effect\\きらきら.bmp", "bmp\\effect\\煙.bmp", "bmp\\effect\\ヒット.bmp",
                               "bmp\\picture\\警告.bmp", "bmp\\picture\\操作.bmp", "bmp\\sword\\ソード左.bmp",
                               "bmp\\sword\\ソード右.bmp"})
        names.emplace_back(effect);
    for (const std::string& name : names) {
        SurfaceData entry;
        EXPECT_EQ(DDLoadBitmap(entry, name, 1, Bits(), DD_MEMORY_SYSTEM, false, 0, 0), 0) << name;
    }
    EXPECT_TRUE(display_test::Lines().empty()) << display_test::Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Depths, SampleBitmaps, ::testing::Values(8, 32));

TEST(SampleFiles, EveryBitmapCarriesThePaletteOfTheGame) {
    const auto palette = host::LoadBitmapFile(host::ToWindowsPath((samplefolder::Built() / "bmp/plt/Palette.bmp").string()));
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->colours.size(), 256u);
    // The key pixel, and colour i at (i mod 16, 8 + i / 16).
    EXPECT_EQ(palette->indices[0], 0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(palette->indices[static_cast<std::size_t>((8 + i / 16) * palette->width + i % 16)], i);
    // Black is the key alone, so nothing drawn turns transparent at 32 bits.
    for (int i = 1; i < 256; ++i) EXPECT_NE(palette->colours[static_cast<std::size_t>(i)], 0u) << i;
    int count = 0;
    for (const std::string& file : samplefolder::Files(samplefolder::Built() / "bmp")) {
        if (file.size() < 4 || file.substr(file.size() - 4) != ".bmp") continue;
        const auto bitmap = host::LoadBitmapFile(host::ToWindowsPath((samplefolder::Built() / "bmp" / file).string()));
        ASSERT_TRUE(bitmap) << file;
        EXPECT_TRUE(bitmap->indexed && bitmap->fileBitCount == 8) << file;
        EXPECT_EQ(bitmap->colours, palette->colours) << file;
        ++count;
    }
    EXPECT_GE(count, 28);
}

// The colours of colour scheme n as the options make them from the palette.
std::vector<std::uint32_t> SchemeColours(const std::vector<std::uint32_t>& plain, int n) {
    std::vector<std::uint32_t> colours = plain;
    for (int i = 16; i < 208; ++i)
        colours[static_cast<std::size_t>(i)] =
            plain[static_cast<std::size_t>(n < 12 ? 16 + (i - 16 + 16 * n) % 192 : 16 * (n - 11) + i % 16)];
    return colours;
}

// The mean difference, over the largest channel, between what the table
// gives for colour a over colour b and the colour half way between them.
double BlendError(const std::string& table, const std::vector<std::uint32_t>& colours) {
    double total = 0;
    int count = 0;
    for (int b = 16; b < 208; b += 3)
        for (int a = 16; a < 208; a += 5) {
            const std::uint32_t ca = colours[static_cast<std::size_t>(a)], cb = colours[static_cast<std::size_t>(b)];
            const std::uint32_t c = colours[static_cast<unsigned char>(table[static_cast<std::size_t>(a + 256 * b)])];
            int worst = 0;
            for (const int shift : {0, 8, 16}) {
                const int mean = ((ca >> shift & 255) + (cb >> shift & 255) + 1) / 2;
                worst = std::max(worst, std::abs(static_cast<int>(c >> shift & 255) - mean));
            }
            total += worst;
            ++count;
        }
    return total / count;
}

TEST(SampleFiles, TheBlendTablesFollowTheColourSchemes) {
    const auto palette = host::LoadBitmapFile(host::ToWindowsPath((samplefolder::Built() / "bmp/plt/Palette.bmp").string()));
    ASSERT_TRUE(palette);
    for (int n = 0; n < 24; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "bmp/hbt/hbt%02d.dat", n);
        const std::string table = testfiles::Read(samplefolder::Built() / name);
        ASSERT_EQ(table.size(), 65536u) << name;
        // Mixing two colours of the scheme gives a colour close to their mean...
        EXPECT_LT(BlendError(table, SchemeColours(palette->colours, n)), 25.0) << name;
        // ... and a table made from another scheme's colours would not.
        if (n != 0) {
            EXPECT_GT(BlendError(table, palette->colours), 40.0) << name;
        }
        // A colour over itself stays itself.
        for (int a = 1; a < 256; a += 7) EXPECT_EQ(static_cast<unsigned char>(table[static_cast<std::size_t>(a + 256 * a)]), a);
    }
}

class SampleSound : public ::testing::Test {
protected:
    void SetUp() override {
        samplefolder::Copy(".", {"wave", "bgm"});
        samplefolder::CopyProjectAsData();
        ASSERT_TRUE(g_Database.Load());
        ASSERT_TRUE(g_SystemData.Load(VecAt(g_DataPath, 35)));
    }
    void TearDown() override {
        g_Database.SetDefault();
        g_SystemData.SetDefault();
    }
};

TEST_F(SampleSound, EverySoundEffectIsShortPcmAtTheGamesRate) {
    std::vector<std::string> files(g_SystemData.m_SoundFiles.begin(), g_SystemData.m_SoundFiles.end());
    for (std::size_t k = 1; k < g_Database.m_Sounds.size(); ++k) files.push_back(g_Database.m_Sounds[k].m_strFile);
    EXPECT_GE(files.size(), 17u + 10u);
    for (const std::string& file : files) {
        WaveData wave;
        ASSERT_TRUE(LoadWaveFile(file, wave)) << file;
        EXPECT_EQ(wave.wfx.formatTag, 1) << file;
        EXPECT_EQ(wave.wfx.samplesPerSec, 22050u) << file;
        EXPECT_EQ(wave.wfx.channels, 1) << file;
        // Something to hear, and over within two seconds.
        EXPECT_GT(wave.dwSize, 22050u * 2 / 100) << file;
        EXPECT_LT(wave.dwSize, 22050u * 2 * 2) << file;
        FreeWaveData(wave);
    }
}

TEST_F(SampleSound, EveryTuneReadsAsTheIndependentReaderReadsIt) {
    int midi = 0, ogg = 0;
    for (std::size_t k = 1; k < g_Database.m_Bgms.size(); ++k) {
        const std::string& file = g_Database.m_Bgms[k].m_strFile;
        if (file.size() > 4 && file.substr(file.size() - 4) == ".ogg") {
            host::audio::IVox* vox = host::audio::CreateVox();
            ASSERT_NE(vox, nullptr);
            EXPECT_TRUE(vox->Load(file.c_str())) << file;
            vox->Release();
            ++ogg;
            continue;
        }
        cMidiFile tune(file);
        ASSERT_TRUE(tune.HasImage()) << file;
        EXPECT_GT(tune.m_dPlayTime, 2.0) << file;
        ++midi;
        const auto reference = midiref::Read(host::ResolvePath(file));
        if (!reference) continue;  // python3-mido is not installed
        ASSERT_EQ(reference->rfind("failed", 0), std::string::npos) << *reference;
        double length = 0;
        std::istringstream(reference->substr(reference->rfind("length ") + 7)) >> length;
        EXPECT_NEAR(tune.m_dPlayTime, length, 1e-6) << file;
    }
    // Title, world map, three stages and the stage clear as MIDI; the boss in Ogg Vorbis.
    EXPECT_EQ(midi, 6);
    EXPECT_EQ(ogg, 1);
}

}  // namespace
