// The world map "data\WorldMap.dat": a grid of 32-pixel cells with a
// power-of-two row pitch, the cell kinds, and the points the player walks
// between, each with its list of stage entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/record.h"

// One kind of cell.
class cWorldChipData : public cRecord {
public:
    std::int32_t m_nChipValue = 0;  // not read by the game
    std::int32_t m_bBlocked = 0;  // the cursor cannot enter it
    std::int32_t m_nImage = 0;  // in the chip picture, 5 images per row
    std::string m_strChipText;  // not read by the game
    std::string m_strLabel;

    void DeclareFields(std::int32_t version) override;
};

// One entry of a point: a stage (kind 0), a road (1) or a wall (2), and the
// conditions under which it is the point's current entry.
class cWorldStageData : public cRecord {
public:
    std::int32_t m_nKind = 0;
    std::int32_t m_nIcon = 0;
    std::int32_t m_nStageNo = 0;
    std::int32_t m_bAlwaysOpen = 0;
    std::int32_t m_bReplayable = 0;
    std::int32_t m_nClearAction = 0;  // 1 restart the play data, 2 back to the title, else the map
    std::int32_t m_nNeedSwitch = 0;
    std::int32_t m_nNeedVar = 0;
    std::int32_t m_nNeedValue = 0;
    std::int32_t m_nNeedCompare = 0;  // 0 =, 1 !=, 2 >=, 3 <=, 4 >, 5 <; others never pass
    std::int32_t m_nNeedTotal = 0;  // from 209
    std::string m_strTitle;
    std::string m_strStageFile;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override { WriteHooked(out); }
};

class cWorldPointData : public cRecord {
public:
    std::int32_t m_nX = 0;
    std::int32_t m_nY = 0;
    std::string m_strName;
    cVector<cWorldStageData> m_Stages{cWorldStageData()};

    void SetDefault();
    void Normalize();
    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;
};

struct CellPos {
    std::int32_t nX = 0;
    std::int32_t nY = 0;
};

class cWorldMapData : public cRecord {
public:
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_nPitch = 0;  // the smallest power of two not below the width
    std::int32_t m_nPitchShift = 0;
    cVector<cWorldChipData> m_Chips;
    // Height x pitch chip indexes; cell (x, y) is (y << shift) + x. The
    // elements from the width to the pitch belong to no cell.
    cVector<std::int32_t> m_Cells;
    cVector<cWorldPointData> m_Points;
    cVector<cWorldPointData> m_SparePoints;  // read, validated and written, never used
    std::int32_t m_nStartX = 0;
    std::int32_t m_nStartY = 0;
    std::int32_t m_nBackColor = 0;  // colour table index behind the map
    std::int32_t m_bBackPicture = 0;
    std::string m_strName;
    std::string m_strBackPicture;

    cWorldMapData();

    void SetDefault();
    // 0 and nothing changed for a size below 1 or a grid too large for
    // 32-bit cell indexes; otherwise the overlapping cells are kept and 1.
    std::int32_t SetSize(std::int32_t width, std::int32_t height);
    void Validate();
    cWorldPointData* FindEntry(CellPos cell);
    cWorldPointData* FindEntryAt(std::int32_t x, std::int32_t y);

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;

    // cRecord::Load, except that a map whose size cannot be used reads like
    // a file that cannot be opened: false, and the map stays as it was.
    bool Load(std::string_view name);

private:
    bool m_bUnusable = false;
};

// shift: how often width - 1 can be halved before it reaches 0; pitch:
// 1 << shift. Widths from 1 to 1 << 30.
void GetPitchShift(std::int32_t width, std::int32_t& pitch, std::int32_t& shift);

void ReadWorldChipList(cVector<cWorldChipData>& list, cRecordReader& in);
void ReadWorldPointList(cVector<cWorldPointData>& list, cRecordReader& in);
void ReadWorldStageList(cVector<cWorldStageData>& list, cRecordReader& in);

extern cWorldMapData g_WorldMapData;
