// quorvel_sample SOURCES GAMEFOLDER
//
// Writes the sample game into GAMEFOLDER: the project "default\" (which the
// game's first start copies to "data\"), the bitmaps, blend tables, sound
// effects, music, "System.ini" and the stage files, made from the stage grids
// with the common palette's definitions. SOURCES is tools/sample, which holds
// the text sprites (art\) and the stage grids (stages\). Every build runs it; the
// folder is written afresh each time but for "user_data\", the player's own
// data, and a stale "data\" is removed so that the game never plays an older
// copy of the project.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "sample/art.h"
#include "sample/music.h"
#include "sample/output.h"
#include "sample/palette.h"
#include "sample/project.h"
#include "sample/sounds.h"
#include "sample/stage_grid.h"

namespace {

// What a game folder holds besides "user_data\": what this generator writes
// and what the game makes when it runs. Nothing else is touched, so a wrong
// folder on the command line loses nothing of its own.
constexpr const char* kGeneratedEntries[] = {
    "default", "data", "bmp", "bgm", "wave", "System.ini", "Report_Game.txt", "EC_Game.txt", ".stamp",
};

// Windowed, at the desktop's 32 bits, without the frame counter; the game
// reads up to the "Exit" line.
constexpr const char kSystemIni[] = "WindowMode=1\r\nBpp=32\r\nVSync=0\r\nShowFps=0\r\nExit\r\n";

bool CleanFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        sample::Problem("cannot make the folder %s", folder.string().c_str());
        return false;
    }
    for (const char* name : kGeneratedEntries) {
        std::filesystem::remove_all(folder / name, ec);
        if (ec) {
            sample::Problem("cannot remove %s", (folder / name).string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCES GAMEFOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path sources = std::filesystem::absolute(argv[1]);
    const std::filesystem::path folder = std::filesystem::absolute(argv[2]);
    if (!CleanFolder(folder) || chdir(folder.c_str()) != 0) return 1;

    // The readable sources first: a mistake in them is reported before any
    // file is written from them.
    sample::SpriteBook book;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sources / "art", ec))
        if (entry.path().extension() == ".txt") book.Load(entry.path().string());
    sample::Legend legend;
    std::vector<sample::StageGrid> stages;
    sample::LoadStageSources((sources / "stages").string(), legend, stages);
    // The challenge mode's stages, "c01-1" on: as many as the system data declares.
    std::vector<sample::StageGrid> challenges;
    sample::LoadStageGrids((sources / "stages").string(), "challenge", legend, challenges);
    // The stages outside the world map, which test plays start on.
    std::vector<sample::StageGrid> yards;
    sample::LoadStageGrids((sources / "stages").string(), "yard", legend, yards);

    sample::WritePaletteFiles();
    sample::WriteBlockSheet();
    sample::WriteCharacterSheet(book);
    sample::WriteItemSheets(book);
    sample::WriteInterfaceBitmaps(book);
    sample::WriteTitleBitmaps(book);
    sample::WriteWorldBitmaps(book);
    sample::WriteBackgrounds();
    sample::WriteEffectBitmaps();
    sample::WriteSounds();
    sample::WriteMusic();
    sample::WriteDatabases();
    sample::WriteSystemData();
    sample::WriteWorldMap();
    sample::WriteCommonPalette();
    sample::WriteStageFiles(stages);
    sample::WriteStageFiles(challenges);
    sample::WriteStageFiles(yards);
    sample::WriteGameFile("System.ini", std::string_view(kSystemIni, sizeof kSystemIni - 1));

    if (sample::HadProblems()) {
        std::fprintf(stderr, "quorvel_sample: the sample game in %s is not complete\n", folder.string().c_str());
        return 1;
    }
    std::printf("quorvel_sample: %zu sprites, %zu stages, %zu challenge stages and %zu more, written to %s\n",
                book.Count(), stages.size(), challenges.size(), yards.size(), folder.string().c_str());
    return 0;
}
