// Reading and writing the stage body, the conversions of older files, and
// bringing a stage into range.
#include "data/stage/stage_data.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "data/stage/reset_list.h"
#include "data/definitions/template.h"
#include "data/stage/stage_read_cancel.h"
#include "data/stage/stage_read_context.h"
#include "platform/base/log.h"
#include "platform/base/wrap.h"

namespace {

// Each placed definition follows a word of its own.
constexpr std::uint32_t kMinPlacedBytes = 4 + kMinRecordBytes;

// The stage set-up numbers the cells of the map and its margins of 10
// blocks in 32 bits, with a power-of-two row pitch. A size that cannot be
// numbered is a damaged file.
bool MapSizeUsable(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) return false;
    const int shift = std::bit_width(static_cast<std::uint64_t>(width) + 19);
    if (shift > 31) return false;
    const std::uint64_t cells = (static_cast<std::uint64_t>(height) + 20) << shift;
    return cells <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
}

template <class T>
void ResetFirst(cVector<T>& list, T (*make)()) {
    if (!list.empty()) list.front() = make();
}

template <class T>
void FillToTwo(cVector<T>& list, T (*make)()) {
    while (list.size() < 2) list.push_back(make());
}

// u32 count; the list reset to count default definitions; each a discarded
// word and a body. False when the read was stopped (the entries not read
// are default definitions).
template <class T>
bool ReadPlacedList(cVector<T>& list, cRecordReader& in, T (*make)()) {
    const std::uint32_t count = in.ReadCount(kMinPlacedBytes);
    return ResetListEach(list, count, make(), [&in](T& entry) {
        if (!StageReadGoesOn()) return false;
        in.ReadWord();
        in.ReadRecord(entry);
        return true;
    });
}

void ValidateDefinitions(cVector<cBlockData>& blocks, cVector<cCharaData>& charas, cVector<cItemData>& items) {
    for (cBlockData& block : blocks) {
        block.Validate();
        block.ValidateItemRef();
    }
    for (cCharaData& chara : charas) {
        chara.Validate();
        chara.ValidateFlows();
    }
    for (cItemData& item : items) {
        item.Validate();
        item.ValidateCommands();
    }
}

template <class T>
void WritePlacedList(cVector<T>& list, cRecordWriter& out) {
    out.WriteWord(static_cast<std::uint32_t>(list.size()));
    for (T& entry : list) {
        out.WriteWord(0);
        entry.Write(out);
    }
}

}  // namespace

void cStageData::Read(cRecordReader& in) {
    m_bDamaged = false;
    m_bAbandoned = false;
    m_nEndMarker = 0;
    const cStageReadContext context(ReadContext(), PaletteLists());
    const cReadContextScope scope(context);
    const cInheritanceBudget budget;

    cRecord::Read(in);
    ReadValueList(in, m_RankKinds);
    for (cScreenOutData& limit : m_ScreenOut) in.ReadRecord(limit);
    m_bAbandoned = !ReadPlaced(in);
    // The end marker: CheckStageFile tests a stage file's, the replay loader
    // the one inside a replay.
    if (!m_bAbandoned && in.Version() > 172) m_nEndMarker = static_cast<std::int32_t>(in.ReadWord());

    // Even a stage whose read was stopped is brought into range: it is never
    // played, but nothing that looks at it meets an empty palette.
    Convert(in.Version());
    if (Normalize() == 0) {
        m_bDamaged = true;
        Log("Stage file \"%s\": a map of %d x %d blocks cannot be played", in.Name().c_str(), m_nMapWidth,
            m_nMapHeight);
    }
    if (budget.Exceeded()) {
        m_bDamaged = true;
        Log("Stage file \"%s\": its templates make more records than a file may hold; refused as damaged",
            in.Name().c_str());
    }
    if (m_bAbandoned) Log("Stage file \"%s\": reading abandoned", in.Name().c_str());
}

// The lists after the base body and the limits: palettes, placed
// definitions, backgrounds and texts.
bool cStageData::ReadPlaced(cRecordReader& in) {
    if (!StageReadGoesOn()) return false;
    ReadBlockList(m_PaletteBlocks, in);
    if (!StageReadGoesOn()) return false;
    ReadCharaList(m_PaletteCharas, in);
    if (!StageReadGoesOn()) return false;
    ReadItemList(m_PaletteItems, in);
    // Entry 0 of each palette list is the fixed empty definition.
    ResetFirst(m_PaletteBlocks, &DefaultBlock);
    ResetFirst(m_PaletteCharas, &DefaultChara);
    ResetFirst(m_PaletteItems, &DefaultItem);

    if (!ReadPlacedList(m_Blocks, in, &DefaultBlock)) return false;
    if (!ReadPlacedList(m_Charas, in, &DefaultChara)) return false;
    if (!ReadPlacedList(m_Items, in, &DefaultItem)) return false;
    if (!StageReadGoesOn()) return false;
    ReadBackgroundList(m_Backgrounds, in);
    ReadStringRecordList(m_StageTexts, in);
    return true;
}

