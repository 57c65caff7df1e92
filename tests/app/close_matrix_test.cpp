// A close from every state the program can be in: each step of start-up that
// can fail (with the close request it makes), a close while the stage loader
// reads, and closes at a few frames of every scene. Each row closes cleanly
// (support/close_matrix.h); later states add their rows here.
#include <cstdint>
#include <string>

#include "data/stage/stage_data.h"
#include "support/close_matrix.h"
#include "support/play_fixture.h"

namespace {

using namespace closematrix;

std::string Word(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// Data version 217 with no fields and 5 strings where the stage declares 1,
// then empty lists and the end marker (108 bytes): a checked access fails
// while the loader thread reads it, and its close is served during start-up.
std::string StageFailingACheckedAccess() {
    std::string stage = Word(217) + Word(0) + Word(5);
    for (int i = 0; i < 5; ++i) stage += Word(1);
    stage += std::string(72, '\0') + Word(123456789);
    return stage;
}

const char* const kStage1 = "data/lvl7/Stage01-1.lvl7";
// The castle: its signs beside the hero's start hold the game when read.
const char* const kStage3 = "data/lvl7/Stage03-1.lvl7";
// The gem well, the challenge's first part of two: a walk to the right from
// the frame of play on drops the hero down the well to the star.
const char* const kGemWell = "data/lvl7/c04-1.lvl7";
const std::string kToTheWellsStar = "100 RIGHT\n";

// The story's first stage made a hero over an empty map of 3 by 3 cells: it
// falls out at once, and its miss opens the miss menu.
Change HeroFallsOutOfTheFirstStage() {
    return [] {
        testplay::PlayFixture::BuildStage(testplay::OpenStage(3, 3, 1, 0));
        g_StageData.Save("data\\lvl7\\Stage01-1.lvl7_000");
        g_StageData.SetDefault();
    };
}
// From the title into the story's first stage, as a new game.
const std::string kIntoTheFirstStory =
    Taps({{20, "Z"}, {60, "RIGHT"}, {70, "RIGHT"}, {80, "RIGHT"}, {90, "UP"}, {110, "UP"}, {120, "Z"}});

// The frame whose end closes the run.
std::pair<const std::string, std::string> CloseAt(int n) { return {"QUORVEL_FRAMES", std::to_string(n)}; }
const std::string kFullScreen8 = "WindowMode=0\r\nBpp=8\r\nExit\r\n";

const Row kRows[] = {
    // Start-up: each step that fails, with its own close request.
    {"system_dat_missing", Sample({Remove("data/System.dat")}), {}},
    {"system_dat_cut_short", Sample({Cut("data/System.dat", 40)}), {}},
    {"database_missing", Sample({Remove("data/database/Sound.dat")}), {}},
    {"database_cut_short", Sample({Cut("data/database/Effect.dat", 7)}), {}},
    {"world_map_missing", Sample({Remove("data/WorldMap.dat")}), {}},
    {"common_palette_cut_short", Sample({Cut("data/CommonPalette.ghue7", 100)}), {}},
    {"screen_mode_refused", Sample({Write("System.ini", "WindowMode=1\r\nBpp=8\r\nExit\r\n")}), {}},
    {"palette_bitmap_missing", Sample({Remove("bmp/plt/Palette.bmp")}), {}},
    {"debug_bitmap_missing", Sample({Remove("bmp/Debug.bmp")}), {}},
    {"blend_table_missing_at_8_bits", Sample({Write("System.ini", kFullScreen8), Remove("bmp/hbt/hbt00.dat")}), {}},
    {"start_file_missing", Sample(), {{"QUORVEL_FRAMES", "3"}}, {"data/lvl7/none.lvl7"}},
    {"start_file_fails_a_checked_access",
     Sample({Write("data/lvl7/Damaged.lvl7_000", StageFailingACheckedAccess())}), {{"QUORVEL_FRAMES", "30"}},
     {"data/lvl7/Damaged.lvl7"}},
    {"start_file_without_end_marker", Sample({Write("data/lvl7/Bad.lvl7_000", std::string("\xD9\0\0\0abc", 7))}),
     {{"QUORVEL_FRAMES", "30"}}, {"data/lvl7/Bad.lvl7"}},
    // Closes that only the close seam reaches: at start-up's first step, and
    // while the loader thread reads the start file.
    {"close_at_init_game", Sample(), {{"QUORVEL_CLOSE_ON", "InitGame"}}},
    {"close_at_init_game_with_a_start_file", Sample(), {{"QUORVEL_CLOSE_ON", "InitGame"}}, {kStage1}},
    {"close_while_the_stage_loads", Sample(), {{"QUORVEL_CLOSE_ON", "stage load"}}, {kStage1}},
    {"smallest_project_first_start", [](const std::filesystem::path&) {}, {{"QUORVEL_FRAMES", "2"}}},
    // Scenes, at a few frames each (the menus' keys: Z decides, X cancels).
    {"title_frame_1", Sample(), {{"QUORVEL_FRAMES", "1"}}},
    {"title_frame_12", Sample(), {{"QUORVEL_FRAMES", "12"}}},
    {"title_frame_40", Sample(), {{"QUORVEL_FRAMES", "40"}}},
    {"title_at_8_bits_frame_20", Sample({Write("System.ini", kFullScreen8)}), {{"QUORVEL_FRAMES", "20"}}},
    {"title_escape", Sample({Write("keys.txt", "8 ESCAPE\n")}), {{"QUORVEL_KEYS", "keys.txt"}}},
    {"title_quit_entry", Sample({Write("keys.txt", Taps({{16, "UP"}, {18, "Z"}}))}), {{"QUORVEL_KEYS", "keys.txt"}}},
    {"world_map_fading_in", Sample({Write("keys.txt", Taps({{16, "Z"}}))}), {{"QUORVEL_KEYS", "keys.txt"}, CloseAt(30)}},
    {"world_map_walking", Sample({Write("keys.txt", Taps({{16, "Z"}, {45, "RIGHT"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, CloseAt(48)}},
    {"world_map_question", Sample({Write("keys.txt", Taps({{16, "Z"}, {45, "RIGHT"}, {55, "RIGHT"}, {65, "RIGHT"},
                                                        {75, "UP"}}))}), {{"QUORVEL_KEYS", "keys.txt"}, CloseAt(88)}},
    {"world_menu", Sample({Write("keys.txt", Taps({{16, "Z"}, {45, "X"}}))}), {{"QUORVEL_KEYS", "keys.txt"}, CloseAt(60)}},
    {"stage_select", Sample({Write("keys.txt", Taps({{16, "DOWN"}, {18, "DOWN"}, {20, "Z"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, CloseAt(40)}},
    {"options", Sample({Write("keys.txt", Taps({{16, "UP"}, {18, "UP"}, {20, "Z"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, CloseAt(40)}},
    {"free_play_dialog", Sample({Write("keys.txt", Taps({{16, "DOWN"}, {18, "DOWN"}, {20, "DOWN"}, {22, "Z"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, CloseAt(30)}},
    {"test_play_frame_1", Sample(), {{"QUORVEL_FRAMES", "1"}}, {kStage1}},
    {"test_play_frame_30", Sample(), {{"QUORVEL_FRAMES", "30"}}, {kStage1}},
    {"test_play_escape", Sample({Write("keys.txt", "5 ESCAPE\n")}), {{"QUORVEL_KEYS", "keys.txt"}}, {kStage1}},
    // Each state of play as the close finds it: the fade-in, the start
    // banner, the frame of play, the pause menu, a retry's set-up.
    {"play_fading_in", Sample(), {CloseAt(5)}, {kStage1}},
    {"play_start_banner", Sample(), {{"QUORVEL_CLOSE_ON", "play state 0 -> 1"}}, {kStage1}},
    // A row closing on a trace line names a later last frame, or the
    // matrix's frame 60 would close it before the line comes.
    {"play_frame_of_play", Sample(), {{"QUORVEL_CLOSE_ON", "play state 1 -> 2"}, CloseAt(200)}, {kStage1}},
    {"play_frame_of_play_later", Sample(), {CloseAt(150)}, {kStage1}},
    {"play_paused", Sample({Write("keys.txt", Taps({{100, "SPACE"}}))}), {{"QUORVEL_KEYS", "keys.txt"}, CloseAt(130)},
     {kStage1}},
    {"play_miss_menu", Sample({HeroFallsOutOfTheFirstStage(), Write("keys.txt", kIntoTheFirstStory)}),
     {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_CLOSE_ON", "play state 2 -> 5"}, CloseAt(400)}},
    {"play_retry", Sample({Write("keys.txt", Taps({{100, "SPACE"}, {110, "DOWN"}, {120, "Z"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_CLOSE_ON", "SetStage 1"}, CloseAt(200)}, {kStage1}},
    // The ends of a stage: the stage-clear wait, and the ranking's window
    // that F3 opens in it (the name dialog, headless without an answer,
    // ends at once as cancelled).
    {"play_stage_clear_wait", Sample({Write("keys.txt", kToTheWellsStar)}),
     {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_CLOSE_ON", "play state 2 -> 4"}, CloseAt(500)}, {kGemWell}},
    {"play_ranking_window", Sample({Write("keys.txt", kToTheWellsStar + "400 F3\n401\n")}),
     {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_CLOSE_ON", "rank "}, CloseAt(600)}, {kGemWell}},
    // Each holding command as the close finds it holding the game: a message
    // waiting for its key, the controls picture, a game wait, an effect.
    {"hold_key_wait_message", Sample({Write("keys.txt", Taps({{100, "UP"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_CLOSE_ON", "hold 1"}, CloseAt(600)}, {kStage3}},
    {"hold_picture", Sample({Write("keys.txt", Taps({{100, "DOWN"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_CLOSE_ON", "hold 3"}, CloseAt(600)}, {kStage3}},
    {"hold_game_wait", Sample({Write("keys.txt", Taps({{100, "DOWN"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_CLOSE_ON", "hold 0"}, CloseAt(600)}, {kStage3}},
    {"hold_effect", Sample({Write("keys.txt", Taps({{100, "DOWN"}}))}),
     {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_CLOSE_ON", "hold 2"}, CloseAt(600)}, {kStage3}},
};

class Closes : public ::testing::TestWithParam<Row> {};

TEST_P(Closes, Cleanly) { ExpectCleanClose(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Matrix, Closes, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
