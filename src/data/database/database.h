// The project database: ten lists of named resources in "data\database\",
// loaded once at start-up before the system data (which checks its music
// numbers against the music list), then only read.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/database/database_records.h"

class cDatabase : public cRecord {
public:
    cVector<cAnimeSetData> m_AnimeSets;
    cVector<cAnimeData> m_Animes;
    cVector<cBmpCharaExcData> m_BmpCharaExcs;
    cVector<cSwordTypeData> m_SwordTypes;
    cVector<cEffectData> m_Effects;
    cVector<cCharaEffectData> m_CharaEffects;
    cVector<cScrEffectData> m_ScrEffects;
    cVector<cPictureData> m_Pictures;
    cVector<cSoundData> m_Sounds;
    cVector<cBgmData> m_Bgms;
    // Copies of the effect lists for the reversed prepared rows, which swap
    // the start and end values of their record in place; empty until the
    // runtime tables are built.
    cVector<cCharaEffectData> m_CharaEffectsRev;
    cVector<cScrEffectData> m_ScrEffectsRev;

    cDatabase() { SetDefault(); }

    // The object itself stores nothing; each list has a file of its own.
    void DeclareFields(std::int32_t) override { DeclareNoFields(); }

    void SetDefault();
    // Reads the ten files in their fixed order. The first that cannot be
    // opened is named in "%s のロードに失敗！" and ends the load with false;
    // the lists read before it stay loaded.
    bool Load();
};

// The file loaders of the last five lists: open, read the list, strip the
// carriage returns of every entry when g_bStripCR is set, close. False when
// the file cannot be opened.
bool LoadCharaEffectList(cVector<cCharaEffectData>& list, std::string_view path);
bool LoadScrEffectList(cVector<cScrEffectData>& list, std::string_view path);
bool LoadPictureList(cVector<cPictureData>& list, std::string_view path);
bool LoadSoundList(cVector<cSoundData>& list, std::string_view path);
bool LoadBgmList(cVector<cBgmData>& list, std::string_view path);

extern cDatabase g_Database;
