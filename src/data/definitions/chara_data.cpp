/*
 * Covers the defaults of a character definition, its file form, the upgrade of older files,
 * template copying and checks. Read loads the body and the lists, brings older data to the present
 * layout, then applies the template and validates; Write validates and writes in the same order.
 * Flag k of m_Inherit belongs to group k of kCharaGroups, so the order of that table is part of
 * the file format. A group put into the middle needs an insertion at its index in Read, or the
 * flags of older files would govern the wrong members.
 */
#include "data/definitions/chara_data.h"

#include <algorithm>

#include "data/read_context.h"

namespace {

using C = cCharaData;

// The template groups, in group order.
constexpr cGroupCopy<C> kCharaGroups[kCharaGroupCount] = {
    /* 0 */ [](C& to, const C& from) { to.m_strName = from.m_strName; },
    /* 1 */
    [](C& to, const C& from) {
        to.m_nKind = from.m_nKind;
        to.m_nInput = from.m_nInput;
    },
    /* 2 */ [](C& to, const C& from) { to.m_nLayer = from.m_nLayer; },
    /* 3 */ [](C& to, const C& from) { to.m_nCharaId = from.m_nCharaId; },
    /* 4 */
    [](C& to, const C& from) {
        to.m_CondList = from.m_CondList;
        to.m_nCondMode = from.m_nCondMode;
        to.m_bCondLatch = from.m_bCondLatch;
    },
    /* 5 */ [](C& to, const C& from) { to.m_nFacing = from.m_nFacing; },
    /* 6 */ [](C& to, const C& from) { to.m_nCopies = from.m_nCopies; },
    /* 7 */
    [](C& to, const C& from) {
        // Offset, step and mirror flag travel together because GetOffsetX combines all three to
        // place a copy.
        to.m_nCopyOffX = from.m_nCopyOffX;
        to.m_nCopyOffXStep = from.m_nCopyOffXStep;
        to.m_bCopyMirrorX = from.m_bCopyMirrorX;
    },
    /* 8 */
    [](C& to, const C& from) {
        to.m_nCopyOffY = from.m_nCopyOffY;
        to.m_nCopyOffYStep = from.m_nCopyOffYStep;
        to.m_bCopyMirrorY = from.m_bCopyMirrorY;
    },
    /* 9 */
    [](C& to, const C& from) {
        to.m_nImage = from.m_nImage;
        to.m_nImageSrc = from.m_nImageSrc;
        to.m_nImageSub = from.m_nImageSub;
    },
    /* 10 */ [](C& to, const C& from) { to.m_nAnimeSet = from.m_nAnimeSet; },
    /* 11 */ [](C& to, const C& from) { to.m_nZ = from.m_nZ; },
    /* 12 */ [](C& to, const C& from) { to.m_bHidden = from.m_bHidden; },
    /* 13 */
    [](C& to, const C& from) {
        to.m_nAppearEffect = from.m_nAppearEffect;
        to.m_nAppearMode = from.m_nAppearMode;
        to.m_bAppearLoop = from.m_bAppearLoop;
    },
    /* 14 */
    [](C& to, const C& from) {
        to.m_nDeathEffect = from.m_nDeathEffect;
        to.m_nDeathMode = from.m_nDeathMode;
    },
    /* 15 */
    [](C& to, const C& from) {
        to.m_nMarkOn = from.m_nMarkOn;
        to.m_nMark = from.m_nMark;
    },
    /* 16 */ [](C& to, const C& from) { to.m_bFacingFixed = from.m_bFacingFixed; },
    /* 17 */ [](C& to, const C& from) { to.m_nMove = from.m_nMove; },
    /* 18 */ [](C& to, const C& from) { to.m_nInvincible = from.m_nInvincible; },
    /* 19 */ [](C& to, const C& from) { to.m_bBlockChara = from.m_bBlockChara; },
    /* 20 */ [](C& to, const C& from) { to.m_nSize = from.m_nSize; },
    /* 21 */ [](C& to, const C& from) { to.m_bScrollSync = from.m_bScrollSync; },
    /* 22 */
    [](C& to, const C& from) {
        to.m_nLight = from.m_nLight;
        to.m_nSight = from.m_nSight;
    },
    /* 23 */ [](C& to, const C& from) { to.m_nMaxHP = from.m_nMaxHP; },
    /* 24 */ [](C& to, const C& from) { to.m_nMaxSP = from.m_nMaxSP; },
    /* 25 */ [](C& to, const C& from) { to.m_nBoxKind = from.m_nBoxKind; },
    /* 26 */ [](C& to, const C& from) { to.m_nPower = from.m_nPower; },
    /* 27 */ [](C& to, const C& from) { to.m_nImpact = from.m_nImpact; },
    /* 28 */ [](C& to, const C& from) { to.m_nHitEffect = from.m_nHitEffect; },
    /* 29 */ [](C& to, const C& from) { to.m_nDefence = from.m_nDefence; },
    /* 30 */ [](C& to, const C& from) { to.m_nImpactResist = from.m_nImpactResist; },
    /* 31 */ [](C& to, const C& from) { to.m_nStop = from.m_nStop; },
    /* 32 */
    [](C& to, const C& from) {
        to.m_nActRange = from.m_nActRange;
        to.m_nActOption = from.m_nActOption;
    },
    /* 33 */
    [](C& to, const C& from) {
        to.m_bGroupOn = from.m_bGroupOn;
        to.m_nGroup = from.m_nGroup;
    },
    /* 34 */ [](C& to, const C& from) { to.m_nScore = from.m_nScore; },
    /* 35 */ [](C& to, const C& from) { to.m_nCharaExtra2 = from.m_nCharaExtra2; },
    // Every flow deeply: commands get movement and shot parameters of their own.
    /* 36 */ [](C& to, const C& from) { to.m_FlowList = from.m_FlowList; },
};

bool IsEmptyFlow(const cEdFlow& flow) {
    // A flow with at least one of the three lists filled is kept, so one that holds only key
    // conditions survives Validate.
    return flow.m_CondList.empty() && flow.m_KeyCondList.empty() && flow.m_CommandList.empty();
}

}  // namespace

