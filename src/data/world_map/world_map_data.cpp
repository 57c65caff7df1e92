/*
 * Keeps a world map: its grid of cells, the chips the cells are drawn from, and the points with
 * their stages. The grid's rows are a power of two apart, so cell (x, y) lies at (y << shift) + x,
 * and SetSize and Read are the places that establish width, pitch and shift together. Read checks
 * that grid before it takes any list and restores the old map if it cannot be used, which Load
 * then reports. Validate runs after a read and before a write.
 */
#include "data/world_map/world_map_data.h"

#include <algorithm>
#include <limits>

#include "platform/base/log.h"

namespace {

// 1 << 30 is the largest power of two a signed 32-bit pitch can hold.
constexpr std::int32_t kMaxShift = 30;

bool FitsCellIndexes(std::int32_t height, std::int32_t pitch) {
    // Multiplied in 64 bits, as 65536 rows of pitch 65536 would overflow 32. The pitch counts
    // instead of the width because the padding cells are stored too.
    return static_cast<std::int64_t>(height) * pitch <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void GetPitchShift(std::int32_t width, std::int32_t& pitch, std::int32_t& shift) {
    shift = 0;
    // Counts the halvings of width - 1 down to 0, which gives the smallest power of two not below
    // the width. Width 20 goes 19, 9, 4, 2, 1, 0: shift 5, pitch 32. Width 16 gives shift 4 and
    // pitch 16, width 1 shift 0 and pitch 1.
    for (std::int64_t rest = static_cast<std::int64_t>(width) - 1; rest != 0; rest /= 2) ++shift;
    // The mask keeps the shift itself defined for huge widths; the pitch is then of no use, and
    // callers must compare shift with kMaxShift.
    pitch = static_cast<std::int32_t>(std::uint32_t{1} << (shift & 31));
}

// ---------------------------------------------------------------------------
// Chips, stage entries and points

void cWorldChipData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nChipValue);
    AddInt(&m_bBlocked);
    AddInt(&m_nImage);
    AddString(&m_strChipText);
    AddString(&m_strLabel);
}

void cWorldStageData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nKind);
    AddInt(&m_nIcon);
    AddInt(&m_nStageNo);
    AddInt(&m_bAlwaysOpen);
    AddInt(&m_bReplayable);
    AddInt(&m_nClearAction);
    AddInt(&m_nNeedSwitch);
    AddInt(&m_nNeedVar);
    AddInt(&m_nNeedValue);
    AddInt(&m_nNeedCompare);
    if (version >= 209) AddInt(&m_nNeedTotal);
    AddString(&m_strTitle);
    AddString(&m_strStageFile);
}

void cWorldStageData::Read(cRecordReader& in) {
    cRecord::Read(in);
    // Matches the test for 209 in DeclareFields: the older file has no such word.
    if (in.Version() <= 208) m_nNeedTotal = 0;
}

void cWorldPointData::SetDefault() {
    Clear();
    // A new point starts with one stage entry, not with an empty list.
    m_Stages.assign(1, cWorldStageData());
    Normalize();
}

// The stage entries have nothing to repair after a read.
void cWorldPointData::Normalize() {}

void cWorldPointData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nX);
    AddInt(&m_nY);
    AddString(&m_strName);
}

void cWorldPointData::Read(cRecordReader& in) {
    cRecord::Read(in);
    ReadWorldStageList(m_Stages, in);
    Normalize();
}

void cWorldPointData::Write(cRecordWriter& out) {
    Normalize();
    cRecord::Write(out);
    WriteRecordList(out, m_Stages);
}

void ReadWorldChipList(cVector<cWorldChipData>& list, cRecordReader& in) { ReadRecordList(in, list); }
void ReadWorldPointList(cVector<cWorldPointData>& list, cRecordReader& in) { ReadRecordList(in, list); }
void ReadWorldStageList(cVector<cWorldStageData>& list, cRecordReader& in) { ReadRecordList(in, list); }

