// The system data "data\System.dat": the game-wide settings the author makes
// in the editor. One record, loaded once at start-up after the databases and
// before "System.ini" (whose keys it lists), then only read.
#pragma once

#include <cstdint>
#include <string>

#include "data/system/system_records.h"

class cSystemData : public cRecord {
public:
    std::string m_strTitle;  // caption of the main window
    // Byte k set: value k of the player and the play carries over into the
    // next stage and into the save slots.
    cVector<std::uint8_t> m_CarryOver;
    std::int32_t m_bExtraLife = 0;  // from 185
    std::int32_t m_nExtraLifeScore = 0;  // points per extra life, 0 none
    std::int32_t m_bPauseHidesField = 0;
    std::int32_t m_bMenuFontGlyphs = 0;  // the second font draws a..z as glyph images
    std::int32_t m_nFontFace = 0;  // from 205: index into g_FontFaces
    std::int32_t m_bMenuFontCentred = 0;  // from 170
    std::int32_t m_bReplay = 0;  // from 184
    std::int32_t m_bKeepTestFlows = 0;  // from 113
    cVector<cStatusItemData> m_StatusItems;  // total score, stage score, HP, SP, lives
    std::int32_t m_bPictureMenu = 0;  // from 157
    cVector<cMenuItemData> m_TitleMenu;
    cVector<cMenuItemData> m_WorldMenu;
    cVector<cMenuItemData> m_OptionMenu;
    std::int32_t m_bCarryLives = 0;
    std::int32_t m_bMissMenu = 0;  // from 191
    std::int32_t m_bWorldMapLives = 0;  // from 191
    std::int32_t m_nChallengeStages = 0;
    std::int32_t m_bAllChallengeOpen = 0;
    // By play kind: 0 story, 1 challenge, 2 free and test play; entry 3 is
    // stored but not read.
    cVector<std::int32_t> m_StartLives;
    cVector<std::int32_t> m_UnlimitedLives;  // from 191
    cVector<cModeChoiceData> m_RankingKinds;  // from 186; by play kind 0 to 3
    std::int32_t m_bWorldMapHighScore = 0;  // from 167
    std::int32_t m_bWorldMenuTotal = 0;  // from 167
    std::int32_t m_bRestoreVarsStory = 0;  // from 188
    std::int32_t m_bSelectHighScores = 0;  // from 167
    std::int32_t m_bSelectTotal = 0;  // from 167
    std::int32_t m_bRestoreVarsChallenge = 0;  // from 188
    std::int32_t m_bRestoreVarsFree = 0;  // from 188
    std::int32_t m_bRestoreVarsTest = 0;  // from 192
    std::int32_t m_nColorMode = 0;  // from 187: 0 256 colours, 1 true colour
    // From 187: the colour key in true colour, bits 0-7, 8-15 and 16-23.
    std::uint8_t m_TransparentRGB[3] = {0, 0, 0};
    cVector<std::string> m_SoundFiles;  // the 17 system sound effects
    cVector<std::int32_t> m_BgmNumbers;  // title, world map, stage select, options
    cVector<std::uint8_t> m_BgmLoop;  // from 202
    cVector<std::string> m_Texts;
    cVector<cIniKeyData> m_IniKeys;
    std::int32_t m_bScrollRide = 0;  // from 214

    cSystemData();

    void SetDefault();
    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;
    // Music numbers outside the music database become 0; a font face outside
    // its table becomes the default face 60.
    void Validate();
    // 0 when the rankings of the play kind are off, else the number of its
    // ranking kinds switched on.
    std::int32_t CountEnabled(std::int32_t playKind) const;

protected:
    // The declaration depends on the colour key's form as well as on the
    // version.
    std::int32_t DeclarationVariant() const override { return m_nColorKeyFields; }

private:
    void Upgrade(std::int32_t version);

    // The three colour-key bytes as descriptors of one byte each, or, in a
    // file whose field count says so, as one descriptor of three bytes (the
    // same bytes either way).
    std::int32_t m_nColorKeyFields = 3;
};

extern cSystemData g_SystemData;

// The 123 face names the font index addresses; entry 122 is empty.
extern cVector<std::string> g_FontFaces;
inline constexpr std::int32_t kFontFaceCount = 123;
inline constexpr std::int32_t kDefaultFontFace = 60;
cVector<std::string> BuildFontFaces();

// Moves the entries from index on one place towards the end, the last one
// dropped and the size kept; the caller then stores the new text at index.
void InsertString(cVector<std::string>& list, std::int32_t index);
