/*
 * Loads the project database, one file per list, and sets the contents it has before any load.
 * cDatabase::Load takes each path from the path table, hands it with the list to a loader, and
 * stops with an error box at the first failure. The loaders all end in LoadList, which opens the
 * file, reads it and strips carriage returns if asked. The lists are read over what they hold, so
 * the entries made by SetDefault can show through where an old file lacks a field.
 */
#include "data/database/database.h"

#include <string>

#include "data/data_path.h"
#include "platform/base/log.h"

namespace {

// Entries of the data path table: "data\database\AnimeSet.dat" and every
// second entry after it, in the order the lists are loaded.
enum : std::int32_t {
    // These numbers must move together with the table in data_path.cpp. The even numbers between
    // them are the default twins, which are not loaded here.
    PATH_ANIME_SET = 15,
    PATH_ANIME = 17,
    PATH_BMP_CHARA_EXC = 19,
    PATH_SWORD_TYPE = 21,
    PATH_EFFECT = 23,
    PATH_CHARA_EFFECT = 25,
    PATH_SCR_EFFECT = 27,
    PATH_PICTURE = 29,
    PATH_SOUND = 31,
    PATH_BGM = 33,
};

template <class T>
bool LoadList(cVector<T>& list, std::string_view path, void (*read)(cVector<T>&, cRecordReader&)) {
    // A file that does not open leaves the list as it was.
    std::unique_ptr<cRecordReader> file = OpenRecordFile(path);
    if (!file) return false;
    read(list, *file);
    if (g_bStripCR != 0)
        for (T& entry : list) entry.StripCR();
    CloseRecordFile(std::move(file));
    return true;
}

template <class T>
void Refill(cVector<T>& list, std::size_t count) {
    // Without the clear, resize would keep the old entries below count; this way each one is newly
    // made.
    list.clear();
    list.resize(count);
}

}  // namespace

bool LoadCharaEffectList(cVector<cCharaEffectData>& list, std::string_view path) {
    return LoadList(list, path, &ReadCharaEffectList);
}
bool LoadScrEffectList(cVector<cScrEffectData>& list, std::string_view path) {
    return LoadList(list, path, &ReadScrEffectList);
}
bool LoadPictureList(cVector<cPictureData>& list, std::string_view path) {
    return LoadList(list, path, &ReadPictureList);
}
bool LoadSoundList(cVector<cSoundData>& list, std::string_view path) { return LoadList(list, path, &ReadSoundList); }
bool LoadBgmList(cVector<cBgmData>& list, std::string_view path) { return LoadList(list, path, &ReadBgmList); }

void cDatabase::SetDefault() {
    Clear();
    Refill(m_AnimeSets, 1);
    Refill(m_Animes, 2);
    // The names must follow Refill, which replaces the entries.
    VecAt(m_Animes, 0).m_strName = "なし";
    VecAt(m_Animes, 1).m_strName = "アクションA";
    Refill(m_BmpCharaExcs, 2);
    Refill(m_SwordTypes, 1);
    Refill(m_Effects, 2);
    Refill(m_CharaEffects, 2);
    Refill(m_ScrEffects, 2);
    Refill(m_Pictures, 2);
    Refill(m_Sounds, 2);
    Refill(m_Bgms, 2);
    m_CharaEffectsRev.clear();
    m_ScrEffectsRev.clear();
}

bool cDatabase::Load() {
    // One step per file, in the order the lists depend on nothing but this.
    const auto step = [](auto& list, std::int32_t pathIndex, auto loader) {
        const std::string& path = VecAt(g_DataPath, pathIndex);
        if (loader(list, path)) return true;
        ErrorBoxF("%s のロードに失敗！", path.c_str());
        return false;
    };
    // Wraps a bare list reader into a loader with the signature that step calls. The last five
    // lists need no wrapping, since they have loader functions of their own.
    const auto read = [](auto reader) {
        return [reader](auto& list, std::string_view path) { return LoadList(list, path, reader); };
    };
    if (!step(m_AnimeSets, PATH_ANIME_SET, read(&ReadAnimeSetList))) return false;
    if (!step(m_Animes, PATH_ANIME, read(&ReadAnimeList))) return false;
    if (!step(m_BmpCharaExcs, PATH_BMP_CHARA_EXC, read(&ReadBmpCharaExcList))) return false;
    if (!step(m_SwordTypes, PATH_SWORD_TYPE, read(&ReadSwordTypeList))) return false;
    if (!step(m_Effects, PATH_EFFECT, read(&ReadEffectList))) return false;
    if (!step(m_CharaEffects, PATH_CHARA_EFFECT, &LoadCharaEffectList)) return false;
    if (!step(m_ScrEffects, PATH_SCR_EFFECT, &LoadScrEffectList)) return false;
    if (!step(m_Pictures, PATH_PICTURE, &LoadPictureList)) return false;
    if (!step(m_Sounds, PATH_SOUND, &LoadSoundList)) return false;
    if (!step(m_Bgms, PATH_BGM, &LoadBgmList)) return false;
    // Entry 0 stands for no effect, whatever the file says. An empty list
    // meets the checked access here, which closes the game.
    VecAt(m_CharaEffects, 0).m_nType = 0;
    VecAt(m_ScrEffects, 0).m_nType = 0;
    return true;
}