// ---------------------------------------------------------------------------
// The map

cWorldMapData::cWorldMapData() {
    DeclareFields(g_nDataVersion);
    SetDefault();
}

void cWorldMapData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nWidth);
    AddInt(&m_nHeight);
    AddInt(&m_nPitch);
    AddInt(&m_nPitchShift);
    AddInt(&m_nStartX);
    AddInt(&m_nStartY);
    AddInt(&m_nBackColor);
    AddInt(&m_bBackPicture);
    AddString(&m_strName);
    AddString(&m_strBackPicture);
}

void cWorldMapData::SetDefault() {
    Clear();
    m_strName = "ワールド";
    m_nStartX = 9;
    m_nStartY = 7;
    m_nBackColor = 16;
    m_bBackPicture = 0;
    m_Chips.assign(10, cWorldChipData());
    for (std::int32_t i = 0; i < 10; ++i) {
        cWorldChipData& chip = VecAt(m_Chips, i);
        chip.m_nImage = i;
        // Chips 0 to 4 block the way, 5 to 9 let it through.
        chip.m_bBlocked = i < 5 ? 1 : 0;
        chip.m_strLabel = i < 5 ? "通行不可" : "通行可";
    }
    // Width 20 gives pitch 32, so the grid has 15 * 32 = 480 cells. The start cell (9, 7) set
    // above lies inside it.
    SetSize(20, 15);
    m_Points.clear();
    m_SparePoints.assign(1, cWorldPointData());
    VecAt(m_SparePoints, 0).m_strName = "デフォルト";
}

