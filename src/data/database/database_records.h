// The records of the ten project databases: animation sets, animations,
// special character bitmaps, sword types, effect animations, character and
// screen effects, pictures, sound effects and music.
//
// Every record of a list begins with its name; entry 0 of every list stands
// for none. The game only reads these files; each Write is the editor's side
// of the same format. Members that an older file does not declare keep the
// value the entry had before it was read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/record.h"

// One frame of an animation; the constructor makes (0, 0, 0), while a default
// animation and the list reader make (0, 1, 0).
class cAnimeFrameData : public cRecord {
public:
    std::int32_t m_nPattern = 0;
    std::int32_t m_nTime = 0;  // tenths of a second, 6 frames each
    std::int32_t m_bNoInterrupt = 0;  // from this frame on the animation cannot be interrupted

    cAnimeFrameData() = default;
    cAnimeFrameData(std::int32_t pattern, std::int32_t time, std::int32_t noInterrupt)
        : m_nPattern(pattern), m_nTime(time), m_bNoInterrupt(noInterrupt) {}

    void DeclareFields(std::int32_t version) override;
};

class cAnimeData : public cRecord {
public:
    std::string m_strName;
    cVector<cAnimeFrameData> m_Frames{cAnimeFrameData(0, 1, 0)};
    // Kept for the editor from version 55 on; the game never looks at them.
    std::int16_t m_nAnimeValue1 = 0;
    std::uint8_t m_bAnimeFlag = 1;
    std::int16_t m_nAnimeValue2 = 0;

    cAnimeData() = default;
    explicit cAnimeData(std::string name) : m_strName(std::move(name)) {}

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;
};

// The basic animations of a character bitmap and its three pattern offsets.
class cAnimeSetData : public cRecord {
public:
    std::string m_strName;
    std::int32_t m_nPatternOffset1 = 4;
    std::int32_t m_nPatternOffset2 = 8;
    std::int32_t m_nPatternOffset3 = 0;  // from version 119
    cVector<cAnimeData> m_Animes{cAnimeData("立ち"), cAnimeData("立ち移動"), cAnimeData("飛行"),
                                 cAnimeData("飛行移動")};

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;
};

class cBmpCharaExcData : public cRecord {
public:
    std::string m_strName;
    std::int32_t m_nEditorTag = 0;  // from 152; cleared for files below 153
    std::string m_strFile;
    // From 172: cells of m_nCellBlocks x 32 pixels instead of the standard cells.
    std::int32_t m_bCustomCell = 0;
    std::int32_t m_nCellBlocks = 2;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
};

class cSwordFrameData : public cRecord {
public:
    std::int32_t m_nStepX = 0;
    std::int32_t m_nStepY = 0;
    std::int32_t m_bMirrorStepX = 0;  // from 138
    std::int32_t m_bMirrorStepY = 0;  // from 138
    std::int32_t m_nPlace = 0;  // 0 in front, 1 behind, 2 above, 3 below
    std::int32_t m_nSrcX = 0;
    std::int32_t m_nSrcY = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_nTime = 0;  // tenths of a second

    void DeclareFields(std::int32_t version) override;
};

class cSwordTypeData : public cRecord {
public:
    std::string m_strName;
    std::int32_t m_nEditorTag = 0;  // from 151
    std::string m_strFile1;
    std::string m_strFile2;
    cVector<cSwordFrameData> m_Frames{DefaultFrame()};

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;

private:
    static cSwordFrameData DefaultFrame() {
        cSwordFrameData frame;
        frame.m_nTime = 1;
        return frame;
    }
};

class cEffectFrameData : public cRecord {
public:
    std::int32_t m_nPattern = 0;  // cell index in the strip
    std::int32_t m_nTime = 0;  // tenths of a second

    cEffectFrameData() = default;
    cEffectFrameData(std::int32_t pattern, std::int32_t time) : m_nPattern(pattern), m_nTime(time) {}

    void DeclareFields(std::int32_t version) override;
};

// An effect animation: a strip of equal cells.
class cEffectData : public cRecord {
public:
    std::string m_strName;
    std::int32_t m_nEditorTag = 0;  // from 151
    std::string m_strFile;
    std::int32_t m_nWidth = 32;
    std::int32_t m_nHeight = 32;
    std::int32_t m_bScaleWithTarget = 0;
    cVector<cEffectFrameData> m_Frames;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;
};

// The fields of a character effect and a screen effect: a kind (0 none) and
// the run time T in tenths of a second followed by four values of the kind.
class cEffectKindData : public cRecord {
public:
    std::string m_strName;
    std::int32_t m_nType = 1;
    std::int32_t m_Params[5] = {0, 0, 0, 0, 0};

    void DeclareFields(std::int32_t version) override;
};

class cCharaEffectData : public cEffectKindData {
public:
    void Read(cRecordReader& in) override { ReadHooked(in); }
    void Write(cRecordWriter& out) override { WriteHooked(out); }
};

class cScrEffectData : public cEffectKindData {};

// A named file: the layout shared by pictures and music.
class cFileEntryData : public cRecord {
public:
    std::string m_strName;
    std::int32_t m_nEditorTag = 0;  // from 151; cleared for files below 153
    std::string m_strFile;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
};

class cPictureData : public cFileEntryData {};
// m_strFile goes to the music player unchanged; its extension chooses Ogg
// Vorbis or MIDI.
class cBgmData : public cFileEntryData {};

class cSoundData : public cRecord {
public:
    std::string m_strName;
    std::string m_strFile;  // the WAVE file
    std::int32_t m_nEditorTag = 0;  // from 151; cleared for files below 153

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
};

// The read of the records that name a file: the base body, then the editor's
// tag cleared for files below version 153.
void ReadFileRecord(cRecord& record, std::int32_t& editorTag, cRecordReader& in);

// The list readers: a u32 count; the list is sized to it (entries already
// present stay, new entries are default records of the class, the rest is
// dropped) and every entry is read in order. The frame lists are emptied
// first, so every frame is a new one.
void ReadAnimeSetList(cVector<cAnimeSetData>& list, cRecordReader& in);
void ReadAnimeList(cVector<cAnimeData>& list, cRecordReader& in);
void ReadAnimeFrameList(cVector<cAnimeFrameData>& list, cRecordReader& in);
void ReadBmpCharaExcList(cVector<cBmpCharaExcData>& list, cRecordReader& in);
void ReadSwordTypeList(cVector<cSwordTypeData>& list, cRecordReader& in);
void ReadSwordFrameList(cVector<cSwordFrameData>& list, cRecordReader& in);
void ReadEffectList(cVector<cEffectData>& list, cRecordReader& in);
void ReadEffectFrameList(cVector<cEffectFrameData>& list, cRecordReader& in);
void ReadCharaEffectList(cVector<cCharaEffectData>& list, cRecordReader& in);
void ReadScrEffectList(cVector<cScrEffectData>& list, cRecordReader& in);
void ReadPictureList(cVector<cPictureData>& list, cRecordReader& in);
void ReadSoundList(cVector<cSoundData>& list, cRecordReader& in);
void ReadBgmList(cVector<cBgmData>& list, cRecordReader& in);
