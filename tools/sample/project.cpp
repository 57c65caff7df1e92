/*
 * Fills the game's global database and system data with the sample project's records and saves
 * them. WriteDatabases fills g_Database completely before it saves the ten lists one by one
 * through SaveList; WriteSystemData does the same with g_SystemData and a single file. Both take
 * their paths from g_DataPath, which must be filled by then. A record is known by its place in its
 * list, so the order inside FillDatabase has to agree with the numbers in project.h.
 */
#include "sample/project.h"

#include <string>
#include <vector>

#include "data/data_path.h"
#include "data/database/database.h"
#include "data/system/system_data.h"
#include "sample/music.h"
#include "sample/output.h"
#include "sample/sounds.h"

namespace sample {

namespace {

// The data path table's entries of the default project.
enum : int {
    // SaveList does not check which list it was given, so a number paired with the wrong list
    // would write the records under another path.
    kPathAnimeSet = 16,
    kPathAnime = 18,
    kPathBmpCharaExc = 20,
    kPathSwordType = 22,
    kPathEffect = 24,
    kPathCharaEffect = 26,
    kPathScrEffect = 28,
    kPathPicture = 30,
    kPathSound = 32,
    kPathBgm = 34,
    kPathSystem = 36,
};

template <class T>
bool SaveList(cVector<T>& list, int pathIndex) {
    const std::string& path = VecAt(g_DataPath, pathIndex);
    std::unique_ptr<cRecordWriter> file = CreateRecordFile(path);
    WriteRecordList(*file, list);
    // The file is closed only once its folder exists, and a failure of either step ends in the
    // same report.
    if (MakeParentFolders(path) && CloseRecordFile(std::move(file))) return true;
    Problem("cannot write %s", path.c_str());
    return false;
}

// (pattern, time in tenths of a second) steps; no step holds off interruptions.
cAnimeData Anime(const char* name, std::initializer_list<std::pair<int, int>> steps, bool noInterrupt = false) {
    cAnimeData anime(name);
    // Steps left by the constructor are dropped, so the animation holds just the listed ones.
    anime.m_Frames.clear();
    // The one flag goes into each step: {6, 4}, {0, 1} with noInterrupt becomes (6, 4, 1) and (0,
    // 1, 1).
    for (const auto& [pattern, time] : steps) anime.m_Frames.emplace_back(pattern, time, noInterrupt ? 1 : 0);
    return anime;
}

// The four basic animations of a set: standing, walking, in the air, moving
// in the air.
cAnimeSetData AnimeSet(const char* name, cAnimeData stand, cAnimeData walk, cAnimeData fly, cAnimeData flyMove) {
    cAnimeSetData set;
    set.m_strName = name;
    // The arguments are copies, so renaming them leaves the caller's animation alone; FillDatabase
    // passes the same one four times in a single call.
    stand.m_strName = "立ち";
    walk.m_strName = "立ち移動";
    fly.m_strName = "飛行";
    flyMove.m_strName = "飛行移動";
    set.m_Animes = {stand, walk, fly, flyMove};
    return set;
}

cEffectData Effect(const char* name, const char* file, int frames) {
    cEffectData effect;
    effect.m_strName = name;
    effect.m_strFile = file;
    for (int f = 0; f < frames; ++f) effect.m_Frames.emplace_back(f, 1);
    return effect;
}

// A character or screen effect: its kind, its time T in tenths and its values.
template <class T>
T EffectKind(const char* name, int type, std::initializer_list<int> params) {
    T effect;
    effect.m_strName = name;
    effect.m_nType = type;
    int i = 0;
    // The list must fit into m_Params; places beyond it keep what the constructor of T gave them.
    for (const int p : params) effect.m_Params[i++] = p;
    return effect;
}

template <class T>
T FileEntry(const std::string& name, const std::string& file) {
    T entry;
    entry.m_strName = name;
    entry.m_strFile = file;
    return entry;
}

cSwordFrameData SwordFrame(int srcY, int time, int stepX, int stepY) {
    cSwordFrameData frame;
    frame.m_nPlace = 0;  // in front
    frame.m_nSrcY = srcY;
    frame.m_nWidth = 32;
    frame.m_nHeight = 16;
    frame.m_nTime = time;
    frame.m_nStepX = stepX;
    frame.m_nStepY = stepY;
    frame.m_bMirrorStepX = 1;  // the same steps seen from either side
    return frame;
}

// Sword type 0: raised over the hero's front, then thrust out from it.
cSwordTypeData Sword() {
    cSwordTypeData sword;
    sword.m_strName = "ソード";
    sword.m_strFile1 = "bmp\\sword\\ソード左.bmp";
    sword.m_strFile2 = "bmp\\sword\\ソード右.bmp";
    // Frames are 16 high, so source rows 0 and 16 are two strips directly below each other.
    sword.m_Frames = {SwordFrame(0, 1, 6, -8), SwordFrame(16, 2, -4, 0)};
    return sword;
}

void FillDatabase(cDatabase& db) {
    // The assignments below replace nine of the ten lists; m_BmpCharaExcs is saved as SetDefault
    // leaves it.
    db.SetDefault();
    const cAnimeData still = Anime("", {{0, 1}});
    // The position is the AnimeSetNumber, from kSetPlain at 0 to kSetSwitchOn at 6. Patterns are
    // columns of the character sheet: the standing hero shows column 0 for 2 seconds, then column
    // 1 for 0.2. Each switch set holds one column in all four animations, 0 for off and 1 for on,
    // so changing the set changes the picture.
    db.m_AnimeSets = {
        AnimeSet("標準", Anime("", {{0, 5}, {1, 5}}), Anime("", {{2, 1}, {3, 1}}), Anime("", {{4, 1}}), Anime("", {{4, 1}})),
        AnimeSet("主人公", Anime("", {{0, 20}, {1, 2}}), Anime("", {{2, 1}, {3, 1}}), Anime("", {{4, 1}}),
                 Anime("", {{4, 1}})),
        AnimeSet("羽ばたき", Anime("", {{0, 1}, {1, 1}, {2, 1}, {1, 1}}), Anime("", {{0, 1}, {1, 1}, {2, 1}, {1, 1}}),
                 Anime("", {{0, 1}, {1, 1}, {2, 1}, {1, 1}}), Anime("", {{0, 1}, {1, 1}, {2, 1}, {1, 1}})),
        AnimeSet("ゆらゆら", Anime("", {{0, 4}, {1, 4}}), Anime("", {{0, 2}, {1, 2}}), Anime("", {{0, 4}, {1, 4}}),
                 Anime("", {{0, 2}, {1, 2}})),
        AnimeSet("ボス", Anime("", {{0, 3}, {1, 3}}), Anime("", {{0, 2}, {1, 2}}), Anime("", {{4, 1}}), Anime("", {{4, 1}})),
        AnimeSet("スイッチOFF", still, still, still, still),
        AnimeSet("スイッチON", Anime("", {{1, 1}}), Anime("", {{1, 1}}), Anime("", {{1, 1}}), Anime("", {{1, 1}})),
    };
    // In the order of AnimeNumber. In the hero's row of the sheet, column 6 is the shooting
    // picture and column 7 the hurt one.
    db.m_Animes = {
        Anime("なし", {{0, 1}}),
        Anime("ショット", {{6, 2}}),
        Anime("ダメージ", {{7, 3}}, true),
        Anime("咆哮", {{6, 4}, {0, 1}}, true),
        Anime("ためる", {{2, 3}}, true),
    };
    db.m_SwordTypes = {Sword()};
    // Entry 0 is a default record for "no effect", which puts the explosion at 1, the value of
    // kEffectExplosion.
    db.m_Effects = {cEffectData(), Effect("爆発", "bmp\\effect\\爆発.bmp", 6), Effect("きらきら", "bmp\\effect\\きらきら.bmp", 4),
                    Effect("煙", "bmp\\effect\\煙.bmp", 4), Effect("ヒット", "bmp\\effect\\ヒット.bmp", 3)};
    // In the order of CharaEffectNumber. The second argument is the kind, not the entry's number:
    // the blink is entry 2 but kind 6.
    db.m_CharaEffects = {
        EffectKind<cCharaEffectData>("なし", 0, {}),
        EffectKind<cCharaEffectData>("破裂", 1, {5, 0, 48}),
        EffectKind<cCharaEffectData>("点滅", 6, {10, 2}),
        EffectKind<cCharaEffectData>("回転", 7, {8, 0, 720}),
        EffectKind<cCharaEffectData>("出現", 10, {6, 0, 32}),
        EffectKind<cCharaEffectData>("巨大化", 11, {10, 32, 64}),
    };
    db.m_ScrEffects = {
        EffectKind<cScrEffectData>("なし", 0, {}),
        EffectKind<cScrEffectData>("揺れ", 2, {10, 6, 8}),
        EffectKind<cScrEffectData>("縦揺れ", 3, {6, 4, 4}),
        EffectKind<cScrEffectData>("波", 6, {20, 0, 640, 15}),
        EffectKind<cScrEffectData>("点滅", 8, {6, 4}),
        EffectKind<cScrEffectData>("円", 10, {10, 640, 0}),
        EffectKind<cScrEffectData>("モザイク", 13, {10, 1, 40}),
    };
    db.m_Pictures = {cPictureData(), FileEntry<cPictureData>("警告", "bmp\\picture\\警告.bmp"),
                     FileEntry<cPictureData>("操作説明", "bmp\\picture\\操作.bmp")};
    db.m_Sounds = {cSoundData()};
    // With the default record at 0, the first of DatabaseSounds() becomes number 1; the tunes
    // below are numbered the same way.
    for (const SoundEffect& sound : DatabaseSounds()) db.m_Sounds.push_back(FileEntry<cSoundData>(sound.name, sound.file));
    db.m_Bgms = {cBgmData()};
    for (const Score& tune : Tunes()) db.m_Bgms.push_back(FileEntry<cBgmData>(tune.name, TuneFileName(tune)));
}

void FillSystemData(cSystemData& sd) {
    // This must come first, or it would undo the changes below. Fields not named here keep their
    // defaults, and the lists reached through VecAt are changed in place, so they need their
    // entries already.
    sd.SetDefault();
    sd.m_strTitle = "スターホッパー";
    sd.m_bExtraLife = 1;
    sd.m_nExtraLifeScore = 3000;
    // The title menu as the pictures of GameMode.bmp.
    sd.m_bPictureMenu = 1;
    sd.m_nChallengeStages = 3;
    sd.m_bAllChallengeOpen = 1;
    // Story and challenge with three lives, free play without limit.
    sd.m_StartLives = {3, 3, 5, 99};
    // Matches m_StartLives by position: the two modes with 3 lives are limited, those with 5 and
    // 99 are not.
    sd.m_UnlimitedLives = {0, 0, 1, 1};
    VecAt(sd.m_StatusItems, 0).m_nWidth = 6;
    VecAt(sd.m_StatusItems, 1).m_nWidth = 5;
    VecAt(sd.m_StatusItems, 4).m_nWidth = 2;
    sd.m_OptionMenu.clear();
    for (const char* text : {"カラー", "BGM", "音量", "ランキング登録", "登録名", "もどる"}) sd.m_OptionMenu.emplace_back(text);
    sd.m_SoundFiles.clear();
    for (const SoundEffect& sound : SystemSounds()) sd.m_SoundFiles.push_back(sound.file);
    // The record holds tune numbers, so after a change to the order of the tunes both the
    // databases and the system data have to be written again.
    sd.m_BgmNumbers = {TuneNumber("bgm\\Title"), TuneNumber("bgm\\World"), TuneNumber("bgm\\World"),
                       TuneNumber("bgm\\Title")};
    // One loop flag for each of the four numbers above.
    sd.m_BgmLoop.assign(4, 1);
    // Without a "System.ini" the game still opens a window, without the
    // frame counter.
    VecAt(sd.m_IniKeys, 0).m_nValue = 1;
    VecAt(sd.m_IniKeys, 3).m_nValue = 0;
}

}  // namespace

bool WriteDatabases() {
    cDatabase& db = g_Database;
    FillDatabase(db);
    bool ok = SaveList(db.m_AnimeSets, kPathAnimeSet);
    // SaveList stands left of && so that it runs even after a failure: the remaining files are
    // still written, and ok stays false.
    ok = SaveList(db.m_Animes, kPathAnime) && ok;
    ok = SaveList(db.m_BmpCharaExcs, kPathBmpCharaExc) && ok;
    ok = SaveList(db.m_SwordTypes, kPathSwordType) && ok;
    ok = SaveList(db.m_Effects, kPathEffect) && ok;
    ok = SaveList(db.m_CharaEffects, kPathCharaEffect) && ok;
    ok = SaveList(db.m_ScrEffects, kPathScrEffect) && ok;
    ok = SaveList(db.m_Pictures, kPathPicture) && ok;
    ok = SaveList(db.m_Sounds, kPathSound) && ok;
    return SaveList(db.m_Bgms, kPathBgm) && ok;
}

bool WriteSystemData() {
    FillSystemData(g_SystemData);
    const std::string& path = VecAt(g_DataPath, kPathSystem);
    if (MakeParentFolders(path) && g_SystemData.Save(path)) return true;
    Problem("cannot write %s", path.c_str());
    return false;
}

}  // namespace sample