void cStageData::Convert(std::int32_t version) {
    if (version >= 217) return;
    if (version < 155) {
        m_nHeroCharaBoxFlyW = m_nHeroCharaBoxW;
        m_nHeroCharaBoxFlyH = m_nHeroCharaBoxH;
        m_nCharaBoxFlyW = m_nCharaBoxW;
        m_nCharaBoxFlyH = m_nCharaBoxH;
        m_bHeroCharaBoxBottom = 0;
        m_bHeroCharaBoxFlyBottom = 0;
        m_bCharaBoxBottom = 0;
        m_bCharaBoxFlyBottom = 0;
    }
    if (version < 166) m_bBgmLoop = 1;
    if (version < 181) {
        m_RankKinds.resize(kRankKindCount, 0);
        m_RankKinds[3] = 0;
        m_RankKinds[4] = 0;
    }
    if (version < 183) m_bStatusBar = 1;
    if (version < 184) m_bAutoAdvance = 0;
    if (version < 199) m_bKeepBgm = 0;
    if (version < 200) {
        m_nHeroBodyW = 16;
        m_nHeroBodyH = 24;
        m_nHeroBodyFlyW = 16;
        m_nHeroBodyFlyH = 16;
        m_bHeroBodyBottom = 1;
        m_bHeroBodyFlyBottom = 0;
        m_nShowBody = 0;
        m_nColorBody = 5;
        m_nCharaBodyW = 16;
        m_nCharaBodyH = 30;
        m_nCharaBodyFlyW = 16;
        m_nCharaBodyFlyH = 30;
        m_bCharaBodyBottom = 1;
        m_bCharaBodyFlyBottom = 1;
    }
}

void cStageData::Write(cRecordWriter& out) {
    Normalize();
    const cStageReadContext context(ReadContext(), PaletteLists());
    const cReadContextScope scope(context);

    cRecord::Write(out);
    WriteValueList(out, m_RankKinds);
    for (cScreenOutData& limit : m_ScreenOut) limit.Write(out);
    WriteRecordList(out, m_PaletteBlocks);
    WriteRecordList(out, m_PaletteCharas);
    WriteRecordList(out, m_PaletteItems);
    WritePlacedList(m_Blocks, out);
    WritePlacedList(m_Charas, out);
    WritePlacedList(m_Items, out);
    WriteRecordList(out, m_Backgrounds);
    WriteRecordList(out, m_StageTexts);
    out.WriteValue(kStageEndMarker);
}

std::int32_t cStageData::Normalize() {
    const cStageReadContext context(ReadContext(), PaletteLists());
    const cReadContextScope scope(context);

    // One screen is 20 by 15 blocks. Sizes that no stage has wrap as the
    // stored 32-bit members do.
    m_nRangeLeft = std::min(m_nRangeLeft, Sub32(m_nMapWidth, 20));
    m_nRangeRight = std::min(m_nRangeRight, Sub32(m_nMapWidth, 1));
    m_nRangeTop = std::min(m_nRangeTop, Sub32(m_nMapHeight, 15));
    m_nRangeBottom = std::min(m_nRangeBottom, Sub32(m_nMapHeight, 1));
    SetHitJudgeLevel(m_nHitLevel);
    if (StoredIndex(m_nBgm) >= context.DatabaseCount(DbList::Bgm)) m_nBgm = 0;

    FillToTwo(m_PaletteBlocks, &DefaultBlock);
    FillToTwo(m_PaletteCharas, &DefaultChara);
    FillToTwo(m_PaletteItems, &DefaultItem);
    ValidateDefinitions(m_PaletteBlocks, m_PaletteCharas, m_PaletteItems);
    ValidateDefinitions(m_Blocks, m_Charas, m_Items);
    return MapSizeUsable(m_nMapWidth, m_nMapHeight) ? 1 : 0;
}

bool cStageData::Load(std::string_view name) {
    if (!cRecord::Load(name)) return false;
    return !m_bDamaged && !m_bAbandoned;
}