// Returns 1 when the size was taken and 0 when it was refused. Both refusals come before any
// member is changed, so the map stays whole. Points are not touched: those outside a smaller grid
// remain until Validate runs.
std::int32_t cWorldMapData::SetSize(std::int32_t width, std::int32_t height) {
    // A negative size would make a negative cell count.
    if (width < 1 || height < 1) {
        DebugErrorBoxF("SetSize()で 0 を指定しました！");
        return 0;
    }
    std::int32_t pitch = 0, shift = 0;
    GetPitchShift(width, pitch, shift);
    if (shift > kMaxShift || !FitsCellIndexes(height, pitch)) {
        Log("World map: a grid of %d x %d cells is too large; the size stays %d x %d", width, height, m_nWidth,
            m_nHeight);
        return 0;
    }

    const bool hadCells = !m_Cells.empty();
    cVector<std::int32_t> oldCells;
    // Taken before the members change, since the old cells can be found only by the old shift.
    const std::int32_t oldWidth = m_nWidth, oldHeight = m_nHeight, oldShift = m_nPitchShift;
    if (hadCells) {
        DebugErrorBoxF("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", m_nWidth, m_nPitch,
                       m_nPitchShift);
        oldCells = std::move(m_Cells);
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nPitch = pitch;
    m_nPitchShift = shift;
    m_Cells.assign(static_cast<std::size_t>(height) * static_cast<std::size_t>(pitch), 0);
    // Every path that sets the shift keeps it in 0..30; a grid without one
    // has nothing to keep.
    if (hadCells && oldShift >= 0 && oldShift <= kMaxShift) {
        // Copies the part both grids share, each row by its own shift. When the width goes from 20
        // to 40, cell (3, 2) moves from (2 << 5) + 3 = 67 to (2 << 6) + 3 = 131. New cells stay 0.
        for (std::int32_t y = 0; y < std::min(height, oldHeight); ++y)
            for (std::int32_t x = 0; x < std::min(width, oldWidth); ++x)
                m_Cells[static_cast<std::size_t>((y << shift) + x)] = VecAt(oldCells, (y << oldShift) + x);
    }
    return 1;
}

void cWorldMapData::Validate() {
    // No lower bound: users of the start cell clamp it where they index.
    if (m_nStartX >= m_nWidth) m_nStartX = m_nWidth - 1;
    if (m_nStartY >= m_nHeight) m_nStartY = m_nHeight - 1;
    for (cWorldPointData& point : m_Points) point.Normalize();
    // Drops points right of or below the grid; negative positions are kept. Spare points have no
    // such test.
    std::erase_if(m_Points, [this](const cWorldPointData& point) {
        return point.m_nX >= m_nWidth || point.m_nY >= m_nHeight;
    });
    for (cWorldPointData& point : m_SparePoints) point.Normalize();
}

cWorldPointData* cWorldMapData::FindEntry(CellPos cell) { return FindEntryAt(cell.nX, cell.nY); }

// The first point on the cell wins if several share it. The pointer leads into m_Points and is
// good only until that list changes.
cWorldPointData* cWorldMapData::FindEntryAt(std::int32_t x, std::int32_t y) {
    for (cWorldPointData& point : m_Points)
        if (point.m_nX == x && point.m_nY == y) return &point;
    return nullptr;
}

void cWorldMapData::Read(cRecordReader& in) {
    // Copied before the base read overwrites the fields, so that an unusable grid can be undone.
    const cWorldMapData before(*this);
    cRecord::Read(in);

    // The grid's size and pitch come from the file. A size that cannot be
    // used ends the read with the map as it was; a pitch that does not fit
    // the width would make an undefined shift, so it is made again from the
    // width. A usable stored pitch stays: the cells are laid out by it.
    bool usable = m_nWidth >= 1 && m_nHeight >= 1;
    if (usable) {
        // The range test stands first, so the shift after it is defined. For width 20, pitch 32
        // with shift 5 fits and so does 64 with 6, while 16 with 4 is too narrow.
        const bool pitchFits = m_nPitchShift >= 0 && m_nPitchShift <= kMaxShift &&
                               m_nPitch == (std::int32_t{1} << m_nPitchShift) && m_nPitch >= m_nWidth;
        if (!pitchFits) {
            std::int32_t pitch = 0, shift = 0;
            GetPitchShift(m_nWidth, pitch, shift);
            Log("World map \"%s\": pitch %d and shift %d do not fit width %d; taken as %d and %d",
                in.Name().c_str(), m_nPitch, m_nPitchShift, m_nWidth, pitch, shift);
            m_nPitch = pitch;
            m_nPitchShift = shift;
            // A width above 1 << 30 has no usable pitch even when made again.
            usable = shift <= kMaxShift;
        }
        usable = usable && FitsCellIndexes(m_nHeight, m_nPitch);
    }
    if (!usable) {
        Log("World map \"%s\": a grid of %d x %d cells cannot be used; the map is not read", in.Name().c_str(),
            m_nWidth, m_nHeight);
        *this = before;
        // Set after the map is restored, because the assignment would overwrite the flag with its
        // old value. The lists behind the fields are left unread.
        m_bUnusable = true;
        return;
    }

    ReadWorldChipList(m_Chips, in);
    // Taken as stored, not compared with the grid: users reach the cells
    // through checked access.
    ReadValueList(in, m_Cells);
    ReadWorldPointList(m_Points, in);
    ReadWorldPointList(m_SparePoints, in);
    Validate();
}

void cWorldMapData::Write(cRecordWriter& out) {
    // Writing can thus change the map in memory too: points outside the grid are gone afterwards.
    Validate();
    cRecord::Write(out);
    WriteRecordList(out, m_Chips);
    WriteValueList(out, m_Cells);
    WriteRecordList(out, m_Points);
    WriteRecordList(out, m_SparePoints);
}

bool cWorldMapData::Load(std::string_view name) {
    // Read returns nothing, so it reports an unusable grid through this flag. Without the reset an
    // earlier failure would make a later good load fail.
    m_bUnusable = false;
    if (!cRecord::Load(name)) return false;
    return !m_bUnusable;
}