std::span<const cGroupCopy<cCharaData>> cCharaData::Groups() { return kCharaGroups; }

void cCharaData::Reset() {
    // Zeroed separately because it is not a declared field; Read and Write carry it themselves.
    m_nHeldItem = 0;
    Clear();
    // All 37 flags start at 0, so a new character takes nothing from a template until a flag is
    // set.
    m_Inherit.assign(kCharaGroupCount, 0);
    m_nKind = 1;
    m_nLayer = 1;
    m_nZ = 3;
    m_bAppearLoop = 1;
    m_nMaxHP = 10;
    m_nDefence = 0;
    m_nImageSrc = 1;
    m_nImage = 0;
    m_nSize = 1;
    m_nStop = 10;
    m_bFacingFixed = 1;
    m_nCharaExtra2 = 1;
}

// Five members depend on the version. A file below a member's limit does not hold it, and Read
// then sets it to 0 under the same limit, so a limit changed here must be changed there too.
void cCharaData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddByte(&m_nTplSrc);
    AddShort(&m_nTplIndex);
    AddByte(&m_nCondMode);
    AddByte(&m_bCondLatch);
    AddByte(&m_nFacing);
    AddByte(&m_nCopies);
    AddShort(&m_nCopyOffX);
    AddShort(&m_nCopyOffXStep);
    AddShort(&m_nCopyOffY);
    AddShort(&m_nCopyOffYStep);
    AddByte(&m_bCopyMirrorX);
    AddByte(&m_bCopyMirrorY);
    AddShort(&m_nImage);
    AddByte(&m_nImageSrc);
    AddShort(&m_nImageSub);
    AddShort(&m_nAnimeSet);
    AddByte(&m_nZ);
    AddByte(&m_bHidden);
    AddShort(&m_nAppearEffect);
    if (version >= 196) AddByte(&m_nAppearMode);
    AddByte(&m_bAppearLoop);
    AddShort(&m_nDeathEffect);
    if (version >= 196) AddByte(&m_nDeathMode);
    AddByte(&m_nMarkOn);
    AddShort(&m_nMark);
    AddByte(&m_nKind);
    AddByte(&m_nInput);
    AddByte(&m_nLayer);
    AddByte(&m_nCharaId);
    AddByte(&m_nMove);
    AddByte(&m_bFacingFixed);
    AddByte(&m_nInvincible);
    AddByte(&m_bBlockChara);
    AddByte(&m_nSize);
    if (version >= 210) AddByte(&m_bScrollSync);
    AddByte(&m_nLight);
    AddByte(&m_nSight);
    AddInt(&m_nMaxHP);
    AddInt(&m_nMaxSP);
    AddShort(&m_nStop);
    if (version >= 201) AddByte(&m_nBoxKind);
    AddInt(&m_nPower);
    AddByte(&m_nImpact);
    AddShort(&m_nHitEffect);
    if (version >= 168) AddInt(&m_nDefence);
    AddByte(&m_nImpactResist);
    AddInt(&m_nScore);
    AddByte(&m_nCharaExtra2);
    AddByte(&m_bGroupOn);
    AddShort(&m_nGroup);
    AddByte(&m_nActRange);
    AddByte(&m_nActOption);
    AddString(&m_strName);
}

void cCharaData::InsertInheritFlag(std::int32_t k) {
    // Bringing the list to 37 flags first makes sure that index k exists and gives the flags
    // behind it room to move up. A shorter list from an older file is filled with zeros.
    m_Inherit.resize(kCharaGroupCount, 0);
    ShiftBytesRight(m_Inherit, k);
    VecAt(m_Inherit, k) = 1;
}

