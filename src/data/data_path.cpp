/*
 * Builds the tables of paths and file kinds that other code addresses by index, and creates the
 * project folder when it is absent. The initializer of s_bTablesBuilt fills both tables during
 * static initialisation. CreateDefaultData then takes entries 0 and 1 as target and source, checks
 * both on disk, asks through the callback it is given, and copies the tree.
 */
#include "data/data_path.h"

#include "host/paths.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"

// Both tables must be defined above s_bTablesBuilt: globals of one source file are constructed in
// order of definition, and the fill would otherwise assign to vectors that do not exist yet.
cVector<std::string> g_DataPath;
cVector<std::string> g_FileKind;

namespace {

// Built here, before the program entry; no other global's constructor reads
// the tables.
const bool s_bTablesBuilt = [] {
    InitDataPath();
    InitFileKind();
    return true;
}();

// "data\" names a folder only; a file "data" is found by its bare name.
std::string WithoutTrailingSeparator(std::string path) {
    // The test for an empty path comes first because size() - 1 would wrap around. For "data\" the
    // last separator is at 4, which is 5 - 1, so it is removed.
    if (!path.empty() && FindLastChar(path, '\\') == path.size() - 1) path.pop_back();
    return path;
}

}  // namespace

void InitDataPath() {
    // The position is the index, so an insertion shifts every later entry and the numbers used
    // elsewhere, such as those of the database loader. From 5 to 36 an odd entry is the project's
    // path and the next even one its default twin.
    g_DataPath = {
        "data\\",                                // 0
        "default\\",                             // 1
        "data\\lvl7\\old_ver\\",                 // 2
        "data\\work\\",                          // 3
        "e_data\\EditConfig.dat",                // 4
        "data\\PrjOption.dat",                   // 5
        "default\\PrjOption.dat",                // 6
        "data\\CommonPalette.ghue7",             // 7
        "default\\CommonPalette.ghue7",          // 8
        "data\\GValInfo.dat",                    // 9
        "default\\GValInfo.dat",                 // 10
        "data\\lvl7\\Default.lvl7_***",          // 11
        "default\\lvl7\\Default.lvl7_***",       // 12
        "data\\WorldMap.dat",                    // 13
        "default\\WorldMap.dat",                 // 14
        "data\\database\\AnimeSet.dat",          // 15
        "default\\database\\AnimeSet.dat",       // 16
        "data\\database\\Anime.dat",             // 17
        "default\\database\\Anime.dat",          // 18
        "data\\database\\Bmp_CharaExc.dat",      // 19
        "default\\database\\Bmp_CharaExc.dat",   // 20
        "data\\database\\SwordType.dat",         // 21
        "default\\database\\SwordType.dat",      // 22
        "data\\database\\Effect.dat",            // 23
        "default\\database\\Effect.dat",         // 24
        "data\\database\\CharaEffect.dat",       // 25
        "default\\database\\CharaEffect.dat",    // 26
        "data\\database\\ScrEffect.dat",         // 27
        "default\\database\\ScrEffect.dat",      // 28
        "data\\database\\Picture.dat",           // 29
        "default\\database\\Picture.dat",        // 30
        "data\\database\\Sound.dat",             // 31
        "default\\database\\Sound.dat",          // 32
        "data\\database\\Bgm.dat",               // 33
        "default\\database\\Bgm.dat",            // 34
        "data\\System.dat",                      // 35
        "default\\System.dat",                   // 36
        "data\\lvl7\\c",                         // 37 prefix of the challenge stage files
        "user_data\\story\\",                    // 38 ranking folder of play kind 0
        "user_data\\challenge\\",                // 39 ranking folder of play kind 1
        "user_data\\free\\",                     // 40 ranking folder of play kind 2
        "user_data\\story\\Story",               // 41 prefix of the save slots
        "user_data\\challenge\\Challenge.dat",   // 42
        "user_data\\Option.dat",                 // 43
        "user_data\\",                           // 44
        "user_data\\KeyConfig.dat",              // 45
    };
}

void InitFileKind() { g_FileKind = {"ghue7", "lvl7", "hue7", "rkg"}; }

std::int32_t AskWithMessageBox(std::string_view text, std::string_view caption, UINT type) {
    return MsgBox(text, caption, type);
}

std::int32_t CreateDefaultData(HWND, DefaultDataQuestion ask) {
    const std::string& data = VecAt(g_DataPath, 0);
    const std::string& source = VecAt(g_DataPath, 1);
    // An existing folder is accepted whatever it holds; missing files in it are not filled in from
    // the default data.
    if (host::IsDirectory(data)) return 1;
    // A file of that name is the player's, not a half-made copy: it is never
    // copied over or removed.
    if (host::PathExists(WithoutTrailingSeparator(data))) {
        Log("\"%s\" exists and is no folder: no default data is made", data.c_str());
        return 0;
    }
    // Tested before the question, so that the player is not offered a copy that has no source.
    if (!host::IsDirectory(source)) return 0;
    // Any answer but IDYES declines, and nothing on disk has been touched by then.
    if (ask("データが存在しません！デフォルトデータを作成しますか？\n", "デフォルトデータ作成の確認", MB_YESNO) != IDYES)
        return 0;
    if (host::CopyTree(source, data)) return 1;
    Log("\"%s\" could not be copied to \"%s\"", source.c_str(), data.c_str());
    // The first test found no such folder, so one standing here came from the failed copy and can
    // go. Left in place, it would make the next call return 1 on half a copy.
    if (host::IsDirectory(data)) host::RemoveTree(data);
    return 0;
}