void cCharaData::Read(cRecordReader& in) {
    cRecord::Read(in);
    in.ReadValue(m_nCol);
    in.ReadValue(m_nRow);
    in.ReadValue(m_nHeldItem);
    ReadValueList(in, m_Inherit);
    ReadConditionList(in, m_CondList);
    ReadFlowList(in, m_FlowList);
    // This runs before ApplyTemplate, so it filters the flows stored with this character; flows
    // that group 36 copies from a template arrive later and do not pass through here.
    if (ReadContext().DropTestFlows()) EraseTestFlows(m_FlowList);

    // Each member a version added gets a flag of its own, set, at its group:
    // in an older file it is taken from the template. The later insertions
    // move the earlier ones up (27 ends at 29, 24 at 25).
    const std::int32_t version = in.Version();
    if (version < 217) {
        if (version < 168) {
            m_nDefence = 0;
            // The insertion at 24 moves this flag to 28 and the one at 21 moves it to 29, the
            // group of m_nDefence. In the opposite order the three flags would stay at 21, 24 and
            // 27, and the last two would govern m_nMaxSP and m_nImpact instead.
            InsertInheritFlag(27);
        }
        if (version < 196) {
            // No flag is inserted for the two modes, because they belong to groups 13 and 14 and
            // follow the flags of their effects.
            m_nAppearMode = 0;
            m_nDeathMode = 0;
        }
        if (version < 201) {
            // The 0 also keeps the renumbering below away from these files. Only versions 201 to
            // 205 store a kind that needs it: 2 becomes 3, while 1 stays 1.
            m_nBoxKind = 0;
            InsertInheritFlag(24);
        }
        // A box kind was inserted at 2.
        if (version < 206 && m_nBoxKind >= 2) ++m_nBoxKind;
        if (version < 210) {
            m_bScrollSync = 0;
            InsertInheritFlag(21);
        }
    }
    // The flags must be in their final places by now, since they decide which groups are copied.
    // Validation comes last so that it also checks the values the template brought in.
    ApplyTemplate();
    Validate();
}

void cCharaData::Write(cRecordWriter& out) {
    // This changes the character being written, not just the output: its empty flows are gone from
    // m_FlowList afterwards.
    Validate();
    cRecord::Write(out);
    out.WriteValue(m_nCol);
    out.WriteValue(m_nRow);
    out.WriteValue(m_nHeldItem);
    WriteValueList(out, m_Inherit);
    WriteRecordList(out, m_CondList);
    WriteRecordList(out, m_FlowList);
}

void cCharaData::ApplyTemplate() { ApplyTemplateGroups(*this, Groups()); }

void cCharaData::Validate() {
    const cReadContext& context = ReadContext();
    ClampPaletteRef(m_nTplSrc, m_nTplIndex, PaletteList::Charas);
    if (m_nSize <= 0) m_nSize = 1;
    // Entry 1 is the first set the author made; a database of one entry has
    // none, and 1 would still be out of range.
    const std::uint32_t animeSets = context.DatabaseCount(DbList::AnimeSet);
    // With 5 sets, index 4 stays and 5 becomes 1; with a single set, 5 becomes 0.
    if (StoredIndex(m_nAnimeSet) >= animeSets) m_nAnimeSet = animeSets >= 2 ? 1 : 0;
    const std::uint32_t charaEffects = context.DatabaseCount(DbList::CharaEffect);
    // An effect out of range falls back to entry 0, which stands for none, so the character
    // appears or dies without one.
    if (StoredIndex(m_nAppearEffect) >= charaEffects) m_nAppearEffect = 0;
    if (StoredIndex(m_nDeathEffect) >= charaEffects) m_nDeathEffect = 0;
    // Each flow is validated before the empty ones are dropped, so a flow left with three empty
    // lists goes too. Dropping one moves the later flows down, so an index into m_FlowList may not
    // hold across this call.
    for (cEdFlow& flow : m_FlowList) flow.Validate();
    std::erase_if(m_FlowList, IsEmptyFlow);
}

// Neither Read nor Write calls this directly. The commands are checked in a separate pass that the
// owner of the character has to start.
void cCharaData::ValidateFlows() {
    for (cEdFlow& flow : m_FlowList) flow.ValidateCommands();
}

std::int32_t cCharaData::GetOffsetX(std::int32_t n, std::int32_t facing) const {
    // Copy 0 gets the bare offset. With offset 16 and step 8, copy 2 lands at 32, or at -32 when
    // facing is 1 and the mirror flag is set. The sign is turned after the sum, so offset and step
    // are mirrored together.
    const std::int32_t offset = n * m_nCopyOffXStep + m_nCopyOffX;
    return facing == 1 && m_bCopyMirrorX != 0 ? -offset : offset;
}

std::int32_t cCharaData::GetOffsetY(std::int32_t n, std::int32_t facing) const {
    // The vertical offset also turns on facing 1, but by its own flag, so one axis can be mirrored
    // without the other. Offset -10 and step 5 put copy 3 at 5, or at -5 when mirrored.
    const std::int32_t offset = n * m_nCopyOffYStep + m_nCopyOffY;
    return facing == 1 && m_bCopyMirrorY != 0 ? -offset : offset;
}
